#!/usr/bin/env bash
# Installs the build into a scratch prefix, builds the README's library
# example against the installed package and checks that it prints the
# Frequency result of its buffer, the one quarvel-batch gives for the same bytes.
# Usage: library_example.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1 build_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build_dir" --prefix "$work/prefix" >/dev/null
mkdir "$work/example"
# The README's indented blocks that begin with "// example.cpp" and with
# "cmake_minimum_required", unindented.
awk -v out="$work/example" '
  /^    \/\/ example\.cpp/ { file = out "/example.cpp" }
  /^    cmake_minimum_required/ { file = out "/CMakeLists.txt" }
  file && /^    / { sub(/^    /, ""); print > file; next }
  file && /^$/ { print "" > file; next }
  { file = "" }' "$source_dir/README.md"
test -s "$work/example/example.cpp" && test -s "$work/example/CMakeLists.txt"
cmake -S "$work/example" -B "$work/out" -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null
cmake --build "$work/out" >/dev/null
output=$("$work/out/example")
echo "$output"
python3 - "$work/data.bin" <<'PY'
import sys
x, out = 2463534242, bytearray()
for _ in range(125000):
    x ^= (x << 13) & 0xFFFFFFFF
    x ^= x >> 17
    x ^= (x << 5) & 0xFFFFFFFF
    out.append(x & 0xFF)
open(sys.argv[1], "wb").write(out)
PY
expected=$("$build_dir/cli/quarvel-batch" --no-report --json --tests frequency "$work/data.bin" |
  python3 -c 'import json, sys; r = json.load(sys.stdin)
print("Frequency: %d bits, z = %.4f, probability %.4f" % (r["bits_tested"], r["statistic"]["value"], r["probability"]))')
[ "$output" = "$expected" ] || { echo "quarvel-batch gives: $expected" >&2; exit 1; }
