# The test programs' Windows build. Neither the system's GoogleTest nor
# iconv exists for it: GoogleTest is built from its sources, and Shift-JIS
# is converted with the system's code page tables. Sets the sources and the
# test discovery options that tests/CMakeLists.txt uses.
set(BATTREP_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest's sources, for the Windows build")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(CMAKE_POLICY_DEFAULT_CMP0069 NEW)  # lets the line below switch its link-time optimisation off
add_subdirectory(${BATTREP_GTEST_SOURCE_DIR} ${CMAKE_CURRENT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
# GoogleTest is not ours to keep free of warnings: it builds without our
# warning options, and without link-time optimisation, under which mingw
# warns about every visibility attribute it holds.
set_target_properties(gtest gtest_main PROPERTIES COMPILE_OPTIONS "" INTERPROCEDURAL_OPTIMIZATION OFF)

set(sjis_source support/sjis_windows.cpp)
set(run_program_source support/run_program_windows.cpp)

if(CMAKE_CROSSCOMPILING AND CMAKE_CROSSCOMPILING_EMULATOR)
  include(${CMAKE_CURRENT_LIST_DIR}/wine.cmake)
endif()
set(unit_discovery_options ${wine_discovery_options} PROPERTIES ${wine_test_properties})
# Tests of what only POSIX has: drive roots from BATTREP_DRIVE_X and HOME,
# argv[0] as the own path, "\\" and ":" inside file names, links, modes,
# /proc and address-space limits (which wine does not enforce), pseudo-terminals.
set(posix_only_e2e_tests
  PathsTest.DriveCFallsBackToHome PathsTest.EmptyDriveCRootFallsBackToHome
  PathsTest.DriveCFallsBackToCurrentFolder PathsTest.SettingsFallbackThroughHome
  Paths/DrivePathTest.NamesTheFile/NoSeparator Paths/DrivePathTest.NamesTheFile/OtherDrive
  Paths/DrivePathTest.NamesTheFile/OtherDriveUpperCase Paths/DrivePathTest.NamesTheFile/BackslashInName
  Paths/DrivePathTest.NamesTheFile/DigitBeforeColon
  SettingsTest.ProgramOnDriveC
  SettingsTest.LinkLoopBesideCountsAsMissing SettingsTest.UnreadableFileBesideCountsAsMissing
  FailuresTest.ReadError FaultsTest.DanglingLinkBesideCountsAsMissing
  MemoryTest.MemoryRunsOutWhileDaysAreAdded MemoryTest.RecordLinesBeforeMemoryRanOutStayWritten
  MemoryTest.RecordWhoseDayFindsNoMemoryIsNotListed
  CharsetE2e.TerminalShowsUtf8OnlyInAUtf8Locale CharsetE2e.VariableForcesEitherOnATerminal)
list(JOIN posix_only_e2e_tests ":" posix_only_filter)
# Drive C is the machine's own, so the end-to-end tests take turns with it.
set(e2e_discovery_options ${wine_discovery_options} TEST_FILTER "-${posix_only_filter}"
  PROPERTIES ${wine_test_properties} RESOURCE_LOCK drive_c)
