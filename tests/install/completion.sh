#!/usr/bin/env bash
# The bash completions of quarvel-batch and korvane: what each offers after a
# partial word, and that the test names it offers are the program's own.
#   completion.sh COMPLETION_FOLDER QUARVEL_BATCH
set -uo pipefail
folder=$(realpath "$1")
batch=$(realpath "$2")
failed=0
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
mkdir sub
touch keystream.bin keys.txt
export LC_ALL=C
source "$folder/quarvel-batch"
source "$folder/korvane"
# Outside a completion, bash refuses compopt; what it sets is not checked here.
compopt() { :; }

# offers FUNCTION "WORDS ..." WANTED: completes the last of WORDS (an empty
# last word when the line ends in a space) and compares the sorted offers.
offers() {
  local function=$1 line=$2 wanted=$3
  read -ra COMP_WORDS <<<"$line"
  [[ $line == *" " ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  "$function"
  local got
  got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ')
  if [[ "$got" != "$wanted " && !( -z "$wanted" && "$got" == " " ) ]]; then
    echo "'$line': offered '$got', wanted '$wanted'"
    failed=1
  fi
}

offers _quarvel_batch "quarvel-batch --te" "--tests --text"
offers _quarvel_batch "quarvel-batch --assess" "--assess --assess-from"
offers _quarvel_batch "quarvel-batch --tests " \
  "changepoint derivative frequency linear poker runs sequence universal"
offers _quarvel_batch "quarvel-batch --tests fr" "frequency"
offers _quarvel_batch "quarvel-batch --tests frequency,p" "frequency,poker"
offers _quarvel_batch "quarvel-batch --tests runs,sequence,l" "runs,sequence,linear"
offers _quarvel_batch "quarvel-batch --tests = li" "linear"
offers _quarvel_batch "quarvel-batch --hand " "2 3 4 5 6 7 8"
offers _quarvel_batch "quarvel-batch --block 1" "10"
offers _quarvel_batch "quarvel-batch --bits " ""
offers _quarvel_batch "quarvel-batch --json k" "keys.txt keystream.bin"
offers _quarvel_batch "quarvel-batch --report s" "sub"
offers _quarvel_batch "quarvel-batch -- --t" ""
offers _korvane "korvane --to" "--to-binary --to-text"
offers _korvane "korvane --to-text key" "keys.txt keystream.bin"
offers _korvane "korvane --d" "--dark"

# The completion's test names and options are the program's.
names=$("$batch" --help | sed -n 's/.*tests out of \([a-z,]*\).*/\1/p' | tr ',' '\n' | sort | tr '\n' ' ')
offers _quarvel_batch "quarvel-batch --tests " "${names% }"
options=$("$batch" --help | grep -o -- '--[a-z][a-z-]*' | sort -u | tr '\n' ' ')
offers _quarvel_batch "quarvel-batch --" "-- ${options% }"
exit $failed
