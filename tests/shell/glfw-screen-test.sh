#!/usr/bin/env bash
# quirn-glfw's window against the core: screenshots compared pixel for pixel
# with the core's frame for the same file and input (start-up, motions, an
# edit, a search being typed and confirmed, a resize, a file of CR LF lines,
# bytes 128..255 and a line wider than the window); a yank of that file read
# back from the echo and the clipboard; a close request ending with status 0.
# Arguments: quirn-glfw, x-probe, frame-check. Starts its own Xvfb; exits 77
# (skipped) when Xvfb, xdotool or xclip is missing.
set -uo pipefail

program=$(realpath "$1")
probe=$(realpath "$2")
check=$(realpath "$3")
source "$(dirname "$0")/x-session.sh"

# Motions, a deletion, a search typed then confirmed (its matches marked), a
# resize to an odd size, then a close request.
dir="$work/edit" && mkdir "$dir"
script="$dir/input"
: >"$script"
printf 'alpha foo beta\n  gamma foo\ndelta epsilon zeta\nfoo eta theta\niota\n' >"$dir/temp.txt"
start "$dir"
find_window
check_frame "start-up"
type_chars jjw
check_frame "jjw"
type_chars dd
check_frame "dd"
type_chars /foo
check_frame "typing /foo"
press Return enter
check_frame "/foo confirmed"
press Escape escape
xdotool windowsize "$window" 1001 701
printf 'resize 1001 701\n' >>"$script"
# GLFW reports the framebuffer at the window's size: the frame is the core's
# for a RESIZE to exactly the window's new size.
sized() { [ "$("$probe" size "$window")" = "$1 $2" ]; }
await sized 1001 701 || fail "window size $("$probe" size "$window")"
check_frame "resized to 1001x701"
close_window
[ ! -s "$dir/stdout" ] || fail "unexpected output: $(cat "$dir/stdout")"

# CR LF lines, every byte from 128 to 255, a line wider than the window, and
# a zero byte in the last line, where the clipboard's copy ends.
dir="$work/bytes" && mkdir "$dir"
script="$dir/input"
: >"$script"
{
  printf 'carriage returns\r\n'
  for b in $(seq 128 255); do printf "\\$(printf '%03o' "$b")"; done
  printf '\r\nwide'
  for _ in $(seq 40); do printf ' 123456789'; done
  printf ' end\r\nlast line\r\n'
  printf 'cut'
} >"$dir/clipboard"
{ cat "$dir/clipboard"; printf '\0here\r\n'; } >"$dir/temp.txt"
start "$dir"
find_window
type_chars j
check_frame "bytes 128..255"
type_chars 'j$'
check_frame "end of the wide line"
type_chars gg
check_frame "gg"
type_chars yG
await_shown grep -q '|$' "$dir/stdout" || fail "no yank echo; stdout: $(cat "$dir/stdout")"
# yG from the start copies the whole text but its final line feed. The echo
# is read back (C escapes to bytes) and compared byte for byte.
head -c -1 "$dir/temp.txt" >"$dir/yanked"
perl -e 'local $/; $_ = <STDIN>; s/\A\|//; s/\|\n\z// or exit 1;
  my %c = (a => "\a", b => "\b", t => "\t", n => "\n", v => "\013", f => "\f", r => "\r");
  s/\\([0-7]{3}|.)/length($1) == 3 ? chr(oct($1)) : exists $c{$1} ? $c{$1} : $1/ges; print' \
  <"$dir/stdout" >"$dir/echoed" || fail "not one echo line: $(cat "$dir/stdout")"
cmp "$dir/echoed" "$dir/yanked" || fail "the echo differs from the text: $(cat "$dir/stdout")"
clip_matches() { clipboard 2>/dev/null | cmp -s - "$dir/clipboard"; }
await clip_matches || fail "clipboard: $(clipboard | od -c | head)"
echo "yank: echo of all $(wc -c <"$dir/yanked") bytes, clipboard of the $(wc -c <"$dir/clipboard") before the zero byte"
close_window

echo "ok"
