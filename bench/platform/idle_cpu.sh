#!/usr/bin/env bash
# The processor time quarvel takes while it only waits, in a real window on an
# X server of its own (Xvfb): over 10 seconds on the intro page's random-bit
# band, on the information screens, and in a blinking number field (the bits
# of the Frequency test), in per cent of one core.
# Usage: xvfb-run -a bench/platform/idle_cpu.sh [BUILD] [OPTIONS...]
#   (default build; OPTIONS go to quarvel, e.g. --layout 640x350 --mono)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build}" && pwd)
shift || true
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
head -c 20000 /dev/urandom >DATA.BIN
ticks=$(getconf CLK_TCK)

# Starts quarvel, types the xdotool keys given, and prints the per cent of a
# core it used over the next 10 seconds.
measure() {
  local what=$1
  shift
  SDL_AUDIODRIVER=dummy "$build/shell/quarvel" "${options[@]}" 2>/dev/null &
  local pid=$!
  xdotool search --sync --name '^Quarvel$' >/dev/null
  sleep 1
  for key in "$@"; do
    xdotool search --name '^Quarvel$' key "$key"
    sleep 0.5
  done
  sleep 2
  local before after
  before=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  sleep 10
  after=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  awk -v t=$((after - before)) -v hz="$ticks" -v w="$what" \
    'BEGIN { printf "%-22s %5.1f %% of a core\n", w, 100 * t / (10 * hz) }'
}

options=("$@")
measure "intro page band"
measure "information screens" space
measure "blinking number field" space space space BackSpace BackSpace BackSpace \
  D A T A period B I N Return Return space Return space
