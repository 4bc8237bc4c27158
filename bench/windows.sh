#!/usr/bin/env bash
# make bench-windows: start-up of the Windows build under Wine, beside the
# floor and the empty window built for Windows in the same tree.
#
#   bench/windows.sh WINDOWS_BUILD STARTWATCH
#
# WINDOWS_BUILD is a cross build with KESTRUNE_BENCH on (kestrune.exe,
# bench/kestrune_floor.exe, bench/kestrune_empty.exe); STARTWATCH is the
# Linux stopwatch (bench/startwatch.cpp), which starts each program as
# "wine64 PROGRAM.exe" and times it to its first top-level window mapped and
# to that window's first paint.
#
# On a private Xvfb with openbox, in a Wine prefix of its own (made once, kept
# in WINDOWS_BUILD/wine-bench). The Wine server is started persistent and
# Wine's own services are up before the first round, so every round is a warm
# start, as a user's second start is. Each program is ended (SIGTERM) 150 ms
# after its first paint. Prints figures; fails on no time.
# Environment: BENCH_WINDOWS_DISPLAY (:106), BENCH_ROUNDS (11 rounds, after
# two warm-up rounds).
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../tools/errtrap.sh"

build=$(cd "${1:?usage: bench/windows.sh WINDOWS_BUILD STARTWATCH}" && pwd)
startwatch=${2:?usage: bench/windows.sh WINDOWS_BUILD STARTWATCH}
display=${BENCH_WINDOWS_DISPLAY:-:106}
rounds=${BENCH_ROUNDS:-11}
root=$(cd "$(dirname "$0")/.." && pwd)

for exe in kestrune.exe bench/kestrune_floor.exe bench/kestrune_empty.exe; do
  [ -f "$build/$exe" ] || { echo "bench-windows: $build/$exe is not built" >&2; exit 1; }
done

qt=$("$root/tools/windows/build-qt.sh" | tail -1)

# shellcheck source=../tools/windows/wine.sh
. "$root/tools/windows/wine.sh"
work=$(mktemp -d)
pids=()
cleanup() {
  stop_wine_desktop
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

start_wine_desktop "$work" "$build/wine-bench" "$display" || exit 1
WINEPATH=$(qt_winepath "$qt")
export WINEPATH
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  boot_wine_prefix "$work/wineboot.log" || exit 1
fi
# A server that stays when the last program ends, and Wine's services and
# desktop process started outside the rounds.
"$wineserver" -p
"$wine" wineboot >"$work/wineboot.log" 2>&1 || { cat "$work/wineboot.log"; exit 1; }
sleep 1

echo "Kestrune start-up under $("$wine" --version) on Xvfb $display with openbox, $(nproc) processors, load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "   (process start to the first top-level window mapped and to its first paint;"
echo "    Wine's own start-up is included; the floor is a bare Qt window of the main"
echo "    menu's size with one captioned button, the empty window has no button;"
echo "    peak KiB is the whole Wine process's resident memory, Wine's DLLs included)"
"$startwatch" -v -n "$rounds" -l "$wine" kestrune="$build/kestrune.exe" \
  floor="$build/bench/kestrune_floor.exe" empty="$build/bench/kestrune_empty.exe" ||
  echo "   (start-up measurement incomplete)"
echo "load afterwards $(cut -d' ' -f1-3 /proc/loadavg)"
