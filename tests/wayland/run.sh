#!/usr/bin/env bash
# Runs the QtTest programs again on Qt's native Wayland platform, under a
# compositor of their own: a private Xvfb, weston with its X11 backend inside
# it (so the compositor has a seat with a keyboard and a pointer; weston's
# headless backend has none, and Qt's text input then fails on the first key),
# and ctest with QT_QPA_PLATFORM=wayland against weston's private socket, in
# a runtime folder of its own. Whatever happens, weston and Xvfb are ended
# and the folder removed on the way out.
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

work=$(mktemp -d /tmp/kestrune-wayland.XXXXXX)
runtime=$work/runtime
mkdir -m 700 "$runtime"
socket=kestrune-wl-$$
xvfb_pid= weston_pid= ctest_pid=

stop() {
  local pid=$1
  [ -n "$pid" ] || return 0
  kill "$pid" 2>/dev/null || return 0
  for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
}
cleanup() {
  [ -n "$ctest_pid" ] && kill -TERM -- "-$ctest_pid" 2>/dev/null
  stop "$weston_pid"
  stop "$xvfb_pid"
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Xvfb on the display asked for, or on a free one.
. "$(dirname "$0")/../../tools/xserver.sh"
if ! start_xvfb "$work" "${KESTRUNE_WAYLAND_X_DISPLAY:-}"; then
  echo "wayland: Xvfb did not start"; exit 1
fi
display=$xvfb_display

# weston in one 1024 x 768 window of that display, drawn in software, never
# idle, without the user's weston.ini.
env -u WAYLAND_DISPLAY DISPLAY="$display" XDG_RUNTIME_DIR="$runtime" \
  weston --backend=x11-backend.so --use-pixman --no-config --idle-time=0 \
         --width=1024 --height=768 --socket="$socket" \
         --log="$work/weston.log" >/dev/null 2>&1 &
weston_pid=$!
for _ in $(seq 100); do
  [ -S "$runtime/$socket" ] && grep -q "launching '.*weston-desktop-shell'" "$work/weston.log" 2>/dev/null && break
  kill -0 "$weston_pid" 2>/dev/null || break
  sleep 0.1
done
if ! kill -0 "$weston_pid" 2>/dev/null || [ ! -S "$runtime/$socket" ]; then
  echo "wayland: weston did not start:"; cat "$work/weston.log"; exit 1
fi
echo "wayland: weston $(weston --version | awk '{print $2}') on Xvfb $display, socket $socket"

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
