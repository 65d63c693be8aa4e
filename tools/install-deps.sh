#!/bin/sh
# Installs the Debian packages the build and the tests need, only those missing.
set -e
packages="cmake ninja-build g++ make pkg-config libgtest-dev libbenchmark-dev zlib1g-dev
libsdl2-dev libpng-dev libjpeg62-turbo-dev libserialport-dev hershey-fonts-data console-data xvfb
xauth sox libhamlib-utils libsoxr-dev libsndfile1-dev libfftw3-dev xdotool x11-utils libcli11-dev"
[ "${CASCATA_FUZZ:-}" = 1 ] && packages="$packages clang libclang-rt-14-dev"
# The Debian package: CPack's dependency look-up and the package checker.
[ "${CASCATA_DEB:-}" = 1 ] && packages="$packages dpkg-dev lintian"
# The Windows build: the cross compilers, apt's source unpacking, the installer's compiler, Wine
# for its tests (pgrep finds a program under test by its path).
[ "${CASCATA_WINDOWS:-}" = 1 ] && packages="$packages g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix
dpkg-dev nsis wine64 procps"
missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
echo "Installing:$missing"
if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing >/dev/null
