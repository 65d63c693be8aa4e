#!/bin/sh
# Builds the test programs of the Windows build and runs them under Wine with ctest, in the Wine
# prefix of the Windows build folder, without a display: the tests choose the headless backends.
# A test that hangs is ended after a time limit and counted as failed.
# Usage: run-tests.sh <Windows build folder> <jobs>
set -e
root=$(realpath "$(dirname "$0")/../..")
windows=$(realpath "$1"); jobs=${2:-6}
. "$root/tools/windows/wine-env.sh"
cmake --build "$windows" -j "$jobs"
wine_ready
unset DISPLAY WAYLAND_DISPLAY
# ctest starts each test program through wine64, which Debian keeps off the PATH.
PATH=$(dirname "$wine"):$PATH
ctest --test-dir "$windows" --output-on-failure --progress --timeout 300 -j "$jobs"
