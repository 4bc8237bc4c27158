#!/usr/bin/env bash
# make windows-test: the Windows build, tested here under Wine.
#
#   tools/windows/test.sh [BUILD_DIR]      (default: build-windows)
#
# On a private Xvfb display with openbox (without a window manager every
# hide waits for a Wine time-out), in a fresh Wine prefix inside the build
# folder:
#  1. every QtTest program of tests/, built for Windows, with the windows
#     platform as the program gets it by default; all must pass;
#  2. the packages: the zip holds the program, the Qt and runtime DLLs it
#     imports and nothing else; the program is a GUI program carrying its
#     version resource and icon;
#  3. the installer, silently: files under Program Files, the Start-menu
#     entry, the uninstaller registered with version and publisher;
#  4. the installed program: the main menu appears, an Armour script made
#     and copied from the display window reaches the Windows clipboard as
#     the exact CR LF bytes (read inside Wine by kestrune_clipboardbytes),
#     Exit ends it with code 0;
#  5. the uninstaller, silently: nothing of Kestrune is left, on disk or in
#     the registry.
#
# KESTRUNE_WINDOWS_DISPLAY picks the X display (default: a free one).
# KESTRUNE_WINDOWS_SHOTS=DIR also saves screenshots of the main menu, the
# Armour window and the About window there.
# The random walk takes KESTRUNE_WINDOWS_WALK_ACTIONS actions (default 2000)
# and KESTRUNE_WINDOWS_WALK_CYCLES open-and-discard cycles (default 30): the
# full walk stays on Linux, where it runs twice.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build-windows}" && pwd)
display=${KESTRUNE_WINDOWS_DISPLAY:-}
shots=${KESTRUNE_WINDOWS_SHOTS:-}
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
[ -x "$wine" ] || wine=$(command -v wine64 || true)
[ -x "$wine" ] || { echo "windows-test: no 64-bit Wine loader (apt-get install wine64)" >&2; exit 1; }

fail() { echo "windows-test: FAILED: $*" >&2; exit 1; }
out=$build/windows-test
rm -rf "$out"
mkdir -p "$out"
started=$(date +%s)

qt=$("$root/tools/windows/build-qt.sh" | tail -1)
gcc_dir=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
pthread_dir=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libwinpthread-1.dll)")
winpath() { printf 'Z:%s' "${1//\//\\}"; }

# --- the display, the window manager, the Wine prefix ----------------------
pids=()
program=
cleanup() {
    [ -z "$program" ] || kill "$program" 2>/dev/null || true
    WINEPREFIX=$build/wine "$wineserver" -k 2>/dev/null || true
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
}
trap cleanup EXIT
trap 'exit 1' INT TERM

. "$root/tools/xserver.sh"
start_xvfb "$out" "$display" || fail "Xvfb did not start${display:+ on $display (is it taken?)}"
pids+=("$xvfb_pid")
display=$xvfb_display
export DISPLAY=$display
start_openbox "$out"
pids+=("$openbox_pid")

# Wine gets nothing of this shell's Qt settings: QT_* variables reach a
# Windows program only as WINEQT_*, and none is set here, so the programs
# start on the windows platform with the program's own defaults.
for v in $(env | sed -n 's/^\(WINEQT_[A-Za-z0-9_]*\)=.*/\1/p'); do unset "$v"; done
export WINEPREFIX=$build/wine WINEDEBUG=-all WINEARCH=win64
# No Mono or Gecko prompts for a prefix that needs neither, and no menu
# entries, icons or file types for this machine's desktop: Wine's menu
# builder would copy the installer's Start-menu entries into the user's home
# and leave them there after the uninstall.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
rm -rf "$WINEPREFIX"
"$wine" wineboot -i >"$out/wineboot.log" 2>&1 || fail "wineboot (see $out/wineboot.log)"
"$wineserver" -w
sleep 1
echo "== Wine prefix $WINEPREFIX ready after $(( $(date +%s) - started )) s"

# --- 1. every QtTest program ------------------------------------------------
echo "== QtTest programs under Wine (windows platform, display $display)"
sources=("$root"/tests/tst_*.cpp)
passed=0 failed=0
for source in "${sources[@]}"; do
    name=$(basename "$source" .cpp)
    exe=$build/tests/$name.exe
    [ -f "$exe" ] || { echo "FAIL   $name: not built ($exe)"; failed=$((failed + 1)); continue; }
    t0=$(date +%s.%N)
    rc=0
    (cd "$build/tests" &&
        WINEPATH="$(winpath "$qt/bin");$(winpath "$gcc_dir");$(winpath "$pthread_dir")" \
        WINEQT_FORCE_STDERR_LOGGING=1 \
        KESTRUNE_WALK_ACTIONS=${KESTRUNE_WINDOWS_WALK_ACTIONS:-2000} \
        KESTRUNE_WALK_CYCLES=${KESTRUNE_WINDOWS_WALK_CYCLES:-30} \
        timeout 900 "$wine" "$exe" -o "$(winpath "$out/$name.txt"),txt" >"$out/$name.log" 2>&1) || rc=$?
    seconds=$(printf '%.1f' "$(echo "$(date +%s.%N) - $t0" | bc)")
    totals=$(grep -a '^Totals:' "$out/$name.txt" 2>/dev/null | tr -d '\r' || true)
    if [ $rc = 0 ] && [ -n "$totals" ] && echo "$totals" | grep -q ' 0 failed'; then
        echo "PASS   $name ($seconds s) $totals"
        passed=$((passed + 1))
    else
        echo "FAIL   $name (exit $rc, $seconds s) ${totals:-no totals}"
        grep -a -A3 '^FAIL!' "$out/$name.txt" 2>/dev/null | tr -d '\r' | head -40 || true
        tail -5 "$out/$name.log"
        failed=$((failed + 1))
    fi
done
echo "QtTest programs: $passed passed, $failed failed"
[ $failed = 0 ] || fail "$failed QtTest program(s) failed under Wine (logs in $out)"

# --- 2. the packages -------------------------------------------------------
echo "== packages"
zip=$(ls "$build"/kestrune-*-windows-x64.zip)
installer=$(ls "$build"/kestrune-*-windows-x64-setup.exe)
ls -l "$zip" "$installer"
unzip -q "$zip" -d "$out/zip"
app=$(ls -d "$out"/zip/kestrune-*-windows-x64)
[ -f "$app/kestrune.exe" ] || fail "no kestrune.exe at the top of the zip"
# (grep -q reads from a here-string, not a pipe: under pipefail a grep that
# stops at its first match would fail the command that still writes.)
grep -q 'Subsystem.*Windows GUI' <<<"$(x86_64-w64-mingw32-objdump -p "$app/kestrune.exe")" ||
    fail "kestrune.exe is not a GUI program"
# Every DLL a shipped file imports is shipped or part of Windows; every
# shipped DLL at the top is imported by something (plugins are loaded by Qt).
# The api-ms-win-* and ext-ms-* names are API sets, which the loader maps to
# system DLLs: no file has that name.
system32=$WINEPREFIX/drive_c/windows/system32
imported=$out/imported.txt
: >"$imported"
while IFS= read -r -d '' binary; do
    x86_64-w64-mingw32-objdump -p "$binary" | sed -n 's/^\s*DLL Name: //p' | while read -r dll; do
        echo "$dll" >>"$imported"
        case "${dll,,}" in api-ms-win-* | ext-ms-*) continue ;; esac
        if [ ! -f "$app/$dll" ] && ! grep -qix "$dll" <<<"$(ls "$system32")"; then
            fail "$(basename "$binary") needs $dll, which is neither shipped nor part of Windows"
        fi
    done
    grep -q '\.debug_' <<<"$(x86_64-w64-mingw32-objdump -h "$binary")" && fail "$(basename "$binary") is not stripped"
done < <(find "$app" \( -name '*.exe' -o -name '*.dll' \) -print0)
for dll in "$app"/*.dll; do
    grep -qix "$(basename "$dll")" "$imported" || fail "$(basename "$dll") is shipped but nothing imports it"
done
[ -f "$app/platforms/qwindows.dll" ] || fail "the windows platform plugin is not shipped"
# The version resource and the icon.
x86_64-w64-mingw32-windres -i "$app/kestrune.exe" -O rc >"$out/resources.rc"
for want in 'FILEVERSION 1, 0, 0, 0' 'PRODUCTVERSION 1, 0, 0, 0' 'VALUE "ProductName", "Kestrune"' \
            'VALUE "CompanyName", "Kestrune developers"' 'VALUE "FileDescription"' \
            'VALUE "FileVersion", "1.0.0.0"' 'VALUE "ProductVersion", "1.0.0.0"' 'RT_GROUP_ICON'; do
    grep -q "$want" "$out/resources.rc" || fail "kestrune.exe's resources lack: $want"
done
echo "zip: $(find "$app" -type f | wc -l) files; GUI program, version 1.0.0.0, icon; imports all shipped"

# --- 3. install ---------------------------------------------------------------
echo "== install silently"
snapshot() {
    "$wineserver" -w
    (cd "$WINEPREFIX/drive_c" && find . -path ./windows -prune -o -print | LC_ALL=C sort) >"$1.files"
    grep -ai kestrune "$WINEPREFIX/system.reg" "$WINEPREFIX/user.reg" >"$1.registry" || true
}
snapshot "$out/before"
"$wine" "$(winpath "$installer")" /S || fail "the installer failed"
"$wineserver" -w
dir="$WINEPREFIX/drive_c/Program Files/Kestrune"
[ -f "$dir/kestrune.exe" ] || fail "nothing installed under C:\\Program Files\\Kestrune"
for f in $(cd "$app" && find . -type f); do
    cmp -s "$app/$f" "$dir/$f" || fail "the installed $f differs from the zip's"
done
menu_dir="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Kestrune"
[ -f "$menu_dir/Kestrune.lnk" ] || fail "no Start-menu entry for all users ($menu_dir/Kestrune.lnk)"
grep -aq 'kestrune.exe' "$menu_dir/Kestrune.lnk" || fail "the Start-menu entry does not start kestrune.exe"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kestrune'
"$wine" reg query "$key" 2>/dev/null | tr -d '\r' >"$out/uninstall-key.txt" || fail "no uninstaller registered"
for want in 'DisplayVersion    REG_SZ    1.0.0' 'Publisher    REG_SZ    Kestrune developers' \
            'DisplayIcon    REG_SZ    C:\Program Files\Kestrune\kestrune.exe' \
            'UninstallString    REG_SZ    "C:\Program Files\Kestrune\Uninstall.exe"'; do
    grep -qF "$want" "$out/uninstall-key.txt" || fail "the uninstaller's registry entry lacks: $want"
done
echo "installed: $(find "$dir" -type f | wc -l) files, Start-menu entry, uninstaller registered"

# --- 4. the installed program -------------------------------------------------
echo "== the installed program"
# window CAPTION: the visible window with exactly that caption.
window() {
    local id
    id=$(timeout 20 xdotool search --sync --onlyvisible --name "^$(printf '%s' "$1" | sed 's/[.]/\\./g')\$" | head -n 1) || true
    [ -n "$id" ] || fail "no window \"$1\""
    echo "$id"
}
# press WINDOW LEFT TOP WIDTH HEIGHT: a click in the middle of a control,
# placed in twips (15 to the pixel) as the window's layout gives it.
press() {
    xdotool mousemove --window "$1" $((($2 + $4 / 2) / 15)) $((($3 + $5 / 2) / 15)) click 1
    sleep 0.3
}
shot() {
    [ -n "$shots" ] || return 0
    mkdir -p "$shots"
    xdotool mousemove 1279 1023
    sleep 0.5
    import -window root "$shots/$1.png"
    echo "screenshot $shots/$1.png"
}
t0=$(date +%s.%N)
"$wine" 'C:\Program Files\Kestrune\kestrune.exe' >"$out/kestrune.log" 2>&1 &
program=$!
menu=$(window "Kestrune v0.2")
echo "main menu after $(printf '%.2f' "$(echo "$(date +%s.%N) - $t0" | bc)") s (Wine start-up included)"
shot main-menu
press "$menu" 0 0 1095 615
armour=$(window Armour)
for text in i_leather_tunic 0x13d3 "leather tunic" 15 6 0483 40 Armour Leather "Leather Tunic"; do
    xdotool type --delay 4 "$text"
    xdotool key Tab
done
shot armour
press "$armour" 0 4320 1095 375
shown=$(window Display)
press "$shown" 0 0 3855 4215
xdotool key ctrl+a ctrl+c
sleep 0.5
"$wine" "$(winpath "$build/kestrune_clipboardbytes.exe")" "$(winpath "$out/clipboard.bin")" ||
    fail "could not read the Windows clipboard"
printf '%s\r\n' '[ITEMDEF i_leather_tunic]' 'ID=0x13d3' 'NAME=leather tunic' 'REQSTR=15' 'WEIGHT=6' \
    'ON=@CREATE' 'COLOR=0483' 'HITPOINTS=40' 'CATEGORY=Armour' 'SUBSECTION=Leather' >"$out/expected.bin"
printf '%s' 'DESCRIPTION=Leather Tunic' >>"$out/expected.bin"
cmp "$out/expected.bin" "$out/clipboard.bin" || {
    od -c "$out/clipboard.bin" | head -20
    fail "the Windows clipboard does not hold the Armour script's exact bytes"
}
echo "clipboard: the Armour script, $(wc -c <"$out/clipboard.bin") bytes, lines joined by CR LF"
# Make Another Script leads back to the main menu; the About window, then Exit.
press "$shown" 0 4320 1935 495
menu=$(window "Kestrune v0.2")
press "$menu" 0 1200 1095 615
window Info >/dev/null
shot about
xdotool key x
sleep 0.3
press "$menu" 2160 1200 1095 615
rc=0
timeout 20 tail --pid="$program" -f /dev/null || fail "Exit did not end the program"
wait "$program" || rc=$?
program=
[ $rc = 0 ] || fail "the program ended with code $rc after Exit"
echo "Exit: the program ended with code 0"

# --- 5. uninstall -------------------------------------------------------------
echo "== uninstall silently"
"$wine" 'C:\Program Files\Kestrune\Uninstall.exe' /S || fail "the uninstaller failed"
# The uninstaller runs on from a copy of itself; wait for every Wine program.
"$wineserver" -w
snapshot "$out/after"
# That copy, in the user's Temp folder, cannot delete itself while it runs:
# every NSIS uninstaller leaves it to Windows to remove, and nothing else.
grep -v '^\./users/[^/]*/Temp/~nsu[^/]*\.tmp\(/Un\.exe\)\?$' "$out/after.files" >"$out/after-kestrune.files" || true
mv "$out/after-kestrune.files" "$out/after.files"
diff "$out/before.files" "$out/after.files" >"$out/left.files" ||
    { cat "$out/left.files"; fail "the uninstall left files behind, or took some away"; }
diff "$out/before.registry" "$out/after.registry" >"$out/left.registry" ||
    { cat "$out/left.registry"; fail "the uninstall left registry keys behind"; }
left=$(find "${XDG_DATA_HOME:-$HOME/.local/share}" "${XDG_CONFIG_HOME:-$HOME/.config}" -ipath '*kestrune*' \
        -newer "$out/before.files" 2>/dev/null | grep -i wine || true)
[ -z "$left" ] || fail "Wine put Kestrune's menu entries into this machine's desktop: $left"
echo "uninstalled: no file and no registry key of Kestrune left"

echo "windows-test: $(( $(date +%s) - started )) s"
echo "windows-test: $((passed + 1)) passed, 0 failed"
