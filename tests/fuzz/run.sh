#!/usr/bin/env bash
# Builds the fuzz targets in build-fuzz/ (clang, libFuzzer, ASan and UBSan) and
# runs each on its corpus for SECONDS seconds, all at once.
#   tests/fuzz/run.sh SECONDS [RUNS]
# RUNS ends a target earlier, after that many executions. New inputs go to
# build-fuzz/corpus/TARGET, findings to build-fuzz/findings/TARGET/ and the
# output to build-fuzz/logs/TARGET.log. Exit status 1 when a target had a finding.
set -euo pipefail
seconds=${1:?usage: run.sh SECONDS [RUNS]}
runs=${2:--1}
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$root/build-fuzz
targets=(fuzz_key_script fuzz_messages fuzz_help_files fuzz_archive_records fuzz_cipher_names
         fuzz_bit_text fuzz_batch_options fuzz_assess_from)
# These targets print the readers' error messages; their standard error is closed.
quiet_targets=" fuzz_batch_options fuzz_assess_from "

cmake -S "$root" -B "$build" -DQUARVEL_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" -j "$(( $(nproc) < 8 ? $(nproc) : 8 ))" --target "${targets[@]}" >/dev/null

mkdir -p "$build/logs"
pids=()
for target in "${targets[@]}"; do
  mkdir -p "$build/corpus/$target" "$build/findings/$target"
  options=(-max_total_time="$seconds" -runs="$runs" -timeout=10 -print_final_stats=1
           -artifact_prefix="$build/findings/$target/")
  [[ $quiet_targets == *" $target "* ]] && options+=(-close_fd_mask=2)
  "$build/tests/fuzz/$target" "${options[@]}" "$build/corpus/$target" \
    "$root/tests/fuzz/corpus/$target" </dev/null >"$build/logs/$target.log" 2>&1 &
  pids+=($!)
done

status=0
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  if wait "${pids[$i]}"; then
    runs_done=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$build/logs/$target.log" | grep -o '[0-9]*$' || true)
    echo "$target: ${runs_done:-?} executions, no finding"
  else
    status=1
    echo "$target: FINDING (log: $build/logs/$target.log)"
    tail -n 40 "$build/logs/$target.log"
  fi
done
exit $status
