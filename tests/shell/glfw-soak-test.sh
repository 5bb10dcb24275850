#!/usr/bin/env bash
# quirn-glfw under a long run of keys: a 1 MB text, a confirmed search of many
# matches, then QUIRN_SOAK_KEYS (default 10,000) seeded keys typed into the
# real window with xdotool, then ESCAPE, "gg" and "yG". Every yank's echo on
# standard output, and the last yank on the clipboard, must be what the core
# gives for the same keys in key-replay; "~" then ends the program, and its log
# entry must hold every character typed, in order. Should the keys reach a
# logged failure, the program must end with that failure's log entry instead.
# Starts its own Xvfb; exits 77 (skipped) when Xvfb, xdotool or xclip is
# missing.
set -uo pipefail

program=$(realpath "$1")
replay=$(realpath "$2")
count=${QUIRN_SOAK_KEYS:-10000}
seed=${QUIRN_SOAK_SEED:-1}
source "$(dirname "$0")/x-session.sh"
now() { date +%s%3N; }
# Seconds since a time taken with now.
since() {
  local ms=$(($(now) - $1))
  printf '%d.%02d' $((ms / 1000)) $((ms % 1000 / 10))
}

run="$work/run" expect="$work/expect"
mkdir "$run" "$expect"
"$replay" text "$seed" 1048576 >"$run/temp.txt" || fail "no text"

# The program's bound covers the slowest build; ctest's is above it.
start "$run" 400
find_window

# The replay writes the keys through a pipe as it chooses them, one xdotool
# call per line, and the typing follows it. Every key goes by its keysym name,
# so that Shift is added where a character needs it.
mkfifo "$expect/keys"
started=$(now)
(cd "$expect" && exec "$replay" keys "$seed" "$count" "$run/temp.txt" >/dev/null 2>summary) &
replay_pid=$!
lines=0
while IFS= read -r line; do
  # shellcheck disable=SC2086 # the names are separate arguments
  xdotool key --delay 0 $line || fail "xdotool failed on line $((lines + 1))"
  lines=$((lines + 1))
done <"$expect/keys"
wait "$replay_pid" || fail "key-replay failed: $(cat "$expect/summary")"
typed=$(since "$started")
cat "$expect/summary"

if [ "$(cat "$expect/result")" = failed ]; then
  # The program ends at the same key, with the same entry (its trace lines
  # name another binary's frames).
  finish
  [ "$status" = 1 ] || fail "status $status after the failing key; stderr: $(head -3 "$run/stderr")"
  for pattern in '^ERROR: ' '^HISTORY: '; do
    [ "$(grep "$pattern" "$run/exceptions.log")" = "$(grep "$pattern" "$expect/exceptions.log")" ] ||
      fail "log line $pattern differs: $(grep "$pattern" "$run/exceptions.log" | head -c 200)"
  done
  # Yanks applied in the failing key's pass are never echoed.
  got=$(grep -c '^|' "$run/stdout")
  cmp -s <(grep '^|' "$run/stdout") <(head -n "$got" "$expect/echo") || fail "echo differs"
  echo "ok: the keys ended in the expected failure (typing ${typed} s)"
  exit 0
fi

# The last yank is echoed in the pass after the one that applied it: a key
# that types nothing starts passes until everything has come, or until the
# output has not grown for 20 s.
want=$(stat -c %s "$expect/echo")
started=$(now)
size=0 still=0
while [ "$size" -lt "$want" ] && [ "$still" -lt 200 ] && kill -0 "$quirn_pid" 2>/dev/null; do
  xdotool key shift
  sleep 0.1
  last=$size size=$(stat -c %s "$run/stdout")
  if [ "$size" = "$last" ]; then still=$((still + 1)); else still=0; fi
done
caught_up=$(since "$started")
kill -0 "$quirn_pid" 2>/dev/null || fail "the program ended; stderr: $(head -5 "$run/stderr")"
if ! cmp -s "$run/stdout" "$expect/echo"; then
  line=$(cmp "$run/stdout" "$expect/echo" | sed -n 's/.* line \([0-9]*\).*/\1/p')
  key=$(sed -n "${line:-0}p" "$expect/yank-keys")
  fail "echo differs from the replay's at yank ${line:-?} (key ${key:-?}; $size of $want bytes)"
fi
clipboard >"$run/clip" || fail "no clipboard"
cmp -s "$run/clip" "$expect/clip" || fail "clipboard ($(stat -c %s "$run/clip") bytes) differs from the last yank"

xdotool key asciitilde
finish
[ "$status" = 1 ] || fail "\"~\" gave status $status"
cmp -s "$run/exceptions.log" "$expect/tilde.log" || fail "the log entry's history differs from the keys typed"

echo "ok: $count keys in $lines xdotool calls; replay and typing ${typed} s, catching up ${caught_up} s"
