# shellcheck shell=bash
# An X server of a script's own, and a window manager on it. Sourced by the
# scripts that show windows: tests, screenshots, benchmarks, package checks.
#
#   start_xvfb DIR [DISPLAY]
#     Starts Xvfb (1280 x 1024, 24 bits, no TCP) on DISPLAY, or on a free
#     display of its own choosing when none is named, logging to
#     DIR/xvfb.log. Returns once the server takes connections (Xvfb writes
#     the display's number to -displayfd then), with xvfb_display (":N") and
#     xvfb_pid set. If it does not start (a display named but taken among
#     the reasons) it is ended and the call returns 1, its log on standard
#     error.
#
#   start_openbox DIR
#     Starts openbox on $DISPLAY with its stock configuration (DIR stands in
#     for the user's configuration folder), logging to DIR/openbox.log, and
#     sets openbox_pid. Without a window manager there are no title bars, and
#     under Wine every hide waits for a time-out.
#
#   stop_pid PID
#     Ends the process, by force after five seconds, and waits for it.
#
# The caller ends both (stop_pid, or kill the pids) on its way out.

start_xvfb() {
    local dir=$1 want=${2:-}
    local number=$dir/xvfb.display
    : >"$number"
    # shellcheck disable=SC2086 # no display named: no argument
    Xvfb $want -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$number" >"$dir/xvfb.log" 2>&1 &
    xvfb_pid=$!
    local _
    for _ in $(seq 200); do
        [ -s "$number" ] && break
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done
    if [ ! -s "$number" ]; then
        kill "$xvfb_pid" 2>/dev/null
        echo "Xvfb did not start${want:+ on $want}:" >&2
        cat "$dir/xvfb.log" >&2
        return 1
    fi
    # shellcheck disable=SC2034 # the caller's: its DISPLAY
    xvfb_display=:$(head -n 1 "$number")
}

start_openbox() {
    local dir=$1
    XDG_CONFIG_HOME=$dir openbox --sm-disable >"$dir/openbox.log" 2>&1 &
    # shellcheck disable=SC2034 # the caller's, to end it by
    openbox_pid=$!
}

stop_pid() {
  local pid=$1
  [ -n "$pid" ] || return 0
  kill "$pid" 2>/dev/null || return 0
  for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}
