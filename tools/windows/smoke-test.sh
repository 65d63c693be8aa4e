#!/bin/sh
# Runs fotosom, politon and assina headless, once as built for Linux and once as built for
# Windows under Wine, on the same inputs, and checks that every file they write is the same,
# byte for byte. Each program runs in a folder of its own, named like MMSSTV's for assina.
# Usage: smoke-test.sh <Linux build folder> <Windows build folder>
set -e
root=$(realpath "$(dirname "$0")/../..")
linux=$(realpath "$1"); windows=$(realpath "$2")
. "$root/tools/windows/wine-env.sh"
work=$windows/smoke
rm -rf "$work"
wine_ready
failed=0

# run <program> <folder> <script text> <inputs...>: both builds, then the comparison.
run() {
  program=$1; folder=$2; script=$3; shift 3
  before=$failed; failed=0
  for side in linux windows; do
    place="$work/$side/$folder"
    mkdir -p "$place"
    for input in "$@"; do cp "$input" "$place/"; done
    printf '%s' "$script" > "$work/$side/$program.script"
    if [ $side = linux ]; then
      (cd "$place" && CASCATA_DISPLAY=headless CASCATA_AUDIO=null CASCATA_SCRIPT="$work/$side/$program.script" \
        "$linux/bin/$program" </dev/null >"$work/$side/$program.out" 2>&1) || status=$?
    else
      (cd "$place" && CASCATA_DISPLAY=headless CASCATA_AUDIO=null CASCATA_SCRIPT="$(winepath -w "$work/$side/$program.script")" \
        timeout 300 "$wine" "$windows/bin/$program.exe" </dev/null >"$work/$side/$program.out" 2>&1) || status=$?
    fi
    if [ "${status:-0}" -ne 0 ]; then
      echo "FAIL $program ($side): exit status $status"; cat "$work/$side/$program.out"; failed=1; status=0
    fi
  done
  written=$(cd "$work/linux/$folder" && find . -type f | sort)
  if [ "$written" != "$(cd "$work/windows/$folder" && find . -type f | sort)" ]; then
    echo "FAIL $program: the two builds wrote different files"; failed=1
  fi
  for file in $written; do
    if ! cmp -s "$work/linux/$folder/$file" "$work/windows/$folder/$file"; then
      echo "FAIL $program: $file differs between the Linux and the Windows build"; failed=1
    fi
  done
  [ $failed = 0 ] && echo "ok   $program in $folder: the same files from both builds:" $written
  [ $before = 0 ] || failed=1
}

# fotosom's answers for the sample picture: 2000 Hz wide, 150 ms a row, written as WAV (W) or MMV (M).
fotosom_keys() {
  printf 'key Enter\nkey Enter\ntype 2000\nkey Enter\ntype 150\nkey Enter\ntype px0aaa\nkey Enter\nkey %s\nkey Enter\n' "$1"
}
run fotosom fotosom "$(fotosom_keys W)" "$root/examples/px0aaa.bmp"
run fotosom fotosom-mmv "$(fotosom_keys M)" "$root/examples/px0aaa.bmp"
run politon politon "wait 1000
key 2
type CQDX
key Enter
type CQ CQ CQ D
key Enter
type de PX0AAA
key Enter
type 73!
key Enter
" 
run assina "Radio/MMSSTV" "key Space
key Enter
key q
" "$root/tests/windows/mmsstv.ini"
exit $failed
