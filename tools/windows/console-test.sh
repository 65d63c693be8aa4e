#!/bin/sh
# The window programs are GUI programs, pinoscom a console program, and a window program started
# from a console still writes there: each runs with --version and with an unknown option in a
# terminal of its own (script(1), which Wine makes a console), where its version (standard
# output), its mistake line (standard error) and its status must arrive.
# Usage: console-test.sh <Windows build folder>
set -e
root=$(realpath "$(dirname "$0")/../..")
windows=$(realpath "$1")
. "$root/tools/windows/wine-env.sh"
work=$windows/console-test
rm -rf "$work"
mkdir -p "$work"
wine_ready
failed=0

subsystem() { x86_64-w64-mingw32-objdump -p "$windows/bin/$1.exe" | sed -n 's/^Subsystem[[:space:]]*[0-9a-f]*[[:space:]]*(\(.*\))/\1/p'; }
# What a console shows, without its cursor and colour sequences; Wine's console draws a blank as
# a cursor move, so blanks are not compared.
shown() { sed 's/\x1b\[[0-9;?]*[A-Za-z]//g' "$1" | tr -d ' \r\n'; }
[ "$(subsystem pinoscom)" = "Windows CUI" ] || { echo "FAIL pinoscom is not a console program: $(subsystem pinoscom)"; failed=1; }

for program in fotosom politon riscotom assina politon-live; do
  kind=$(subsystem $program)
  [ "$kind" = "Windows GUI" ] || { echo "FAIL $program is not a GUI program: $kind"; failed=1; }
  for run in "--version 0 $program (Cascata)" "--no-such-option 98 $program:"; do
    set -- $run
    status=0
    (cd "$work" && script -qfec "$wine $windows/bin/$program.exe $1" /dev/null </dev/null >"$work/$program.out" 2>&1) || status=$?
    expected=$(echo "$run" | cut -d' ' -f3-)
    case $(shown "$work/$program.out") in
      *"$(echo "$expected" | tr -d ' ')"*) ;;
      *) echo "FAIL $program $1: the console did not show \"$expected\":"; cat -v "$work/$program.out"; failed=1 ;;
    esac
    [ "$status" = "$2" ] || { echo "FAIL $program $1: status $status, $2 wanted"; failed=1; }
  done
done
[ $failed = 0 ] && echo "ok   the five window programs are GUI programs whose lines and statuses reach the console they start from; pinoscom a console program"
exit $failed
