#!/usr/bin/env bash
# quirn-glfw in a real X server: a yank read back from standard output and
# the clipboard, "~" logged with status 1, a missing temp.txt reported with
# status 1, no display reported with status 1. Starts its own Xvfb; exits 77
# (skipped) when Xvfb, xdotool or xclip is missing.
set -uo pipefail

program=$(realpath "$1")
source "$(dirname "$0")/x-session.sh"

# A yank of a line holding a tab and a backslash, then "~".
dir="$work/yank" && mkdir "$dir"
printf 'a\tb\\c\nsecond\n' >"$dir/temp.txt"
start "$dir"
find_window
xdotool key y y
await_shown grep -q '|' "$dir/stdout" || fail "no yank echo; stdout: $(cat "$dir/stdout")"
expected='|a\tb\\c\n|'
[ "$(cat "$dir/stdout")" = "$expected" ] || fail "echo $(cat "$dir/stdout") != $expected"
clip=$(clipboard | od -An -c | tr -s ' ')
want=$(printf 'a\tb\\c\n' | od -An -c | tr -s ' ')
[ "$clip" = "$want" ] || fail "clipboard '$clip' != '$want'"
xdotool key asciitilde
finish
[ "$status" = 1 ] || fail "\"~\" gave status $status"
grep -q '^ERROR: Fail$' "$dir/exceptions.log" || fail "no log entry: $(cat "$dir/exceptions.log")"
grep -q '^HISTORY: yy$' "$dir/exceptions.log" || fail "history not logged"
grep -q '^unhandled exception: ' "$dir/stderr" || fail "no report: $(cat "$dir/stderr")"

check_missing_file_and_display 'display'

echo "ok"
