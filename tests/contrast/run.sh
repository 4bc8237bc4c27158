#!/usr/bin/env bash
# Runs tst_contrast on a private Xvfb (X11, where Qt's GTK platform theme
# takes its palette from GTK) once per theme: Qt's own palette, GTK's
# Adwaita, Adwaita dark and HighContrast, and two high-contrast palettes. GTK reads its
# settings from a configuration folder of the run's own. Xvfb is ended and
# the folder removed on the way out.
#
#   run.sh TST_CONTRAST
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../../tools/errtrap.sh"
test=${1:?usage: run.sh TST_CONTRAST}
if ! ls /usr/lib/*/qt6/plugins/platformthemes/libqgtk3.so >/dev/null 2>&1; then
  echo "contrast: Qt's GTK platform theme is not installed (qt6-gtk-platformtheme; make test installs it)"; exit 1
fi
work=$(mktemp -d /tmp/kestrune-contrast.XXXXXX)
xvfb_pid=
# shellcheck disable=SC2317 # called by the trap
cleanup() {
  if [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; then wait "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
. "$(dirname "$0")/../../tools/xserver.sh"
start_xvfb "$work" || { echo "contrast: no X server" >&2; exit 1; }

export DISPLAY=$xvfb_display HOME=$work XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_CONFIG_HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS
status=0
# theme, the kind of window it gives. Qt 6.4's GTK theme hands Qt a palette
# of its own only for a dark GTK theme (HighContrast gives Qt's own light
# one), so the high-contrast palettes, black on white and white on black,
# are also handed to the program directly, as a desktop's theme would
# (tst_contrast's KESTRUNE_CONTRAST_PALETTE).
for run in "none light" "Adwaita light" "Adwaita:dark dark" "HighContrast light" \
           "palette:high-contrast light" "palette:high-contrast-inverse dark"; do
  set -- "${run% *}" "${run#* }"
  echo "contrast: theme $1"
  shots=()
  if [ -n "${KESTRUNE_CONTRAST_SHOTS:-}" ]; then
    mkdir -p "$KESTRUNE_CONTRAST_SHOTS/${1#palette:}"
    shots=("KESTRUNE_CONTRAST_SHOTS=$KESTRUNE_CONTRAST_SHOTS/${1#palette:}")
  fi
  theme=(QT_QPA_PLATFORMTHEME=gtk3 "GTK_THEME=$1")
  case $1 in
    none) theme=(-u QT_QPA_PLATFORMTHEME -u GTK_THEME);;
    palette:*) theme=(-u QT_QPA_PLATFORMTHEME -u GTK_THEME "KESTRUNE_CONTRAST_PALETTE=${1#palette:}");;
  esac
  env "${theme[@]}" "${shots[@]}" KESTRUNE_CONTRAST_EXPECT="$2" "$test" -platform xcb || status=1
done
exit $status
