# cmake -D WINE=... -D PROGRAM=... -D LOG=... -D WORK=... -P page_console_test.cmake
#
# battrep-html with a console of its own, as Explorer starts it with a log
# dropped on it: wine gives a program started on a pseudo-terminal a
# console that no other process shares. The page must go beside the log
# (a copy in WORK, a host path that wine shows as drive Z), the console must
# say where, and the default browser must be asked to show it. The browser
# is a stand-in: for the run, the prefix opens .html files with a command
# that writes the name it was given to WORK/shown.txt. After a failure the
# console must wait for a key, which the test then presses.
foreach(variable WINE PROGRAM LOG WORK)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "${variable} is not set")
  endif()
endforeach()

string(ASCII 27 escape)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(COPY_FILE "${LOG}" "${WORK}/lx.log")
string(REPLACE "/" "\\" work_on_z "Z:${WORK}")

function(wine_reg)
  execute_process(COMMAND "${WINE}" reg ${ARGN} OUTPUT_QUIET ERROR_QUIET RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "reg ${ARGN}: exit status ${status}")
  endif()
endfunction()

# What the program shows on the console with `keys` typed, without the
# terminal's control sequences and carriage returns, and its exit status.
# The terminal is made wide, so that the console breaks no line of a long path.
function(run_on_console arguments keys shown_var status_var)
  foreach(try 1 2 3)  # wine now and then fails to start a program (127)
    execute_process(COMMAND sh -c "printf '${keys}' | script -qec \"stty cols 1000; env LC_ALL=C.UTF-8 '${WINE}' '${PROGRAM}' ${arguments}\" /dev/null"
      OUTPUT_VARIABLE shown RESULT_VARIABLE status TIMEOUT 60)
    if(NOT status EQUAL 127)
      break()
    endif()
  endforeach()
  string(REGEX REPLACE "${escape}\\[[0-9;?]*[A-Za-z]" "" shown "${shown}")
  string(REPLACE "\r" "" shown "${shown}")
  set(${shown_var} "${shown}" PARENT_SCOPE)
  set(${status_var} "${status}" PARENT_SCOPE)
endfunction()

function(expect_shown shown expected)
  string(FIND "${shown}" "${expected}" at)
  if(at EQUAL -1)
    message(SEND_ERROR "the console does not show\n${expected}\nbut\n${shown}")
  endif()
endfunction()

wine_reg(add "HKCR\\.html" /ve /d battrep.test.page /f)
wine_reg(add "HKCR\\battrep.test.page\\shell\\open\\command" /ve
  /d "cmd /c echo %1>${work_on_z}\\shown.txt" /f)

run_on_console("'Z:${WORK}/lx.log'" "" shown status)
if(NOT status EQUAL 0)
  message(SEND_ERROR "a dropped log: exit status ${status}\n${shown}")
endif()
expect_shown("${shown}" "Page saved to ${work_on_z}\\lx.html")
file(READ "${WORK}/lx.html" page)
string(FIND "${page}" "<!DOCTYPE html>" at)
if(NOT at EQUAL 0)
  message(SEND_ERROR "no page beside the log")
endif()
foreach(wait RANGE 20)  # the browser's stand-in runs on its own
  if(EXISTS "${WORK}/shown.txt")
    break()
  endif()
  execute_process(COMMAND sleep 0.5)
endforeach()
file(READ "${WORK}/shown.txt" shown_page)
string(STRIP "${shown_page}" shown_page)
if(NOT shown_page STREQUAL "${work_on_z}\\lx.html")
  message(SEND_ERROR "the browser was asked for '${shown_page}'")
endif()

run_on_console("'Z:${WORK}/missing.log'" "x" shown status)
if(NOT status EQUAL 1)
  message(SEND_ERROR "a missing log: exit status ${status}\n${shown}")
endif()
expect_shown("${shown}" "Can't open file at Z:${WORK}/missing.log\nPress any key to close this window.")

wine_reg(add "HKCR\\.html" /ve /d htmlfile /f)
wine_reg(delete "HKCR\\battrep.test.page" /f)
