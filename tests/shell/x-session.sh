# Sourced by the tests that run a quirn program in an X server of their own:
# skips (77) when Xvfb, xdotool or xclip is missing, starts Xvfb on a free
# display, and gives the helpers below. Everything it starts is stopped and
# its scratch directory removed at exit. $program must be set, and for the
# screen helpers $probe (x-probe) and $check (frame-check).

for tool in Xvfb xdotool xclip; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

source "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh"
xvfb_session

# An event that gives no message: a shift. quirn-glfw shows a key's frame
# and echo only in the pass after the one that applied it, which the next
# event starts; a slow pass may take the last keys together with that event,
# and then only a later event shows them. A program that polls needs no
# nudge and redefines it to do nothing.
nudge() { xdotool key shift; }

# The same as await, with a nudge every 0.2 s.
await_shown() {
  for _ in $(seq 150); do
    nudge
    for _ in 1 2 3 4; do "$@" && return 0; sleep 0.05; done
  done
  return 1
}

# Starts the program in directory $1 with a bound of $2 seconds (120 by
# default), outputs in that directory.
start() {
  quirn_dir=$1
  (cd "$1" && exec timeout "${2:-120}" "$program" >stdout 2>stderr) &
  quirn_pid=$!
}
finish() {
  wait "$quirn_pid"
  status=$?
  quirn_pid=
}

# What the program left when no window came: whether it still runs, and the
# end of its standard error.
window_less_report() {
  local state="is still running"
  kill -0 "$quirn_pid" 2>/dev/null || state="has ended"
  echo "the program $state; stderr: $(tail -c 2000 "$quirn_dir/stderr")"
}

# Waits for the program's window, gives it the keyboard and sets $window.
find_window() {
  await xdotool search --onlyvisible --name '^quirn$' >/dev/null || fail "no window; $(window_less_report)"
  window=$(xdotool search --onlyvisible --name '^quirn$' | head -1)
  focus "$window"
}

# The input so far, in frame-check's script form, is kept in the file
# $script; every key sent to the window is recorded there too.
type_chars() {
  xdotool type --delay 15 -- "$1"
  printf 'chars %s\n' "$1" >>"$script"
}
# An X key name and the message it gives.
press() {
  xdotool key "$1"
  printf '%s\n' "$2" >>"$script"
}

# Compares the window with the core's frame of $dir/temp.txt after the input
# so far. Each attempt nudges first and takes the shot once two in a row
# agree; a frame not yet presented differs from the core's, so it is tried
# again, for up to about 30 s.
check_frame() {
  local label=$1 deadline=$((SECONDS + 30))
  for (( ; ; )); do
    nudge
    "$probe" settle "$window" "$work/shot.ppm" 3000 >"$work/check" 2>&1 &&
      "$check" "$dir/temp.txt" "$script" "$work/shot.ppm" >"$work/check" 2>&1 && break
    [ "$SECONDS" -lt "$deadline" ] || fail "$label: $(cat "$work/check")"
    sleep 0.1
  done
  echo "$label: $(tail -1 "$work/check")"
}

# The window manager's close request; the program must end with status 0.
close_window() {
  "$probe" close "$window" || fail "no close request sent"
  finish
  [ "$status" = 0 ] || fail "a close request gave status $status; stderr: $(cat "$dir/stderr")"
}

# The two ends before any key: with no temp.txt the window opens, then the
# report names the open and the file, with status 1 and no log; with no
# display at all the program says so (its message matches $1), status 1.
check_missing_file_and_display() {
  dir="$work/missing" && mkdir "$dir"
  start "$dir"
  finish
  [ "$status" = 1 ] || fail "missing temp.txt gave status $status"
  local report word
  report=$(head -1 "$dir/stderr")
  for word in 'unhandled exception: ' openIn '"temp.txt"' noent; do
    [[ "$report" == *"$word"* ]] || fail "report '$report' lacks $word"
  done
  [ ! -e "$dir/exceptions.log" ] || fail "a log was written"

  dir="$work/nodisplay" && mkdir "$dir"
  printf 'x\n' >"$dir/temp.txt"
  (cd "$dir" && env -u DISPLAY timeout 10 "$program" >stdout 2>stderr)
  status=$?
  [ "$status" = 1 ] || fail "no display gave status $status"
  grep -q "$1" "$dir/stderr" || fail "no display message: $(cat "$dir/stderr")"
}
