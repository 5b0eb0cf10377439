# Read by CPack as it makes each package. A Debian package gets its
# Depends from dpkg-shlibdeps, run on the files that file(1) calls
# executables; without dpkg-shlibdeps CPack would quietly make a package
# that depends on nothing, so the DEB generator refuses instead.
if(CPACK_GENERATOR STREQUAL "DEB")
  foreach(tool file dpkg-shlibdeps)
    find_program(battrep_${tool} ${tool})
    if(NOT battrep_${tool})
      message(FATAL_ERROR "${tool} is needed for the package's Depends; tools/bootstrap package installs it")
    endif()
  endforeach()
endif()
