#!/usr/bin/env bash
# quarvel-batch on many files and from a pipe: the wall time of --jobs 1
# against --jobs N over 100 files of 10 MB, and of standard input against the
# same bytes in a file. The tests are the ones linear in the data (the
# complexity tests are quadratic and would swamp the figures).
# Usage: bench/batch_jobs.sh [BATCH [JOBS]]   (default build/cli/quarvel-batch, 15)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
batch=${1:-"$here/../build/cli/quarvel-batch"}
jobs=${2:-15}
out="$here/out/batch"
tests=frequency,derivative,changepoint,poker,runs,universal
mkdir -p "$out"

# 100 files of 10 MB of AES-128-CTR key stream, one IV per file.
for i in $(seq -w 0 99); do
  file="$out/key$i.bin"
  [[ -f $file ]] && continue
  head -c $((10 * 1024 * 1024)) /dev/zero |
    openssl enc -aes-128-ctr -nosalt -K 000102030405060708090a0b0c0d0e0f \
      -iv "000000000000000000000000000000$i" >"$file"
done

# The best wall time of five runs of a command (the machine may be shared).
seconds() {
  local start end best=
  for _ in 1 2 3 4 5; do
    start=$(date +%s.%N)
    "$@" >/dev/null
    end=$(date +%s.%N)
    best=$(awk "BEGIN { t = $end - $start; print (\"$best\" == \"\" || t < \"$best\" + 0) ? t : \"$best\" }")
  done
  echo "$best"
}

one=$(seconds "$batch" --no-report --jobs 1 --tests $tests "$out"/key*.bin)
many=$(seconds "$batch" --no-report --jobs "$jobs" --tests $tests "$out"/key*.bin)
printf '100 files of 10 MB: --jobs 1 %.2f s, --jobs %d %.2f s, ratio %.2f (at most 0.125 asked)\n' \
  "$one" "$jobs" "$many" "$(awk "BEGIN { print $many / $one }")"

# Both sides start through a shell, so that the difference is the pipe's.
cat "$out"/key0*.bin >"$out/joined.bin"
file=$(seconds sh -c "'$batch' --no-report --jobs 1 --tests $tests --segment 10485760 '$out/joined.bin'")
piped=$(seconds sh -c "cat '$out/joined.bin' | '$batch' --no-report --jobs 1 --tests $tests --segment 10485760 -")
whole=$(seconds sh -c "'$batch' --no-report --tests $tests '$out/key00.bin'")
whole_piped=$(seconds sh -c "cat '$out/key00.bin' | '$batch' --no-report --tests $tests -")
printf '100 MB in segments: file %.2f s, standard input %.2f s, ratio %.2f (at most 1.10 asked)\n' \
  "$file" "$piped" "$(awk "BEGIN { print $piped / $file }")"
printf '10 MB whole: file %.2f s, standard input %.2f s, ratio %.2f\n' \
  "$whole" "$whole_piped" "$(awk "BEGIN { print $whole_piped / $whole }")"
