# What `cmake --install` puts where, and the packages that CPack makes of
# it: a Debian package (cpack -G DEB) and, for Windows, a ZIP.
include(GNUInstallDirs)

install(TARGETS battrep battrep-html RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/man/battrep.1 ${PROJECT_SOURCE_DIR}/man/battrep-html.1
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/examples/battrep.env.example
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
# On Windows the settings file stands beside battrep.exe, where both
# programs look first, so the unpacked ZIP runs as it is. A Debian package keeps
# /usr/bin free of it: there the user's own c:\_dat\ (~/_dat/) serves.
if(WIN32)
  install(FILES ${PROJECT_SOURCE_DIR}/examples/battrep.env DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

set(CPACK_PACKAGE_NAME battrep)
set(CPACK_PACKAGE_VENDOR "battrep developers")
set(CPACK_PACKAGE_CONTACT "battrep developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "reports on a battery log of 20-byte records")
set(CPACK_PACKAGE_DESCRIPTION
  "battrep reads a battery log of 20-byte records, groups them by day and writes a daily chart, a usage histogram, a daily table with totals, a day listing or a record listing. battrep-html writes the same log as one self-contained web page with charts.")
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "battrep developers")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)  # Depends: from dpkg-shlibdeps
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/cpack_checks.cmake)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # battrep_1.0.0_amd64.deb

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME windows-x86_64)
else()
  set(CPACK_GENERATOR DEB)
endif()
include(CPack)
