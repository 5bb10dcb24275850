#!/usr/bin/env bash
# quirn-glfw's frames in a real X server, run by `make bench` after the
# benchmark programs: key press to changed frame on a 64 KB and a 100 MB
# text, and start-up to the first frame with text on the 100 MB one. Starts
# its own Xvfb; skipped, with a message, when Xvfb is missing.
#   glfw-bench.sh QUIRN_GLFW FRAME_TIMER
set -euo pipefail

program=$(realpath "$1")
timer=$(realpath "$2")
command -v Xvfb >/dev/null || { echo "glfw frames: skipped, Xvfb is not installed"; exit 0; }
source "$(dirname "$0")/../../tests/support/xvfb.sh"

xvfb_session

mkdir "$work/small" "$work/large"
"$timer" text 65536 "$work/small/temp.txt"
"$timer" text 104857600 "$work/large/temp.txt"
"$timer" latency "$program" "$work/small" 200 glfw/key-to-frame/64KB
"$timer" latency "$program" "$work/large" 200 glfw/key-to-frame/100MB
"$timer" startup "$program" "$work/large" 5 glfw/start-to-frame/100MB
