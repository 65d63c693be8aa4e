#!/bin/sh
# `make run`: fotosom in a window when there is a display; otherwise its headless demo, which
# converts the sample picture and leaves the sound file and a screenshot beside it. Both work in
# <build>/run, so that nothing a run writes lands in the source tree.
set -e
build="$(cd "${1:-build}" && pwd)"
root="$(cd "$(dirname "$0")/.." && pwd)"
fotosom="$build/bin/fotosom"
work="$build/run"
mkdir -p "$work"
cd "$work"
cp "$root/examples/px0aaa.bmp" .

if [ -n "$DISPLAY$WAYLAND_DISPLAY" ]; then
  echo "fotosom starts in $work (the sample picture is px0aaa; what it writes stays there)"
  status=0
  CASCATA_DISPLAY=window "$fotosom" || status=$?
  # 254: its graphics screen could not start, as where DISPLAY names a display that cannot be
  # opened. The headless demo runs instead, whatever the variables said.
  [ "$status" -ne 254 ] && exit "$status"
  echo "no window could be opened: the headless demo runs instead"
fi

rm -f px0aaa.wav fotosom-final.png px0aaa-preview.png
CASCATA_DISPLAY=headless CASCATA_SCRIPT="$root/examples/fotosom-demo.script" "$fotosom"
echo "fotosom (headless demo) converted $work/px0aaa.bmp:"
echo "  sound file:          $work/px0aaa.wav   (play it with: play $work/px0aaa.wav)"
echo "  final screen:        $work/fotosom-final.png"
"$(dirname "$fotosom")/cascata" preview px0aaa.wav --rows-per-second 22.5 --quiet -o px0aaa-preview.png
echo "  its waterfall:       $work/px0aaa-preview.png"
