#!/usr/bin/env bash
# The archive and the report file under concurrent writers, with the real
# programs:
#   saves N ROUNDS  N interactive quarvel processes (headless, key scripts)
#                   save a Frequency result each under a new cipher of its own
#                   into one folder at once, ROUNDS times; every cipher must be
#                   listed once at its own index with its own result alone.
#   kills ROUNDS    one interactive save killed (SIGKILL) at a random moment,
#                   ROUNDS times into one folder: no line of cphnames.rst or of
#                   an archive file may be cut.
#   load W B        W quarvel-batch writers append B report blocks each to one
#                   report file: W * B whole blocks, none lost or cut.
# Usage: bench/archive_loops.sh MODE ARGS... [BUILD]   (default build)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
mode=$1
shift
case $mode in
  saves) build=${3:-"$here/../build"} ;;
  kills) build=${2:-"$here/../build"} ;;
  load) build=${3:-"$here/../build"} ;;
  *) echo "usage: $0 saves N ROUNDS | kills ROUNDS | load WRITERS BLOCKS [BUILD]" >&2; exit 2 ;;
esac
quarvel=$(cd "$(dirname "$build/shell/quarvel")" && pwd)/quarvel
batch=$(cd "$(dirname "$build/cli/quarvel-batch")" && pwd)/quarvel-batch
scratch=${ARCHIVE_LOOPS_KEEP:-$(mktemp -d)}
[[ -n ${ARCHIVE_LOOPS_KEEP:-} ]] || trap 'rm -rf "$scratch"' EXIT

# The keys of one save: data file D<p>.BIN, report R<p>.DAT, the Frequency test
# on 8000 bits, the result menu's save entry, "new cipher" (the last item, with
# fewer than LISTED ciphers listed) and the name P<p>; then out.
save_keys() {
  local p=$1 downs
  downs=$(printf '<DOWN>%.0s' $(seq 1 "$2"))
  printf '%s' "<SPACE> <SPACE> <SPACE> <BKSP><BKSP><BKSP>D$p.BIN<ENTER> " \
    "<BKSP><BKSP><BKSP><BKSP><BKSP><BKSP><BKSP><BKSP><BKSP><BKSP>R$p.DAT<ENTER> <SPACE> " \
    "<ENTER><SPACE>8000<ENTER> <DOWN><DOWN><DOWN><DOWN><ENTER> $downs<ENTER>P$p<ENTER> " \
    "<ESC> <ESC> <ESC> <ESC>"
}

# A folder with cphnames.rst listing BASE and the data files D0.BIN ..., and
# the savers' keys for up to LISTED ciphers.
folder() {
  local dir=$1 savers=$2
  mkdir -p "$dir"
  printf 'BASE 0\n' >"$dir/cphnames.rst"
  for p in $(seq 0 $((savers - 1))); do
    head -c 1000 /dev/urandom >"$dir/D$p.BIN"
    save_keys "$p" "$3" >"$scratch/keys$p.txt"
  done
}

# Every line of cphnames.rst is "NAME INDEX" at its index, each P<p> once, and
# P<p>'s archive file holds its heading and D<p>.BIN's record alone.
check_round() {
  local dir=$1 savers=$2
  awk -v savers="$savers" -v dir="$dir" '
    { if ($2 != NR - 1 || NF != 2) { print "line " NR ": " $0; bad = 1 }
      if (seen[$1]++) { print $1 " listed twice"; bad = 1 }
      index_of[$1] = NR - 1 }
    END {
      if (NR != savers + 1) { print NR " names for " savers " savers"; bad = 1 }
      for (p = 0; p < savers; ++p) {
        name = "P" p
        if (!(name in index_of)) { print name " not listed"; bad = 1; continue }
        file = dir "/FREQ_" index_of[name] ".RST"
        n = 0
        while ((getline line < file) > 0) {
          ++n
          if (n == 1 && line != "#Quarvel archive: " name) { print file ": " line; bad = 1 }
          if (n == 2 && line !~ "^D" p "\\.BIN 8000 ") { print file ": " line; bad = 1 }
        }
        if (n != 2) { print file ": " n " lines"; bad = 1 }
      }
      exit bad
    }' "$dir/cphnames.rst"
}

case $mode in
  saves)
    savers=$1 rounds=$2 failed=0
    start=$(date +%s.%N)
    for r in $(seq 1 "$rounds"); do
      dir="$scratch/round$r"
      folder "$dir" "$savers" $((savers + 2))
      pids=()
      for p in $(seq 0 $((savers - 1))); do
        (cd "$dir" && QUARVEL_VIDEO=headless QUARVEL_KEYS="$scratch/keys$p.txt" "$quarvel" \
          >/dev/null 2>&1) &
        pids+=($!)
      done
      for pid in "${pids[@]}"; do wait "$pid" || { echo "round $r: a saver failed"; failed=1; }; done
      check_round "$dir" "$savers" | head -1 || { echo "round $r: wrong"; failed=$((failed + 1)); }
    done
    end=$(date +%s.%N)
    printf '%d savers x %d rounds: %d rounds wrong, %.1f s\n' "$savers" "$rounds" "$failed" \
      "$(awk "BEGIN { print $end - $start }")"
    [[ $failed == 0 ]]
    ;;
  kills)
    rounds=$1 killed=0
    dir="$scratch/kills"
    folder "$dir" 1 $((rounds + 2))
    for r in $(seq 1 "$rounds"); do
      # A new name each time, so that every save appends to the list.
      sed "s/P0<ENTER>/K$r<ENTER>/" "$scratch/keys0.txt" >"$scratch/kill.txt"
      (cd "$dir" && exec env QUARVEL_VIDEO=headless QUARVEL_KEYS="$scratch/kill.txt" "$quarvel" \
        >/dev/null 2>&1) &
      pid=$!
      sleep "0.0$((RANDOM % 10))$((RANDOM % 10))"
      if kill -KILL "$pid" 2>/dev/null; then killed=$((killed + 1)); fi
      wait "$pid" 2>/dev/null || true
    done
    # Every line whole: a list line is "NAME INDEX", an archive line a heading
    # or a record of five fields at most, each ended by its line break.
    cut_lines=0
    for f in "$dir"/cphnames.rst "$dir"/FREQ_*.RST; do
      [[ -e $f ]] || continue
      [[ ! -s $f || $(tail -c 1 "$f" | od -An -c | tr -d ' ') == '\n' ]] ||
        { echo "$f: last line cut"; cut_lines=$((cut_lines + 1)); }
      cut_lines=$((cut_lines + $(awk '
        FILENAME ~ /cphnames/ { if (NF != 2 || $2 !~ /^[0-9]+$/) { print FILENAME ": " $0 > "/dev/stderr"; ++bad } next }
        /^#/ { next }
        { if (NF != 4 || $2 != 8000) { print FILENAME ": " $0 > "/dev/stderr"; ++bad } }
        END { print bad + 0 }' "$f")))
    done
    names=$(wc -l <"$dir/cphnames.rst")
    records=$(cat "$dir"/FREQ_*.RST 2>/dev/null | grep -vc '^#' || true)
    printf '%d saves, %d killed: %d names listed, %d records, %d cut lines\n' "$rounds" "$killed" \
      "$names" "$records" "$cut_lines"
    [[ $cut_lines == 0 ]]
    ;;
  load)
    writers=$1 blocks=$2
    dir="$scratch/load"
    mkdir -p "$dir"
    head -c $((blocks * 200)) /dev/urandom >"$dir/data.bin"
    start=$(date +%s.%N)
    pids=()
    for w in $(seq 1 "$writers"); do
      (cd "$dir" && "$batch" --jobs 1 --segment 200 --tests frequency --report RESULT.DAT \
        data.bin >/dev/null) &
      pids+=($!)
    done
    for pid in "${pids[@]}"; do wait "$pid"; done
    end=$(date +%s.%N)
    # A whole block begins with its title line and ends with 80 asterisks.
    whole=$(grep -c '^\*\{80\}$' "$dir/RESULT.DAT")
    titles=$(grep -c '^FREQUENCY TEST' "$dir/RESULT.DAT")
    printf '%d writers x %d blocks: %d whole blocks of %d, %d titles, %d bytes, %.1f s\n' \
      "$writers" "$blocks" "$whole" $((writers * blocks)) "$titles" \
      "$(stat -c %s "$dir/RESULT.DAT")" "$(awk "BEGIN { print $end - $start }")"
    [[ $whole == $((writers * blocks)) && $titles == "$whole" ]]
    ;;
esac
