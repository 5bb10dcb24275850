#!/usr/bin/env bash
# quirn-glfw in a real X server: a yank read back from standard output and
# the clipboard, "~" logged with status 1, a missing temp.txt reported with
# status 1, no display reported with status 1. Starts its own Xvfb; exits 77
# (skipped) when Xvfb, xdotool or xclip is missing.
set -uo pipefail

program=$(realpath "$1")
for tool in Xvfb xdotool xclip; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
xvfb_pid=
quirn_pid=
cleanup() {
  [ -n "$quirn_pid" ] && kill "$quirn_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

# Mesa's software GL: one thread keeps the test from taking every core.
export LP_NUM_THREADS=1
# Under the sanitizers the GL and window libraries' own allocations, alive at
# exit, are not the program's leaks.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# Xvfb picks a free display itself and writes its number.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -1 "$work/display")"

# Waits up to 10 s for a condition given as a command.
await() {
  for _ in $(seq 200); do "$@" && return 0; sleep 0.05; done
  return 1
}

# Starts quirn-glfw in directory $1 with a 30 s bound, outputs in that directory.
start() {
  (cd "$1" && exec timeout 30 "$program" >stdout 2>stderr) &
  quirn_pid=$!
}
finish() {
  wait "$quirn_pid"
  status=$?
  quirn_pid=
}

# A yank of a line holding a tab and a backslash, then "~".
dir="$work/yank" && mkdir "$dir"
printf 'a\tb\\c\nsecond\n' >"$dir/temp.txt"
start "$dir"
await xdotool search --onlyvisible --name '^quirn$' >/dev/null || fail "no window"
window=$(xdotool search --onlyvisible --name '^quirn$' | head -1)
xdotool windowfocus --sync "$window"
# The yank is echoed in the pass after the one that applied it: one more
# event (a key that types nothing) starts that pass.
xdotool key y y shift
await grep -q '|' "$dir/stdout" || fail "no yank echo; stdout: $(cat "$dir/stdout")"
expected='|a\tb\\c\n|'
[ "$(cat "$dir/stdout")" = "$expected" ] || fail "echo $(cat "$dir/stdout") != $expected"
clip=$(xclip -selection clipboard -o | od -An -c | tr -s ' ')
want=$(printf 'a\tb\\c\n' | od -An -c | tr -s ' ')
[ "$clip" = "$want" ] || fail "clipboard '$clip' != '$want'"
xdotool key asciitilde
finish
[ "$status" = 1 ] || fail "\"~\" gave status $status"
grep -q '^ERROR: Fail$' "$dir/exceptions.log" || fail "no log entry: $(cat "$dir/exceptions.log")"
grep -q '^HISTORY: yy$' "$dir/exceptions.log" || fail "history not logged"
grep -q '^unhandled exception: ' "$dir/stderr" || fail "no report: $(cat "$dir/stderr")"

# No temp.txt: the window opens, then the report names the open and the file.
dir="$work/missing" && mkdir "$dir"
start "$dir"
finish
[ "$status" = 1 ] || fail "missing temp.txt gave status $status"
report=$(head -1 "$dir/stderr")
for word in 'unhandled exception: ' openIn '"temp.txt"' noent; do
  [[ "$report" == *"$word"* ]] || fail "report '$report' lacks $word"
done
[ ! -e "$dir/exceptions.log" ] || fail "a log was written"

# No display at all.
dir="$work/nodisplay" && mkdir "$dir"
printf 'x\n' >"$dir/temp.txt"
(cd "$dir" && env -u DISPLAY timeout 10 "$program" >stdout 2>stderr)
status=$?
[ "$status" = 1 ] || fail "no display gave status $status"
grep -q 'display' "$dir/stderr" || fail "no display message: $(cat "$dir/stderr")"

echo "ok"
