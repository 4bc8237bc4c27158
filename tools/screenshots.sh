#!/bin/sh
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
cd "$(dirname "$0")/.."
build=${1:-build}
out=docs/screenshots
export DISPLAY="${KESTRUNE_SHOTS_DISPLAY:-:116}"
program="$build/kestrune"
controls="$build/tests/kestrune_controls"
for tool in "$program" "$controls"; do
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

# Windows and controls are found by their object names (Form2, Command1):
# kestrune_controls, built from the tests' layouts, gives a window's caption
# and a control's middle, so these clicks land where tst_screen holds the
# program to put each control.
# window NAME: the id of the visible window of that name, found by its caption.
window() {
  caption=$("$controls" caption "$1")
  id=$(timeout 10 xdotool search --sync --onlyvisible --name "^$(printf '%s' "$caption" | sed 's/[.]/\\./g')\$" | head -n 1)
  [ -n "$id" ] || { echo "screenshots: no window $1 (\"$caption\")" >&2; exit 1; }
  echo "$id"
}
# press WINDOW CONTROL: a click in the middle of the control.
press() {
  at=$("$controls" centre "$1" "$2")
  id=$(window "$1")
  # shellcheck disable=SC2086 # "X Y": two arguments
  xdotool mousemove --window "$id" $at click 1
  sleep 0.3
}
# into WINDOW FIELD TEXT: click into a field, type TEXT.
into() {
  press "$1" "$2"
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
window Form1 >/dev/null
shot Form1 main-menu

# Armour, and the script it makes in the display window.
press Form1 Command1 # Armour
window Form2 >/dev/null
fill i_leather_tunic 0x13d3 "leather tunic" 15 6 0483 40 Armour Leather "Leather Tunic"
shot Form2 armour
press Form2 Command1 # Make Script
shot Form10 display
press Form10 Command1 # Make Another Script

# Weapons starts on its Make Script button: click into the first field.
press Form1 Command2 # Weapons
press Form3 Text1
fill i_war_axe i_war_axe 0x13b0 "war axe" "16 i_ingot_iron" 31 80 0 9 27 Weapons Axes "War Axe"
shot Form3 weapons
press Form3 Command2 # Cancel

press Form1 Command3 # Potions
window Form4 >/dev/null
fill i_potion_heal 0f0c "healing potion" 10 "1 i_bottle_empty" "ALCHEMY 35.0" s_heal 10 20
shot Form4 potions
press Form4 Command2 # Cancel

press Form1 Command4 # Items
window Form6 >/dev/null
fill i_lantern 0a25 i_lantern "2 i_ingot_iron" "TINKERING 30.0" 2 Provisions Lights Lantern
shot Form6 items
press Form6 Command2 # Cancel

# Humans & Animals: a few fields of each part, both parts made.
press Form1 Command6 # Animals
into Form9 Text1 c_wolf_grey
into Form9 Text2 c_wolf_grey
into Form9 Text3 "grey wolf"
into Form9 Text4 0e1
into Form9 Text7 "5,14"
into Form9 Text8 20
into Form9 Text17 56
into Form9 Text18 80
into Form9 Text19 56
into Form9 Text20 75
into Form9 Text30 300
into Form9 Text31 600
into Form9 Text37 Animals
into Form9 Text38 Wolves
into Form9 Text39 "Grey Wolf"
press Form9 Command1 # Make Script P1
press Form9 Command4 # Make Script P2
shot Form9 animals
press Form9 Command2 # Cancel

# Advanced: two trigger blocks, then the How To reference on one topic.
press Form1 Command5 # Advanced
into Form7 Text1 "SRC.SYSMESSAGE You feel stronger"
fill "" "SRC.STR += 5"
press Form7 Command1 # Make Advanced 1
press Form7 Command6 # How To
press Form8 Command4 # SYSMESSAGE
shot Form8 howto
shot Form7 advanced
close Form8
press Form7 Command8 # Cancel

# About (any typed character closes it) and Help.
press Form1 Command7 # Info
# openbox keeps every title-bar control, even on a window that asks for
# none, as the About window does: its shot is the window alone.
shot frmSplash about bare
xdotool key x
sleep 0.3
press Form1 Command8 # Help
shot Form5 help
close Form5

# Exit ends the program.
press Form1 Command9 # Exit
i=0
while kill -0 "$kestrune" 2>/dev/null; do
  i=$((i + 1)); [ $i -le 50 ] || { echo "screenshots: Exit did not end the program" >&2; exit 1; }
  sleep 0.1
done
