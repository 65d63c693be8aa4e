#!/bin/sh
# Puts the DLLs the Windows programs need beside them in <build>/bin, then packs
# <build>/cascata-windows.zip: the programs, the DLLs, the README, the manuals beside them (where
# each program's --help finds its own) and the example picture.
# Usage: pack.sh <Windows build folder>
set -e
root=$(realpath "$(dirname "$0")/../..")
build=$(realpath "$1")
runtime_dlls="libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll"
for dll in $runtime_dlls; do
  found=$(x86_64-w64-mingw32-g++-posix -print-file-name="$dll")
  [ -f "$found" ] || found=/usr/x86_64-w64-mingw32/lib/$dll
  cp "$found" "$build/bin/"
done
cp "$build/deps/prefix/bin/SDL2.dll" "$build/bin/"
stage=$build/zip/cascata
rm -rf "$build/zip" "$build/cascata-windows.zip"
mkdir -p "$stage/examples" "$stage/docs/screenshots"
cp "$build"/bin/*.exe "$build"/bin/*.dll "$stage/"
cp "$root/README.md" "$stage/"
cp "$root"/docs/*.md "$stage/docs/"
cp "$root"/docs/screenshots/*.png "$stage/docs/screenshots/"
cp "$root/examples/px0aaa.bmp" "$stage/examples/"
(cd "$build/zip" && cmake -E tar cf ../cascata-windows.zip --format=zip cascata)
echo "$build/cascata-windows.zip: $(cd "$stage" && ls | tr '\n' ' ')"
