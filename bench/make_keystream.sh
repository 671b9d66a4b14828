#!/usr/bin/env bash
# Writes a keystream for the engine benchmarks: AES-128 in counter mode over
# zeros, with a fixed key, so every run writes the same bytes.
# Usage: bench/make_keystream.sh [FILE [MEGABYTES]]   (default bench/out/keystream.bin, 100)
set -euo pipefail
out=${1:-"$(dirname "$0")/out/keystream.bin"}
megabytes=${2:-100}
mkdir -p "$(dirname "$out")"
head -c $((megabytes * 1024 * 1024)) /dev/zero |
  openssl enc -aes-128-ctr -nosalt \
    -K 000102030405060708090a0b0c0d0e0f -iv 00000000000000000000000000000000 >"$out.part"
mv "$out.part" "$out"
echo "$out: $(stat -c %s "$out") bytes"
