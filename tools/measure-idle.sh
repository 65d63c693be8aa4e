#!/bin/sh
# The processor time each program takes while it waits for the operator in a real window, on a
# private virtual X server:  [ONLY=NAME] tools/measure-idle.sh [BUILD]   (needs Xvfb and xdotool)
# Each program is brought to a waiting state with keys, then its CPU time and its wake-ups (the
# context switches of all its threads, voluntary and not) are read over a few seconds of wall
# time. Figures only: no limit is checked.
set -e
build="$(cd "${1:-build}" && pwd)"
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds=${SECONDS_MEASURED:-5}
work="$(mktemp -d)"
trap 'kill $server 2>/dev/null; rm -rf "$work"' EXIT
Xvfb :73 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
server=$!
export DISPLAY=:73 CASCATA_AUDIO=null
sleep 1

cpuTicks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
wakeUps() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '/ctxt_switches/ {n += $2} END {print n}'; }

# measure NAME WHAT KEYS... : starts the program, types the keys into its window, measures.
measure() {
  name=$1 what=$2
  shift 2
  # ONLY=NAME measures that program alone.
  [ -z "$ONLY" ] || [ "$ONLY" = "$name" ] || return 0
  (cd "$work" && exec "$build/bin/$name" >/dev/null 2>&1) &
  pid=$!
  window=$(xdotool search --sync --pid "$pid" 2>/dev/null | head -n 1)
  sleep 1
  for key in "$@"; do
    xdotool key --window "$window" "$key"
    sleep 0.3
  done
  sleep 1
  before=$(cpuTicks "$pid") wokeBefore=$(wakeUps "$pid")
  sleep "$seconds"
  after=$(cpuTicks "$pid") wokeAfter=$(wakeUps "$pid")
  ticks=$(getconf CLK_TCK)
  tenths=$(( (after - before) * 1000 / (ticks * seconds) ))
  echo "$name, $what: $((tenths / 10)).$((tenths % 10)) % of a core, $(( (wokeAfter - wokeBefore) / seconds )) wake-ups a second"
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

cp "$root/examples/px0aaa.bmp" "$work/"
measure fotosom "first help page (key wait)"
measure fotosom "spectral width entry field (flickering cursor)" Return Return
measure politon "title (demonstration scrolling, key poll)"
measure politon "file name prompt (text mode line input)" 2
measure assina "first screen (key wait)"
measure riscotom "editor (mouse and key polls)"
measure pinoscom "tester (key poll)"
measure politon-live "receiving (capture, waterfall, key poll)"
