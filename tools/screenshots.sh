#!/usr/bin/env bash
# Photographs every window of the real program for the README and the
# AppStream metadata: starts the built kestrune under Xvfb with a small
# window manager (openbox, so each shot has its title bar), clicks and types
# through the windows as a user would, and writes docs/screenshots/*.png.
#
#   tools/screenshots.sh [BUILD_DIR]      (default: build; make screenshots)
#
# Rerun it whenever a window changes, and commit the pictures it makes.
# KESTRUNE_SHOTS_DISPLAY picks the X display (default :116). Needs xvfb,
# xdotool, imagemagick (import) and openbox.
set -eu
. "$(dirname "${BASH_SOURCE[0]}")/errtrap.sh"
cd "$(dirname "$0")/.."
build=${1:-build}
out=docs/screenshots
export DISPLAY="${KESTRUNE_SHOTS_DISPLAY:-:116}"
program="$build/kestrune"
controls="$build/tests/kestrune_controls"
namestool="$build/tests/kestrune_names"
for tool in "$program" "$controls" "$namestool"; do
  [ -x "$tool" ] || { echo "screenshots: no $tool (run make build)" >&2; exit 1; }
done

scratch=$(mktemp -d)
pids=""
cleanup() {
  for pid in $pids; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# shellcheck source=xserver.sh
. tools/xserver.sh
start_xvfb "$scratch" "$DISPLAY" || exit 1
pids="$xvfb_pid"
# openbox with its stock configuration, whatever the user's own says.
start_openbox "$scratch"
pids="$pids $openbox_pid"
sleep 1

# The program as it runs on a desktop: no test platform.
env -u QT_QPA_PLATFORM "$program" >/dev/null 2>&1 &
kestrune=$!
pids="$pids $kestrune"

# Windows and controls are named as the user sees them: a window by its
# caption (trailing dots left out), a button or label by its caption on that
# window. kestrune_names maps those to the object names (Form2, Command1)
# from the program itself; kestrune_controls, built from the tests' layouts,
# gives a window's caption and a control's middle, so these clicks land where
# tst_screen holds the program to put each control. Fields show no caption:
# they keep their object names (Text1).
names=$(env -u DISPLAY "$namestool" 2>/dev/null) || { echo "screenshots: $namestool failed" >&2; exit 1; }
# form WINDOW: the window's object name.
form() {
  printf '%s\n' "$names" | awk -F '\t' -v w="$1" '$2 == "" && $3 == w { print $1; found = 1 } END { exit !found }' ||
    { echo "screenshots: no window \"$1\"" >&2; exit 1; }
}
# named WINDOW CAPTION: the object name of the control that shows CAPTION.
named() {
  printf '%s\n' "$names" | awk -F '\t' -v w="$1" -v c="$2" '$3 == w && $4 == c { print $2; found = 1 } END { exit !found }' ||
    { echo "screenshots: no control \"$2\" on \"$1\"" >&2; exit 1; }
}
# window WINDOW: the id of the visible window, found by its caption.
window() {
  caption=$("$controls" caption "$(form "$1")")
  id=$(timeout 10 xdotool search --sync --onlyvisible --name "^$(printf '%s' "$caption" | sed 's/[.]/\\./g')\$" | head -n 1)
  [ -n "$id" ] || { echo "screenshots: no window $1 (\"$caption\")" >&2; exit 1; }
  echo "$id"
}
# at WINDOW CONTROL: a click in the middle of the control of that object name.
at() {
  xy=$("$controls" centre "$(form "$1")" "$2")
  id=$(window "$1")
  # shellcheck disable=SC2086 # "X Y": two arguments
  xdotool mousemove --window "$id" $xy click 1
  sleep 0.3
}
# press WINDOW CAPTION: a click on the button or label that shows CAPTION.
press() {
  at "$1" "$(named "$1" "$2")"
}
# into WINDOW FIELD TEXT: click into a field, type TEXT.
into() {
  at "$1" "$2"
  xdotool type --delay 4 "$3"
}
# fill TEXT...: type each text into the focused field, Tab to the next.
fill() {
  for text in "$@"; do
    xdotool type --delay 4 "$text"
    xdotool key Tab
  done
}
# shot WINDOW PICTURE [bare]: the window with its frame (bare: without), the
# pointer out of the way, no time stamps in the file, so an unchanged window
# gives unchanged bytes.
shot() {
  id=$(window "$1")
  xdotool windowactivate --sync "$id" 2>/dev/null || true
  xdotool mousemove 1279 1023
  sleep 0.5
  frame=-frame
  [ "${3:-}" != bare ] || frame=""
  import -window "$id" $frame -strip -define png:exclude-chunks=date,time "$out/$2.png"
  echo "$out/$2.png"
}
close() {
  id=$(window "$1")
  xdotool windowactivate --sync "$id" key alt+F4
  sleep 0.3
}

mkdir -p "$out"
menu="Kestrune v0.2"
window "$menu" >/dev/null
shot "$menu" main-menu

# Armour, and the script it makes in the display window.
press "$menu" Armour
window Armour >/dev/null
fill i_leather_tunic 0x13d3 "leather tunic" 15 6 0483 40 Armour Leather "Leather Tunic"
shot Armour armour
press Armour "Make Script"
shot Display display
press Display "Make Another Script"

# Weapons starts on its Make Script button: click into the first field.
press "$menu" Weapons
at Weapons Text1
fill i_war_axe i_war_axe 0x13b0 "war axe" "16 i_ingot_iron" 31 80 0 9 27 Weapons Axes "War Axe"
shot Weapons weapons
press Weapons Cancel

press "$menu" Potions
window Potions >/dev/null
fill i_potion_heal 0f0c "healing potion" 10 "1 i_bottle_empty" "ALCHEMY 35.0" s_heal 10 20
shot Potions potions
press Potions Cancel

press "$menu" Items
window Items >/dev/null
fill i_lantern 0a25 i_lantern "2 i_ingot_iron" "TINKERING 30.0" 2 Provisions Lights Lantern
shot Items items
press Items Cancel

# Humans & Animals: a few fields of each part, both parts made.
animals="Humans & Animals"
press "$menu" Animals
into "$animals" Text1 c_wolf_grey
into "$animals" Text2 c_wolf_grey
into "$animals" Text3 "grey wolf"
into "$animals" Text4 0e1
into "$animals" Text7 "5,14"
into "$animals" Text8 20
into "$animals" Text17 56
into "$animals" Text18 80
into "$animals" Text19 56
into "$animals" Text20 75
into "$animals" Text30 300
into "$animals" Text31 600
into "$animals" Text37 Animals
into "$animals" Text38 Wolves
into "$animals" Text39 "Grey Wolf"
press "$animals" "Make Script P1"
press "$animals" "Make Script P2"
shot "$animals" animals
press "$animals" Cancel

# Advanced: two trigger blocks, then the How To reference on one topic.
press "$menu" Advanced
into Advanced Text1 "SRC.SYSMESSAGE You feel stronger"
fill "" "SRC.STR += 5"
at Advanced Command1 # the first Make Advanced: they share their caption
press Advanced "How To"
press "How To" SYSMESSAGE
shot "How To" howto
shot Advanced advanced
close "How To"
press Advanced Cancel

# About (any typed character closes it) and Help.
press "$menu" Info
# openbox keeps every title-bar control, even on a window that asks for
# none, as the About window does: its shot is the window alone.
shot Info about bare
xdotool key x
sleep 0.3
press "$menu" Help
shot Help help
close Help

# Exit ends the program.
press "$menu" Exit
i=0
while kill -0 "$kestrune" 2>/dev/null; do
  i=$((i + 1)); [ $i -le 50 ] || { echo "screenshots: Exit did not end the program" >&2; exit 1; }
  sleep 0.1
done
