# Runs the Windows test programs under wine, in a wine prefix of the build's
# own (its drive C is build/.../wineprefix/drive_c).
#
# One wine server, started persistent by the fixture wine.start and stopped
# by wine.stop, serves every test: a test that has to start its own server
# waits some seconds for it, and a server or service started from inside a
# test keeps the test's output pipe open, so CTest would wait for it for
# ever. The fixture's own output goes to /dev/null for the same reason.
# The start also clears drive C of whatever an earlier run left there
# (wine_start.sh), so every run starts from the same prefix.
#
# Sets wine_discovery_options for gtest_discover_tests (tests are listed
# when CTest starts) and wine_test_properties for every test that runs
# wine. The build boots the prefix, and waits for wine to be done with it:
# booted instead by the first test program that the listing started, the
# prefix was once still being set up when the next program started, which
# then listed nothing and failed the run.
#
# Wine takes the system's code page from the locale of the process that
# starts it (LC_ALL), and names the files it makes in that locale's
# character set, which glibc must have: the locales the tests run under are
# made for the build by the fixture, into a folder of its own (LOCPATH),
# from the system's locale sources (Debian's locales).
find_program(BATTREP_WINESERVER wineserver REQUIRED)
find_program(BATTREP_LOCALEDEF localedef REQUIRED)
set(BATTREP_WINE_PREFIX ${CMAKE_BINARY_DIR}/wineprefix)
set(BATTREP_LOCALES ${CMAKE_BINARY_DIR}/locales)
set(wine_environment WINEDEBUG=-all WINEPREFIX=${BATTREP_WINE_PREFIX} LOCPATH=${BATTREP_LOCALES})

# Test discovery runs in CTest's own environment, not a test's, so the
# prefix travels with the emulator.
set(CMAKE_CROSSCOMPILING_EMULATOR env ${wine_environment} ${BATTREP_WINE})

add_custom_command(OUTPUT ${BATTREP_WINE_PREFIX}/system.reg
  COMMAND env ${wine_environment} ${BATTREP_WINE} wineboot
  COMMAND env ${wine_environment} ${BATTREP_WINESERVER} -w
  COMMENT "Booting the wine prefix for the tests"
  VERBATIM)
add_custom_target(wine_prefix ALL DEPENDS ${BATTREP_WINE_PREFIX}/system.reg)

add_test(NAME wine.start COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/wine_start.sh
  ${BATTREP_WINESERVER} ${BATTREP_WINE} ${BATTREP_LOCALEDEF})
add_test(NAME wine.stop COMMAND ${BATTREP_WINESERVER} -k)
set_tests_properties(wine.start PROPERTIES FIXTURES_SETUP wine ENVIRONMENT "${wine_environment}")
set_tests_properties(wine.stop PROPERTIES FIXTURES_CLEANUP wine ENVIRONMENT "${wine_environment}")

set(wine_discovery_options DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120)
set(wine_test_properties FIXTURES_REQUIRED wine)

# The program on a console (a pseudo-terminal through script(1)), with the
# sample's settings beside it in the build folder.
add_test(NAME windows.console COMMAND ${CMAKE_COMMAND}
  -D WINE=${BATTREP_WINE}
  -D PROGRAM=$<TARGET_FILE:battrep>
  -D LOG=${PROJECT_SOURCE_DIR}/examples/battlog.log
  -P ${CMAKE_CURRENT_LIST_DIR}/console_test.cmake)
set_tests_properties(windows.console PROPERTIES ${wine_test_properties} ENVIRONMENT "${wine_environment}")

# battrep-html with a console of its own (a log dropped on it in Explorer).
add_test(NAME windows.page_console COMMAND ${CMAKE_COMMAND}
  -D WINE=${BATTREP_WINE}
  -D PROGRAM=$<TARGET_FILE:battrep-html>
  -D LOG=${PROJECT_SOURCE_DIR}/examples/battlog.log
  -D WORK=${CMAKE_CURRENT_BINARY_DIR}/page_console
  -P ${CMAKE_CURRENT_LIST_DIR}/page_console_test.cmake)
set_tests_properties(windows.page_console PROPERTIES ${wine_test_properties} ENVIRONMENT "${wine_environment}")

# Ctrl-C while battrep-html -o writes a long page.
add_test(NAME windows.interrupt COMMAND ${CMAKE_COMMAND}
  -D WINE=${BATTREP_WINE}
  -D PROGRAM=$<TARGET_FILE:battrep-html>
  -D GENLOG=$<TARGET_FILE:battrep-genlog>
  -D WORK=${CMAKE_CURRENT_BINARY_DIR}/interrupt
  -P ${CMAKE_CURRENT_LIST_DIR}/interrupt_test.cmake)
set_tests_properties(windows.interrupt PROPERTIES ${wine_test_properties} ENVIRONMENT "${wine_environment}")
