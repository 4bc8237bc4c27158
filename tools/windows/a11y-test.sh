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
# Xvfb and openbox and makes a Windows 10 prefix with its Wine, one of each
# at 96 and one at 144 dots per inch. At each, for each window of the
# program (or the WINDOWs named, Form1 to Form10 and frmSplash): the zip's
# kestrune.exe started afresh, the window opened from the main menu by
# clicks at its buttons (kestrune_controls route), and kestrune_uiatree,
# the build's UI Automation client, run beside it; its tree goes to
#   BUILD_DIR/windows-a11y/trees/DPI/WINDOW.tsv
# (the columns: tests/windows/uiatree.cpp), or, where the window does not
# open or its tree cannot be read, why to WINDOW.failed beside it, and the
# run goes on. It fails where the root, the desktop or a prefix cannot be
# made; what the trees must hold is
# kestrune_uiacheck's business (one CTest test per window:
# tests/windows/a11y.cmake). Nothing is installed on this machine: the root has its own
# packages, and its programs reach this machine only through the X display.
#
# KESTRUNE_ROOTS_CACHE (default ~/.cache/kestrune-roots) holds the root's
# tarball. Each density has an X display of its own (a free one) and a
# prefix of its own, and the two run at once.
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
    # shellcheck source=../debian-root.sh
    . "$top/tools/debian-root.sh"
    t=$(date +%s)
    tarball=$(debian_root_tarball --aptopt='APT::Install-Recommends "false"' \
        trixie "${KESTRUNE_ROOTS_CACHE:-$HOME/.cache/kestrune-roots}" wine wine64 xvfb openbox) ||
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
# Every wait below has its own deadline; over all of them, a watchdog ends
# every program of the root (which ends any wait on one) and the run, after
# KESTRUNE_A11Y_DEADLINE seconds (default 600), naming the step it stopped in.
deadline=${KESTRUNE_A11Y_DEADLINE:-600}
in_root() { # the pids of the processes inside the root
    local p
    for p in /proc/[0-9]*; do
        [ "$(readlink "$p/root" 2>/dev/null)" != "$root" ] || echo "${p#/proc/}"
    done
}
watchdog=
cleanup() {
    # (The watchdog's sleep too: it holds the caller's output open.)
    [ -z "$watchdog" ] || { pkill -P "$watchdog" 2>/dev/null; kill "$watchdog" 2>/dev/null; } || true
    local p
    for p in $(in_root); do kill -9 "$p" 2>/dev/null || true; done
    if mountpoint -q "$root"; then umount -R -l "$root" || true; fi
}
trap cleanup EXIT
trap 'exit 1' INT TERM
t=$(date +%s)
rm -rf --one-file-system "$out" "$root"
mkdir -p "$out/bin" "$out/tmp" "$root"
step() { echo "$*" >"$out/step"; }
step "unpacking the root"
(
    sleep "$deadline"
    echo "windows-a11y: FAILED: not done after $deadline s, at: $(cat "$out"/step "$out"/*/step 2>/dev/null | tr '\n' ';')" >&2
    for p in $(in_root); do kill -9 "$p" 2>/dev/null || true; done
    kill -TERM $$
) &
watchdog=$!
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
unzip -q "$zip" -d "$out/zip"
app=$(ls -d "$out"/zip/kestrune-*-windows-x64)
cp "$client" "$out/"
# shellcheck source=wine.sh
. "$top/tools/windows/wine.sh"
export TMPDIR=$out/tmp

# visible CAPTION: the X window of that exact caption, waited for up to 20 s.
# (A search fails at once when a window it looks at goes away meanwhile, as
# the last run's windows do: it is asked again.)
visible() {
    local pattern _ id
    # shellcheck disable=SC2001 # a backslash before each of a dozen characters
    pattern=$(sed 's/[]\[\\.*^$+?(){}|]/\\&/g' <<<"$1")
    for _ in $(seq 100); do
        id=$(xdotool search --onlyvisible --name "^$pattern\$" 2>/dev/null | head -n 1) || true
        [ -z "$id" ] || { echo "$id"; return 0; }
        sleep 0.2
    done
    return 1
}

# density DOTS: a desktop and a Windows 10 prefix of its own at DOTS dots
# per inch, and there each window's tree. In a subshell: both densities run
# at once.
density() {
    local dots=$1 dir=$out/dpi-$1 failed=0 name t caption tree log why id window control at tenths
    mkdir -p "$dir" "$out/trees/$dots"
    pids=()
    program=
    trap stop_wine_desktop EXIT
    step() { echo "$dots dpi: $*" >"$dir/step"; }
    step "starting Xvfb and openbox"
    PATH=$out/bin:$PATH start_wine_desktop "$dir" "$dir/prefix" || fail "no X display in the Debian 13 root"
    wine=$out/bin/wine64
    wineserver=$out/bin/wineserver
    t=$(date +%s)
    step "making the Windows 10 prefix"
    boot_wine_prefix "$dir/wineboot.log" || fail "wineboot in the Debian 13 root (see $dir/wineboot.log)"
    set_windows_version "Windows 10" 10.0 17763 || fail "could not make the prefix Windows 10"
    set_desktop "$dots" light || fail "could not set the prefix to $dots dots per inch"
    echo "== Windows 10 prefix at $dots dpi made ($(took "$t")), display $DISPLAY"
    for name in "${windows[@]}"; do
        t=$(date +%s%N)
        step "$name"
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
        if [ -n "$why" ]; then
            rm -f "$tree"
            echo "$why (its log: $log)" >"${tree%.tsv}.failed"
            echo "FAIL   $name (\"$caption\") at $dots dpi: $why ($((tenths / 10)).$((tenths % 10)) s; $log)"
            failed=$((failed + 1))
        else
            echo "tree   $name (\"$caption\") at $dots dpi: $(($(wc -l <"$tree") - 2)) elements ($((tenths / 10)).$((tenths % 10)) s)"
        fi
    done
    step "done"
    [ "$failed" = 0 ] || echo "$failed window(s) could not be read at $dots dpi (each window's test says why)"
}

step "reading the trees"
density 96 >"$out/dpi-96.log" 2>&1 &
at96=$!
density 144 >"$out/dpi-144.log" 2>&1 &
at144=$!
status=0
wait "$at96" || status=1
wait "$at144" || status=1
cat "$out/dpi-96.log" "$out/dpi-144.log"
echo "== trees in $out/trees, $(took "$started")"
[ "$status" = 0 ] || fail "not every tree could be read (above)"
