#!/usr/bin/env bash
# Whole-process throughput of the streaming tests on a file, beside the time
# to read the file the same way (engine_run read): the best and the median of
# REPEAT runs of engine_run and of quarvel-batch --no-report. With a second
# build (BASE, e.g. of an earlier commit) the runs of the two alternate, so
# that both meet the same load.
# Usage: bench/engine/throughput.sh [BUILD [FILE [REPEAT [BASE]]]]
#   (default build, bench/out/keystream.bin as bench/make_keystream.sh writes it, 9)
set -euo pipefail
build=${1:-build}
file=${2:-"$(dirname "$0")/../out/keystream.bin"}
repeat=${3:-9}
base=${4:-}
bytes=$(stat -c %s "$file")
export QUARVEL_VIDEO=headless

# Wall time of one run in nanoseconds.
run_ns() {
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null
  end=$(date +%s%N)
  echo $((end - start))
}

# "best ms, GB/s; median ms" of a list of nanosecond times.
summary() {
  printf '%s\n' "$@" | sort -n | awk -v b="$bytes" '{ t[NR] = $1 }
    END { printf "%7.1f ms %5.2f GB/s  median %7.1f ms", t[1] / 1e6, b / t[1], t[int((NR + 1) / 2)] / 1e6 }'
}

# One line per command: the build's figures, then BASE's (with `against`
# BASE; `alone` for what an earlier build may not have).
measure() {
  local with=$1 label=$2 tool=$3
  shift 3
  local other=$base
  if [[ $with == alone ]]; then other=; fi
  local ours=() theirs=()
  for _ in $(seq "$repeat"); do
    ours+=("$(run_ns "$build/$tool" "$@")")
    if [[ -n $other ]]; then theirs+=("$(run_ns "$other/$tool" "$@")"); fi
  done
  local line
  line=$(printf '%-34s %s' "$label" "$(summary "${ours[@]}")")
  if [[ -n $other ]]; then line+="   base $(summary "${theirs[@]}")"; fi
  echo "$line"
}

cat "$file" >/dev/null  # into the page cache
engine_run=bench/engine/engine_run
measure alone "engine_run read" "$engine_run" read "$file"
for test in frequency derivative changepoint poker runs universal; do
  measure against "engine_run $test" "$engine_run" "$test" "$file"
  measure against "quarvel-batch --tests $test" cli/quarvel-batch --no-report --tests "$test" "$file"
done
