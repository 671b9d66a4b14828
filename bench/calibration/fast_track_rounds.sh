#!/usr/bin/env bash
# Runs the fast track's defaults over rounds of 101 AES-128-CTR files of 40 000
# bytes (a fresh random key for every file) and counts, per test, the rounds
# whose Fisher probability falls below 0.01, the level of the assessment's
# check. The defaults: the whole file for the bit tests, Poker hands of 8 bits,
# Universal blocks of 3 bits, 1 000 bits for the complexity tests.
# Usage: bench/calibration/fast_track_rounds.sh [ROUNDS [BATCH]]
#        (default 20, build/cli/quarvel-batch)
set -euo pipefail
rounds=${1:-20}
batch=${2:-"$(dirname "$0")/../../build/cli/quarvel-batch"}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
declare -A failed
for ((r = 1; r <= rounds; r++)); do
  for ((i = 0; i < 101; i++)); do
    head -c 40000 /dev/zero |
      openssl enc -aes-128-ctr -nosalt -K "$(openssl rand -hex 16)" \
        -iv 00000000000000000000000000000000 >"$work/f$i.bin"
  done
  {
    "$batch" --no-report --quiet --assess --hand 8 --block 3 \
      --tests frequency,derivative,changepoint,poker,runs,universal "$work"/f*.bin
    "$batch" --no-report --quiet --assess --bits 1000 --tests sequence,linear "$work"/f*.bin
  } | awk '/^[a-z]+: N = / { sub(":", "", $1); print $1, $NF }' >"$work/fisher"
  line=""
  while read -r test p; do
    line+=" $test=$p"
    if awk -v p="$p" 'BEGIN { exit !(p < 0.01) }'; then failed[$test]=$((${failed[$test]:-0} + 1)); fi
  done <"$work/fisher"
  echo "round $r:$line"
done
echo "rounds with Fisher's probability below 0.01, of $rounds:"
for test in frequency derivative changepoint poker runs sequence linear universal; do
  echo "  $test: ${failed[$test]:-0}"
done
