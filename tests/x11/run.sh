#!/usr/bin/env bash
# Runs one program that needs a real X server on a private Xvfb of its own:
# bare, where only the program can raise a window, or under openbox, as on a
# desktop. The program gets that display alone: no Wayland display and no
# D-Bus session bus of the user's (on the user's session bus Qt would show
# the test's windows to the user's screen reader). Xvfb and openbox are
# ended on the way out. CTest runs it (tests/x11/CMakeLists.txt).
#
#   run.sh none|openbox PROGRAM [ARGUMENTS...]
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../../tools/errtrap.sh"

manager=${1:?usage: run.sh none|openbox PROGRAM [ARGUMENTS...]}
shift
[ $# -gt 0 ] || { echo "usage: run.sh none|openbox PROGRAM [ARGUMENTS...]" >&2; exit 2; }
case $manager in none|openbox) ;; *) echo "x11: no such window manager here: $manager" >&2; exit 2;; esac
for tool in Xvfb openbox xprop; do
  command -v "$tool" >/dev/null || { echo "x11: $tool is not installed (make test installs it)"; exit 1; }
done
work=$(mktemp -d /tmp/kestrune-x11.XXXXXX)
. "$(dirname "$0")/../../tools/xserver.sh"
xvfb_pid='' openbox_pid=''
cleanup() {
  stop_pid "$openbox_pid"
  stop_pid "$xvfb_pid"
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

start_xvfb "$work" || { echo "x11: no X server" >&2; exit 1; }
if [ "$manager" = openbox ]; then
  DISPLAY=$xvfb_display start_openbox "$work"
  managed=
  # (Up to 30 s: on a loaded machine openbox has taken more than 5.)
  for _ in $(seq 300); do
    xprop -display "$xvfb_display" -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q '#' && { managed=1; break; }
    sleep 0.1
  done
  [ -n "$managed" ] || { echo "x11: openbox did not start within 30 s:"; cat "$work/openbox.log"; exit 1; }
fi
echo "x11: $(basename "$1") on Xvfb $xvfb_display, window manager: $manager"
env -u WAYLAND_DISPLAY -u DBUS_SESSION_BUS_ADDRESS DISPLAY="$xvfb_display" XDG_RUNTIME_DIR="$work" "$@"
