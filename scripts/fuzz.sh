#!/usr/bin/env bash
# Builds the fuzz targets with clang, replays the seed corpus through each and
# fuzzes each for a bounded time. Usage: scripts/fuzz.sh [seconds-per-target]
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
seconds="${1:-120}"
build_dir=build-fuzz
CXX=clang++ cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCORVALE_GUI=OFF -DCORVALE_FUZZ=ON
cmake --build "$build_dir" --target all

for target in "$build_dir"/fuzz/*_fuzz; do
  name=$(basename "$target")
  work="$build_dir/fuzz-corpus/$name"
  mkdir -p "$work"
  echo "== $name: replaying the seed corpus =="
  "$target" -runs=0 fuzz/corpus
  echo "== $name: fuzzing for ${seconds}s =="
  "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -dict=fuzz/config.dict -print_final_stats=1 "$work" fuzz/corpus
done
