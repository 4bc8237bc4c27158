#!/usr/bin/env bash
# make windows-test: the Windows build, tested here under Wine.
#
#   tools/windows/test.sh [BUILD_DIR]      (default: build-windows)
#
# On a private Xvfb display with openbox (without a window manager every
# hide waits for a Wine time-out), in a fresh Wine prefix inside the build
# folder:
#  1. every QtTest program of tests/, built for Windows, with the windows
#     platform as the program gets it by default, at 96 dots per inch and
#     again at 144 with the desktop in dark mode; all must pass;
#  2. the packages: the zip holds the program, the Qt and runtime DLLs it
#     imports and nothing else; the program is a GUI program carrying its
#     version resource and icon;
#  3. the installer and the uninstaller, silently, against the real packages
#     and a later version built from the same tree: made by NSIS 3.12, both
#     movable in memory (relocations, ASLR), one moved as ASLR would move it
#     repairing as the real one does; refused on Windows 7, 8.1 and 10 build
#     16299 (the prefix set to each) with nothing written; on Windows 10
#     build 17763, as follows: a fresh install; the
#     installed program (the main menu appears, an Armour script made and
#     copied from the display window reaches the Windows clipboard as the
#     exact CR LF bytes, read inside Wine by kestrune_clipboardbytes); while
#     it runs, an upgrade, a repair and the uninstaller refused with nothing
#     changed and the program still whole, and an upgrade refused while a
#     copy from the zip runs; with it closed, a repair, an upgrade killed in
#     the middle of its move and put right by its RunOnce entry at the next
#     Wine session (the old version whole), the upgrade, the downgrade
#     refused, the uninstall (nothing left on disk or in the registry); the
#     same in a folder of the user's own, which an upgrade keeps, removed
#     with the prefix set to Windows 7;
#  4. with KESTRUNE_WINDOWS_SHOTS, the installer's pages and its message
#     while Kestrune runs, photographed.
#
# KESTRUNE_WINDOWS_DISPLAY picks the X display (default: a free one).
# KESTRUNE_WINDOWS_SHOTS=DIR also saves screenshots of the main menu, the
# Armour window, the About window and the installer there.
# KESTRUNE_WINDOWS_QTTESTS=0 leaves out the QtTest programs (1.), to try the
# packages alone.
# The random walk takes KESTRUNE_WINDOWS_WALK_ACTIONS actions (default 2000)
# and KESTRUNE_WINDOWS_WALK_CYCLES open-and-discard cycles (default 30): the
# full walk stays on Linux, where it runs twice.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build-windows}" && pwd)
display=${KESTRUNE_WINDOWS_DISPLAY:-}
shots=${KESTRUNE_WINDOWS_SHOTS:-}
fail() { echo "windows-test: FAILED: $*" >&2; exit 1; }
out=$build/windows-test
rm -rf "$out"
mkdir -p "$out"
started=$(date +%s)

qt=$("$root/tools/windows/build-qt.sh" | tail -1)
# The build's version, as CMake's project has it.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[[ $version =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "no project version in $build/CMakeCache.txt"
quad=$version.0

# --- the display, the window manager, the Wine prefix ----------------------
. "$root/tools/windows/wine.sh"
pids=()
program=
trap stop_wine_desktop EXIT
trap 'exit 1' INT TERM
start_wine_desktop "$out" "$build/wine" "$display" ||
    fail "no Wine desktop${display:+ on $display (is it taken?)}"
display=$DISPLAY
boot_wine_prefix "$out/wineboot.log" || fail "wineboot (see $out/wineboot.log)"
sleep 1
echo "== Wine prefix $WINEPREFIX ready after $(( $(date +%s) - started )) s"

# --- 1. every QtTest program, at 96 dpi, and at 144 dpi in dark mode ----------
sources=("$root"/tests/tst_*.cpp)
[ "${KESTRUNE_WINDOWS_QTTESTS:-1}" != 0 ] || sources=()
passed=0 failed=0
for setting in "96 light" "144 dark"; do
    [ ${#sources[@]} != 0 ] || break
    read -r dots scheme <<<"$setting"
    echo "== QtTest programs under Wine at $dots dpi, $scheme (windows platform, display $display)"
    set_desktop "$dots" "$scheme" || fail "could not set the prefix to $dots dots per inch, $scheme"
    logs=$out/dpi-$dots
    mkdir -p "$logs"
    for source in "${sources[@]}"; do
        name=$(basename "$source" .cpp)
        exe=$build/tests/$name.exe
        [ -f "$exe" ] || { echo "FAIL   $name: not built ($exe)"; failed=$((failed + 1)); continue; }
        t0=$(date +%s.%N)
        rc=0
        (cd "$build/tests" &&
            WINEPATH="$(qt_winepath "$qt")" \
            WINEQT_FORCE_STDERR_LOGGING=1 \
            KESTRUNE_WALK_ACTIONS=${KESTRUNE_WINDOWS_WALK_ACTIONS:-2000} \
            KESTRUNE_WALK_CYCLES=${KESTRUNE_WINDOWS_WALK_CYCLES:-30} \
            timeout 900 "$wine" "$exe" -o "$(winpath "$logs/$name.txt"),txt" >"$logs/$name.log" 2>&1) || rc=$?
        seconds=$(printf '%.1f' "$(echo "$(date +%s.%N) - $t0" | bc)")
        totals=$(grep -a '^Totals:' "$logs/$name.txt" 2>/dev/null | tr -d '\r' || true)
        if [ $rc = 0 ] && [ -n "$totals" ] && echo "$totals" | grep -q ' 0 failed'; then
            echo "PASS   $name at $dots dpi, $scheme ($seconds s) $totals"
            passed=$((passed + 1))
        else
            echo "FAIL   $name at $dots dpi, $scheme (exit $rc, $seconds s) ${totals:-no totals}"
            grep -a -A3 '^FAIL!' "$logs/$name.txt" 2>/dev/null | tr -d '\r' | head -40 || true
            tail -5 "$logs/$name.log"
            failed=$((failed + 1))
        fi
    done
done
echo "QtTest programs: $passed passed, $failed failed"
[ $failed = 0 ] || fail "$failed QtTest program run(s) failed under Wine (logs in $out/dpi-*)"
# The installed program's checks below click at the layouts' pixels: 96 dpi.
[ ${#sources[@]} = 0 ] || set_desktop 96 light || fail "could not set the prefix to 96 dots per inch, light"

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
for want in "FILEVERSION ${quad//./, }" "PRODUCTVERSION ${quad//./, }" 'VALUE "ProductName", "Kestrune"' \
            'VALUE "CompanyName", "Kestrune developers"' 'VALUE "FileDescription", "Kestrune"' \
            "VALUE \"FileVersion\", \"$quad\"" "VALUE \"ProductVersion\", \"$quad\"" 'RT_GROUP_ICON'; do
    grep -q "$want" "$out/resources.rc" || fail "kestrune.exe's resources lack: $want"
done
# The application manifest: an ordinary user's program, for Windows 10 and
# 11 only (the one supportedOS GUID of both, none of Windows 7, 8, 8.1 or
# Vista), per-monitor DPI aware as Qt makes itself.
grep -q '1 24 /\* RT_MANIFEST \*/' "$out/resources.rc" || fail "kestrune.exe has no application manifest"
for want in 'requestedExecutionLevel level="asInvoker"' '{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}' \
            '<dpiAwareness xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">PerMonitorV2, PerMonitor</dpiAwareness>'; do
    grep -aqF "$want" "$app/kestrune.exe" || fail "kestrune.exe's manifest lacks: $want"
done
[ "$(grep -aoF '<supportedOS ' "$app/kestrune.exe" | wc -l)" = 1 ] ||
    fail "kestrune.exe's manifest names a Windows other than 10 and 11"
echo "zip: $(find "$app" -type f | wc -l) files; GUI program, version $quad, icon, manifest; imports all shipped"

# --- 3. the installer, silently: install, use, repair, upgrade, refuse, remove
# Every case is checked against what the caller sees: the exit code of the
# run that did the work, the files in the folder and the registry.
# Exit codes (packaging/windows/kestrune.nsi, the README): 0 done,
# 1 cancelled, 2 failed, 3 Kestrune running, 4 a newer version installed,
# 5 another installer at work, 6 a Windows older than Kestrune needs.
echo "== the installer and the uninstaller, silently"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kestrune'
start_menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs"
default_dir='C:\Program Files\Kestrune'
# unixpath 'C:\A\B': the same folder as this machine sees it.
unixpath() { local p=${1#?:}; printf '%s/drive_c%s' "$WINEPREFIX" "${p//\\//}"; }
# snapshot NAME: the whole Wine drive and every registry line naming
# Kestrune (the programs must have ended: wineserver -w waits for them).
snapshot() {
    "$wineserver" -w
    (cd "$WINEPREFIX/drive_c" && find . -path ./windows -prune -o -print | LC_ALL=C sort) >"$1.files"
    grep -ai kestrune "$WINEPREFIX/system.reg" "$WINEPREFIX/user.reg" >"$1.registry" || true
}
# The Settings entry as reg prints it, or nothing. (Under Wine a reg query
# now and then prints nothing while another program starts or ends: it is
# asked again before the entry counts as missing.)
entry() {
    local text try
    for try in 1 2 3; do
        text=$("$wine" reg query "$uninstall_key" 2>/dev/null | tr -d '\r') && break
        sleep 0.5
    done
    printf '%s\n' "$text"
}
# state DIR FILE: an installation as a user finds it, while programs run:
# every file in its folder with its checksum, the Settings entry, the
# Start menu.
state() {
    {
        [ ! -d "$1" ] || (cd "$1" && find . -type f -exec md5sum {} + | LC_ALL=C sort -k2)
        entry
        (cd "$start_menu" && find . | LC_ALL=C sort)
    } >"$2"
}
unchanged() { # BEFORE WHAT
    state "$dir" "$1.now"
    diff "$1" "$1.now" || fail "$2 changed the installation"
}
# expect CODE WHAT COMMAND...: runs it and holds its exit code to CODE.
expect() {
    local want=$1 what=$2 rc=0
    shift 2
    "$@" >>"$out/installer.log" 2>&1 || rc=$?
    [ "$rc" = "$want" ] || fail "$what: exit code $rc where $want was due"
    echo "$what: exit code $rc"
}
setup() { "$wine" "$(winpath "$1")" /S ${2:+"/D=$2"}; }
# The command Settings would run for a silent removal, as Windows parses it.
quiet_uninstall() {
    local command exe args
    command=$("$wine" reg query "$uninstall_key" /v QuietUninstallString 2>/dev/null | tr -d '\r' |
        sed -n 's/^ *QuietUninstallString *REG_SZ *//p')
    [ -n "$command" ] || fail "no QuietUninstallString"
    exe=${command#\"}
    exe=${exe%%\"*}
    read -ra args <<<"${command#\"$exe\"}"
    "$wine" "$exe" "${args[@]}"
}
# windows NAME VERSION BUILD [SERVICE_PACK]: the prefix says it is that
# Windows (tools/windows/wine.sh).
windows() { set_windows_version "$@" || fail "could not set the prefix to $1 build $3"; }
# pe COMMAND ARGS: tools/windows/pe.py, under Debian's Python (python3-pefile).
pe() { /usr/bin/python3 "$root/tools/windows/pe.py" "$@" || fail "$1 ${*:2}"; }
# installed_as DIR STAGE VERSION: DIR holds exactly the build's files and the
# uninstaller, and Settings lists that version there, once.
installed_as() {
    local where=$1 stage=$2 version=$3 folder
    folder=$(unixpath "$where")
    diff <(cd "$stage" && find . -type f | LC_ALL=C sort) \
         <(cd "$folder" && find . -type f ! -path ./Uninstall.exe | LC_ALL=C sort) ||
        fail "$where does not hold the files of $version"
    while IFS= read -r f; do
        cmp -s "$stage/$f" "$folder/$f" || fail "the installed $f is not $version's"
    done < <(cd "$stage" && find . -type f)
    [ -f "$folder/Uninstall.exe" ] || fail "no uninstaller in $where"
    grep -q "FILEVERSION ${version//./, }, 0" <<<"$(x86_64-w64-mingw32-windres -i "$folder/kestrune.exe" -O rc)" ||
        fail "the installed kestrune.exe is not version $version"
    entry >"$out/uninstall-key.txt"
    for want in "DisplayName    REG_SZ    Kestrune" "DisplayVersion    REG_SZ    $version" \
                'Publisher    REG_SZ    Kestrune developers' "DisplayIcon    REG_SZ    $where\\kestrune.exe" \
                "InstallLocation    REG_SZ    $where" 'EstimatedSize    REG_DWORD    0x' \
                "UninstallString    REG_SZ    \"$where\\Uninstall.exe\"" \
                "QuietUninstallString    REG_SZ    \"$where\\Uninstall.exe\" /S _?=$where" \
                'NoModify    REG_DWORD    0x1' 'NoRepair    REG_DWORD    0x1'; do
        grep -qF "$want" "$out/uninstall-key.txt" || fail "the entry in Settings, Apps lacks: $want"
    done
    local size
    size=$(( $(sed -n 's/.*EstimatedSize *REG_DWORD *//p' "$out/uninstall-key.txt") ))
    [ "$size" -ge $(( $(du -sk "$stage" | cut -f1) * 9 / 10 )) ] || fail "EstimatedSize $size KiB is too small"
    [ "$(grep -c 'REG_' "$out/uninstall-key.txt")" = 10 ] || fail "the entry in Settings, Apps has values it should not"
    # One Start-menu entry, for all users, and no folder of shortcuts.
    [ "$(cd "$start_menu" && find . -iname '*kestrune*')" = ./Kestrune.lnk ] ||
        fail "the Start menu does not hold exactly one Kestrune entry: $(cd "$start_menu" && find . -iname '*kestrune*')"
    grep -aq 'kestrune.exe' "$start_menu/Kestrune.lnk" || fail "the Start-menu entry does not start kestrune.exe"
    [ -z "$(find "$folder" -name '.kestrune-*')" ] || fail "the installer left its working folders in $where"
    echo "installed: $version in $where, $(find "$folder" -type f | wc -l) files, one Start-menu entry, one entry in Settings"
}

# Windows and controls are found by their object names (Form2, Command1):
# kestrune_controls, a host tool built from the tests' layouts, gives a
# window's caption and a control's middle in the window's pixels.
controls=$build/hosttools/kestrune_controls
[ -x "$controls" ] || fail "no $controls (make windows builds it)"
# window NAME: the id of the visible window with exactly that window's caption.
window() {
    local caption id
    caption=$("$controls" caption "$1") || fail "no window $1 in the tests' layouts"
    id=$(timeout 20 xdotool search --sync --onlyvisible --name "^$(printf '%s' "$caption" | sed 's/[.]/\\./g')\$" | head -n 1) || true
    [ -n "$id" ] || fail "no window $1 (\"$caption\") on the screen"
    echo "$id"
}
# closed NAME: waits until no window shows that window's caption.
closed() {
    local caption _
    caption=$("$controls" caption "$1")
    for _ in $(seq 100); do
        xdotool search --onlyvisible --name "^$(printf '%s' "$caption" | sed 's/[.]/\\./g')\$" >/dev/null || return 0
        sleep 0.1
    done
    fail "window $1 (\"$caption\") did not close"
}
# press NAME CONTROL: a click in the middle of that window's control.
press() {
    local at id
    at=$("$controls" centre "$1" "$2") || fail "no control $1 $2 in the tests' layouts"
    id=$(window "$1")
    # shellcheck disable=SC2086 # "X Y"
    xdotool mousemove --window "$id" $at click 1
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
# The installer's window, on any of its pages (past the first one NSIS
# captions it "Kestrune Setup ").
setup_window() {
    timeout 20 xdotool search --sync --onlyvisible --name '^Kestrune Setup ?$' >/dev/null ||
        fail "no installer window${1:+ for its $1 page}"
}
# start DIR: Kestrune from that folder, up to its main menu.
start() {
    "$wine" "$1\\kestrune.exe" >>"$out/kestrune.log" 2>&1 &
    program=$!
    window Form1 >/dev/null
}
# Exit on the main menu ends the program, with code 0.
exit_program() {
    local rc=0
    press Form1 Command9
    timeout 20 tail --pid="$program" -f /dev/null || fail "Exit did not end the program"
    wait "$program" || rc=$?
    program=
    [ $rc = 0 ] || fail "the program ended with code $rc after Exit"
}
# The program is whole: running, and its About window draws its picture
# (a JPEG, through the imageformats plugin).
whole() {
    kill -0 "$program" 2>/dev/null || fail "the program ended: $1"
    press Form1 Command7
    local about colours
    about=$(window frmSplash)
    sleep 0.5
    import -window "$about" "$out/about.png"
    colours=$(convert "$out/about.png" -format %k info:)
    [ "$colours" -gt 500 ] || fail "the About window's picture is not drawn ($colours colours): $1"
    # (A click: under Wine the keyboard focus may stay on the menu.)
    press frmSplash Label3
    closed frmSplash
    echo "the program is whole: its About picture drawn in $colours colours"
}

# A later version from the same tree, to upgrade to and to refuse the way
# back: the program only, built beside this one.
next_version=${version%.*}.$(( ${version##*.} + 1 ))
echo "== Kestrune $next_version for the upgrade cases"
KESTRUNE_VERSION=$next_version BUILD_TESTING=OFF JOBS=${JOBS:-6} "$root/tools/windows/build.sh" "$build/next" >"$out/next-build.log" 2>&1 ||
    { tail -20 "$out/next-build.log"; fail "could not build $next_version"; }
next=$(ls "$build/next"/kestrune-"$next_version"-windows-x64-setup.exe)
stage=$build/stage
next_stage=$build/next/stage
dir=$(unixpath "$default_dir")

# The installer itself says what it is.
x86_64-w64-mingw32-windres -i "$installer" -O rc >"$out/installer-resources.rc" ||
    fail "the installer's resources could not be read"
for want in 'VALUE "ProductName", "Kestrune"' "VALUE \"ProductVersion\", \"$quad\"" \
            'VALUE "CompanyName", "Kestrune developers"' 'VALUE "FileDescription", "Kestrune Setup"'; do
    grep -q "$want" "$out/installer-resources.rc" || fail "the installer's version resource lacks: $want"
done
echo "installer: version resource of Kestrune Setup $version"
# Made by NSIS 3.12 (3.06.1 to 3.11 have CVE-2026-42171), and movable in
# memory: Debian's NSIS strips the stubs' relocations, which left the ASLR
# flag hollow.
nsis=$(pe nsis "$installer")
[[ $nsis =~ ^Nullsoft\ Install\ System\ v3\.12(-|$) ]] || fail "the installer was made by $nsis, not NSIS 3.12"
echo "installer: made by $nsis"
pe aslr "$installer"

# --- only where Kestrune runs: older Windows refused, with nothing written ---
# One prefix for all: each refused run leaves it as it was, which is what
# is checked. The message's text is read inside Wine (kestrune_windowtext).
echo "== a Windows older than Kestrune needs"
for row in "Windows 7|6.1|7601|Service Pack 1" "Windows 8.1|6.3|9600|" "Windows 10|10.0|16299|"; do
    IFS='|' read -r name winver winbuild sp <<<"$row"
    windows "$name" "$winver" "$winbuild" "$sp"
    snapshot "$out/before-refused"
    expect 6 "install on $name build $winbuild" setup "$installer"
    "$wine" "$(winpath "$installer")" >>"$out/installer.log" 2>&1 &
    setup_pid=$!
    setup_window "refusal"
    sleep 0.5
    [ "$name" != "Windows 7" ] || shot installer-old-windows
    "$wine" "$(winpath "$build/kestrune_windowtext.exe")" "Kestrune Setup" "$(winpath "$out/refused.txt")" ||
        fail "could not read the installer's message on $name"
    for want in "Kestrune needs Windows 10 version 1809 (build 17763) or later, or Windows 11." \
                "This computer runs $name (version $winver, build $winbuild). Nothing was installed."; do
        grep -qF "$want" <(tr -d '\r' <"$out/refused.txt") || { cat "$out/refused.txt"; fail "the refusal on $name does not say: $want"; }
    done
    xdotool key Return
    rc=0
    wait "$setup_pid" || rc=$?
    [ $rc = 6 ] || fail "the refusal on $name ended with code $rc after OK, not 6"
    snapshot "$out/after-refused"
    diff "$out/before-refused.files" "$out/after-refused.files" || fail "the installer refused on $name wrote files"
    diff "$out/before-refused.registry" "$out/after-refused.registry" || fail "the installer refused on $name wrote to the registry"
    echo "refused on $name build $winbuild: exit code 6 silently and after its message, nothing written"
done
windows "Windows 10" 10.0 17763
echo "== Windows 10 build 17763"

snapshot "$out/before"
state "$dir" "$out/nothing"

expect 0 "fresh install of $version" setup "$installer"
installed_as "$default_dir" "$stage" "$version"
pe aslr "$dir/Uninstall.exe"

# The installed program: the main menu appears, an Armour script is made and
# copied from the display window, and reaches the Windows clipboard as the
# exact CR LF bytes (read inside Wine by kestrune_clipboardbytes).
echo "== the installed program"
t0=$(date +%s.%N)
start "$default_dir"
echo "main menu after $(printf '%.2f' "$(echo "$(date +%s.%N) - $t0" | bc)") s (Wine start-up included)"
shot main-menu
press Form1 Command1
window Form2 >/dev/null
armour=(i_leather_tunic 0x13d3 "leather tunic" 15 6 0483 40 Armour Leather "Leather Tunic")
for text in "${armour[@]}"; do
    xdotool type --delay 4 "$text"
    xdotool key Tab
done
shot armour
press Form2 Command1
press Form10 Text1
xdotool key ctrl+a ctrl+c
sleep 0.5
"$wine" "$(winpath "$build/kestrune_clipboardbytes.exe")" "$(winpath "$out/clipboard.bin")" ||
    fail "could not read the Windows clipboard"
# The bytes the tests expect of those fields (tests/support/expected.cpp).
"$controls" script Form2 "${armour[@]}" >"$out/expected.bin" || fail "no expected Armour script"
cmp "$out/expected.bin" "$out/clipboard.bin" || {
    od -c "$out/clipboard.bin" | head -20
    fail "the Windows clipboard does not hold the Armour script's exact bytes"
}
echo "clipboard: the Armour script, $(wc -c <"$out/clipboard.bin") bytes, lines joined by CR LF"
# Make Another Script leads back to the main menu; the About window.
press Form10 Command1
press Form1 Command7
window frmSplash >/dev/null
shot about
press frmSplash Label3
closed frmSplash

# While it runs, nothing is touched: not by an upgrade, not by a repair, not
# by the uninstaller; and the program stays whole.
echo "== while Kestrune runs"
state "$dir" "$out/running"
expect 3 "upgrade to $next_version while Kestrune runs" setup "$next"
unchanged "$out/running" "the refused upgrade"
whole "after the refused upgrade"
expect 3 "repair while Kestrune runs" setup "$installer"
unchanged "$out/running" "the refused repair"
expect 3 "uninstall while Kestrune runs" quiet_uninstall
unchanged "$out/running" "the refused uninstall"
whole "after the refused uninstall"
exit_program
# A copy from the zip, in a folder of its own, counts as running too.
zip_dir='C:\Kestrune from the zip'
mkdir -p "$(unixpath "$zip_dir")"
cp -r "$app"/. "$(unixpath "$zip_dir")"
start "$zip_dir"
expect 3 "upgrade while the zip's copy runs" setup "$next"
unchanged "$out/running" "the upgrade refused for the zip's copy"
exit_program
rm -rf "$(unixpath "$zip_dir")"

echo "== with Kestrune closed"
# A repair puts back what is missing or damaged, in place.
rm "$dir/imageformats/qjpeg.dll"
printf 'damaged' >"$dir/qt.conf"
expect 0 "repair of $version" setup "$installer"
installed_as "$default_dir" "$stage" "$version"
# The installer as ASLR would place it, high above 4 GiB: its relocations
# applied for that base (and its checksum, which covers the changed bytes,
# not checked). It repairs as the real one does.
moved_base=0x7ff612340000
pe move "$installer" "$out/setup-moved.exe" $moved_base
rm "$dir/Qt6Core.dll"
expect 0 "repair by the installer moved to $moved_base" "$wine" "$(winpath "$out/setup-moved.exe")" /S /NCRC
installed_as "$default_dir" "$stage" "$version"

# An upgrade cut off in the middle of its move (End task, a power cut): the
# folder holds neither version whole. Under Wine the wineserver makes each
# move for the installer; it runs under strace here, which holds the move of
# Qt6Gui.dll aside for 3 s (the one after Qt6Core.dll's), and in that pause
# the installer is killed. Then the Wine session ends; the next session, as
# a sign-in, runs the RunOnce entry: the old version comes back whole, and
# nothing of the upgrade stays.
echo "== an upgrade cut off while it moves the files"
plugin_dirs() { find "$WINEPREFIX"/drive_c/users/*/Temp -mindepth 1 -maxdepth 1 -name 'ns*.tmp' | LC_ALL=C sort; }
plugin_dirs >"$out/plugin-dirs"
"$wineserver" -w
# (The server's socket is in a folder named by the prefix's device and inode,
# under a temporary folder of its own.)
server_socket() {
    find /tmp -maxdepth 3 -type s -path "*/server-$(stat -L -c '%D' "$WINEPREFIX")-$(printf '%x' "$(stat -L -c '%i' "$WINEPREFIX")")/socket" \
        -newer "$out/server-start" 2>/dev/null | grep -q .
}
touch "$out/server-start"
strace -f --seccomp-bpf -qq -o /dev/null -e trace=rename -P "$dir/Qt6Gui.dll" \
    -e inject=rename:delay_enter=3000000:when=1 "$wineserver" -f -p5 &
server_pid=$!
for _ in $(seq 100); do server_socket && break; sleep 0.1; done
server_socket || fail "the wineserver under strace did not start"
"$wine" "$(winpath "$next")" /S >>"$out/installer.log" 2>&1 &
setup_pid=$!
disown "$setup_pid" # (no "Killed" from the shell)
until [ -e "$dir/.kestrune-old/Qt6Core.dll" ]; do
    kill -0 "$setup_pid" 2>/dev/null || fail "the upgrade ended before it moved Qt6Core.dll aside"
    sleep 0.05
done
kill -KILL "$setup_pid"
[ ! -e "$dir/Qt6Core.dll" ] || fail "the upgrade was not stopped with Qt6Core.dll moved aside"
aside=$(find "$dir/.kestrune-old" -type f | wc -l)
timeout 20 tail --pid="$setup_pid" -f /dev/null || fail "the killed upgrade did not end"
"$wineserver" -k
wait "$server_pid" || fail "the wineserver under strace ended with an error"
# The killed installer's plug-in folder stays in Temp, as a killed program's
# temporary files do; it goes here, so that the uninstall below is held to
# what it leaves alone.
comm -13 "$out/plugin-dirs" <(plugin_dirs) | xargs -r -d '\n' rm -r
grep -aqF '"Kestrune Setup recovery"="\"C:\\Program Files\\Kestrune\\.kestrune-recover.exe\" /S /KESTRUNE-RECOVER"' "$WINEPREFIX/system.reg" ||
    fail "the killed upgrade left no RunOnce entry"
echo "upgrade killed with $aside old files moved aside, Qt6Core.dll among them; its RunOnce entry registered"
"$wine" wineboot >>"$out/installer.log" 2>&1
"$wineserver" -w
installed_as "$default_dir" "$stage" "$version"
! grep -aqi 'kestrune' <(sed -n '/^\[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\RunOnce\]/,/^$/p' "$WINEPREFIX/system.reg") ||
    fail "the recovery left its RunOnce entry"
echo "put right at the next session: $version whole"
expect 0 "upgrade to $next_version" setup "$next"
installed_as "$default_dir" "$next_stage" "$next_version"
state "$dir" "$out/upgraded"
expect 4 "downgrade to $version" setup "$installer"
unchanged "$out/upgraded" "the refused downgrade"
# One run at a time: while an installer waits on its first page, another
# stops at once.
"$wine" "$(winpath "$next")" >>"$out/installer.log" 2>&1 &
setup_pid=$!
setup_window
expect 5 "a second installer while one is open" setup "$next"
unchanged "$out/upgraded" "the second installer"
# Cancel, and yes, quit: nothing changed, exit code 1.
xdotool key Escape
sleep 0.5
xdotool key Return
rc=0
wait "$setup_pid" || rc=$?
[ $rc = 1 ] || fail "a cancelled installer ended with code $rc, not 1"
unchanged "$out/upgraded" "the cancelled installer"
echo "cancelled installer: exit code 1"
expect 0 "uninstall" quiet_uninstall
snapshot "$out/after"

# The uninstaller, run in place, leaves a copy of itself in Temp to remove
# its own file once it has ended; Windows removes that copy on the next
# start. Nothing else may stay.
filter_temp() {
    grep -v '^\./users/[^/]*/Temp/\(~nsu[^/]*\.tmp\(/Un\.exe\)\?\|ns[^/]*\.tmp\)$' "$1.files" >"$1.kept" || true
    mv "$1.kept" "$1.files"
}
filter_temp "$out/after"
diff "$out/before.files" "$out/after.files" >"$out/left.files" ||
    { cat "$out/left.files"; fail "the uninstall left files behind, or took some away"; }
diff "$out/before.registry" "$out/after.registry" >"$out/left.registry" ||
    { cat "$out/left.registry"; fail "the uninstall left registry keys behind"; }
echo "uninstalled: no file and no registry key of Kestrune left"

# A folder of the user's own is kept through an upgrade, and emptied by the
# uninstaller.
echo "== in a folder of the user's own"
custom='C:\Tools\Kestrune'
expect 0 "install of $version into $custom" setup "$installer" "$custom"
installed_as "$custom" "$stage" "$version"
expect 0 "upgrade to $next_version" setup "$next"
installed_as "$custom" "$next_stage" "$next_version"
[ ! -e "$dir" ] || fail "the upgrade put files into $default_dir"
dir=$(unixpath "$custom")
# The uninstaller runs on any Windows, even one the installer refuses.
windows "Windows 7" 6.1 7601 "Service Pack 1"
expect 0 "uninstall on Windows 7" quiet_uninstall
snapshot "$out/after-custom"
filter_temp "$out/after-custom"
# The user's own folder above it stays.
grep -v '^\./Tools$' "$out/after-custom.files" >"$out/after-custom.kept" && mv "$out/after-custom.kept" "$out/after-custom.files"
diff "$out/before.files" "$out/after-custom.files" >"$out/left.files" ||
    { cat "$out/left.files"; fail "the uninstall from $custom left files behind"; }
diff "$out/before.registry" "$out/after-custom.registry" ||
    fail "the uninstall from $custom left registry keys behind"
left=$(find "${XDG_DATA_HOME:-$HOME/.local/share}" "${XDG_CONFIG_HOME:-$HOME/.config}" -ipath '*kestrune*' \
        -newer "$out/before.files" 2>/dev/null | grep -i wine || true)
[ -z "$left" ] || fail "Wine put Kestrune's menu entries into this machine's desktop: $left"
echo "uninstalled from $custom on Windows 7: nothing of Kestrune left"
windows "Windows 10" 10.0 17763

# --- 4. the installer's pages, photographed (KESTRUNE_WINDOWS_SHOTS) ----------
if [ -n "$shots" ]; then
    echo "== the installer's pages"
    # page NAME: photographs the installer's window, then presses its
    # default button.
    page() {
        setup_window "$1"
        sleep 1
        shot "installer-$1"
        xdotool key Return
        sleep 1
    }
    "$wine" "$(winpath "$installer")" >>"$out/installer.log" 2>&1 &
    page welcome
    page licence
    page folder
    sleep 4
    # Finish, with "Run Kestrune" ticked: the program starts.
    page finish
    wait $! || fail "the interactive install ended with an error"
    window Form1 >/dev/null
    program=$(pgrep -f 'kestrune\.exe$' | head -n 1)
    "$wine" "$(winpath "$installer")" >>"$out/installer.log" 2>&1 &
    setup_pid=$!
    setup_window
    sleep 1
    shot installer-running
    # Cancel: nothing changed, exit code 1.
    xdotool key Escape
    rc=0
    wait "$setup_pid" || rc=$?
    [ $rc = 1 ] || fail "Cancel on the running-program message ended the installer with code $rc, not 1"
    press Form1 Command9
    timeout 20 tail --pid="$program" -f /dev/null || fail "Exit did not end the program"
    program=
    expect 0 "uninstall" quiet_uninstall
fi

echo "windows-test: $(( $(date +%s) - started )) s"
echo "windows-test: $((passed + 1)) passed, 0 failed"
