#!/bin/sh
# Builds the libraries the Windows programs link, for x86-64 Windows with mingw-w64, from Debian's
# source packages, into a cache folder. A library already in the cache is not built again.
# Usage: build-deps.sh <build folder> <jobs>
set -e
here=$(dirname "$(realpath "$0")")
build=$(realpath -m "$1"); jobs=${2:-6}
cache=$build/deps
prefix=$cache/prefix
host=x86_64-w64-mingw32
mkdir -p "$prefix" "$cache/stamps"

# In the order they need each other: libsndfile reads FLAC (and, built with it, Ogg Vorbis and
# Opus), so the Xiph codecs come first.
wanted="zlib libpng1.6 libjpeg-turbo libsdl2 googletest libsoxr libogg flac libvorbis opus libsndfile fftw3"
# A library's stamp holds the digest of its recipe below, so that a recipe changed (a flag
# added) builds that library again in a cache made before, where the old one would link on.
recipe() { sed -n "/^      $1)\$/,/;;\$/p" "$here/build-deps.sh" | sha256sum | cut -c1-16; }
missing=""
for package in $wanted; do
  [ "$(cat "$cache/stamps/$package" 2>/dev/null)" = "$(recipe "$package")" ] || missing="$missing $package"
done
[ -z "$missing" ] && exit 0
echo "Building for Windows:$missing"
# Each from a fresh unpack: objects and CMake caches of an earlier build keep its flags.
mkdir -p "$cache/sources"
for package in $missing; do
  find "$cache/sources" -maxdepth 1 -mindepth 1 -type d -name "$package-*" -exec rm -rf {} +
done

# shellcheck disable=SC2086
"$here/fetch-sources.sh" "$cache/apt" "$cache/sources" $missing >"$cache/fetch.log" 2>&1 ||
  { cat "$cache/fetch.log"; exit 1; }
log=$cache/build.log
: > "$log"
unpacked() { find "$cache/sources" -maxdepth 1 -mindepth 1 -type d -name "$1-*" | head -n 1; }
toolchain=$here/mingw-toolchain.cmake
export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig"
# A static library of a CMake project, without its programs, tests and documents.
cmake_static() {
  cmake -S . -B out -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCASCATA_WINDOWS_PREFIX="$prefix" \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTING=OFF "$@"
  cmake --build out -j "$jobs" && cmake --install out
}

for package in $missing; do
  source_dir=$(unpacked "$package")
  [ -n "$source_dir" ] || { echo "No unpacked source of $package in $cache/sources"; exit 1; }
  echo "  $package ($(basename "$source_dir"))"
  (
    cd "$source_dir"
    case $package in
      zlib)
        # Debian's source leaves out the Windows resource file the shared build needs; linked
        # statically, zlib sits inside libpng's DLL and the programs.
        CHOST=$host ./configure --static --prefix="$prefix"
        make -j "$jobs" libz.a && make install ;;
      libpng1.6)
        ./configure --host=$host --prefix="$prefix" --disable-static CPPFLAGS="-I$prefix/include" \
          LDFLAGS="-L$prefix/lib"
        make -j "$jobs" && make install ;;
      libjpeg-turbo)
        # Linked statically, as on Linux; without the assembler's SIMD code, which would need
        # nasm on the build machine.
        cmake -S . -B out -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix" \
          -DCMAKE_BUILD_TYPE=Release -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF
        cmake --build out -j "$jobs" && cmake --install out ;;
      libsdl2)
        ./configure --host=$host --prefix="$prefix" --disable-static
        make -j "$jobs" && make install ;;
      googletest)
        cmake -S . -B out -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCASCATA_WINDOWS_PREFIX="$prefix" \
          -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release -DBUILD_GMOCK=ON
        cmake --build out -j "$jobs" && cmake --install out ;;
      libsoxr)
        # One thread per conversion, as on Linux: no OpenMP run-time to ship.
        # Its build writes no pkg-config file for Windows.
        cmake_static -DWITH_OPENMP=OFF -DBUILD_TESTS=OFF -DWITH_LSR_BINDINGS=OFF
        printf 'Name: soxr\nDescription: sample-rate conversion\nVersion: %s\nLibs: -L%s/lib -lsoxr\nCflags: -I%s/include\n' \
          "$(basename "$source_dir" | sed 's/^libsoxr-//')" "$prefix" "$prefix" >"$prefix/lib/pkgconfig/soxr.pc" ;;
      libogg)
        cmake_static -DINSTALL_DOCS=OFF ;;
      flac)
        # mingw's stack protector and fortified sources need a library of their own (libssp).
        cmake_static -DBUILD_CXXLIBS=OFF -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOCS=OFF \
          -DINSTALL_MANPAGES=OFF -DWITH_STACK_PROTECTOR=OFF -DWITH_FORTIFY_SOURCE=OFF ;;
      libvorbis)
        cmake_static ;;
      opus)
        # Its release tarball lacks a file of its CMake build. Fortified sources, which its
        # configure turns on, need mingw's libssp.
        ./configure --host=$host --prefix="$prefix" --disable-shared --disable-doc --disable-extra-programs \
          --disable-stack-protector CPPFLAGS=-D_FORTIFY_SOURCE=0
        make -j "$jobs" && make install ;;
      libsndfile)
        # MPEG would bring two more libraries for files a station does not send.
        # Its own search for FLAC misses that the library is static, which the headers must be told.
        cmake_static -DENABLE_MPEG=OFF -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DENABLE_CPACK=OFF \
          -DBUILD_REGTEST=OFF -DINSTALL_MANPAGES=OFF -DCMAKE_C_FLAGS=-DFLAC__NO_DLL ;;
      fftw3)
        # Double precision, the one the programs use, with the SIMD code the Linux build has;
        # FFTW's own aligned allocation, since mingw's malloc aligns to 16 bytes only.
        ./configure --host=$host --prefix="$prefix" --disable-shared --enable-static --disable-fortran \
          --disable-threads --enable-sse2 --enable-avx --enable-avx2 --with-our-malloc
        make -j "$jobs" && make install ;;
    esac
  ) >>"$log" 2>&1 || { tail -n 40 "$log"; echo "Building $package failed; the whole log is $log"; exit 1; }
  recipe "$package" >"$cache/stamps/$package"
done
