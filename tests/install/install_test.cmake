# cmake -D BUILD_DIR=... -D SOURCE_DIR=... -D PREFIX=... -D CONFIG=... -P install_test.cmake
#
# Installs the build into PREFIX, checks that every installed file is
# there, and runs the installed programs on the sample log with the
# installed example settings as c:\_dat\battrep.env (the programs' own
# folder holds none) and the sample as c:\battlog.log, as a user of the
# package would. (A log path that starts with "/" would be an option.)
foreach(variable BUILD_DIR SOURCE_DIR PREFIX)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "${variable} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX} --config "${CONFIG}"
  OUTPUT_QUIET RESULT_VARIABLE installed)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${installed}")
endif()

foreach(file bin/battrep bin/battrep-html share/man/man1/battrep.1 share/man/man1/battrep-html.1
             share/doc/battrep/README.md
             share/doc/battrep/battrep.env.example)
  if(NOT EXISTS ${PREFIX}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
if(EXISTS ${PREFIX}/bin/battrep.env)
  message(FATAL_ERROR "bin/battrep.env is installed: the settings are the user's")
endif()

set(drive_c ${PREFIX}/drive-c)
file(MAKE_DIRECTORY ${drive_c}/_dat)
file(COPY_FILE ${PREFIX}/share/doc/battrep/battrep.env.example ${drive_c}/_dat/battrep.env)
file(COPY_FILE ${SOURCE_DIR}/examples/battlog.log ${drive_c}/battlog.log)
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env BATTREP_DRIVE_C=${drive_c}
    ${PREFIX}/bin/battrep
  WORKING_DIRECTORY ${PREFIX}
  OUTPUT_VARIABLE chart ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT errors STREQUAL "")
  message(FATAL_ERROR "the installed program failed (${status}): ${errors}")
endif()

# The window 8 to 20 of the example settings has five columns an hour;
# the sample holds 28 days, of which the first is 12 May.
set(expected_start
  "       8    9    10   11   12   13   14   15   16   17   18   19   20   \n"
  "       +----+----+----+----+----+----+----+----+----+----+----+----+----\n"
  "01>0512.............*********...........*********..****OOO****..........\n")
string(CONCAT expected_start ${expected_start})
string(LENGTH "${expected_start}" start_length)
string(SUBSTRING "${chart}" 0 ${start_length} chart_start)
if(NOT chart_start STREQUAL expected_start)
  message(FATAL_ERROR "the chart begins\n${chart_start}\ninstead of\n${expected_start}")
endif()
string(REGEX MATCHALL "\n[0-9][0-9]>" day_lines "\n${chart}")
list(LENGTH day_lines days)
if(NOT days EQUAL 28)
  message(FATAL_ERROR "the chart shows ${days} days, not 28")
endif()

# battrep-html beside it finds the same settings and log.
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env BATTREP_DRIVE_C=${drive_c}
    ${PREFIX}/bin/battrep-html
  WORKING_DIRECTORY ${PREFIX}
  OUTPUT_VARIABLE page ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT errors STREQUAL "")
  message(FATAL_ERROR "the installed battrep-html failed (${status}): ${errors}")
endif()
if(NOT page MATCHES "^<!DOCTYPE html>\n" OR NOT page MATCHES "</html>\n$")
  message(FATAL_ERROR "battrep-html wrote no whole page")
endif()
string(REGEX MATCHALL "<g class=\"day-row\"" day_rows "${page}")
list(LENGTH day_rows days)
if(NOT days EQUAL 28)
  message(FATAL_ERROR "the page shows ${days} days, not 28")
endif()
