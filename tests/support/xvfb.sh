# Sourced by the scripts that run quirn-glfw in a real X server (the soak
# test, the frame benchmarks): a work directory and a private Xvfb, removed
# and ended at exit together with the program started.

# Mesa's software GL: one thread keeps a run from taking every core.
export LP_NUM_THREADS=1
# Under the sanitizers the GL and window libraries' own allocations, alive at
# exit, are not the program's leaks.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

fail() {
  echo "FAIL: $*"
  exit 1
}

# Makes $work and starts Xvfb of 1920x1080x24 on a display it picks itself,
# exported as DISPLAY. At exit the program whose pid is in $quirn_pid, if
# any, and the server are killed and $work is removed.
xvfb_session() {
  work=$(mktemp -d)
  xvfb_pid=
  quirn_pid=
  trap xvfb_cleanup EXIT
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 400); do [ -s "$work/display" ] && break; sleep 0.05; done
  [ -s "$work/display" ] || fail "Xvfb did not start"
  export DISPLAY=":$(head -1 "$work/display")"
}

xvfb_cleanup() {
  [ -n "$quirn_pid" ] && kill "$quirn_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}

# The clipboard in the target that the further arguments name, if any.
# Bounded: xclip waits as long as the owner does not answer.
clipboard() { timeout 15 xclip -selection clipboard -o "$@"; }

# Gives window $1 the keyboard. Bounded: --sync waits until the window has it.
focus() { timeout 15 xdotool windowfocus --sync "$1" || fail "window $1 did not get the focus"; }

# Waits up to 30 s for a condition given as a command: a loaded machine (the
# sanitizer build beside every other test) can take that long to map a window.
await() {
  for _ in $(seq 600); do "$@" && return 0; sleep 0.05; done
  return 1
}
