#!/bin/sh
# Draws with the host mouse in a real riscotom window under Xvfb, at window scale 1 and 2, and
# checks that the cells under the pointer were painted (through the picture file the program
# writes). Needs xvfb-run, xdotool and ImageMagick's import; screenshots go to the given folder.
# Usage: tools/check-riscotom-window.sh [build folder] [output folder]
set -e
build=$(cd "${1:-build}" && pwd)
out=$(mkdir -p "${2:-build/window-check}" && cd "${2:-build/window-check}" && pwd)
if [ -z "$INSIDE_XVFB" ]; then
  exec env INSIDE_XVFB=1 xvfb-run -a -s "-screen 0 1400x1100x24" "$0" "$build" "$out"
fi
cd "$out"
expected="48:17 48:18 48:19 48:20 48:21 48:22 48:23 48:24 48:25 47:25 46:25 45:25 44:25 43:25 42:25 41:25 40:25 39:25 38:25"
failed=0
for scale in 1 2; do
  rm -f "scale$scale.bmp" "scale$scale.mmv"
  CASCATA_DISPLAY=window CASCATA_AUDIO=null "$build/bin/riscotom" &
  pid=$!
  wid=
  for i in $(seq 100); do
    wid=$(xdotool search --pid $pid 2>/dev/null | head -1)
    [ -n "$wid" ] && break
    sleep 0.1
  done
  xdotool windowsize "$wid" $((640 * scale)) $((480 * scale)) windowmove "$wid" 0 0
  sleep 0.5
  at() { xdotool mousemove --window "$wid" $(($1 * scale)) $(($2 * scale)); sleep 0.15; }
  at 540 78 && xdotool click 1 && sleep 0.3                 # Desenhar
  at 102 102 && xdotool mousedown 1 && sleep 0.2            # a stroke right, then down
  for x in 112 122 132 142; do at $x 102; done
  at 142 152 && xdotool mouseup 1 && sleep 0.2
  at 300 200
  import -window root -crop $((640 * scale))x$((480 * scale))+0+0 "drawn-scale$scale.png"
  at 540 294 && xdotool click 1 && sleep 0.3                # Gerar arquivos
  xdotool type --delay 50 "scale$scale" && xdotool key Return && sleep 1.5
  xdotool key Escape
  wait $pid
  painted=$(python3 - "scale$scale.bmp" <<'PY'
import sys
data = open(sys.argv[1], 'rb').read()
cells = []
for row in range(1, 63):
    line = data[62 + 12 * (row - 1):]
    cells += [f"{row}:{col}" for col in range(1, 89) if line[(col - 1) // 8] >> (7 - (col - 1) % 8) & 1]
print(" ".join(sorted(cells)))
PY
)
  want=$(echo $expected | tr ' ' '\n' | sort | tr '\n' ' ' | sed 's/ $//')
  if [ "$painted" = "$want" ]; then
    echo "scale $scale: the 19 cells under the stroke were painted ($out/drawn-scale$scale.png)"
  else
    echo "scale $scale: painted [$painted], expected [$want]"
    failed=1
  fi
done
exit $failed
