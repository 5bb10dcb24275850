#!/usr/bin/env bash
# quirn-rgfw in a real X server: screenshots against the core's frames at
# start-up, after keys and after a resize; a yank on the clipboard with its
# zero byte, in every target the kit offers; a close request ending with
# status 0 and the kit's closing lines as all of standard output besides its
# opening ones; every key of the table, with and without Shift, read back
# from the history that "~" (Shift with the grave key) logs with status 1; a
# missing temp.txt; no display. The program polls without pause, so each run
# is bounded and short. Arguments: quirn-rgfw, x-probe, frame-check. Starts
# its own Xvfb; exits 77 (skipped) when Xvfb, xdotool or xclip is missing.
set -uo pipefail

program=$(realpath "$1")
probe=$(realpath "$2")
check=$(realpath "$3")
source "$(dirname "$0")/x-session.sh"

# Each pass shows the input of its own poll: nothing needs nudging.
nudge() { :; }

opening='RGFW INFO (2 16): global context initialized
RGFW INFO (2 17): OpenGL context initalized.
RGFW INFO (2 14): a new window was created'
closing='RGFW INFO (2 17): OpenGL context freed.
RGFW INFO (2 14): a window was freed
RGFW INFO (2 16): global context deinitialized'

# Bytes in hexadecimal, exactly.
hex() { od -An -tx1 | tr -d ' \n'; }
# The clipboard's bytes in target $1. Every request is bounded: the kit
# answers within one pass or not at all.
clip() { clipboard -t "$1" 2>/dev/null | hex; }

# Frames, a yank, a resize and a close request.
dir="$work/edit" && mkdir "$dir"
script="$dir/input"
: >"$script"
printf 'alpha foo beta\n  gamma foo\ndelta epsilon zeta\n' >"$dir/temp.txt"
start "$dir"
find_window
check_frame "start-up"
type_chars jw
check_frame "jw"
type_chars '/FOO'
check_frame "typing /FOO"
press Escape escape
# The line under the cursor, its line feed and the kit's zero byte.
type_chars yy
want=$(printf '  gamma foo\n\0' | hex)
yanked() { [ "$(clip UTF8_STRING)" = "$want" ]; }
await yanked || fail "clipboard '$(clip UTF8_STRING)' != '$want'"
[ "$(clip STRING)" = "$want" ] || fail "STRING '$(clip STRING)' != '$want'"
targets=$(clipboard -t TARGETS)
[ "$targets" = "$(printf 'TARGETS\nMULTIPLE\nUTF8_STRING\nSTRING')" ] || fail "targets: $targets"
clipboard -t image/png >/dev/null 2>&1
refused=$?
[ "$refused" != 0 ] && [ "$refused" != 124 ] || fail "an unknown target gave xclip status $refused"
echo "yank: $want, as UTF8_STRING and STRING"
# The window's new inside size reaches the editor as one RESIZE.
xdotool windowsize "$window" 1001 701
printf 'resize 1001 701\n' >>"$script"
sized() { [ "$("$probe" size "$window")" = "1001 701" ]; }
await sized || fail "window size $("$probe" size "$window")"
check_frame "resized to 1001x701"
close_window
[ "$(cat "$dir/stdout")" = "$opening"$'\n'"$closing" ] || fail "standard output: $(cat "$dir/stdout")"
[ ! -s "$dir/stderr" ] || fail "standard error: $(cat "$dir/stderr")"

# Every key of the table into a search line, where no key is a command:
# plain, with Shift alone, with the other modifiers, and with Caps Lock on;
# keys outside the table give nothing. Escape leaves the search and the
# program goes on; "~" ends it, and its log holds every character received.
dir="$work/keys" && mkdir "$dir"
printf 'x\n' >"$dir/temp.txt"
start "$dir"
find_window
plain=(apostrophe comma minus period slash 0 1 2 3 4 5 6 7 8 9 semicolon equal bracketleft backslash
       bracketright grave a b c d e f g h i j k l m n o p q r s t u v w x y z)
shifted=()
for key in "${plain[@]}"; do [ "$key" = grave ] || shifted+=("shift+$key"); done
others=(Tab space shift+Tab shift+space ctrl+d alt+d super+d shift+ctrl+d shift+alt+1 Delete F1 Left Up KP_Enter
        Caps_Lock a shift+a shift+1 Caps_Lock)
xdotool key --delay 5 slash "${plain[@]}" "${shifted[@]}" "${others[@]}" Escape
sleep 0.3
kill -0 "$quirn_pid" 2>/dev/null || fail "the program ended before \"~\": $(cat "$dir/stderr")"
xdotool key shift+grave
finish
[ "$status" = 1 ] || fail "\"~\" gave status $status"
grep -q '^ERROR: Fail$' "$dir/exceptions.log" || fail "no log entry: $(cat "$dir/exceptions.log")"
history=$(sed -n 's/^HISTORY: //p' "$dir/exceptions.log")
want="/',-./0123456789;=[\\]\`abcdefghijklmnopqrstuvwxyz\"<_>?)!@#\$%^&*(:+{|}ABCDEFGHIJKLMNOPQRSTUVWXYZ"
want+=$'\t \t dddd1aa1'
[ "$history" = "$want" ] || fail "history '$history' != '$want'"
grep -q '^unhandled exception: ' "$dir/stderr" || fail "no report: $(cat "$dir/stderr")"
echo "keys: ${#history} characters as the table gives them"

check_missing_file_and_display 'cannot open a window'

echo "ok"
