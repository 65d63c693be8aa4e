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
  cd "$root/examples"
  exec "$fotosom"
fi

demo="$root/examples/out"
mkdir -p "$demo"
cd "$demo"
rm -f px0aaa.wav fotosom-final.png px0aaa-spectrogram.png
cp "$root/examples/px0aaa.bmp" .
CASCATA_DISPLAY=headless CASCATA_SCRIPT="$root/examples/fotosom-demo.script" "$fotosom"
echo "fotosom (headless demo) converted $demo/px0aaa.bmp:"
echo "  sound file:          $demo/px0aaa.wav   (play it with: play $demo/px0aaa.wav)"
echo "  final screen:        $demo/fotosom-final.png"
if command -v sox >/dev/null 2>&1; then
  sox px0aaa.wav -n spectrogram -o px0aaa-spectrogram.png
  echo "  its spectrogram:     $demo/px0aaa-spectrogram.png (time runs to the right)"
fi
