#!/usr/bin/env bash
# What a screen-reader user hears: Orca, Debian's screen reader, reads the
# real program while screenreader_walk drives it by keyboard alone and holds
# every utterance against the tests' own (support/expected.cpp).
#
#   run.sh KESTRUNE SCREENREADER_WALK
#
# Everything runs in a folder of its own, as if on a desktop of its own: a
# private Xvfb with openbox, a private D-Bus session bus (which starts the
# AT-SPI bus when Orca and Qt ask for it), and speech-dispatcher configured
# in that folder (HOME and the XDG folders, the runtime folder among them,
# point there, so nothing of the user's own settings is read or changed)
# with one module that runs `true` in place of a voice. What Orca would say
# is read from its debug log, the SPEECH OUTPUT lines.
#
# Orca runs once per user: it will not start while another Orca of the same
# user runs (it asks pgrep), the user's own or another run's. So all but the
# X server runs in a PID namespace of its own (unshare; as root directly, as
# another user in a user namespace of its own, where that user is root),
# which sees only this run's processes and ends with it: Orca, openbox, the
# buses and what they start, speech-dispatcher. Xvfb stays outside, where
# the lock of its display names a process id the other X servers can read.
# On the way out every process is ended (Orca after a bounded wait: it can
# hang on exit), Xvfb by its process id, and the folder removed; the
# folder's logs are printed when the walk fails.
# shellcheck disable=SC2317 # the clean-ups are called by traps
set -uo pipefail
usage="usage: run.sh KESTRUNE SCREENREADER_WALK"

# Ends processes by their ids: TERM, a bounded wait for all of them, then
# KILL for any still there.
stop() {
  [ $# -gt 0 ] || return 0
  kill "$@" 2>/dev/null
  local pid left
  for _ in $(seq 20); do
    left=
    for pid in "$@"; do kill -0 "$pid" 2>/dev/null && left=1; done
    [ -n "$left" ] || return 0
    sleep 0.1
  done
  kill -KILL "$@" 2>/dev/null
}
elapsed() { local tenths=$(( ($(date +%s%N) - began) / 100000000 )); echo "$((tenths / 10)).$((tenths % 10))"; }

# --- inside the namespace: the desktop, Orca and the walk --------------------
#   run.sh --inside FOLDER KESTRUNE SCREENREADER_WALK   (DISPLAY set)
if [ "${1:-}" = --inside ]; then
  work=$2 kestrune=$3 walk=$4
  export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data \
         XDG_CACHE_HOME=$work/cache XDG_RUNTIME_DIR=$work/runtime XDG_STATE_HOME=$work/state
  mkdir -p "$HOME" "$XDG_CONFIG_HOME/speech-dispatcher/modules" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_STATE_HOME"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  # Every process of the namespace but this script: what it started and
  # what those started (speech-dispatcher, the AT-SPI bus and its registry).
  others() {
    local pid self=$BASHPID
    for pid in /proc/[0-9]*; do
      pid=${pid#/proc/}
      [ "$pid" != $$ ] && [ "$pid" != "$self" ] && [ -d "/proc/$pid" ] && echo "$pid"
    done
  }
  # Orca can hang on exit; what is left ends with the namespace, when this
  # script does.
  # shellcheck disable=SC2046 # one word per process id
  cleanup() { stop $(others); }
  trap cleanup EXIT
  trap 'exit 130' INT
  trap 'exit 143' TERM

  # speech-dispatcher with one module, the generic one running `true`, and
  # ALSA's null device for the sound it never makes (without a sound device
  # speech-dispatcher loads no module at all).
  cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<CONF
AudioOutputMethod "alsa"
AudioALSADevice "null"
AddModule "silent" "sd_generic" "silent.conf"
DefaultModule silent
DefaultLanguage "en"
LogDir "$work"
CONF
  cat >"$XDG_CONFIG_HOME/speech-dispatcher/modules/silent.conf" <<CONF
GenericExecuteSynth "true"
AddVoice "en" "MALE1" "silent"
CONF

  . "$(dirname "$0")/../../tools/xserver.sh"
  start_openbox "$work"

  # A session bus of its own; it activates the AT-SPI bus launcher.
  dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$work/bus.address" >/dev/null 2>&1 &
  for _ in $(seq 100); do [ -s "$work/bus.address" ] && break; sleep 0.05; done
  DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus.address")
  [ -n "$DBUS_SESSION_BUS_ADDRESS" ] || { echo "screenreader: the D-Bus session bus did not start"; exit 1; }
  export DBUS_SESSION_BUS_ADDRESS

  # Qt's accessibility bridge on whatever the desktop says; the X11 platform.
  unset QT_QPA_PLATFORM WAYLAND_DISPLAY
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1

  # Orca writes its debug log through a buffer of 8 KiB unless the file is a
  # terminal, where it writes each line: so it writes to the terminal that
  # script(1) gives it, and script copies each line into the log at once.
  script -qfec 'stty -onlcr; exec orca --debug-file /dev/tty' "$work/orca.log" </dev/null >"$work/orca.out" 2>&1 &
  orca_pid=$!
  # Orca is ready once it listens to the AT-SPI registry.
  for _ in $(seq 300); do
    grep -q "ORCA: Starting registry" "$work/orca.log" 2>/dev/null && break
    kill -0 "$orca_pid" 2>/dev/null || break
    sleep 0.1
  done
  if ! grep -q "ORCA: Starting registry" "$work/orca.log" 2>/dev/null; then
    echo "screenreader: Orca did not start"; tail -n 20 "$work/orca.log"; exit 1
  fi
  echo "screenreader: $(orca --version) on Xvfb $DISPLAY, ready after $(elapsed) s"

  "$walk" "$kestrune" "$work/orca.log" </dev/null 2>&1 | tee "$work/walk.log"
  status=${PIPESTATUS[0]}
  echo "screenreader: walk done after $(elapsed) s"
  exit "$status"
fi

# --- outside: the folder, the X server, the namespace ----------------------
began=$(date +%s%N)
export began
kestrune=${1:?$usage}
walk=${2:?$usage}
for tool in Xvfb openbox dbus-daemon orca speech-dispatcher xdotool script unshare; do
  if ! command -v "$tool" >/dev/null; then
    echo "screenreader: $tool is not installed (make test installs it)"; exit 1
  fi
done
namespace=(--pid --fork --mount-proc --kill-child)
[ "$(id -u)" = 0 ] || namespace=(--user --map-root-user "${namespace[@]}")
if ! failure=$(unshare "${namespace[@]}" true 2>&1); then
  echo "screenreader: no PID namespace of its own for Orca (unshare ${namespace[*]}): $failure"
  exit 1
fi

work=$(mktemp -d /tmp/kestrune-screenreader.XXXXXX)
xvfb_pid='' inside_pid='' status=1
cleanup() {
  # unshare ends the namespace with it (--kill-child).
  stop_pid "$inside_pid"
  stop_pid "$xvfb_pid"
  if [ "$status" -ne 0 ]; then
    for log in speech-dispatcher.log openbox.log; do
      [ -s "$work/$log" ] && { echo "--- $log (last lines)"; tail -n 20 "$work/$log"; }
    done
  fi
  [ -z "${KESTRUNE_SCREENREADER_LOGS:-}" ] || cp "$work"/*.log "$work"/*.out "$KESTRUNE_SCREENREADER_LOGS"/ 2>/dev/null
  rm -rf "$work"
  echo "screenreader: cleaned up after $(elapsed) s"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

. "$(dirname "$0")/../../tools/xserver.sh"
start_xvfb "$work" || exit 1
# Waited for in the background, so that a signal to this script ends the
# run at once.
DISPLAY=$xvfb_display unshare "${namespace[@]}" "$0" --inside "$work" "$kestrune" "$walk" &
inside_pid=$!
wait "$inside_pid"
status=$?
inside_pid=''
exit "$status"
