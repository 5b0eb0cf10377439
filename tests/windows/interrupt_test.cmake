# cmake -D WINE=... -D PROGRAM=... -D GENLOG=... -D WORK=... -P interrupt_test.cmake
#
# Ctrl-C while battrep-html writes a long page with -o: the program runs on
# a pseudo-terminal through script(1), where wine gives it a console that
# turns the typed ^C into a Ctrl-C event. Once the temporary file beside
# the page appears, ^C is typed; afterwards the old page must be as it was
# and no temporary file may be left. GENLOG (the Windows log generator)
# makes the log of 20,000 days.
foreach(variable WINE PROGRAM GENLOG WORK)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "${variable} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND "${WINE}" "${GENLOG}" --records 20000 --distinct-dates --seed 1
  "Z:${WORK}/days.log" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the log generator: exit status ${status}")
endif()
file(WRITE "${WORK}/page.html" "the old page")

# Types ^C as soon as the temporary file is there (or after 30 s).
set(typist "for i in $(seq 6000); do ls '${WORK}' | grep -q '[.]tmp-' && break; sleep 0.005; done; printf '\\003'; sleep 3")
foreach(try 1 2 3)  # wine now and then fails to start a program (127)
  execute_process(COMMAND sh -c "(${typist}) | script -qec \"'${WINE}' '${PROGRAM}' -o 'Z:${WORK}/page.html' 'Z:${WORK}/days.log'\" /dev/null"
    OUTPUT_QUIET RESULT_VARIABLE status TIMEOUT 90)
  if(NOT status EQUAL 127)
    break()
  endif()
endforeach()

file(READ "${WORK}/page.html" page)
if(NOT page STREQUAL "the old page")
  message(SEND_ERROR "the old page was replaced (was ^C typed too late?)")
endif()
file(GLOB left "${WORK}/*.tmp-*")
if(left)
  message(SEND_ERROR "Ctrl-C left ${left}")
endif()
