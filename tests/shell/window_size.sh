#!/usr/bin/env bash
# quarvel's window under a virtual X display: --scale N opens it at N times
# 640x480, --fullscreen fills the display; Alt-X typed into it ends the
# program with status 0.
#   xvfb-run -a -s "-screen 0 1280x1024x24" window_size.sh QUARVEL
set -uo pipefail
quarvel=$1
failed=0
# A window, its keys typed into it.
unset QUARVEL_VIDEO QUARVEL_KEYS QUARVEL_SNAPSHOTS
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cd "$folder"

check() {
  local wanted=$1
  shift
  "$quarvel" "$@" 2>"$folder/err" &
  local program=$!
  local geometry
  geometry=$(timeout 20 xdotool search --sync --name '^Quarvel$' getwindowgeometry 2>&1 |
    sed -n 's/^ *Geometry: //p')
  timeout 20 xdotool search --name '^Quarvel$' windowfocus --sync key alt+x >/dev/null 2>&1
  local status=0
  for _ in $(seq 100); do
    kill -0 "$program" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$program" 2>/dev/null; then
    kill "$program"
    echo "quarvel $*: Alt-X did not end it"
    failed=1
  fi
  wait "$program" || status=$?
  if [[ "$geometry" != "$wanted" ]]; then
    echo "quarvel $*: window $geometry, wanted $wanted"
    failed=1
  fi
  if [[ $status -ne 0 ]]; then
    echo "quarvel $*: status $status: $(cat "$folder/err")"
    failed=1
  fi
}

check 640x480 --scale 1
check 1280x960 --scale 2
check 1280x1024 --fullscreen
exit $failed
