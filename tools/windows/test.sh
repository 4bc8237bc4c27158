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
#     and a later version built from the same tree, signed with throwaway
#     keys and time-stamped by an authority on the loopback
#     (tools/windows/test-signing.sh): every program and DLL of its zip, of
#     its installed folder and among the plug-ins its installer unpacks
#     signed and time-stamped; made by NSIS 3.12, both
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
#     refused; a link (a reparse point) in place of each working folder
#     before a repair, an upgrade, a recovery and an uninstall: nothing
#     outside the installation deleted; mutexes of the names the program
#     and the installer use held by another program: install and uninstall
#     go on; an installed file held open: refused (exit code 3), the message
#     naming the file; the uninstall, with the prefix set to Windows 7 (nothing left on
#     disk or in the registry, and the uninstaller's clean-up copy never in
#     a Temp folder itself); a folder outside Program Files, given with /D=,
#     chosen on the folder page, or holding an installed version: refused
#     (exit code 7), nothing written;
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
. "$(dirname "${BASH_SOURCE[0]}")/../errtrap.sh"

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
# Every shipped plugin loads: from a copy of the folder, a small program on
# the shipped Qt lists the platform and the image formats Qt loaded there;
# each plugin of platforms/ and imageformats/ must be among them
# (qwindows.dll the windows platform, qjpeg.dll the jpeg format).
cp -r "$app" "$out/plugins-app"
cp "$build/kestrune_plugins.exe" "$out/plugins-app/"
(cd "$out/plugins-app" && env -u QT_QPA_PLATFORM -u QT_PLUGIN_PATH WINEPATH= \
    timeout 120 "$wine" "$out/plugins-app/kestrune_plugins.exe" "$(winpath "$out/plugins.txt")" >"$out/plugins.log" 2>&1) ||
    fail "kestrune_plugins did not run on the shipped Qt: $(tail -3 "$out/plugins.log")"
loaded=$(tr -d '\r' <"$out/plugins.txt")
for plugin in "$app"/platforms/*.dll; do
    name=$(basename "$plugin" .dll)
    grep -qx "platform ${name#q}" <<<"$loaded" || fail "the shipped platforms/$(basename "$plugin") is not the platform Qt loaded: $(grep platform <<<"$loaded")"
done
for plugin in "$app"/imageformats/*.dll; do
    name=$(basename "$plugin" .dll)
    grep -qx "image ${name#q}" <<<"$loaded" || fail "the shipped imageformats/$(basename "$plugin") did not load: Qt reads $(sed -n 's/^image //p' <<<"$loaded" | tr '\n' ' ')"
done
echo "plugins: $(ls "$app"/platforms/*.dll "$app"/imageformats/*.dll | wc -l) shipped, each loaded ($(tr '\n' ' ' <<<"$loaded"))"
echo "zip: $(find "$app" -type f | wc -l) files; GUI program, version $quad, icon, manifest; imports all shipped"

# --- 3. the installer, silently: install, use, repair, upgrade, refuse, remove
# Every case is checked against what the caller sees: the exit code of the
# run that did the work, the files in the folder and the registry.
# Exit codes (packaging/windows/kestrune.nsi, the README): 0 done,
# 1 cancelled, 2 failed, 3 Kestrune running, 4 a newer version installed,
# 5 another installer at work, 6 a Windows older than Kestrune needs,
# 7 a folder outside Program Files.
echo "== the installer and the uninstaller, silently"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kestrune'
start_menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs"
default_dir='C:\Program Files\Kestrune'
# unixpath 'C:\A\B': the same folder as this machine sees it.
unixpath() { local p=${1#?:}; printf '%s/drive_c%s' "$WINEPREFIX" "${p//\\//}"; }
# snapshot NAME: the whole Wine drive and every registry line naming
# Kestrune (the programs must have ended: wineserver -w waits for them),
# but the files Windows is to delete at the next start (the uninstaller's
# clean-up copy), which are the Temp files' own business (filter_temp).
snapshot() {
    "$wineserver" -w
    (cd "$WINEPREFIX/drive_c" && find . -path ./windows -prune -o -print | LC_ALL=C sort) >"$1.files"
    grep -ai kestrune "$WINEPREFIX/system.reg" "$WINEPREFIX/user.reg" | grep -v '"PendingFileRenameOperations"=' >"$1.registry" || true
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
# back: the program only, built beside this one, and signed as a release
# is, with throwaway keys and a time-stamp authority of its own.
. "$root/tools/windows/test-signing.sh"
keys=$out/keys
make_signing_keys "$keys" || fail "openssl could not make the throwaway keys"
start_timestamp_authority "$keys" || fail "the time-stamp authority did not start"
next_version=${version%.*}.$(( ${version##*.} + 1 ))
echo "== Kestrune $next_version for the upgrade cases, signed, time-stamped by $tsa_url"
mapfile -t signing < <(signing_env "$keys")
env "${signing[@]}" KESTRUNE_VERSION=$next_version BUILD_TESTING=OFF JOBS=${JOBS:-6} \
    "$root/tools/windows/build.sh" "$build/next" >"$out/next-build.log" 2>&1 ||
    { tail -20 "$out/next-build.log"; fail "could not build $next_version"; }
next=$(ls "$build/next"/kestrune-"$next_version"-windows-x64-setup.exe)
# all_signed WHAT FILE...: every one of them a Windows program or DLL (MZ),
# signed and time-stamped by the authority above; at least one.
all_signed() {
    local what=$1
    shift
    require_all_signed "$what" "$keys" "$out/verify.log" "$@"
    echo "$what: every program and DLL signed ($verified), each time-stamped by the test authority"
}
rm -rf "$out/next-zip" && mkdir -p "$out/next-zip"
unzip -q "$build/next/kestrune-$next_version-windows-x64.zip" -d "$out/next-zip"
mapfile -t files < <(find "$out/next-zip" -type f)
all_signed "the signed zip" "${files[@]}"
all_signed "the signed installer" "$next"
# A key without an authority signs nothing.
cp "$build/kestrune_holder.exe" "$out/unsigned.exe"
! env "${signing[@]}" KESTRUNE_SIGN_TIMESTAMP_URL= "$root/tools/windows/sign.sh" "$out/unsigned.exe" >"$out/no-authority.log" 2>&1 ||
    fail "sign.sh signed without a time-stamp authority"
cmp -s "$build/kestrune_holder.exe" "$out/unsigned.exe" || fail "sign.sh without an authority changed the file"
echo "sign.sh without a time-stamp authority: refused, the file unchanged"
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
# The uninstaller it wrote holds its moved bytes, which that uninstaller's
# own checksum refuses: the real installer writes a sound one again.
expect 0 "repair of $version" setup "$installer"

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

# A link (a reparse point) in place of a working folder, as any user could
# make one where the folder is theirs: a repair, an upgrade, the recovery
# and the uninstall never enter it, so nothing it points to is deleted, and
# nothing of the installation changes. (Wine makes no junctions; a folder's
# symbolic link made here is one Wine reports as a reparse point. Wine
# cannot remove such a link through Windows' calls either, RemoveDirectory
# reaching what it points to, so each run stops with exit code 2 where
# Windows removes the link and goes on; the link goes here.)
echo "== a link in place of a working folder"
state "$dir" "$out/linked"
recover_copy() {
    cp "$dir/Uninstall.exe" "$dir/.kestrune-recover.exe"
    state "$dir" "$out/linked"
}
recover() {
    "$wine" "$default_dir\\.kestrune-recover.exe" /S /KESTRUNE-RECOVER
    "$wineserver" -w
}
for folder in .kestrune-new .kestrune-old; do
    for run in repair upgrade recovery uninstall; do
        victim=$WINEPREFIX/drive_c/victim-$run$folder
        mkdir -p "$victim/platforms"
        for f in keep.txt kestrune.exe Uninstall.exe platforms/qwindows.dll; do
            printf '%s of the victim\n' "$f" >"$victim/$f"
        done
        (cd "$victim" && find . -type f -exec md5sum {} + | LC_ALL=C sort -k2) >"$out/victim.md5"
        [ "$run" != recovery ] || recover_copy
        ln -s "$victim" "$dir/$folder"
        case $run in
            repair) expect 2 "repair with $folder a link" setup "$installer" ;;
            upgrade) expect 2 "upgrade with $folder a link" setup "$next" ;;
            recovery) recover ;;
            uninstall) expect 2 "uninstall with $folder a link" quiet_uninstall ;;
        esac
        "$wineserver" -w
        diff "$out/victim.md5" <(cd "$victim" && find . -type f -exec md5sum {} + | LC_ALL=C sort -k2) ||
            fail "the $run with $folder a link changed what the link points to"
        unchanged "$out/linked" "the $run with $folder a link"
        rm "$dir/$folder"
        rm -r "$victim"
        echo "the $run with $folder a link: nothing it points to deleted, the installation unchanged"
    done
done
# The recovery, the link gone, puts right what there is and removes itself.
recover
installed_as "$default_dir" "$stage" "$version"

expect 0 "upgrade to $next_version" setup "$next"
installed_as "$default_dir" "$next_stage" "$next_version"
mapfile -t files < <(find "$dir" -type f)
all_signed "the installed $next_version" "${files[@]}"
state "$dir" "$out/upgraded"
expect 4 "downgrade to $version" setup "$installer"
unchanged "$out/upgraded" "the refused downgrade"
# One run at a time: while an installer waits on its first page, another
# stops at once. The plug-ins it unpacked are signed.
plugin_dirs >"$out/plugin-dirs"
"$wine" "$(winpath "$next")" >>"$out/installer.log" 2>&1 &
setup_pid=$!
setup_window
expect 5 "a second installer while one is open" setup "$next"
unchanged "$out/upgraded" "the second installer"
mapfile -t files < <(comm -13 "$out/plugin-dirs" <(plugin_dirs) | xargs -r -d '\n' -I{} find {} -type f)
all_signed "the plug-ins the installer unpacked" "${files[@]}"
# Cancel, and yes, quit: nothing changed, exit code 1.
xdotool key Escape
sleep 0.5
xdotool key Return
rc=0
wait "$setup_pid" || rc=$?
[ $rc = 1 ] || fail "a cancelled installer ended with code $rc, not 1"
unchanged "$out/upgraded" "the cancelled installer"
echo "cancelled installer: exit code 1"

# Any program may hold mutexes of the names the program and the installer
# use (Global\ is every user's): neither holds up an install or an
# uninstall.
echo "== mutexes held by another program"
holder() {
    rm -f "$out/holder.stop" "$out/holder.out"
    "$wine" "$(winpath "$build/kestrune_holder.exe")" "$(winpath "$out/holder.stop")" "$@" >"$out/holder.out" 2>&1 &
    holder_pid=$!
    for _ in $(seq 100); do grep -q holding "$out/holder.out" 2>/dev/null && return 0; sleep 0.1; done
    cat "$out/holder.out"
    fail "the holder of $* did not start"
}
unhold() { touch "$out/holder.stop"; wait "$holder_pid" || fail "the holder ended with an error"; }
holder 'Global\example.kestrune.Kestrune'
expect 0 "uninstall while another program holds Global\\example.kestrune.Kestrune" quiet_uninstall
unhold
holder 'Global\example.kestrune.Kestrune.setup'
expect 0 "install of $next_version while another program holds Global\\example.kestrune.Kestrune.setup" setup "$next"
unhold
installed_as "$default_dir" "$next_stage" "$next_version"
# A program that holds an installed file open, so that none may write it,
# holds up any installer, as Windows lets no one replace the file: the
# message names the file, so that an administrator can end that program.
state "$dir" "$out/held"
holder "file:$default_dir\\LICENSE.txt"
expect 3 "repair while another program holds LICENSE.txt" setup "$next"
unchanged "$out/held" "the repair refused while LICENSE.txt is held"
"$wine" "$(winpath "$next")" >>"$out/installer.log" 2>&1 &
setup_pid=$!
setup_window "file in use"
sleep 0.5
"$wine" "$(winpath "$build/kestrune_windowtext.exe")" "Kestrune Setup" "$(winpath "$out/held.txt")" ||
    fail "could not read the installer's message while LICENSE.txt is held"
want="Kestrune is running: $default_dir\\LICENSE.txt is in use. Close Kestrune, or the program that holds that file, then press Retry."
grep -qF "$want" <(tr -d '\r' <"$out/held.txt") || { cat "$out/held.txt"; fail "the message while LICENSE.txt is held does not say: $want"; }
xdotool key Escape
rc=0
wait "$setup_pid" || rc=$?
[ $rc = 1 ] || fail "Cancel on the file-in-use message ended the installer with code $rc, not 1"
unhold
unchanged "$out/held" "the repair cancelled while LICENSE.txt is held"
echo "a file held open: exit code 3 silently; the message names it (\"$want\"), Cancel ends with code 1"

# The uninstaller runs on any Windows, even one the installer refuses.
windows "Windows 7" 6.1 7601 "Service Pack 1"
temp_files=$out/temp-files
find "$WINEPREFIX"/drive_c/users/*/Temp "$WINEPREFIX"/drive_c/windows/temp -maxdepth 1 -type f 2>/dev/null | LC_ALL=C sort >"$temp_files"
expect 0 "uninstall on Windows 7" quiet_uninstall
snapshot "$out/after"
windows "Windows 10" 10.0 17763
# The uninstaller, run in place, leaves a copy of itself to remove its own
# file once it has ended; Windows removes that copy on the next start. The
# copy runs elevated: never from a Temp folder itself (run as SYSTEM, that is
# C:\Windows\Temp, where any user may put files), but from the uninstaller's
# plug-ins folder, made for the run alone and, elevated, for administrators
# only.
left=$(comm -13 "$temp_files" <(find "$WINEPREFIX"/drive_c/users/*/Temp "$WINEPREFIX"/drive_c/windows/temp \
        -maxdepth 1 -type f 2>/dev/null | LC_ALL=C sort))
[ -z "$left" ] || fail "the uninstall left a file in a Temp folder itself, where any user may put files: $left"
# The copy is in that folder until the next start (a running program's file
# cannot be deleted), or at least named there among the files Windows is to
# delete then.
grep -q '^\./users/[^/]*/Temp/ns[^/]*\.tmp/Kestrune-cleanup\.exe$' "$out/after.files" ||
    grep -aq '"PendingFileRenameOperations"=.*\\\\Temp\\\\ns[^\\]*\.tmp\\\\Kestrune-cleanup\.exe' "$WINEPREFIX/system.reg" ||
    fail "the uninstaller's clean-up copy is not in its plug-ins folder"
filter_temp() {
    grep -v '^\./users/[^/]*/Temp/\(~nsu[^/]*\.tmp\(/Un\.exe\)\?\|ns[^/]*\.tmp\(/Kestrune-cleanup\.exe\)\?\)$' "$1.files" >"$1.kept" || true
    mv "$1.kept" "$1.files"
}
filter_temp "$out/after"
diff "$out/before.files" "$out/after.files" >"$out/left.files" ||
    { cat "$out/left.files"; fail "the uninstall left files behind, or took some away"; }
diff "$out/before.registry" "$out/after.registry" >"$out/left.registry" ||
    { cat "$out/left.registry"; fail "the uninstall left registry keys behind"; }
left=$(find "${XDG_DATA_HOME:-$HOME/.local/share}" "${XDG_CONFIG_HOME:-$HOME/.config}" -ipath '*kestrune*' \
        -newer "$out/before.files" 2>/dev/null | grep -i wine || true)
[ -z "$left" ] || fail "Wine put Kestrune's menu entries into this machine's desktop: $left"
echo "uninstalled on Windows 7: no file and no registry key of Kestrune left; the clean-up copy in the plug-ins folder"

# Only under Program Files, where only administrators can change anything:
# a folder elsewhere, given with /D= or chosen on the folder page, is
# refused with nothing written, and so is an installed version in such a
# folder (1.0.0 allowed one), which is not upgraded in place.
echo "== a folder outside Program Files"
custom='C:\Tools\Kestrune'
refused_folder() { # WHAT
    snapshot "$out/after-refused"
    filter_temp "$out/after-refused"
    diff "$out/before.files" "$out/after-refused.files" || fail "$1 wrote files"
    diff "$out/before.registry" "$out/after-refused.registry" || fail "$1 wrote to the registry"
}
expect 7 "install into $custom" setup "$installer" "$custom"
refused_folder "the install refused for $custom"
expect 7 "install into 'C:\\Program Files\\..\\Tools'" "$wine" "$(winpath "$installer")" /S '/D=C:\Program' 'Files\..\Tools'
refused_folder "the install refused for C:\\Program Files\\..\\Tools"
# On the folder page: the message, and the page again.
"$wine" "$(winpath "$installer")" >>"$out/installer.log" 2>&1 &
setup_pid=$!
setup_window welcome
xdotool key Return
sleep 1
xdotool key Return
sleep 1
# (The folder's field has the focus, its text selected.)
setup_window folder
xdotool type --delay 20 "$custom"
xdotool key Return
sleep 1
"$wine" "$(winpath "$build/kestrune_windowtext.exe")" "Kestrune Setup" "$(winpath "$out/folder-refused.txt")" ||
    fail "could not read the installer's message for $custom"
want="Kestrune installs only into a folder under C:\\Program Files, where only administrators can change its files, not into $custom. Choose a folder there."
grep -qF "$want" <(tr -d '\r' <"$out/folder-refused.txt") || { cat "$out/folder-refused.txt"; fail "the folder page's refusal does not say: $want"; }
xdotool key Return
sleep 0.5
setup_window folder
xdotool key Escape
sleep 0.5
xdotool key Return
rc=0
wait "$setup_pid" || rc=$?
[ $rc = 1 ] || fail "the installer cancelled after the refused folder ended with code $rc, not 1"
refused_folder "the folder refused on the folder page"
echo "refused on the folder page: \"$want\", the page again, nothing written"
# An installation in such a folder, as 1.0.0 made one.
folder=$(unixpath "$custom")
mkdir -p "$folder"
cp -r "$stage"/. "$folder"
"$wine" reg add "$uninstall_key" /v DisplayVersion /t REG_SZ /d "$version" /f >/dev/null 2>&1 &&
    "$wine" reg add "$uninstall_key" /v InstallLocation /t REG_SZ /d "$custom" /f >/dev/null 2>&1 ||
    fail "could not register an installation in $custom"
snapshot "$out/before-unsafe"
expect 7 "upgrade of the installation in $custom" setup "$next"
snapshot "$out/after-unsafe"
diff "$out/before-unsafe.files" "$out/after-unsafe.files" || fail "the refused upgrade in $custom wrote files"
diff "$out/before-unsafe.registry" "$out/after-unsafe.registry" || fail "the refused upgrade in $custom wrote to the registry"
"$wine" reg delete "$uninstall_key" /f >/dev/null 2>&1 || fail "could not remove the entry of $custom"
rm -r "$(unixpath 'C:\Tools')"
echo "the installation in $custom: not upgraded in place (exit code 7), nothing written"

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
