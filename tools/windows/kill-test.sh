#!/bin/sh
# Ends the Windows assina abruptly (SIGKILL to its Wine process: no exit chain, no clean-up, as
# Task Manager's End task or a power cut leaves it) while it rewrites mmsstv.ini, many times at
# different moments, and checks each time that mmsstv.ini is the old file or the whole new one,
# byte for byte, that a backup, if there is one, is the whole old file, and that the next run
# then completes the edit. The moments: a run is watched until its temporary settings file
# appears, then killed after a number of further looks that grows from round to round.
# Usage: kill-test.sh <Windows build folder> [rounds]
set -e
root=$(realpath "$(dirname "$0")/../..")
windows=$(realpath "$1"); rounds=${2:-24}
. "$root/tools/windows/wine-env.sh"
work=$windows/kill-test
rm -rf "$work"
mkdir -p "$work/Radio/MMSSTV"
wine_ready
folder=$work/Radio/MMSSTV
old=$root/tests/windows/mmsstv.ini
printf 'key Space\nkey Enter\nkey q\n' > "$work/assina.script"
script=$(winepath -w "$work/assina.script")

fresh() { rm -f "$folder"/*; cp "$old" "$folder/mmsstv.ini"; }
start() {
  (cd "$folder" && CASCATA_DISPLAY=headless CASCATA_AUDIO=null CASCATA_SCRIPT="$script" \
    exec "$wine" "$windows/bin/assina.exe" </dev/null >"$work/assina.out" 2>&1) &
  pid=$!
}
temporary_present() {
  for file in "$folder"/mmsstv.ini.*.tmp; do [ -e "$file" ] && return 0; done
  return 1
}

# The edited file, from a run left alone.
fresh
start
wait $pid || { echo "FAIL assina kill test: an undisturbed run failed"; cat "$work/assina.out"; exit 1; }
new=$work/mmsstv.ini.edited
cp "$folder/mmsstv.ini" "$new"
cmp -s "$old" "$new" && { echo "FAIL assina kill test: the undisturbed run left mmsstv.ini as it was"; exit 1; }

failed=0; as_old=0; as_new=0; mid_rewrite=0; wine_hiccups=0
round=1
while [ $round -le "$rounds" ]; do
  fresh
  start
  until temporary_present || ! kill -0 $pid 2>/dev/null; do :; done
  looks=$((round * round))
  while [ $looks -gt 0 ]; do looks=$((looks - 1)); temporary_present || true; done
  kill -KILL $pid 2>/dev/null || true
  wait $pid 2>/dev/null || true
  temporary_present && mid_rewrite=$((mid_rewrite + 1))
  if cmp -s "$folder/mmsstv.ini" "$old"; then
    as_old=$((as_old + 1))
  elif cmp -s "$folder/mmsstv.ini" "$new"; then
    as_new=$((as_new + 1))
  else
    echo "FAIL assina kill test, round $round: mmsstv.ini is neither the old file nor the new one"; failed=1
  fi
  if [ -e "$folder/mmsstv.inb" ] && ! cmp -s "$folder/mmsstv.inb" "$old"; then
    echo "FAIL assina kill test, round $round: mmsstv.inb is not the whole old settings file"; failed=1
  fi
  # The next run finds the settings whole, takes the lock the killed run held, and finishes.
  # A start that Wine itself fails (its client loses the server connection, seen after kills
  # on a busy machine) says so in Wine's words and is tried once more, and counted.
  status=0; start; wait $pid || status=$?
  if [ $status != 0 ] && grep -q "^wine client error" "$work/assina.out"; then
    wine_hiccups=$((wine_hiccups + 1))
    status=0; start; wait $pid || status=$?
  fi
  if [ $status != 0 ]; then
    echo "FAIL assina kill test, round $round: the run after the kill failed"; cat "$work/assina.out"; failed=1
  elif ! cmp -s "$folder/mmsstv.ini" "$new"; then
    echo "FAIL assina kill test, round $round: the run after the kill did not write the edited file"; failed=1
  fi
  round=$((round + 1))
done
echo "assina kill test: $rounds kills, mmsstv.ini found old $as_old times and new $as_new times," \
  "$mid_rewrite kills while its temporary file was there, $wine_hiccups starts failed by Wine and tried again"
if [ $mid_rewrite = 0 ]; then
  echo "FAIL assina kill test: no kill came while the settings file was being rewritten"; failed=1
fi
[ $failed = 0 ] && echo "ok   assina killed during the rewrite leaves mmsstv.ini whole"
exit $failed
