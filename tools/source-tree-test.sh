#!/bin/sh
# `make run` without a display (the headless demo) and in a window (under Xvfb, driven by the
# demo's script), then `make install` into a scratch prefix: none of them may write a file in
# the source tree outside the build folders, and what is installed as documentation must be
# files the repository tracks, not something a run left beside them.
# Usage: source-tree-test.sh [build folder]
set -e
root=$(realpath "$(dirname "$0")/..")
build=${1:-build}
cd "$root"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0

# written <what>: every file of the tree changed since the stamp, the build folders and .git aside.
written() {
  left=$(find "$root" \( -path "$root/build*" -o -path "$root/.git" \) -prune -o -newer "$scratch/stamp" -print)
  if [ -n "$left" ]; then echo "FAIL $1 wrote in the source tree:"; echo "$left"; failed=1
  else echo "ok   $1 wrote nothing in the source tree"; fi
}

touch "$scratch/stamp"; sleep 1
(unset DISPLAY WAYLAND_DISPLAY; make run BUILD="$build" >"$scratch/run.out" 2>&1) ||
  { cat "$scratch/run.out"; echo "FAIL make run (headless)"; failed=1; }
grep -q "sound file: *$(realpath "$build")/run/px0aaa.wav" "$scratch/run.out" ||
  { cat "$scratch/run.out"; echo "FAIL make run (headless) named no sound file in $build/run"; failed=1; }
written "make run (headless)"

touch "$scratch/stamp"; sleep 1
CASCATA_SCRIPT="$root/examples/fotosom-demo.script" xvfb-run -a make run BUILD="$build" >"$scratch/window.out" 2>&1 ||
  { cat "$scratch/window.out"; echo "FAIL make run (window)"; failed=1; }
grep -q "fotosom starts in $(realpath "$build")/run" "$scratch/window.out" ||
  { cat "$scratch/window.out"; echo "FAIL make run (window) did not run fotosom in a window in $build/run"; failed=1; }
written "make run (window)"

touch "$scratch/stamp"; sleep 1
make install BUILD="$build" PREFIX="$scratch/prefix" >"$scratch/install.out" 2>&1 ||
  { cat "$scratch/install.out"; echo "FAIL make install"; failed=1; }
written "make install"
docs=$scratch/prefix/share/doc/cascata
for file in $(cd "$docs" && find . -type f | sed 's#^\./##'); do
  git ls-files --error-unmatch "$file" >/dev/null 2>&1 || { echo "FAIL make install installed $file, which the repository does not track"; failed=1; }
done
exit $failed
