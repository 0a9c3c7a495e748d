#!/bin/sh
# Runs the desktop backend's real-window tests ($1, a test program) on a virtual X screen of 1366 x 768: Xvfb picks a
# free display number itself (-displayfd) and is stopped on exit. Exits 77 (skipped) where Xvfb is not installed.
command -v Xvfb >/dev/null || { echo "Xvfb is not installed (scripts/setup installs it)"; exit 77; }
work=$(mktemp -d)
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null; rm -rf "$work"' EXIT
for i in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
# The X, D-Bus and GL client libraries keep allocations past exit, which a sanitizer build would call leaks; the
# same program's other tests, run without a display, still look for ours.
DISPLAY=":$(cat "$work/display")" ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy timeout 120 "$1" --gtest_filter='RealWindow.*'
