#!/usr/bin/env bash
# Runs the QtTest programs again on Qt's native Wayland platform, under a
# compositor of their own (weston.sh: a private Xvfb, weston with its X11
# backend inside it), with ctest and QT_QPA_PLATFORM=wayland against
# weston's private socket, in a runtime folder of its own. Whatever
# happens, weston and Xvfb are ended and the folder removed on the way out.
#
#   run.sh BUILD_DIR [CTEST_ARGUMENTS...]
#
# KESTRUNE_WAYLAND_X_DISPLAY  the X display for Xvfb (default: a free one)
# JOBS                        parallel ctest jobs (default: nproc)
set -uo pipefail

build=$(cd "${1:?usage: run.sh BUILD_DIR [ctest arguments]}" && pwd) || exit 1
shift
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
xvfb_pid= weston_pid= ctest_pid=
cleanup() {
  [ -n "$ctest_pid" ] && kill -TERM -- "-$ctest_pid" 2>/dev/null
  stop_weston
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

start_weston "$work" || exit 1
runtime=$weston_runtime
socket=$weston_socket
echo "wayland: weston $(weston --version | awk '{print $2}') on Xvfb $xvfb_display, socket $socket"

# No X display for the programs: only the compositor. ctest runs in a
# process group of its own, waited for, so that a signal to this script ends
# it and the programs it started at once.
set -m
(cd "$build" &&
  exec env -u DISPLAY XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY="$socket" \
      QT_QPA_PLATFORM=wayland KESTRUNE_TEST_PLATFORM=wayland \
    ctest -L qttest --output-on-failure -j "${JOBS:-$(nproc)}" "$@") &
ctest_pid=$!
set +m
wait "$ctest_pid"
status=$?
ctest_pid=
if ! kill -0 "$weston_pid" 2>/dev/null; then
  echo "wayland: weston ended during the run"; status=1
fi
if [ $status -ne 0 ]; then
  echo "wayland: weston's log ends:"; tail -n 30 "$work/weston.log"
fi
exit $status
