#!/usr/bin/env bash
# Draws Kestrune's pictures into resources/: the About window's 300 x 300
# JPEG (a kestrel hovering over a rune stone at dawn) and the icon's PNGs,
# made from resources/icon/kestrune.svg.
#
# Needs ImageMagick (convert) and rsvg-convert (Debian: imagemagick,
# librsvg2-bin). Run from anywhere; the results are committed, so the build
# never runs this.
set -eu
. "$(dirname "${BASH_SOURCE[0]}")/errtrap.sh"
cd "$(dirname "$0")/../resources"

# The About picture. Only the top 280 or so rows show in the window, so the
# kestrel and the rune stay clear of the bottom.
convert -size 300x300 gradient:'#1d3557-#e9a03b' \
  -fill '#f6d58e' -draw 'circle 222,92 222,130' \
  -fill '#f9e4b0' -draw 'circle 222,92 222,112' \
  -fill '#3b2a1e' -draw 'polygon 0,232 45,214 95,226 150,204 205,222 255,208 300,216 300,300 0,300' \
  -fill '#24180f' -draw 'polygon 0,262 70,246 140,258 210,240 300,252 300,300 0,300' \
  -fill '#6b6f73' -draw 'polygon 36,262 46,150 70,128 98,134 114,160 122,262' \
  -fill '#55595d' -draw 'polygon 98,134 114,160 122,262 108,262 100,170' \
  -stroke '#f1c453' -strokewidth 6 -fill none \
  -draw 'stroke-linecap round line 72,160 72,238' \
  -draw 'stroke-linecap round line 100,160 74,199' \
  -draw 'stroke-linecap round line 74,199 100,238' \
  -stroke none -fill '#2b1d14' \
  -draw 'polygon 150,92 118,70 84,62 58,70 92,84 126,100 146,112' \
  -draw 'polygon 160,92 192,70 226,62 252,70 218,84 184,100 164,112' \
  -draw 'ellipse 155,108 11,26 0,360' \
  -draw 'circle 155,80 155,90' \
  -draw 'polygon 147,126 163,126 170,160 155,166 140,160' \
  -fill '#a0522d' -draw 'polygon 126,96 146,104 146,112 120,100' \
  -draw 'polygon 184,96 164,104 164,112 190,100' \
  -fill '#e9a03b' -draw 'polygon 150,82 145,84 150,86' \
  -strip -quality 90 about.jpg

# The icon at the sizes desktops ask for.
for size in 16 22 24 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" icon/kestrune.svg -o "icon/kestrune-$size.png"
done

# The Windows installer's pictures, from the icon: the welcome and finish
# pages' side picture (164 x 314, the About picture's dawn behind the icon)
# and the other pages' header picture (150 x 57, the icon on white), as the
# plain 24-bit BMPs that NSIS takes.
rsvg-convert -w 120 -h 120 icon/kestrune.svg -o /tmp/kestrune-side-icon.png
convert -size 164x314 gradient:'#1d3557-#e9a03b' \
  /tmp/kestrune-side-icon.png -geometry +22+40 -composite \
  -fill '#24180f' -draw 'polygon 0,280 60,266 120,276 164,262 164,314 0,314' \
  -alpha off -type TrueColor -strip BMP3:windows/installer-side.bmp
rsvg-convert -w 48 -h 48 icon/kestrune.svg -o /tmp/kestrune-header-icon.png
convert -size 150x57 xc:white \
  /tmp/kestrune-header-icon.png -geometry +96+4 -composite \
  -alpha off -type TrueColor -strip BMP3:windows/installer-header.bmp
rm -f /tmp/kestrune-side-icon.png /tmp/kestrune-header-icon.png
