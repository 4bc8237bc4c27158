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
[ -x "$program" ] || { echo "screenshots: no $program (run make build)" >&2; exit 1; }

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

# window CAPTION: the id of the visible window with exactly that caption.
window() {
  id=$(timeout 10 xdotool search --sync --onlyvisible --name "^$(printf '%s' "$1" | sed 's/[.]/\\./g')\$" | head -n 1)
  [ -n "$id" ] || { echo "screenshots: no window \"$1\"" >&2; exit 1; }
  echo "$id"
}
# press WINDOW LEFT TOP WIDTH HEIGHT: a click in the middle of a control,
# placed in twips (15 to the pixel) as the window's layout gives it.
press() {
  xdotool mousemove --window "$1" $((($2 + $4 / 2) / 15)) $((($3 + $5 / 2) / 15)) click 1
  sleep 0.3
}
# into WINDOW LEFT TOP WIDTH TEXT: click into a field, type TEXT.
into() {
  press "$1" "$2" "$3" "$4" 285
  xdotool type --delay 4 "$5"
}
# fill TEXT...: type each text into the focused field, Tab to the next.
fill() {
  for text in "$@"; do
    xdotool type --delay 4 "$text"
    xdotool key Tab
  done
}
# shot WINDOW NAME [bare]: the window with its frame (bare: without), the
# pointer out of the way, no time stamps in the file, so an unchanged window
# gives unchanged bytes.
shot() {
  xdotool windowactivate --sync "$1" 2>/dev/null || true
  xdotool mousemove 1279 1023
  sleep 0.5
  frame=-frame
  [ "${3:-}" != bare ] || frame=""
  import -window "$1" $frame -strip -define png:exclude-chunks=date,time "$out/$2.png"
  echo "$out/$2.png"
}
close() {
  xdotool windowactivate --sync "$1" key alt+F4
  sleep 0.3
}

mkdir -p "$out"
menu=$(window "Kestrune v0.2")
shot "$menu" main-menu

# Armour, and the script it makes in the display window.
press "$menu" 0 0 1095 615
armour=$(window Armour)
fill i_leather_tunic 0x13d3 "leather tunic" 15 6 0483 40 Armour Leather "Leather Tunic"
shot "$armour" armour
press "$armour" 0 4320 1095 375
display=$(window Display)
shot "$display" display
press "$display" 0 4320 1935 495

# Weapons starts on its Make Script button: click into the first field.
press "$menu" 1080 0 1095 615
weapons=$(window Weapons)
press "$weapons" 1080 0 1215 285
fill i_war_axe i_war_axe 0x13b0 "war axe" "16 i_ingot_iron" 31 80 0 9 27 Weapons Axes "War Axe"
shot "$weapons" weapons
press "$weapons" 1200 4320 1215 495

press "$menu" 2160 0 1095 615
potions=$(window Potions)
fill i_potion_heal 0f0c "healing potion" 10 "1 i_bottle_empty" "ALCHEMY 35.0" s_heal 10 20
shot "$potions" potions
press "$potions" 1080 3600 1095 495

press "$menu" 0 600 1095 615
items=$(window Items)
fill i_lantern 0a25 i_lantern "2 i_ingot_iron" "TINKERING 30.0" 2 Provisions Lights Lantern
shot "$items" items
press "$items" 1200 3240 1215 495

# Humans & Animals: a few fields of each part, both parts made.
press "$menu" 2160 600 1095 615
animals=$(window "Humans & Animals")
into "$animals" 1080 0 2415 c_wolf_grey
into "$animals" 1080 360 2415 c_wolf_grey
into "$animals" 1080 720 2415 "grey wolf"
into "$animals" 1080 1080 2415 0e1
into "$animals" 1080 2280 2415 "5,14"
into "$animals" 1080 2640 2415 20
into "$animals" 600 5880 615 56
into "$animals" 1320 5880 615 80
into "$animals" 600 6240 615 56
into "$animals" 1320 6240 615 75
into "$animals" 4560 120 735 300
into "$animals" 5400 120 735 600
into "$animals" 4920 2400 1575 Animals
into "$animals" 4920 2760 1575 Wolves
into "$animals" 4920 3120 1575 "Grey Wolf"
press "$animals" 4200 3600 1215 495
press "$animals" 5400 3600 1215 495
shot "$animals" animals
press "$animals" 5400 4080 1215 495

# Advanced: two trigger blocks, then the How To reference on one topic.
press "$menu" 1080 600 1095 615
advanced=$(window Advanced)
into "$advanced" 0 1320 2415 "SRC.SYSMESSAGE You feel stronger"
fill "" "SRC.STR += 5"
press "$advanced" 1920 2400 1215 495
press "$advanced" 6360 7560 1575 255
howto=$(window "How To..........")
press "$howto" 1440 5640 1215 375
shot "$howto" howto
shot "$advanced" advanced
close "$howto"
press "$advanced" 8880 7560 975 255

# About (any typed character closes it) and Help.
press "$menu" 0 1200 1095 615
# openbox keeps every title-bar control, even on a window that asks for
# none, as the About window does: its shot is the window alone.
about=$(window Info)
shot "$about" about bare
xdotool key x
sleep 0.3
press "$menu" 1080 1200 1095 615
help=$(window Help)
shot "$help" help
close "$help"

# Exit ends the program.
press "$menu" 2160 1200 1095 615
i=0
while kill -0 "$kestrune" 2>/dev/null; do
  i=$((i + 1)); [ $i -le 50 ] || { echo "screenshots: Exit did not end the program" >&2; exit 1; }
  sleep 0.1
done
