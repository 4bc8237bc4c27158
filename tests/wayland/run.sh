#!/usr/bin/env bash
# Runs one QtTest program on Qt's native Wayland platform, under a
# compositor of its own (weston.sh: a private Xvfb, weston with its X11
# backend inside it), against weston's private socket in a runtime folder of
# its own: no X display and no D-Bus session bus of the user's for the
# program, only the compositor. Whatever happens, weston and Xvfb are ended
# and the folder removed on the way out. CTest runs it once per QtTest
# program (tests/wayland/CMakeLists.txt).
#
#   run.sh PROGRAM [ARGUMENTS...]
set -uo pipefail

[ $# -gt 0 ] || { echo "usage: run.sh PROGRAM [ARGUMENTS...]" >&2; exit 2; }
for tool in Xvfb weston; do
  if ! command -v "$tool" >/dev/null; then
    echo "wayland: $tool is not installed (make test installs it)"; exit 1
  fi
done
if ! ls /usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so >/dev/null 2>&1; then
  echo "wayland: Qt's Wayland platform is not installed (qt6-wayland; make test installs it)"; exit 1
fi

. "$(dirname "$0")/weston.sh"
work=$(mktemp -d /tmp/kestrune-wayland.XXXXXX)
xvfb_pid='' weston_pid=''
# shellcheck disable=SC2317 # called by the trap
cleanup() {
  stop_weston
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

start_weston "$work" || exit 1
echo "wayland: $(basename "$1") under weston $(weston --version | awk '{print $2}') on Xvfb $xvfb_display, socket $weston_socket"

env -u DISPLAY -u DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR="$weston_runtime" WAYLAND_DISPLAY="$weston_socket" \
    QT_QPA_PLATFORM=wayland "$@"
status=$?
if ! kill -0 "$weston_pid" 2>/dev/null; then
  echo "wayland: weston ended during the run"; status=1
fi
if [ $status -ne 0 ]; then
  echo "wayland: weston's log ends:"; tail -n 30 "$work/weston.log"
fi
exit $status
