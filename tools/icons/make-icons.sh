#!/bin/sh
# Draws the programs' icons from their own screens: a square crop of each program's screenshot
# (pinoscom's text page taken here by a headless run), scaled to the hicolor sizes, and a
# Windows .ico of the sizes Windows shows. The icons are committed, so the build needs no
# ImageMagick; run this again when a screen changes.
# Usage: make-icons.sh <Linux build folder>
set -e
here=$(dirname "$(realpath "$0")")
root=$(realpath "$here/../..")
build=$(realpath "${1:-$root/build}")
shots=$root/docs/screenshots
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

printf 'wait 500\nshot pinoscom.png\n' > "$scratch/pinoscom.script"
(cd "$scratch" && CASCATA_DISPLAY=headless CASCATA_SCRIPT=pinoscom.script "$build/bin/pinoscom" \
  </dev/null >/dev/null 2>&1) || true
[ -f "$scratch/pinoscom.png" ] || { echo "pinoscom's screen could not be taken"; exit 1; }

# program screenshot crop (WIDTHxHEIGHT+X+Y, square)
crops="fotosom $shots/fotosom.png 170x170+300+40
politon $shots/politon-title.png 160x160+285+250
riscotom $shots/riscotom.png 300x300+130+30
assina $shots/assina.png 150x150+57+35
politon-live $shots/politon-live.png 80x80+120+10
pinoscom $scratch/pinoscom.png 96x96+100+0"
sizes="16 24 32 48 64 128 256"

echo "$crops" | while read -r program screen crop; do
  convert "$screen" -crop "$crop" +repage "$scratch/$program.png"
  side=${crop%%x*}
  # pinoscom opens no window on Linux: its sizes serve only its Windows icon.
  if [ "$program" = pinoscom ]; then sized=$scratch/sized; else sized=$here/hicolor; fi
  for size in $sizes; do
    mkdir -p "$sized/${size}x${size}/apps"
    # Smaller than the crop: averaged, so the screen's lines stay visible; larger: blocks.
    if [ "$size" -lt "$side" ]; then filter=Box; else filter=Point; fi
    convert "$scratch/$program.png" -filter $filter -resize "${size}x${size}" -strip \
      "$sized/${size}x${size}/apps/cascata-$program.png"
  done
  mkdir -p "$here/windows"
  convert "$sized/16x16/apps/cascata-$program.png" "$sized/24x24/apps/cascata-$program.png" \
    "$sized/32x32/apps/cascata-$program.png" "$sized/48x48/apps/cascata-$program.png" \
    "$sized/256x256/apps/cascata-$program.png" "$here/windows/$program.ico"
done
echo "icons written in $here/hicolor and $here/windows"
