#!/bin/sh
# `make run`: fotosom in a window when there is a display; otherwise its headless demo, which
# converts the sample picture of examples/ in examples/out/ and leaves the sound file and a
# screenshot there.
set -e
build="$(cd "${1:-build}" && pwd)"
root="$(cd "$(dirname "$0")/.." && pwd)"
fotosom="$build/bin/fotosom"

if [ -n "$DISPLAY$WAYLAND_DISPLAY" ]; then
  echo "fotosom starts in $root/examples (the sample picture is px0aaa)"
  status=0
  (cd "$root/examples" && CASCATA_DISPLAY=window exec "$fotosom") || status=$?
  # 254: its graphics screen could not start, as where DISPLAY names a display that cannot be
  # opened. The headless demo runs instead, whatever the variables said.
  [ "$status" -ne 254 ] && exit "$status"
  echo "no window could be opened: the headless demo runs instead"
fi

demo="$root/examples/out"
mkdir -p "$demo"
cd "$demo"
rm -f px0aaa.wav fotosom-final.png px0aaa-preview.png
cp "$root/examples/px0aaa.bmp" .
CASCATA_DISPLAY=headless CASCATA_SCRIPT="$root/examples/fotosom-demo.script" "$fotosom"
echo "fotosom (headless demo) converted $demo/px0aaa.bmp:"
echo "  sound file:          $demo/px0aaa.wav   (play it with: play $demo/px0aaa.wav)"
echo "  final screen:        $demo/fotosom-final.png"
"$(dirname "$fotosom")/cascata" preview px0aaa.wav --rows-per-second 22.5 --quiet -o px0aaa-preview.png
echo "  its waterfall:       $demo/px0aaa-preview.png"
