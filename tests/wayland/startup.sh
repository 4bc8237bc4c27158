#!/usr/bin/env bash
# The real program started as a Wayland session starts it, under a private
# weston (weston.sh): no QT_QPA_PLATFORM, no command line, WAYLAND_DISPLAY
# and XDG_SESSION_TYPE=wayland set, no D-Bus session bus of the user's.
# Which platform it then runs on is asked from outside the program, in one
# of two sessions:
#  xwayland  with XWayland (DISPLAY set beside WAYLAND_DISPLAY): it runs
#            through XWayland. Its main menu is a window on XWayland's
#            display, found there by its title, with the WM_CLASS the
#            desktop entry's StartupWMClass names; the process has Qt's xcb
#            platform loaded and no Wayland one.
#  native    without XWayland (no DISPLAY): it runs natively. The process has
#            Qt's Wayland platform loaded and no xcb one, holds a connection
#            to weston's socket, and is still running.
#
#   startup.sh xwayland|native PROGRAM
set -uo pipefail

usage="usage: startup.sh xwayland|native PROGRAM"
session=${1:?$usage}
case $session in xwayland|native) ;; *) echo "$usage" >&2; exit 2;; esac
program=$(realpath "${2:?$usage}") || exit 1
for tool in Xvfb weston Xwayland xwininfo xprop ss; do
  command -v "$tool" >/dev/null || { echo "startup: $tool is not installed (make test installs it)"; exit 1; }
done

work=$(mktemp -d /tmp/kestrune-startup.XXXXXX)
. "$(dirname "$0")/weston.sh"
app_pid='' failed=0
# shellcheck disable=SC2317 # called by the trap
cleanup() {
  stop_pid "$app_pid"
  stop_weston
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

fail() { echo "startup: FAILED: $*"; failed=1; }
# Qt's platform plugins the process has loaded: xcb, wayland-generic, ...
platforms() { sed -n 's|.*/platforms/libq\([a-z-]*\)\.so.*|\1|p' "/proc/$1/maps" 2>/dev/null | sort -u | tr '\n' ' '; }

# Starts the program as a session would, with the environment given.
start_program() {
  env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY -u XDG_SESSION_TYPE -u DBUS_SESSION_BUS_ADDRESS \
    XDG_RUNTIME_DIR="$weston_runtime" WAYLAND_DISPLAY="$weston_socket" XDG_SESSION_TYPE=wayland "$@" \
    "$program" >"$log" 2>&1 &
  app_pid=$!
}

# --- with XWayland ----------------------------------------------------------
with_xwayland() {
  start_weston "$work" --xwayland || exit 1
  log=$work/kestrune.log
  start_program DISPLAY="$weston_xwayland_display"
  window=
  for _ in $(seq 100); do
    window=$(xwininfo -display "$weston_xwayland_display" -name "Kestrune v0.2" 2>/dev/null |
               sed -n 's/^xwininfo: Window id: \(0x[0-9a-f]*\).*/\1/p')
    [ -n "$window" ] && break
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
  done
  loaded=$(platforms "$app_pid")
  echo "startup: with XWayland ($weston_xwayland_display): platforms loaded: $loaded"
  if [ -z "$window" ]; then
    fail "with XWayland, no window \"Kestrune v0.2\" on XWayland's display"
  else
    class=$(xprop -display "$weston_xwayland_display" -id "$window" WM_CLASS)
    echo "startup: with XWayland: main menu is X window $window, $class"
    case $class in *'"kestrune"'*) ;; *) fail "WM_CLASS is not the desktop entry's StartupWMClass kestrune: $class" ;; esac
  fi
  case " $loaded" in *" xcb "*) ;; *) fail "with XWayland, the xcb platform is not loaded ($loaded)" ;; esac
  case " $loaded" in *" wayland"*) fail "with XWayland, a Wayland platform is loaded ($loaded)" ;; esac
  [ $failed = 0 ] && echo "startup: with XWayland, the program runs through XWayland"
}

# --- without XWayland -------------------------------------------------------
native() {
  start_weston "$work" || exit 1
  log=$work/kestrune.log
  start_program
  loaded=
  for _ in $(seq 100); do
    loaded=$(platforms "$app_pid")
    [ -n "$loaded" ] && break
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
  done
  sleep 1 # long enough for a program that cannot connect to give up
  loaded=$(platforms "$app_pid")
  echo "startup: without XWayland: platforms loaded: $loaded"
  kill -0 "$app_pid" 2>/dev/null || fail "without XWayland, the program ended: $(cat "$log")"
  case " $loaded" in *" wayland-generic "*) ;; *) fail "without XWayland, Qt's Wayland platform is not loaded ($loaded)" ;; esac
  case " $loaded" in *" xcb "*) fail "without XWayland, the xcb platform is loaded ($loaded)" ;; esac
  # The program's end of a connection to weston's socket: ss names the
  # socket's path on weston's end, whose peer is the program's.
  peers=$(ss -xpn | awk -v pid="pid=$app_pid," 'index($0, pid) { print $8 }')
  ends=$(ss -xpn | awk -v path="$weston_runtime/$weston_socket" '$5 == path { print $6 }')
  connected=0
  for p in $peers; do grep -qx "$p" <<<"$ends" && connected=1; done
  [ $connected = 1 ] || fail "without XWayland, the program holds no connection to weston's socket"

  [ $failed = 0 ] && echo "startup: without XWayland, the program runs natively"
}

case $session in
  xwayland) with_xwayland;;
  native) native;;
esac
exit $failed
