#!/usr/bin/env bash
# Installs the Debian package that `make package` built into this machine
# with apt, starts the installed /usr/bin/kestrune under Xvfb, waits for the
# main menu, then removes the package again.
#
#   tools/package-test.sh [BUILD_DIR]      (default: build)
#
# It changes the system, so it runs as root or through sudo, and it refuses
# to start while a kestrune package is installed already: it only ever
# removes the package it installed itself. KESTRUNE_PACKAGE_DISPLAY picks the
# X display (default :117). Needs xvfb, xdotool and x11-utils.
set -eu
. "$(dirname "${BASH_SOURCE[0]}")/errtrap.sh"
fail() { echo "package test: $*" >&2; exit 1; }
cd "$(dirname "$0")/.."
build=${1:-build}
display=${KESTRUNE_PACKAGE_DISPLAY:-:117}
app_id=$(sed -n 's/^set(KESTRUNE_APP_ID "\(.*\)")$/\1/p' CMakeLists.txt)
[ -n "$app_id" ] || fail "no KESTRUNE_APP_ID in CMakeLists.txt"
sudo=""
[ "$(id -u)" = 0 ] || sudo=sudo

set -- "$build"/kestrune_*.deb
{ [ $# = 1 ] && [ -f "$1" ]; } || fail "expected one kestrune_*.deb in $build (run make package)"
deb=$(realpath "$1")
if dpkg-query -W -f='${Status}\n' kestrune 2>/dev/null | grep -q 'install ok installed'; then
  fail "a kestrune package is installed already; remove it first (apt-get remove kestrune)"
fi

installed=no
xvfb=""
program=""
scratch=$(mktemp -d)
cleanup() {
  [ -z "$program" ] || kill "$program" 2>/dev/null || true
  [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
  rm -rf "$scratch"
  if [ "$installed" = yes ]; then
    DEBIAN_FRONTEND=noninteractive $sudo apt-get remove --purge -y kestrune >/dev/null 2>&1 || true
  fi
}
trap cleanup EXIT
trap 'exit 1' INT TERM

echo "== apt-get install $deb"
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "$deb"
installed=yes
[ -x /usr/bin/kestrune ] || fail "/usr/bin/kestrune is not installed"
for f in /usr/share/applications/$app_id.desktop /usr/share/metainfo/$app_id.metainfo.xml \
         /usr/share/icons/hicolor/scalable/apps/$app_id.svg /usr/share/icons/hicolor/48x48/apps/$app_id.png; do
  [ -f "$f" ] || fail "$f is not installed"
done
desktop-file-validate "/usr/share/applications/$app_id.desktop"
cmake -DPROGRAM=/usr/bin/kestrune -P cmake/CheckHardening.cmake

echo "== /usr/bin/kestrune under Xvfb $display"
# shellcheck source=xserver.sh
. tools/xserver.sh
start_xvfb "$scratch" "$display" || fail "Xvfb did not start on $display"
xvfb=$xvfb_pid
# The installed program as a desktop starts it: no test platform, no build paths.
env -u QT_QPA_PLATFORM -u LD_LIBRARY_PATH DISPLAY="$display" /usr/bin/kestrune &
program=$!
window=$(DISPLAY="$display" timeout 20 xdotool search --sync --onlyvisible --name '^Kestrune v0\.2$' | head -n 1) ||
  fail "the main menu did not appear within 20 s"
[ -n "$window" ] || fail "the main menu did not appear"
DISPLAY="$display" xwininfo -id "$window" | grep -q 'Map State: IsViewable' || fail "the main menu is not viewable"
pid=$(DISPLAY="$display" xprop -id "$window" _NET_WM_PID | sed 's/.* = //')
[ "$pid" = "$program" ] || fail "the main menu belongs to pid $pid, not to the started program $program"
# A desktop on X11 pairs the window with its entry through WM_CLASS.
class=$(DISPLAY="$display" xprop -id "$window" WM_CLASS | sed 's/.*", "\(.*\)"$/\1/')
wmclass=$(sed -n 's/^StartupWMClass=//p' "/usr/share/applications/$app_id.desktop")
[ "$class" = "$wmclass" ] || fail "WM_CLASS is $class, the desktop entry expects $wmclass"
kill -0 "$program" 2>/dev/null || fail "the program ended on its own"
echo "main menu shown: window $window, pid $pid, class $class"
kill "$program"; wait "$program" 2>/dev/null || true
program=""

echo "== apt-get remove kestrune"
DEBIAN_FRONTEND=noninteractive $sudo apt-get remove --purge -y kestrune
installed=no
[ ! -e /usr/bin/kestrune ] || fail "/usr/bin/kestrune is still there after removal"
[ ! -e "/usr/share/applications/$app_id.desktop" ] || fail "the desktop entry is still there after removal"
echo "package test: passed"
