#!/usr/bin/env bash
# What a screen reader on Windows finds in each window, read under Debian
# 13's Wine, whose UI Automation walks Qt's tree (Debian 12's Wine 8.0
# reaches only the top-level window).
#
#   tools/windows/a11y-test.sh BUILD_DIR [WINDOW...]     (as root)
#
# In a mount namespace of its own it unpacks a Debian 13 root (made by
# mmdebstrap with trixie's wine, xvfb and openbox, its tarball kept for the
# day in a cache for root alone: tools/debian-root.sh), starts that root's
# Xvfb and openbox and makes a Windows 10 prefix with its Wine. Then, at 96
# and at 144 dots per inch, for each window of the program (or the WINDOWs
# named, Form1 to Form10 and frmSplash): the zip's kestrune.exe started
# afresh, the window opened from the main menu by clicks at its buttons
# (kestrune_controls route), and kestrune_uiatree, the build's UI
# Automation client, run beside it; its tree goes to
#   BUILD_DIR/windows-a11y/trees/DPI/WINDOW.tsv
# (the columns: tests/windows/uiatree.cpp). It fails by name where a window
# does not open or its tree cannot be read; what the trees must hold is
# kestrune_uiacheck's business (one CTest test per window, cmake/WindowsA11y
# .cmake). Nothing is installed on this machine: the root has its own
# packages, and its programs reach this machine only through the X display.
#
# KESTRUNE_ROOTS_CACHE (default ~/.cache/kestrune-roots) holds the root's
# tarball; KESTRUNE_WINDOWS_DISPLAY picks the X display (default: a free one).
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../errtrap.sh"

fail() { echo "windows-a11y: FAILED: $*" >&2; exit 1; }
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
[ "$(id -u)" = 0 ] || fail "run it as root: it unpacks and enters a Debian 13 root"
[ $# -ge 1 ] || fail "usage: tools/windows/a11y-test.sh BUILD_DIR [WINDOW...]"
build=$(cd "$1" && pwd)
shift
out=$build/windows-a11y
root=$build/windows-a11y-root
started=$(date +%s)
took() { echo "$(( $(date +%s) - $1 )) s"; }

if [ "${KESTRUNE_A11Y_NAMESPACE:-}" != "$build" ]; then
    . "$top/tools/debian-root.sh"
    t=$(date +%s)
    tarball=$(debian_root_tarball trixie "${KESTRUNE_ROOTS_CACHE:-$HOME/.cache/kestrune-roots}" wine wine64 xvfb openbox) ||
        fail "no Debian 13 root"
    echo "== Debian 13 root: $tarball ($(took "$t"))"
    KESTRUNE_A11Y_NAMESPACE=$build KESTRUNE_A11Y_TARBALL=$tarball \
        exec unshare --mount --propagation private "$0" "$build" "$@"
fi

controls=$build/hosttools/kestrune_controls
client=$build/kestrune_uiatree.exe
zip=$(find "$build" -maxdepth 1 -name 'kestrune-*-windows-x64.zip' | head -1)
[ -x "$controls" ] || fail "no $controls (make windows builds it)"
[ -f "$client" ] || fail "no $client (make windows builds it)"
[ -f "$zip" ] || fail "no kestrune-*-windows-x64.zip in $build (make windows makes it)"
windows=("$@")
[ ${#windows[@]} != 0 ] || mapfile -t windows < <("$controls" windows)

# --- the root, in memory, gone with this namespace ---------------------------
cleanup() {
    stop_wine_desktop 2>/dev/null || true
    local p
    for p in /proc/[0-9]*; do
        [ "$(readlink "$p/root" 2>/dev/null)" != "$root" ] || kill -9 "${p#/proc/}" 2>/dev/null || true
    done
    if mountpoint -q "$root"; then umount -R -l "$root" || true; fi
}
pids=()
trap cleanup EXIT
trap 'exit 1' INT TERM
t=$(date +%s)
rm -rf --one-file-system "$out" "$root"
mkdir -p "$out/bin" "$out/tmp" "$root"
mount -t tmpfs -o size=8g,mode=755 kestrune-a11y "$root"
tar -C "$root" -xf "$KESTRUNE_A11Y_TARBALL"
mount -t proc proc "$root/proc"
mount --rbind /dev "$root/dev"
# This run's files lie at the same path inside the root and out of it.
mkdir -p "$root$out"
mount --bind "$out" "$root$out"
# The root's programs, called from here: the desktop's (tools/xserver.sh,
# tools/windows/wine.sh) find them first on PATH. TMPDIR (here this run's
# folder, where wine.sh's files for the prefix are seen from both sides) is
# not theirs: Wine 10 aborts at start-up with it set.
for program in /usr/bin/Xvfb /usr/bin/openbox /usr/lib/wine/wine64 /usr/lib/wine/wineserver; do
    [ -x "$root$program" ] || fail "the Debian 13 root has no $program"
    printf '#!/bin/sh\nexec env -u TMPDIR chroot %q %q "$@"\n' "$root" "$program" >"$out/bin/${program##*/}"
    chmod 755 "$out/bin/${program##*/}"
done
# shellcheck disable=SC2016 # dpkg-query's fields
echo "== root unpacked ($(took "$t")): $(chroot "$root" dpkg-query -W -f '${Package} ${Version}' wine64)"

# --- the desktop and the prefix ----------------------------------------------
. "$top/tools/windows/wine.sh"
export TMPDIR=$out/tmp
PATH=$out/bin:$PATH start_wine_desktop "$out" "$out/prefix" "${KESTRUNE_WINDOWS_DISPLAY:-}" ||
    fail "no X display in the Debian 13 root"
wine=$out/bin/wine64
wineserver=$out/bin/wineserver
t=$(date +%s)
boot_wine_prefix "$out/wineboot.log" || fail "wineboot in the Debian 13 root (see $out/wineboot.log)"
set_windows_version "Windows 10" 10.0 17763 || fail "could not make the prefix Windows 10"
echo "== Windows 10 prefix made ($(took "$t")), display $DISPLAY"

unzip -q "$zip" -d "$out/zip"
app=$(ls -d "$out"/zip/kestrune-*-windows-x64)
cp "$client" "$out/"

# --- each window, at each density ----------------------------------------------
# visible CAPTION: the X window of that exact caption, waited for.
visible() {
    local pattern
    pattern=$(sed 's/[]\[\\.*^$+?(){}|]/\\&/g' <<<"$1")
    timeout 20 xdotool search --sync --onlyvisible --name "^$pattern\$" 2>/dev/null | head -n 1
}
failed=0
for dots in 96 144; do
    set_desktop "$dots" light || fail "could not set the prefix to $dots dots per inch"
    mkdir -p "$out/trees/$dots"
    for name in "${windows[@]}"; do
        t=$(date +%s%N)
        caption=$("$controls" caption "$name") || fail "no window $name in the tests' layouts"
        tree=$out/trees/$dots/$name.tsv
        log=$out/trees/$dots/$name.log
        "$wine" "$(winpath "$app/kestrune.exe")" >"$log" 2>&1 &
        program=$!
        why=
        id=$(visible "$("$controls" caption Form1)") || true
        [ -n "$id" ] || why="the main menu did not appear within 20 s"
        # The clicks that open the window from the main menu, at the
        # density's pixels.
        while [ -z "$why" ] && read -r window control; do
            at=$("$controls" centre "$window" "$control") || { why="no control $window $control"; break; }
            id=$(visible "$("$controls" caption "$window")") || true
            [ -n "$id" ] || { why="no window $window on the screen to click $control in"; break; }
            # shellcheck disable=SC2046 # "X Y"
            xdotool mousemove --window "$id" $(awk -v d="$dots" '{ printf "%d %d", $1 * d / 96, $2 * d / 96 }' <<<"$at") click 1
        done < <("$controls" route "$name")
        if [ -z "$why" ]; then
            id=$(visible "$caption") || true
            [ -n "$id" ] || why="it did not open from the main menu within 20 s"
        fi
        sleep 0.5
        [ -n "$why" ] || timeout 60 "$wine" "$(winpath "$out/kestrune_uiatree.exe")" "$caption" "$(winpath "$tree")" 20 \
            >>"$log" 2>&1 || why=${why:-"kestrune_uiatree: $(grep -a '^kestrune_uiatree:' "$log" | tail -1)"}
        kill "$program" 2>/dev/null || true
        wait "$program" 2>/dev/null || true
        program=
        tenths=$(( ($(date +%s%N) - t) / 100000000 ))
        seconds=$((tenths / 10)).$((tenths % 10))
        if [ -n "$why" ]; then
            rm -f "$tree"
            echo "FAIL   $name (\"$caption\") at $dots dpi: $why ($seconds s; $log)"
            failed=$((failed + 1))
        else
            echo "tree   $name (\"$caption\") at $dots dpi: $(($(wc -l <"$tree") - 2)) elements ($seconds s)"
        fi
    done
done
echo "== trees in $out/trees, $(took "$started")"
[ "$failed" = 0 ] || fail "$failed window(s) could not be read"
