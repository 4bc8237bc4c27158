# shellcheck shell=bash
# A Windows desktop of a script's own, under Wine: a private Xvfb with
# openbox (tools/xserver.sh) and a Wine prefix. Sourced by the Windows tests,
# the release check and the Windows benchmark.
#
#   start_wine_desktop DIR PREFIX [DISPLAY]
#     Starts Xvfb on DISPLAY (or a free one) and openbox, logging to DIR, and
#     exports DISPLAY and Wine's settings for PREFIX. Sets wine and
#     wineserver (the 64-bit loader and its server) and adds the X server's
#     and openbox's pids to the caller's pids array. Returns 1 when there is
#     no 64-bit Wine or no X server, saying why on standard error.
#   wine_settings PREFIX
#     What start_wine_desktop sets for Wine alone, for a caller that has its
#     DISPLAY already: wine, wineserver and the exported settings.
#   boot_wine_prefix LOG
#     Makes the prefix anew (wineboot -i) and waits for Wine to settle.
#   stop_wine_desktop
#     Ends the caller's program (its pid in program, if any), every Wine
#     program of the prefix, then the X server and openbox.
#   set_windows_version NAME VERSION BUILD [SERVICE_PACK]
#     The prefix says it is that Windows ("Windows 10" 10.0 17763), in the
#     values Windows keeps, which Wine reports to every program started after
#     it. (A new prefix is Windows 7, which the installer refuses.)
#   set_desktop N light|dark
#     The prefix's screen at N dots per inch (LogPixels, which winecfg's
#     Screen resolution sets) and its apps' colour scheme (AppsUseLightTheme,
#     which Windows' Settings set), for the programs started from then on.
#   winpath PATH
#     The Linux PATH as a Windows program sees it (Z:\...).
#   qt_winepath QT_PREFIX
#     A WINEPATH for a program built against that Qt for Windows: its DLLs,
#     and the MinGW runtime DLLs of this machine's cross compiler.

winpath() { printf 'Z:%s' "${1//\//\\}"; }

qt_winepath() {
    local gcc pthread
    gcc=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
    pthread=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libwinpthread-1.dll)")
    printf '%s;%s;%s' "$(winpath "$1/bin")" "$(winpath "$gcc")" "$(winpath "$pthread")"
}

start_wine_desktop() {
    local dir=$1 prefix=$2 want=${3:-}
    wine_settings "$prefix" || return 1
    # shellcheck source=../xserver.sh
    . "$(dirname "${BASH_SOURCE[0]}")/../xserver.sh"
    start_xvfb "$dir" "$want" || return 1
    pids+=("$xvfb_pid")
    export DISPLAY=$xvfb_display
    start_openbox "$dir"
    pids+=("$openbox_pid")
}

wine_settings() {
    wine=/usr/lib/wine/wine64
    wineserver=/usr/lib/wine/wineserver
    [ -x "$wine" ] || wine=$(command -v wine64 || true)
    [ -x "$wine" ] || { echo "no 64-bit Wine loader (apt-get install wine64)" >&2; return 1; }
    # Wine gets nothing of this shell's Qt settings: QT_* variables reach a
    # Windows program only as WINEQT_*, and none is set here, so programs
    # start on the windows platform with their own defaults, as a user's do.
    local v
    for v in $(env | sed -n 's/^\(WINEQT_[A-Za-z0-9_]*\)=.*/\1/p'); do unset "$v"; done
    export WINEPREFIX=$1 WINEDEBUG=-all WINEARCH=win64
    # No Mono or Gecko prompts for a prefix that needs neither, and no menu
    # entries, icons or file types for this machine's desktop: Wine's menu
    # builder would copy an installer's Start-menu entries into the user's
    # home and leave them there after the uninstall.
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
}

boot_wine_prefix() {
    rm -rf "$WINEPREFIX"
    "$wine" wineboot -i >"$1" 2>&1 || { cat "$1" >&2; return 1; }
    "$wineserver" -w
}

set_windows_version() {
    local major=${2%.*} minor=${2#*.} reg
    reg=$(mktemp --suffix=.reg)
    # Wine takes the version from CurrentVersion, which Windows 10 keeps at
    # 6.3 for old programs: it is written as Wine's own winecfg writes it.
    {
        printf 'REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion]\r\n'
        printf '"%s"="%s"\r\n' ProductName "Microsoft $1" CurrentVersion "$2" CurrentBuild "$3" \
            CurrentBuildNumber "$3" CSDVersion "${4:-}"
        if [ "$major" -ge 10 ]; then
            printf '"%s"=dword:%08x\r\n' CurrentMajorVersionNumber "$major" CurrentMinorVersionNumber "$minor"
        else
            printf '"%s"=-\r\n' CurrentMajorVersionNumber CurrentMinorVersionNumber
        fi
    } >"$reg"
    "$wine" regedit /S "$(winpath "$reg")" || { rm -f "$reg"; echo "could not set the prefix to $1 build $3" >&2; return 1; }
    "$wineserver" -w
    rm -f "$reg"
}

set_desktop() {
    "$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1 &&
        "$wine" reg add 'HKCU\Software\Microsoft\Windows\CurrentVersion\Themes\Personalize' \
            /v AppsUseLightTheme /t REG_DWORD /d "$([ "$2" = dark ] && echo 0 || echo 1)" /f >/dev/null 2>&1 || return 1
    "$wineserver" -w
}

stop_wine_desktop() {
    [ -z "${program:-}" ] || kill "$program" 2>/dev/null || true
    [ -z "${WINEPREFIX:-}" ] || [ -z "${wineserver:-}" ] || "$wineserver" -k 2>/dev/null || true
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
}
