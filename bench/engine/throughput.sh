#!/usr/bin/env bash
# Whole-process throughput of the streaming tests on a file, beside the time
# to read the file the same way (engine_run read): the best of REPEAT runs.
# Usage: bench/engine/throughput.sh [BUILD [FILE [REPEAT]]]
#   (default build, bench/out/keystream.bin as bench/make_keystream.sh writes it, 5)
set -euo pipefail
build=${1:-build}
file=${2:-"$(dirname "$0")/../out/keystream.bin"}
repeat=${3:-5}
bytes=$(stat -c %s "$file")
export QUARVEL_VIDEO=headless

# Prints the best wall time of the command over REPEAT runs and the throughput.
best() {
  local label=$1 best_ns=
  shift
  for _ in $(seq "$repeat"); do
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null
    end=$(date +%s%N)
    local ns=$((end - start))
    if [[ -z $best_ns || $ns -lt $best_ns ]]; then best_ns=$ns; fi
  done
  awk -v l="$label" -v ns="$best_ns" -v b="$bytes" \
    'BEGIN { printf "%-40s %8.1f ms %8.2f GB/s\n", l, ns / 1e6, b / ns }'
}

cat "$file" >/dev/null  # into the page cache
best "engine_run read" "$build/bench/engine/engine_run" read "$file"
for test in frequency derivative changepoint poker runs universal; do
  best "engine_run $test" "$build/bench/engine/engine_run" "$test" "$file"
  best "quarvel-batch --tests $test" "$build/cli/quarvel-batch" --no-report --tests "$test" "$file"
done
