# Cross build for x86-64 Windows with Debian's mingw-w64, POSIX-threads variant (std::thread).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
# The libraries built for Windows by build-deps.sh; nothing of the build machine's own.
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${CASCATA_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Checks CMake compiles on its own are given no prefix; they keep the one set first.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES CASCATA_WINDOWS_PREFIX)
if(CASCATA_WINDOWS_PREFIX)
  set(ENV{PKG_CONFIG_LIBDIR} ${CASCATA_WINDOWS_PREFIX}/lib/pkgconfig)
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR wine64)
