# Sourced by the tests that run quirn-glfw in an X server of their own:
# skips (77) when Xvfb, xdotool or xclip is missing, starts Xvfb on a free
# display, and gives the helpers below. Everything it starts is stopped and
# its scratch directory removed at exit. $program must be set.

for tool in Xvfb xdotool xclip; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

source "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh"
xvfb_session

# The same with a shift, a key that gives no message, every 0.2 s. A key's
# frame and echo come in the pass after the one that applied it, which the
# next event starts; a slow pass may take the last keys together with that
# event, and then only a later event shows them.
await_shown() {
  for _ in $(seq 50); do
    xdotool key shift
    for _ in 1 2 3 4; do "$@" && return 0; sleep 0.05; done
  done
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

# Waits for the program's window, gives it the keyboard and sets $window.
find_window() {
  await xdotool search --onlyvisible --name '^quirn$' >/dev/null || fail "no window"
  window=$(xdotool search --onlyvisible --name '^quirn$' | head -1)
  xdotool windowfocus --sync "$window"
}
