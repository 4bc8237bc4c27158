#!/usr/bin/env bash
# Holds two builds of Qt for Windows against each other: the same
# kestrune_grabs.exe (tests/windows/grabs.cpp, built in BUILD by make
# windows) draws every window beside the DLLs of each, under Wine, at 96 dpi
# light and at 144 dpi dark, and every picture is compared pixel for pixel.
# For a change underneath the program (how Qt for Windows is built) that the
# user must not see.
#
#   tools/windows/compare-qt.sh BUILD QT_PREFIX_A QT_PREFIX_B OUT
#
# OUT/<dpi>/<a|b>/<window>.png are the pictures; each differing pair gets
# OUT/<dpi>/diff-<window>.png. Prints the count of differing pixels of every
# window; exits 1 when any differs.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../errtrap.sh"
root=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck disable=SC2034 # a and b are read as ${!side} below
build=$(cd "$1" && pwd) a=$(cd "$2" && pwd) b=$(cd "$3" && pwd) out=$4
exe=$build/kestrune_grabs.exe
[ -f "$exe" ] || { echo "compare-qt.sh: no $exe (make windows builds it)" >&2; exit 1; }
rm -rf "$out" && mkdir -p "$out" && out=$(cd "$out" && pwd)

# shellcheck source=wine.sh
. "$root/tools/windows/wine.sh"
pids=()
program=
trap stop_wine_desktop EXIT
start_wine_desktop "$out" "$out/wine" "${KESTRUNE_WINDOWS_DISPLAY:-}" || exit 1
boot_wine_prefix "$out/wineboot.log" || exit 1

differ=0
for setting in "96 light" "144 dark"; do
    read -r dots scheme <<<"$setting"
    set_desktop "$dots" "$scheme" || { echo "compare-qt.sh: could not set the prefix to $dots dpi" >&2; exit 1; }
    for side in a b; do
        qt=${!side}
        mkdir -p "$out/$dots/$side"
        WINEPATH="$(qt_winepath "$qt")" \
            timeout 300 "$wine" "$exe" "$(winpath "$out/$dots/$side")" >"$out/$dots/$side.log" 2>&1 ||
            { cat "$out/$dots/$side.log" >&2; echo "compare-qt.sh: kestrune_grabs failed beside $qt" >&2; exit 1; }
        "$wineserver" -w
    done
    for picture in "$out/$dots/a"/*.png; do
        name=$(basename "$picture" .png)
        [ -f "$out/$dots/b/$name.png" ] || { echo "$dots dpi $name: not drawn beside $b"; differ=1; continue; }
        # compare prints the count of differing pixels (AE) on standard error.
        count=$(compare -metric AE "$picture" "$out/$dots/b/$name.png" "$out/$dots/diff-$name.png" 2>&1 >/dev/null || true)
        size=$(identify -format '%wx%h' "$picture")
        if [ "$count" = 0 ]; then
            rm -f "$out/$dots/diff-$name.png"
        else
            differ=1
        fi
        echo "$dots dpi $scheme  $name ($size): $count differing pixels"
    done
done
exit $differ
