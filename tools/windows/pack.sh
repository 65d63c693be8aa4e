#!/bin/sh
# Puts the DLLs the Windows programs need beside them in <build>/bin, then stages what a station
# gets (the programs, the DLLs stripped of their symbols, the Windows README with CR LF line ends,
# the manuals beside them, where each program's --help finds its own, and the example picture)
# and packs it twice: <build>/cascata-windows.zip and the installer <build>/cascata-setup.exe
# (NSIS, tools/windows/cascata.nsi).
# Usage: pack.sh <Windows build folder>
set -e
here=$(dirname "$(realpath "$0")")
root=$(realpath "$here/../..")
build=$(realpath "$1")
runtime_dlls="libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll"
for dll in $runtime_dlls; do
  found=$(x86_64-w64-mingw32-g++-posix -print-file-name="$dll")
  [ -f "$found" ] || found=/usr/x86_64-w64-mingw32/lib/$dll
  cp "$found" "$build/bin/"
done
cp "$build/deps/prefix/bin/SDL2.dll" "$build/bin/"
stage=$build/zip/cascata
rm -rf "$build/zip" "$build/cascata-windows.zip" "$build/cascata-setup.exe"
mkdir -p "$stage/examples" "$stage/docs/screenshots"
cp "$build"/bin/*.exe "$build"/bin/*.dll "$stage/"
x86_64-w64-mingw32-strip --strip-unneeded "$stage"/*.dll "$stage"/*.exe
sed 's/$/\r/' "$root/tools/windows/README.txt" > "$stage/README.txt"
cp "$root"/docs/*.md "$stage/docs/"
cp "$root"/docs/screenshots/*.png "$stage/docs/screenshots/"
cp "$root/examples/px0aaa.bmp" "$stage/examples/"
(cd "$build/zip" && cmake -E tar cf ../cascata-windows.zip --format=zip cascata)
echo "$build/cascata-windows.zip: $(cd "$stage" && ls | tr '\n' ' ')"

# The installer's lists of what it puts in place and what its uninstaller takes away again.
installer=$build/installer
mkdir -p "$installer"
(cd "$stage" && find . -type f | sed 's#^\./##' | sort) > "$installer/files.txt"
: > "$installer/files.nsh"; : > "$installer/unfiles.nsh"
while read -r file; do
  windows_name=$(printf '%s' "$file" | tr / '\\')
  folder=$(dirname "$file" | tr / '\\')
  [ "$folder" = . ] && folder="" || folder="\\$folder"
  printf 'SetOutPath "$INSTDIR%s"\nFile "%s"\n' "$folder" "$stage/$file" >> "$installer/files.nsh"
  printf 'Delete "$INSTDIR\\%s"\n' "$windows_name" >> "$installer/unfiles.nsh"
done < "$installer/files.txt"
(cd "$stage" && find . -mindepth 1 -type d | sed 's#^\./##' | sort -r) | while read -r folder; do
  printf 'RMDir "$INSTDIR\\%s"\n' "$(printf '%s' "$folder" | tr / '\\')" >> "$installer/unfiles.nsh"
done
version=$(sed -n 's/^project(cascata VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
makensis -V2 -DOUTFILE="$build/cascata-setup.exe" -DVERSION="$version" -DFILES="$installer/files.nsh" \
  -DUNFILES="$installer/unfiles.nsh" -DICON="$root/tools/icons/windows/fotosom.ico" "$here/cascata.nsi"
echo "$build/cascata-setup.exe: installs them into Program Files, with Start-menu entries and an uninstaller"
