#!/usr/bin/env bash
# Whole-process figures of the Linear Complexity test at 10^6, 10^7 and 10^8
# bits of AES-CTR key stream (bench/make_keystream.sh): the best wall time of
# REPEAT runs of quarvel-batch --no-report --tests linear, with that run's CPU
# time and peak memory (resident set), on every processor and on the first two
# (taskset -c 0,1). With a second build (BASE, e.g. one configured with
# -DQUARVEL_SYSTEM_GF2X=ON) the runs of the two alternate, so that both meet
# the same load, and their --json results must be identical.
# Usage: bench/engine/linear_complexity.sh [BUILD [REPEAT [BASE]]]   (default build, 3)
set -euo pipefail
build=${1:-build}
repeat=${2:-3}
base=${3:-}
out="$(dirname "$0")/../out"
stream="$out/keystream.bin"
[[ -f "$stream" && $(stat -c %s "$stream") -ge 12500000 ]] ||
  "$(dirname "$0")/../make_keystream.sh" "$stream" 12 >/dev/null
export QUARVEL_VIDEO=headless

# "wall cpu peak_kB" of one run; its JSON line goes to linear-LABEL.json.
run() {
  local label=$1 bin=$2 file=$3
  shift 3
  local fig
  fig=$(mktemp)
  "$@" /usr/bin/time -o "$fig" -f '%e %U %S %M' "$bin/cli/quarvel-batch" --no-report --json \
    --tests linear "$file" >"$fig.json"
  awk '{ printf "%s %.1f %d\n", $1, $2 + $3, $4 }' "$fig"
  cat "$fig.json" >>"$out/linear-$label.json"
  rm -f "$fig" "$fig.json"
}

# The run with the best wall time: "best wall s, its CPU s, its peak MB".
best() {
  sort -n | head -n1 | awk '{ printf "%6.2f s wall %7.1f s CPU %5.0f MB", $1, $2, $3 / 1024 }'
}

for bits in 1000000 10000000 100000000; do
  file="$out/keystream-$bits.bin"
  head -c $((bits / 8)) "$stream" >"$file"
  for cores in all 2; do
    pin=()
    [[ $cores == all ]] || pin=(taskset -c 0,1)
    rm -f "$out/linear-ours.json" "$out/linear-base.json"
    ours=() theirs=()
    for _ in $(seq "$repeat"); do
      ours+=("$(run ours "$build" "$file" "${pin[@]}")")
      [[ -z $base ]] || theirs+=("$(run base "$base" "$file" "${pin[@]}")")
    done
    echo "$bits bits, $cores cores: $build $(printf '%s\n' "${ours[@]}" | best)"
    if [[ -n $base ]]; then
      echo "$bits bits, $cores cores: $base $(printf '%s\n' "${theirs[@]}" | best)"
      cmp -s "$out/linear-ours.json" "$out/linear-base.json" ||
        { echo "$build and $base differ at $bits bits" >&2; exit 1; }
    fi
  done
done
