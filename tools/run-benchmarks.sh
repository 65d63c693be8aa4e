#!/bin/sh
# Runs every benchmark program of the build folder given as $1.
set -e
build="${1:-build}"
for program in "$build"/bench/*; do
  [ -f "$program" ] && [ -x "$program" ] || continue
  echo "== $(basename "$program")"
  "$program"
done
