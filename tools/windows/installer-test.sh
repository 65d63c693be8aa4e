#!/bin/sh
# The Windows installer under Wine, as a station's silent install: cascata-setup.exe /S into
# Program Files with an MMSSTV folder given, the Start-menu entries and the uninstall entry
# checked, fotosom run headless as installed (the installed DLLs, nothing of the build's) in a
# folder of its own with the same sound as the Linux build's, then the uninstaller /S, which must
# leave nothing of Cascata behind and the MMSSTV folder as it was.
# Usage: installer-test.sh <Linux build folder> <Windows build folder>
set -e
root=$(realpath "$(dirname "$0")/../..")
linux=$(realpath "$1"); windows=$(realpath "$2")
. "$root/tools/windows/wine-env.sh"
work=$windows/installer-test
rm -rf "$work"
mkdir -p "$work"
wine_ready
failed=0
fail() { echo "FAIL installer: $*"; failed=1; }

drive=$WINEPREFIX/drive_c
installed="$drive/Program Files/Cascata"
menu="$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/Cascata"
mmsstv="$drive/Radio/MMSSTV"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Cascata'
rm -rf "$installed" "$menu" "$mmsstv"
mkdir -p "$mmsstv"
cp "$root/tests/windows/mmsstv.ini" "$mmsstv/"
before=$(cd "$drive" && find . | sort)

"$wine" "$windows/cascata-setup.exe" /S '/MMSSTV=C:\Radio\MMSSTV' >"$work/setup.out" 2>&1 || fail "setup /S: status $?"
"$wineserver" -w
for program in "$windows"/bin/*.exe; do
  [ -f "$installed/$(basename "$program")" ] || fail "$(basename "$program") is not installed"
done
[ -f "$installed/README.txt" ] && [ -f "$installed/SDL2.dll" ] || fail "README.txt or SDL2.dll is not installed"
for entry in fotosom politon riscotom politon-live "assina (MMSSTV)"; do
  [ -f "$menu/$entry.lnk" ] || fail "no Start-menu entry $entry"
done
"$wine" reg query "$key" /v UninstallString >/dev/null 2>&1 || fail "no uninstall entry in the registry"

# fotosom as installed: no WINEPATH into the build, so its DLLs are the installed ones.
mkdir -p "$work/windows" "$work/linux"
cp "$root/examples/px0aaa.bmp" "$work/windows/"
cp "$root/examples/px0aaa.bmp" "$work/linux/"
script=$(winepath -w "$root/examples/fotosom-demo.script")
(cd "$work/windows" && unset WINEPATH && CASCATA_DISPLAY=headless CASCATA_AUDIO=null CASCATA_SCRIPT="$script" \
  timeout 300 "$wine" "$installed/fotosom.exe" </dev/null >"$work/fotosom.out" 2>&1) ||
  { cat "$work/fotosom.out"; fail "the installed fotosom.exe failed"; }
(cd "$work/linux" && CASCATA_DISPLAY=headless CASCATA_AUDIO=null CASCATA_SCRIPT="$root/examples/fotosom-demo.script" \
  "$linux/bin/fotosom" </dev/null >/dev/null 2>&1) || fail "the Linux fotosom failed"
cmp -s "$work/windows/px0aaa.wav" "$work/linux/px0aaa.wav" || fail "the installed fotosom.exe wrote another px0aaa.wav"

# The uninstaller copies itself away and runs from there: wineserver -w waits for that copy.
"$wine" "$installed/uninstall.exe" /S >"$work/uninstall.out" 2>&1 || fail "uninstall /S: status $?"
"$wineserver" -w
after=$(cd "$drive" && find . | sort)
left=$(printf '%s\n' "$after" | grep -v -x -F "$(printf '%s\n' "$before")" | grep -v '^\./users/[^/]*/Temp' || true)
[ -z "$left" ] || { fail "the uninstaller left:"; echo "$left"; }
"$wine" reg query "$key" >/dev/null 2>&1 && fail "the uninstall entry is left in the registry"
"$wine" reg query 'HKLM\Software\Cascata' >/dev/null 2>&1 && fail "Cascata's settings are left in the registry"
cmp -s "$root/tests/windows/mmsstv.ini" "$mmsstv/mmsstv.ini" || fail "the MMSSTV folder was changed"
[ $failed = 0 ] && echo "ok   installer: silent install, Start menu, installed fotosom.exe as the Linux build, uninstalled leaving nothing"
exit $failed
