#!/usr/bin/env bash
# The real program under Xvfb: it starts on a prepared program directory with a catalog,
# its window title begins with "Quillery", a second start ends at once and leaves the
# first running, and a screenshot of the window is kept in <build>/e2e-artifacts.
set -euo pipefail
build_dir=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
artifacts="$build_dir/e2e-artifacts"
mkdir -p "$artifacts"

work=$(mktemp -d)
xvfb_pid=""
pym_pid=""
cleanup() {
  [[ -n "$pym_pid" ]] && kill "$pym_pid" 2>/dev/null || true
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  # What the screen showed, for the test's artifacts.
  if [[ -n "${DISPLAY:-}" ]] && xwd -silent -root -out "$artifacts/failure.xwd" 2>/dev/null; then
    command -v python3 >/dev/null 2>&1 &&
      python3 "$here/xwd2png.py" "$artifacts/failure.xwd" "$artifacts/failure.png" 2>/dev/null
    echo "screen at the failure: $artifacts/failure.xwd" >&2
  fi
  exit 1
}

# A program directory of its own: the program, its help file and one catalog.
prog="$work/prog"
mkdir -p "$prog"
cp "$build_dir/pym" "$prog/pym"
cp "$build_dir/VIZIVIR.html" "$prog/" 2>/dev/null || true
cp "$here/fixtures/BOOKS.DAT" "$here/fixtures/BOOKS.SET" "$prog/"
printf '[Database]\r\nCurrentDB=%s\r\n' "$prog/BOOKS" > "$prog/PYM.INI"

# Xvfb on a free display number.
exec {displayfd}<> <(:)
Xvfb -displayfd "$displayfd" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
read -r -t 20 -u "$displayfd" display_no || fail "Xvfb did not start"
export DISPLAY=":$display_no"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 -p "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM

find_main_window() { xdotool search --onlyvisible --name '^Quillery' 2>/dev/null | head -n 1; }
wait_for() {  # wait_for <seconds> <command...>
  local limit=$(( $1 * 10 )); shift
  for (( i = 0; i < limit; i++ )); do "$@" && return 0; sleep 0.1; done
  return 1
}

"$prog/pym" >"$work/pym1.log" 2>&1 &
pym_pid=$!
has_window() { [[ -n "$(find_main_window)" ]]; }
wait_for 20 has_window || fail "no window titled Quillery appeared"
win=$(find_main_window)
title=$(xdotool getwindowname "$win")
[[ "$title" == Quillery* ]] || fail "title is '$title'"
echo "main window $win: $title"

# A second start finds the first and ends at once; the first keeps running.
start=$(date +%s)
timeout 15 "$prog/pym" >"$work/pym2.log" 2>&1 || fail "second pym did not end by itself (rc $?)"
(( $(date +%s) - start < 10 )) || fail "second pym took too long"
kill -0 "$pym_pid" 2>/dev/null || fail "first pym ended"
[[ "$(xdotool search --onlyvisible --name '^Quillery' | wc -l)" -eq 1 ]] || fail "two main windows"

# The splash closes on a click; then the main window shows the catalog.
# The splash appears once start-up has shown the main window; keys sent while it is up
# would only close it, so wait for it and click until it has gone.
splash_gone() { ! xdotool search --onlyvisible --classname pym 2>/dev/null | grep -qv "^$win\$"; }
splash_up() { ! splash_gone; }
wait_for 5 splash_up || true
for (( k = 0; k < 30; k++ )); do
  splash_gone && break
  xdotool mousemove 512 384 click 1 2>/dev/null || true
  sleep 0.5
done
splash_gone || fail "the splash window did not close"
sleep 0.5
shoot() {  # shoot <name>: the main window as <name>.xwd, and as PNG where python3 is
  xwd -silent -id "$win" -out "$artifacts/$1.xwd" || fail "no screenshot"
  if command -v python3 >/dev/null 2>&1; then
    python3 "$here/xwd2png.py" "$artifacts/$1.xwd" "$artifacts/$1.png" || true
  fi
  echo "screenshot: $artifacts/$1.xwd"
}
# Gives the main window the keyboard. There is no window manager: the input focus can be
# left on the splash window that just closed, so click an empty part of the window, which
# makes it take the focus, and set the focus as well.
root=$(xwininfo -root | awk '/Window id:/ {print $4}')
focus_main() {
  local x y
  eval "$(xdotool getwindowgeometry --shell "$win" 2>/dev/null | grep -E '^(X|Y)=')" || true
  x=${X:-0}; y=${Y:-0}
  xdotool mousemove $(( x + 300 )) $(( y + 350 )) click 1 2>/dev/null || true
  # Focus moved away and back: the window learns that it is active from the focus change.
  xdotool windowfocus "$root" 2>/dev/null || true
  sleep 0.1
  xdotool windowfocus "$win" 2>/dev/null || true
  sleep 0.3
}
shoot mainwindow
# Previous (F1) shows the last entry of the catalog.
focus_main
xdotool key F1 2>/dev/null || true
sleep 0.5
shoot mainwindow-entry

# Exit through the File menu (Alt+F, then X); the program ends by itself.
# Under load the menu may open after the X has been sent: close whatever opened and try again.
ended() { ! kill -0 "$pym_pid" 2>/dev/null; }
for attempt in 1 2 3 4 5; do
  focus_main
  xdotool key --clearmodifiers alt+f 2>/dev/null || true
  sleep 0.5
  xdotool key x 2>/dev/null || true
  wait_for 3 ended && break
  xdotool key Escape Escape 2>/dev/null || true
done
ended || fail "File > Exit did not end the program"
wait "$pym_pid" || fail "pym exited with an error"
pym_pid=""
# Nothing was edited: the header is written back as it was and the entries are untouched.
cmp -s "$prog/BOOKS.DAT" "$here/fixtures/BOOKS.DAT" || fail "BOOKS.DAT changed"
[[ $(stat -c %s "$prog/BOOKS.SET") -eq 1076 ]] || fail "BOOKS.SET has the wrong size"
echo "PASS"
