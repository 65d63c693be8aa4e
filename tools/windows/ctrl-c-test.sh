#!/bin/sh
# Ctrl+C in a terminal, as built for Linux and as built for Windows under Wine: pinoscom runs in a
# terminal of its own (script(1)) until its first prompt is up, then gets the SIGINT the terminal
# sends on Ctrl+C, which Wine hands to the console control handler. Both builds must end in the
# same order: the exit chain runs, the last text page is written out again, status 130.
# Usage: ctrl-c-test.sh <Linux build folder> <Windows build folder>
set -e
root=$(realpath "$(dirname "$0")/../..")
linux=$(realpath "$1"); windows=$(realpath "$2")
. "$root/tools/windows/wine-env.sh"
work=$windows/ctrl-c-test
rm -rf "$work"
mkdir -p "$work"
wine_ready
failed=0

for side in linux windows; do
  if [ $side = linux ]; then program=$linux/bin/pinoscom; run=$program; else
    program=$windows/bin/pinoscom.exe; run="$wine $program"; fi
  out=$work/$side.out
  : > "$out"
  (cd "$work"; status=0; script -qfec "$run" /dev/null >"$out" 2>&1 </dev/null || status=$?
    echo $status > "$work/$side.status") &
  runner=$!
  # The program's own process, once its prompt is on the terminal.
  pid=""
  until [ -n "$pid" ] || ! kill -0 $runner 2>/dev/null; do
    if grep -q "Entre o numero" "$out"; then pid=$(pgrep -f -x "$program" || true); fi
  done
  if [ -z "$pid" ]; then
    echo "FAIL Ctrl+C ($side): pinoscom ended before its prompt"; cat "$out"; failed=1; continue
  fi
  kill -INT "$pid"
  wait $runner
  status=$(cat "$work/$side.status")
  pages=$(tr '\r' '\n' < "$out" | grep -c 'Portas seriais')
  if [ "$status" != 130 ] || [ "$pages" != 2 ]; then
    echo "FAIL Ctrl+C ($side): status $status, the page written $pages times (130 and twice wanted)"; failed=1
  else
    echo "ok   Ctrl+C ($side): status 130, the last page written out at the end"
  fi
done
exit $failed
