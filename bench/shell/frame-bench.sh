#!/usr/bin/env bash
# A program's frames in a real X server, run by `make bench` after the
# benchmark programs, for quirn-glfw and quirn-rgfw alike: key press to
# changed frame on a 64 KB and a 100 MB text, and start-up to the first frame
# with text on the 100 MB one. Starts its own Xvfb; skipped, with a message,
# when Xvfb is missing.
#   frame-bench.sh NAME PROGRAM FRAME_TIMER
# NAME starts each measure's name (glfw/key-to-frame/64KB).
set -euo pipefail

name=$1
program=$(realpath "$2")
timer=$(realpath "$3")
command -v Xvfb >/dev/null || { echo "$name frames: skipped, Xvfb is not installed"; exit 0; }
source "$(dirname "$0")/../../tests/support/xvfb.sh"

xvfb_session

mkdir "$work/small" "$work/large"
"$timer" text 65536 "$work/small/temp.txt"
"$timer" text 104857600 "$work/large/temp.txt"
"$timer" latency "$program" "$work/small" 200 "$name/key-to-frame/64KB"
"$timer" latency "$program" "$work/large" 200 "$name/key-to-frame/100MB"
"$timer" startup "$program" "$work/large" 5 "$name/start-to-frame/100MB"
