# What the Windows build does differently from the Linux one, included by the top CMakeLists.txt.

# Each program's icon, version and manifest are a resource (tools/windows/windows-programs.cmake).
enable_language(RC)

# The programs have their own main(), window programs too: SDL2 is linked without its SDL_main
# wrapper and its GUI-subsystem flag, which windows-programs.cmake sets per program.
set_target_properties(PkgConfig::SDL2 PROPERTIES
  INTERFACE_COMPILE_OPTIONS ""
  INTERFACE_COMPILE_DEFINITIONS SDL_MAIN_HANDLED
  INTERFACE_LINK_LIBRARIES "${SDL2_LIBDIR}/libSDL2.dll.a"
  INTERFACE_LINK_OPTIONS "")
# libsoxr, libsndfile and FFTW are built as static libraries, so each brings the libraries it
# needs itself (libsndfile its codecs).
foreach(library SOXR SNDFILE FFTW)
  set_target_properties(PkgConfig::${library} PROPERTIES
    INTERFACE_LINK_LIBRARIES "${${library}_STATIC_LIBRARIES}"
    INTERFACE_LINK_DIRECTORIES "${${library}_STATIC_LIBRARY_DIRS}")
endforeach()
# Windows headers without their min/max macros and rarely used parts.
add_compile_definitions(NOMINMAX WIN32_LEAN_AND_MEAN _WIN32_WINNT=0x0A00)
# gcc 12 at -O3 reports false overflows inside the standard library's string code.
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG")
# CLI11 is headers only: the build machine's Debian copy serves, copied beside the Windows
# libraries so that no other header of the build machine comes onto the cross compiler's path.
find_path(CASCATA_CLI11_HEADERS CLI/CLI.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH REQUIRED)
file(COPY ${CASCATA_CLI11_HEADERS}/CLI DESTINATION ${CMAKE_BINARY_DIR}/cli11)
add_library(CLI11::CLI11 INTERFACE IMPORTED)
set_target_properties(CLI11::CLI11 PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${CMAKE_BINARY_DIR}/cli11)
