#!/bin/sh
# Builds the fuzz targets with clang and libFuzzer and runs each one briefly.
# Usage: tools/run-fuzzers.sh [seconds per target, default 30]
set -e
seconds="${1:-30}"
cd "$(dirname "$0")/.."
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCASCATA_FUZZ=ON >/dev/null
cmake --build build-fuzz -j "$(nproc)" --target fuzzers
found=0
for target in build-fuzz/fuzz/*; do
  [ -f "$target" ] && [ -x "$target" ] || continue
  found=1
  name=$(basename "$target")
  corpus="build-fuzz/corpus/$name"
  mkdir -p "$corpus"
  seeds=$(find . -path "*/fuzz/seeds/$name" -type d -not -path "./build*" | head -n 1)
  echo "fuzzing $name for ${seconds}s"
  log="build-fuzz/$name.log"
  if ! "$target" -max_total_time="$seconds" -print_final_stats=0 "$corpus" $seeds >"$log" 2>&1; then
    tail -n 40 "$log"
    echo "$name found a failure; the input is in the current folder (crash-*)"
    exit 1
  fi
  tail -n 1 "$log"
done
[ "$found" = 1 ] || echo "no fuzz targets built"
