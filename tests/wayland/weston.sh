# shellcheck shell=bash
# A Wayland compositor of a script's own. Sourced by run.sh (the QtTest
# programs on native Wayland) and startup.sh (the real program started as a
# Wayland session starts it).
#
#   start_weston DIR [--xwayland]
#     Starts a private Xvfb on a free display (tools/xserver.sh; the tests
#     run side by side, each with its own) and weston with its X11 backend in
#     one 1024 x 768 window of it (so the compositor has a seat with a
#     keyboard and a pointer; weston's headless backend has none, and Qt's
#     text input then fails on the first key), drawn in software, never idle,
#     without the user's weston.ini. Its runtime folder is DIR/runtime, its
#     log DIR/weston.log. With --xwayland weston also runs XWayland, whose
#     display it sets in weston_xwayland_display (":N"). Sets weston_socket,
#     weston_runtime, weston_pid and xvfb_pid; returns 1, with the reason on
#     standard output, if either does not start.
#
#   stop_weston
#     Ends weston, then its Xvfb (stop_pid, tools/xserver.sh); the caller's
#     clean-up calls it.

. "$(dirname "${BASH_SOURCE[0]}")/../../tools/xserver.sh"

start_weston() {
  local dir=$1 xwayland=${2:-}
  weston_runtime=$dir/runtime
  weston_socket=kestrune-wl-$$-$RANDOM
  weston_pid='' weston_xwayland_display=''
  mkdir -p "$weston_runtime" && chmod 700 "$weston_runtime"
  if ! start_xvfb "$dir"; then
    echo "wayland: Xvfb did not start"; return 1
  fi
  env -u WAYLAND_DISPLAY DISPLAY="$xvfb_display" XDG_RUNTIME_DIR="$weston_runtime" \
    weston --backend=x11-backend.so --use-pixman --no-config --idle-time=0 \
           --width=1024 --height=768 --socket="$weston_socket" ${xwayland:+"$xwayland"} \
           --log="$dir/weston.log" >/dev/null 2>&1 &
  weston_pid=$!
  local _
  for _ in $(seq 100); do
    [ -S "$weston_runtime/$weston_socket" ] &&
      grep -q "launching '.*weston-desktop-shell'" "$dir/weston.log" 2>/dev/null && break
    kill -0 "$weston_pid" 2>/dev/null || break
    sleep 0.1
  done
  if ! kill -0 "$weston_pid" 2>/dev/null || [ ! -S "$weston_runtime/$weston_socket" ]; then
    echo "wayland: weston did not start:"; cat "$dir/weston.log"; return 1
  fi
  if [ -n "$xwayland" ]; then
    # weston opens XWayland's display at once and starts the server on the
    # first client; its log names the display.
    for _ in $(seq 100); do
      weston_xwayland_display=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$dir/weston.log" | head -n 1)
      [ -n "$weston_xwayland_display" ] && break
      sleep 0.1
    done
    if [ -z "$weston_xwayland_display" ]; then
      echo "wayland: weston started no XWayland:"; cat "$dir/weston.log"; return 1
    fi
  fi
}

stop_weston() {
  stop_pid "${weston_pid:-}"
  stop_pid "${xvfb_pid:-}"
}
