#!/usr/bin/env bash
# make bench: start-up, peak memory and the generating handlers, each beside
# its floor, on an Xvfb display of its own. Prints figures; fails on no time.
#
#   bench/run.sh BUILD_FOLDER
# Environment: BENCH_DISPLAY (:104), BENCH_ROUNDS (21 start-up rounds),
# BENCH_REPS (15 turns per handler), BENCH_MEMORY_RUNS (5).
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../tools/errtrap.sh"

build=$(cd "${1:?usage: bench/run.sh BUILD_FOLDER}" && pwd)
bench=$build/bench
display=${BENCH_DISPLAY:-:104}
rounds=${BENCH_ROUNDS:-21}
reps=${BENCH_REPS:-15}
memoryRuns=${BENCH_MEMORY_RUNS:-5}

work=$(mktemp -d)
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime
unset QT_QPA_PLATFORM QT_DEBUG_PLUGINS

xvfb_pid=
cleanup() {
  [ -z "$xvfb_pid" ] || { kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; } || true
  rm -rf "$work"
}
trap cleanup EXIT
. "$(dirname "$0")/../tools/xserver.sh"
start_xvfb "$work" "$display" || exit 1
export DISPLAY=$display

median() { sort -n | awk '{v[NR]=$1} END {print (NR%2 ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2)}'; }

echo "Kestrune benchmarks on Xvfb $display, $(nproc) processors, Qt $(pkg-config --modversion Qt6Core 2>/dev/null || echo 6)"
echo

echo "== Start-up: process start to the main menu mapped and to its first paint"
echo "   (floor: a bare window of the menu's size with one captioned button;"
echo "    empty: the same window without the button)"
"$bench/startwatch" -n "$rounds" kestrune="$build/kestrune" floor="$bench/kestrune_floor" \
  empty="$bench/kestrune_empty" | tee "$work/startup.txt" || echo "   (start-up measurement incomplete)"
echo

echo "== Peak memory with every window opened once (median of $memoryRuns runs)"
for _ in $(seq "$memoryRuns"); do
  "$bench/kestrune_bench" --open-all 2>"$work/windows.txt"
done | median >"$work/all.txt"
all=$(cat "$work/all.txt")
floor=$(awk '$1 == "floor" {print $4}' "$work/startup.txt")
sed 's/^/   /' "$work/windows.txt"
awk -v all="$all" -v floor="$floor" \
  'BEGIN {printf "   all windows %d KiB, floor %d KiB: %.3f times the floor\n", all, floor, (floor > 0 ? all / floor : 0)}'
echo

echo "== Start-up loads only what the main menu needs"
if command -v strace >/dev/null; then
  opened() { grep -v ENOENT "$1" | grep -o 'open[a-z]*([^"]*"[^"]*"' | grep -o '"[^"]*"' | tr -d '"' | sort -u; }
  "$bench/startwatch" --once -- strace -f -qq -e trace=open,openat -o "$work/kestrune.strace" "$build/kestrune" >/dev/null
  "$bench/startwatch" --once -- strace -f -qq -e trace=open,openat -o "$work/floor.strace" "$bench/kestrune_floor" >/dev/null
  opened "$work/kestrune.strace" >"$work/kestrune.files"
  opened "$work/floor.strace" >"$work/floor.files"
  echo "   files opened up to the first paint: kestrune $(wc -l <"$work/kestrune.files"), floor $(wc -l <"$work/floor.files")"
  echo "   opened by kestrune and not by the floor:"
  comm -23 "$work/kestrune.files" "$work/floor.files" | sed 's/^/     /'
  mapfile -t extra < <(grep -E '/(imageformats|iconengines)/|\.(jpe?g|png|svg|ico|bmp|gif)$' "$work/kestrune.files" || true)
  if [ ${#extra[@]} -gt 0 ]; then
    echo "   image format or icon plugins and pictures opened at start-up:"
    printf '     %s\n' "${extra[@]}"
  else
    echo "   no image format or icon engine plugin and no picture file opened at start-up"
  fi
else
  echo "   (strace is not installed: skipped)"
fi
echo

echo "== Generating handlers"
"$bench/kestrune_bench" --handlers --reps "$reps"
