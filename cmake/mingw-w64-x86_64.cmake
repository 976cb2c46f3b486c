# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 compilers. The posix-thread variants:
# Qt's threads need them. Used for the cross-built Qt and for the program.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TINTWAVE_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TINTWAVE_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TINTWAVE_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${TINTWAVE_MINGW_TRIPLE}-windres)
set(CMAKE_AR ${TINTWAVE_MINGW_TRIPLE}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${TINTWAVE_MINGW_TRIPLE}-gcc-ranlib-posix CACHE FILEPATH "")
set(CMAKE_STRIP ${TINTWAVE_MINGW_TRIPLE}-strip CACHE FILEPATH "")

# Headers and libraries only from the MinGW sysroot and the cross-built Qt (its own toolchain file,
# qt.toolchain.cmake, loads this one and adds its prefix), never the build machine's; programs run
# during the build (Qt's moc and rcc among them) come from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${TINTWAVE_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
