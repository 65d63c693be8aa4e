#!/bin/bash
# Takes the manuals' screenshots again with the programs themselves, headless, each run in a
# scratch folder under the build: tools/docs-screenshots.sh [build] writes docs/screenshots/.
# The pictures are the programs' own screens, so a run after a change of a screen shows it.
set -euo pipefail
build="$(cd "${1:-build}" && pwd)"
root="$(cd "$(dirname "$0")/.." && pwd)"
shots="$root/docs/screenshots"
scratch="$build/docs-screenshots"
rm -rf "$scratch"
mkdir -p "$scratch" "$shots"
export CASCATA_DISPLAY=headless

# run PROGRAM FOLDER: the program in FOLDER with the script read from standard input.
run() {
  local program="$1" folder="$2"
  mkdir -p "$folder"
  cat >"$folder/run.script"
  (cd "$folder" && CASCATA_SCRIPT=run.script "$build/bin/$program" >/dev/null) || true
}

# fotosom: the help page, a refused name, the summary with the choice, the end.
mkdir -p "$scratch/fotosom"
cp "$root/examples/px0aaa.bmp" "$scratch/fotosom/"
run fotosom "$scratch/fotosom" <<END
shot $shots/fotosom-help.png
key Enter
key Enter
shot $shots/fotosom-width.png
type 2000
key Enter
type 150
key Enter
type foto1
key Enter
shot $shots/fotosom-refused.png
type px0aaa
key Enter
shot $shots/fotosom-choice.png
key W
shot $shots/fotosom.png
key Enter
END

# politon: the prompts of a WAV file, filled in.
run politon "$scratch/politon" <<END
wait 2000
key 2
type cq
key Enter
type CQ CQ CQ D
key Enter
type de PX0AAA
key Enter
type 73!
shot $shots/politon-prompts.png
key Enter
END

# riscotom: the Select tool's help, whose mouse buttons are named the other way round.
run riscotom "$scratch/riscotom" <<END
wait 200
click left 540 114
wait 100
shot $shots/riscotom-select.png
key Esc
END

# assina: the first screen, and the error screen of a folder without mmsstv.ini.
mkdir -p "$scratch/assina"
printf '[Define]\r\nTXGAIN=16384\r\nCall=PX0AAA\r\nTType=0\r\nTGain=12\r\nTResp=1\r\nTStgv=1\r\nTWidth=0\r\nFTAGC=0\r\nTPriority=0\r\nWaterSW=0\r\nWID=0\r\nMVID=\r\n[Dir]\r\nHistory=C:\\MMSSTV\\History\\\r\n' \
  >"$scratch/assina/mmsstv.ini"
run assina "$scratch/assina" <<END
shot $shots/assina-start.png
key Enter
shot $shots/assina.png
key Esc
END
run assina "$scratch/assina-no-ini" <<END
key Enter
shot $shots/assina-no-ini.png
key Enter
END

# pinoscom: the port question, then the lines after R and D on the test plug.
CASCATA_COM1=loopback run pinoscom "$scratch/pinoscom" <<END
shot $shots/pinoscom-ports.png
type 1
key Enter
key R
key D
wait 100
shot $shots/pinoscom.png
key Esc
END

# politon-live receiving fotosom's sample as a waterfall shows it (the README's picture): the
# sample made wide and slow, 2400 Hz and 400 ms a row, so that it fills the waterfall.
mkdir -p "$scratch/waterfall"
cp "$root/examples/px0aaa.bmp" "$scratch/waterfall/"
run fotosom "$scratch/waterfall" <<END
key Enter
key Enter
type 2400
key Enter
type 400
key Enter
type px0aaa
key Enter
key W
key Enter
END
CASCATA_AUDIO=wav CASCATA_AUDIO_IN="$scratch/waterfall/px0aaa.wav" run politon-live "$scratch/politon-live" <<END
wait 21000
shot $shots/waterfall.png
key Esc
END
# cascata's preview of the same sound.
"$build/bin/cascata" preview "$scratch/waterfall/px0aaa.wav" -o "$shots/cascata-preview.png" >/dev/null
echo "screenshots in $shots"
