#!/usr/bin/env bash
# A Windows desktop that outlives the command that starts it, for the
# Windows tests under CTest: the private Xvfb, openbox and Wine prefix of
# tools/windows/wine.sh, kept in a folder that later commands name.
#
#   wine-desktop.sh start DIR PREFIX        Xvfb and openbox for PREFIX;
#                                           DIR keeps the display, the pids
#                                           and the logs
#   wine-desktop.sh setup DIR PREFIX N light|dark
#                                           start, the prefix made anew
#                                           (wineboot), and set to N dots per
#                                           inch and that colour scheme
#   wine-desktop.sh boot DIR                the prefix made anew
#   wine-desktop.sh call DIR FUNCTION ARG...
#                                           a function of wine.sh
#                                           (set_desktop, set_windows_version)
#                                           on that desktop
#   wine-desktop.sh env DIR                 the environment a Windows
#                                           program gets there, NUL-separated
#   wine-desktop.sh qttest EXE ARG...       a QtTest program through Wine on
#                                           the desktop $KESTRUNE_WINE_DESKTOP
#                                           (CTest's emulator): its exit code
#                                           and its Totals must both say it
#                                           passed
#   wine-desktop.sh stop DIR                every Wine program of the prefix,
#                                           openbox and Xvfb ended
#
# qttest finds Qt's DLLs in $KESTRUNE_QT_PREFIX/bin, and gives the random
# walk KESTRUNE_WINDOWS_WALK_ACTIONS actions (default 2000) and
# KESTRUNE_WINDOWS_WALK_CYCLES open-and-discard cycles (default 30): the
# full walk stays on Linux, where it runs twice.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../errtrap.sh"
. "$(dirname "${BASH_SOURCE[0]}")/wine.sh"
. "$(dirname "${BASH_SOURCE[0]}")/../xserver.sh"

fail() { echo "wine-desktop.sh: $*" >&2; exit 1; }

# load DIR: the desktop DIR keeps, for this shell.
load() {
    [ -f "$1/desktop.env" ] || fail "no desktop started in $1"
    local display prefix
    { read -r display; read -r prefix; } <"$1/desktop.env"
    wine_settings "$prefix" || exit 1
    export DISPLAY=$display
}

start() {
    local dir=$1 prefix=$2
    mkdir -p "$dir"
    pids=()
    # (Its output in DIR's logs, not in the caller's: CTest waits until every
    # holder of a test's output has closed it.)
    start_wine_desktop "$dir" "$prefix" </dev/null || fail "no Wine desktop"
    printf '%s\n' "$DISPLAY" "$prefix" >"$dir/desktop.env"
    printf '%s\n' "${pids[@]}" >"$dir/desktop.pids"
    echo "Wine desktop on $DISPLAY for $prefix"
}

boot() {
    load "$1"
    boot_wine_prefix "$1/wineboot.log" </dev/null >/dev/null 2>&1 || fail "wineboot failed (see $1/wineboot.log)"
}

stop() {
    local dir=$1 pid _
    [ -f "$dir/desktop.env" ] || return 0
    load "$dir"
    "$wineserver" -k 2>/dev/null || true
    while read -r pid; do
        kill "$pid" 2>/dev/null || continue
        # (Not a child of this shell: it has ended once kill finds it no more.)
        for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
        kill -KILL "$pid" 2>/dev/null || true
    done <"$dir/desktop.pids"
    rm -f "$dir/desktop.env" "$dir/desktop.pids"
}

qttest() {
    local exe=$1 name dir log rc=0 totals
    shift
    dir=${KESTRUNE_WINE_DESKTOP:?no KESTRUNE_WINE_DESKTOP}
    load "$dir"
    name=$(basename "$exe" .exe)
    log=$dir/$name.txt
    rm -f "$log"
    # Wine's own programs, which stay a while, get the output's file, not
    # CTest's pipe; QtTest writes its log to a file of its own too.
    WINEPATH="$(qt_winepath "${KESTRUNE_QT_PREFIX:?no KESTRUNE_QT_PREFIX}")" \
        WINEQT_FORCE_STDERR_LOGGING=1 \
        KESTRUNE_WALK_ACTIONS=${KESTRUNE_WINDOWS_WALK_ACTIONS:-2000} \
        KESTRUNE_WALK_CYCLES=${KESTRUNE_WINDOWS_WALK_CYCLES:-30} \
        timeout 900 "$wine" "$exe" -o "$(winpath "$log"),txt" "$@" </dev/null >"$dir/$name.log" 2>&1 || rc=$?
    tr -d '\r' <"$log" 2>/dev/null || true
    totals=$(grep -a '^Totals:' "$log" 2>/dev/null | tr -d '\r' || true)
    if [ "$rc" != 0 ] || ! grep -q ' 0 failed' <<<"$totals"; then
        echo "--- Wine's output ($dir/$name.log):"
        tail -20 "$dir/$name.log"
        fail "$name ended with code $rc${totals:+ ($totals)}${totals:- and no Totals line}"
    fi
}

command=${1:-}
shift || true
case $command in
    start) [ $# = 2 ] || fail "usage: start DIR PREFIX"; start "$@" ;;
    setup)
        [ $# = 4 ] || fail "usage: setup DIR PREFIX N light|dark"
        start "$1" "$2"
        boot "$1"
        set_desktop "$3" "$4" || fail "could not set the prefix to $3 dots per inch, $4"
        echo "prefix $2 booted, at $3 dots per inch, $4"
        ;;
    boot) [ $# = 1 ] || fail "usage: boot DIR"; boot "$1" ;;
    call)
        [ $# -ge 2 ] || fail "usage: call DIR FUNCTION ARG..."
        load "$1"
        "${@:2}"
        ;;
    env) [ $# = 1 ] || fail "usage: env DIR"; load "$1"; env -0 ;;
    qttest) [ $# -ge 1 ] || fail "usage: qttest EXE ARG..."; qttest "$@" ;;
    stop) [ $# = 1 ] || fail "usage: stop DIR"; stop "$1" ;;
    *) fail "usage: wine-desktop.sh start|setup|boot|call|env|qttest|stop ..." ;;
esac
