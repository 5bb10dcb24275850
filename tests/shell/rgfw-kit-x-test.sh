#!/usr/bin/env bash
# The window kit in an X server of its own, through rgfw-kit-demo: the
# centred window and its lines, key codes by position with their modifier
# bytes and repetitions, releases on losing the focus, resizes, the
# clipboard's answers, X errors survived, and the close request.
# Usage: rgfw-kit-x-test.sh <rgfw-kit-demo> <x-probe>
set -uo pipefail
demo=$1
probe=$2
program=$demo
source "$(dirname "$0")/x-session.sh"

out=$work/out
# A failure shows the demo's last lines too.
fail() {
  echo "FAIL: $*"
  tail -12 "$out"
  exit 1
}
(cd "$work" && exec timeout 120 "$demo" window 800 600 'héllo' 10 >"$out" 2>"$work/err") &
quirn_pid=$!
await grep -q '^ready' "$out" || fail "no window: $(cat "$work/err")"
window=$(xdotool search --onlyvisible --name '^kit-demo$' | head -1)
[ -n "$window" ] || fail "the window is not visible when it is made"
focus "$window"

geometry=$(xdotool getwindowgeometry "$window")
grep -q 'Position: 560,240' <<<"$geometry" || fail "not centred: $geometry"
grep -q 'Geometry: 800x600' <<<"$geometry" || fail "wrong size: $geometry"

# Runs xdotool and waits until the demo has printed the lines it gives;
# $got is then the new lines.
lines=$(wc -l <"$out")
send() {
  local expected=$1
  shift
  xdotool "$@"
  await has_new_lines "$expected" || fail "no $expected lines after: $*"
  collect
}
has_new_lines() { [ "$(($(wc -l <"$out") - lines))" -ge "$1" ]; }
# A moment for lines that should not come, then the lines since the last look.
collect() {
  sleep 0.1
  got=$(tail -n +"$((lines + 1))" "$out")
  lines=$(wc -l <"$out")
}
presses() { grep ' 1$' <<<"$got" | cut -d' ' -f2,4 | tr '\n' ' '; }

# Each press as "code modifiers": Shift 16, Control 4, Alt 8, Super 32;
# the editing keys' codes; the rest 128 and above.
send 18 key a shift+a ctrl+d alt+x super+q
[ "$(presses)" = "97 0 149 0 97 16 151 0 100 4 153 0 120 8 155 0 113 32 " ] || fail "letters: $(presses)"
send 20 key Escape Return BackSpace Tab space grave Delete F1 KP_Enter Up
[ "$(presses)" = "27 0 10 0 8 0 9 0 32 0 96 0 127 0 128 0 174 0 140 0 " ] || fail "editing keys: $(presses)"
# Caps Lock and Num Lock as locks: 1 and 2, with or without Shift, from the
# key after the one that locks.
send 10 key Caps_Lock a shift+a Caps_Lock
[ "$(presses)" = "157 0 97 1 149 1 97 17 157 1 " ] || fail "caps lock: $(presses)"
send 10 key Num_Lock 1 shift+1 Num_Lock
[ "$(presses)" = "158 0 49 2 149 2 49 18 158 2 " ] || fail "num lock: $(presses)"

# By position: with the German layout the key engraved Z is the US Y key,
# and the key beside the left Shift has no code.
if command -v setxkbmap >/dev/null; then
  setxkbmap de
  send 6 key z y less
  [ "$(presses)" = "121 0 122 0 0 0 " ] || fail "german layout: $(presses)"
  setxkbmap us
fi

# A held key repeats as presses with the repeat flag; one release at the end.
xdotool keydown j
sleep 0.8
xdotool keyup j
await grep -q '^key 106 106 0 0 0$' "$out" || fail "no release of a held key"
collect
[ "$(grep -c '^key 106 106 0 1 1$' <<<"$got")" -ge 1 ] || fail "no repetition: $got"
[ "$(grep -v '^key 106 106 0 1 1$' <<<"$got")" = $'key 106 106 0 0 1\nkey 106 106 0 0 0' ] || fail "repetition: $got"

# Keys held when the focus leaves are reported released (the pointer
# outside, else the root's focus would still give it the keys); a slow
# pass may see repetitions of B first.
xdotool mousemove 0 0
send 2 keydown shift keydown b
xdotool windowfocus "$(xdotool search --maxdepth 0 --name '')"
await grep -q '^key 149 0 0 0 0$' "$out" || fail "no release on focus out"
collect
got=$(grep -v '^key 98 66 16 1 1$' <<<"$got")
[ "$got" = $'key 98 0 0 0 0\nkey 149 0 0 0 0' ] || fail "focus out: $got"
xdotool keyup b keyup shift
focus "$window"

# A move or the same size is no resize; a new size is one.
xdotool windowmove "$window" 10 20
send 1 windowsize "$window" 640 480
xdotool windowsize "$window" 640 480
send 1 windowsize "$window" 700 500
[ "$got" = "resize 700 500" ] || fail "resize: $got"
# One side changing is a resize too: the viewport must follow it.
send 1 windowsize "$window" 800 500
[ "$got" = "resize 800 500" ] || fail "width-only resize: $got"

# The clipboard: the text's 6 bytes, zero-filled to the length 10, its last
# byte zero.
text_bytes=' 68 c3 a9 6c 6c 6f 00 00 00 00'
targets=$(clipboard -t TARGETS | tr '\n' ' ')
[ "$targets" = "TARGETS MULTIPLE UTF8_STRING STRING " ] || fail "targets: $targets"
for target in UTF8_STRING STRING; do
  bytes=$(clipboard -t "$target" | od -An -tx1 | tr -d '\n')
  [ "$bytes" = "$text_bytes" ] || fail "$target: $bytes"
done
clipboard -t TEXT >/dev/null 2>&1 && fail "TEXT is answered"
multiple=$(timeout 5 "$demo" multiple UTF8_STRING TEXT TARGETS STRING SAVE_TARGETS) || fail "no MULTIPLE answer"
expected="UTF8_STRING UTF8_STRING 8$text_bytes
TEXT refused
TARGETS ATOM 32 TARGETS MULTIPLE UTF8_STRING STRING
STRING STRING 8$text_bytes
SAVE_TARGETS NULL 32"
[ "$multiple" = "$expected" ] || fail "multiple: $multiple"

# An answer to a window that is gone is an X error, reported, survived.
"$demo" abandon
await grep -q '^RGFW DEBUG (0 5): \[X Error\] .* Error code: 3 Request code: [0-9]* Minor code: 0 Serial: [0-9]*$' "$out" ||
  fail "no X error line: $(cat "$out")"
collect
send 2 key c
[ "$got" = $'key 99 99 0 0 1\nkey 99 99 0 0 0' ] || fail "after the error: $got"

# Two close requests close it once; the lines of its start and end.
"$probe" close "$window" || fail "cannot send the close request"
"$probe" close "$window"
wait "$quirn_pid"
status=$?
quirn_pid=
[ "$status" -eq 0 ] || fail "status $status: $(cat "$work/err")"
info=$(grep '^RGFW INFO' "$out")
expected="RGFW INFO (2 16): global context initialized
RGFW INFO (2 17): OpenGL context initalized.
RGFW INFO (2 14): a new window was created
RGFW INFO (2 17): OpenGL context freed.
RGFW INFO (2 14): a window was freed
RGFW INFO (2 16): global context deinitialized"
[ "$info" = "$expected" ] || fail "info lines: $info"
[ "$(tail -1 "$out")" = closed ] || fail "no end: $(tail -3 "$out")"

# Without a display: null, a line on standard error.
DISPLAY=:bogus "$demo" window 100 100 x 2 2>"$work/err" >/dev/null && fail "a window without a display"
grep -q '^cannot open the display ":bogus"$' "$work/err" || fail "no display message: $(cat "$work/err")"
echo "ok"
