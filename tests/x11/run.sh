#!/usr/bin/env bash
# The tests that need a real X server: raise (a window asked for again comes
# to the front), on a private Xvfb, once bare, where only the program can
# raise a window, and once under openbox, as on a desktop; then startup (the
# program started as a user starts it draws the tests' main menu, read from
# outside). Xvfb and openbox are ended on the way out.
#
#   run.sh BUILD_DIR
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../../tools/errtrap.sh"

build=$(cd "${1:?usage: run.sh BUILD_DIR}" && pwd)
for tool in Xvfb openbox xprop xwininfo; do
  command -v "$tool" >/dev/null || { echo "x11: $tool is not installed (make test installs it)"; exit 1; }
done
work=$(mktemp -d /tmp/kestrune-x11.XXXXXX)
. "$(dirname "$0")/../../tools/xserver.sh"
xvfb_pid= openbox_pid=
cleanup() {
  stop_pid "$openbox_pid"
  stop_pid "$xvfb_pid"
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

start_xvfb "$work" || { echo "x11: no X server" >&2; exit 1; }
status=0
for manager in none openbox; do
  if [ $manager = openbox ]; then
    DISPLAY=$xvfb_display start_openbox "$work"
    for _ in $(seq 50); do
      xprop -display "$xvfb_display" -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q '#' && break
      sleep 0.1
    done
  fi
  echo "x11: raise on Xvfb $xvfb_display, window manager: $manager"
  (cd "$build/tests" && env -u WAYLAND_DISPLAY DISPLAY="$xvfb_display" QT_QPA_PLATFORM=xcb ./raise) || status=1
done
# The built program, started as a user starts it under openbox, shows the
# tests' look (tests/x11/startup.cpp).
echo "x11: the program's start-up against the tests' main menu, on Xvfb $xvfb_display under openbox"
(cd "$build/tests" && env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="$xvfb_display" ./startup "$build/kestrune") || status=1
exit $status
