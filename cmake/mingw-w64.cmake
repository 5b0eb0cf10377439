# Cross-compiles battrep for 64-bit Windows with mingw-w64 (Debian's
# g++-mingw-w64-x86-64-posix) and runs what it builds through wine.
#
# The posix thread model is the one whose libstdc++ has std::thread, which
# GoogleTest needs. Everything is linked -static: a mingw program that needs
# libstdc++-6.dll or libwinpthread-1.dll and cannot find them fails to start
# under wine without a word.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingw_triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_triple}-windres)

# Headers and libraries come from the mingw sysroot only; programs run
# during the build (the compiler, wine) from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${mingw_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

# CTest, and GoogleTest's test discovery, start every .exe through wine.
find_program(BATTREP_WINE wine)
if(BATTREP_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${BATTREP_WINE})
endif()
