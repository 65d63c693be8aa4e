#!/bin/bash
# Times each program's largest headless run as a whole process, from exec to exit: several
# runs, their minimum and median wall time, pinned to one processor and free on every
# processor this shell may use. Beside the conversions, a start-up run: the program started
# with an empty script draws its first screen, finds no key and ends (status 99).
#
# Another program can be set beside these figures by timing it the same way: bash's
# EPOCHREALTIME read just before and just after the process, its output removed between
# runs, the shell that starts it pinned with `taskset -pc CPU` for the one-core runs.
#
# Usage: [BENCH_CPU=n] tools/bench-process.sh [build folder] [runs]   (default: build, 11 runs)
set -euo pipefail

build="$(cd "${1:-build}" && pwd)"
runs="${2:-11}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

# The one-core runs are pinned to BENCH_CPU, or else to the first processor this shell may use.
cpu="${BENCH_CPU:-$(taskset -pc $$ | sed 's/.*: *//; s/[-,].*//')}"
cores="$(nproc)"

# Four bytes, little-endian, as printf escapes.
le32() { printf -v "$1" '\\%03o\\%03o\\%03o\\%03o' $(($2 & 255)) $((($2 >> 8) & 255)) $((($2 >> 16) & 255)) $((($2 >> 24) & 255)); }

# The largest picture fotosom takes, 160 x 160 pixels, 24 bits, bottom row first, in greys
# that change along both axes, so that every column sounds in almost every row.
write_picture() {
  local size=160 header field f r c grey row
  local image_bytes=$((size * size * 3))
  header='BM'
  for field in $((54 + image_bytes)) 0 54 40 $size $size; do le32 f "$field"; header+="$f"; done
  header+='\001\000\030\000'
  for field in 0 $image_bytes 2835 2835 0 0; do le32 f "$field"; header+="$f"; done
  {
    printf "$header"
    for ((r = 1; r <= size; r++)); do
      row=""
      for ((c = 1; c <= size; c++)); do
        printf -v grey '\\%03o' $(((c * 7 + r * 13) % 256))
        row+="$grey$grey$grey"
      done
      printf "$row"
    done
  } >BIG.bmp
}

cat >fotosom.script <<'EOF'
key Enter
key Enter
type 2400
key Enter
type 400
key Enter
type BIG
key Enter
key W
key Enter
EOF
cat >politon.script <<'EOF'
wait 1000
key 2
type BIG
key Enter
type MMMMMMMMMM
key Enter
type WWWWWWWWWW
key Enter
type ##########
key Enter
EOF
: >empty.script
echo "key Esc" >esc.script
write_picture

# run_times PIN EXPECTED_STATUS OUTPUT PROGRAM SCRIPT: the wall and processor seconds of
# each run, in pairs. A pinned run inherits its processor from this subshell, so that no
# exec of taskset is timed with it. PROGRAM is one of the build's, or a path.
run_times() (
  local pin="$1" expected="$2" output="$3" program="$4" script="$5" i start end status cpu_times times=""
  local command="$build/bin/$program"
  [[ "$program" == /* ]] && command="$program"
  [ "$pin" = 1 ] && taskset -pc "$cpu" $BASHPID >/dev/null
  for ((i = 0; i < runs; i++)); do
    rm -f "$output"
    status=0
    start=$EPOCHREALTIME
    { time CASCATA_DISPLAY=headless CASCATA_AUDIO=null CASCATA_SCRIPT="$script" "$command" \
        >/dev/null 2>run.err; } 2>cpu.out || status=$?
    end=$EPOCHREALTIME
    if [ "$status" != "$expected" ] || { [ -n "$output" ] && [ ! -s "$output" ]; }; then
      echo "$program ended with status $status, not $expected:" >&2
      cat run.err >&2
      exit 1
    fi
    read -r cpu_times <cpu.out
    times+="$(awk -v s="$start" -v e="$end" -v c="$cpu_times" 'BEGIN { split(c, t, " "); printf "%.6f %.3f", e - s, t[1] + t[2] }') "
  done
  echo "$times"
)

# report PROGRAM CASE CORES SOUND_SECONDS TIMES...
report() {
  local program="$1" name="$2" cores_used="$3" sound="$4"
  shift 4
  [ $# -gt 0 ] || exit 1  # the runs failed, and said why
  echo "$@" | awk -v program="$program" -v name="$name" -v cores="$cores_used" -v sound="$sound" '
  function sort(a, n,   i, j, v) {
    for (i = 1; i < n; i++) { v = a[i]; for (j = i - 1; j >= 0 && a[j] > v; j--) a[j + 1] = a[j]; a[j + 1] = v }
  }
  function median(a, n) { return n % 2 ? a[int(n / 2)] : (a[n / 2 - 1] + a[n / 2]) / 2 }
  {
    n = 0
    for (i = 1; i < NF; i += 2) { wall[n] = $i; processor[n] = $(i + 1); n++ }
    sort(wall, n)
    sort(processor, n)
    ratio = sound > 0 ? sprintf("%8.0f", sound / median(wall, n)) : sprintf("%8s", "-")
    printf "%-12s %-27s %5s %4d %8.4f %8.4f %8.3f %s\n", program, name, cores, n, wall[0], median(wall, n),
           median(processor, n), ratio
  }'
}

TIMEFORMAT='%3U %3S'
echo "Whole processes, $runs runs each; one core is processor $cpu, all cores are $cores."
echo "Wall seconds (min, median), processor seconds of all threads (median), sound seconds per wall second."
printf "%-12s %-27s %5s %4s %8s %8s %8s %8s\n" program case cores runs "min" "median" "cpu" "x real"
for pin in 1 0; do
  [ "$pin" = 1 ] && used=1 || used="$cores"
  report fotosom "160 x 160, 2400 Hz, 400 ms" "$used" 64.2539 $(run_times "$pin" 0 BIG.wav fotosom fotosom.script)
  report politon "3 densest lines, 63 rows" "$used" 22.8571 $(run_times "$pin" 0 BIG.wav politon politon.script)
done
# Each ends at its first look at the keyboard: a program that waits for a key (fotosom's help
# page, assina's first prompt, pinoscom's port question) finds the script ended; one that polls
# takes Esc (politon's title, riscotom's editor, politon-live's first receive cycle).
report fotosom "start-up to the first key" 1 0 $(run_times 1 99 "" fotosom empty.script)
report politon "start-up to the first key" 1 0 $(run_times 1 1 "" politon esc.script)
report riscotom "start-up to the first key" 1 0 $(run_times 1 0 "" riscotom esc.script)
report assina "start-up to the first key" 1 0 $(run_times 1 99 "" assina empty.script)
report politon-live "start-up to the first key" 1 0 $(run_times 1 0 "" politon-live esc.script)
report pinoscom "start-up to the first key" 1 0 $(run_times 1 99 "" pinoscom empty.script)
# What this shell's own start of a process costs, in every figure above.
report /bin/true "a process that does nothing" 1 0 $(run_times 1 0 "" /bin/true empty.script)
