#!/usr/bin/env bash
# Installs what the Windows build and its tests need and are missing here:
# the MinGW-w64 cross compiler (posix threads), the host's own Qt tools,
# autoconf, automake and libtool (libb2's source ships no configure script),
# Wine, an X server with a window manager, Python 3 (the licence list,
# tools/windows/notices.py) and the SBOM validator's jsonschema, rfc3987 and
# license-expression (tools/sbom/validate.py), openssl and osslsigncode (the
# tests sign a build with throwaway keys and a time-stamp authority of their
# own), and the deb-src entries that `apt-get source` needs for the source
# packages built here.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../errtrap.sh"

SUDO=
[ "$(id -u)" = 0 ] || SUDO=sudo
APT=(apt-get -o DPkg::Lock::Timeout=900)

PACKAGES=(cmake make ninja-build g++ qt6-base-dev qt6-base-dev-tools libgl-dev
          fonts-liberation2 mingw-w64 g++-mingw-w64-x86-64-posix
          binutils-mingw-w64-x86-64 wine wine64 zip unzip dpkg-dev
          scons zlib1g-dev python3-pefile strace autoconf automake libtool
          xvfb openbox xdotool imagemagick python3 python3-jsonschema
          python3-rfc3987 python3-license-expression openssl osslsigncode)

if [ "${1:-}" = --list ]; then
    printf '%s\n' "${PACKAGES[@]}"
    exit 0
fi

# apt's source lists as this machine has them: deb822 .sources files, and
# one-line .list files with or without /etc/apt/sources.list (a machine
# installed from Debian's installer, or made by debootstrap, has only that).
codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
shopt -s nullglob
deb822=() oneline=()
for f in /etc/apt/sources.list.d/*.sources; do
    # (not the source-only lists of later suites this script writes)
    case $f in */kestrune-source-*.sources) ;; *) deb822+=("$f") ;; esac
done
[ -f /etc/apt/sources.list ] && oneline+=(/etc/apt/sources.list)
oneline+=(/etc/apt/sources.list.d/*.list)

# A deb-src twin of every deb entry, so that apt can fetch source packages
# of this release (the MinGW runtime's, for the licence list and the
# release's sources).
has_deb_src() {
    { [ ${#deb822[@]} -gt 0 ] && awk -v c="$codename" '
        /^[[:space:]]*$/ { if (types ~ /deb-src/ && suites ~ ("(^| )" c "( |$)")) found = 1; types = suites = "" }
        /^Types:/ { types = $0 } /^Suites:/ { $1 = ""; suites = $0 " " }
        END { if (types ~ /deb-src/ && suites ~ ("(^| )" c "( |$)")) found = 1; exit !found }' "${deb822[@]}"; } ||
    { [ ${#oneline[@]} -gt 0 ] &&
        grep -Eqs "^[[:space:]]*deb-src[[:space:]]+(\[[^]]*\][[:space:]]+)?[^[:space:]]+[[:space:]]+${codename}[[:space:]]" "${oneline[@]}"; }
}
if ! has_deb_src; then
    echo "Adding deb-src entries for the Debian archive"
    tmp=$(mktemp)
    for f in "${deb822[@]}"; do
        sed -n '/^Types:/,/^$/p' "$f" | sed 's/^Types:.*/Types: deb-src/' >>"$tmp"
        echo >>"$tmp"
    done
    if [ -s "$tmp" ] && grep -q deb-src "$tmp"; then
        $SUDO install -m 644 "$tmp" /etc/apt/sources.list.d/kestrune-deb-src.sources
    else
        : >"$tmp"
        for f in "${oneline[@]}"; do
            sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >>"$tmp"
        done
        $SUDO install -m 644 "$tmp" /etc/apt/sources.list.d/kestrune-deb-src.list
    fi
    rm -f "$tmp"
    $SUDO "${APT[@]}" update
fi

# Source packages of later Debian suites (Qt for Windows from trixie's
# qt6-base and the UI Automation headers of trixie's mingw-w64; NSIS from
# sid's nsis; the libraries compiled into Qt from trixie and
# trixie-security): deb-src entries only, from the archive this machine's own
# main entry names (the security suites from its security entry), so that apt
# can fetch their sources and no binary package of those suites can ever be
# installed here.
SOURCE_SUITES=(trixie sid)
SECURITY_SUITES=(trixie-security)
# source_suites LIST SUFFIX SUITE...: the suites into LIST, from the archive
# of the entry that carries this release's suite with SUFFIX ("" or
# "-security").
source_suites() {
    local list=/etc/apt/sources.list.d/$1 suffix=$2 uri='' codename suites tmp
    shift 2
    codename=$(. /etc/os-release && echo "$VERSION_CODENAME")$suffix
    # The URI of the entry that carries this release's own suite.
    [ ${#deb822[@]} -eq 0 ] || uri=$(awk -v c="$codename" '
        /^[[:space:]]*$/ { if (types ~ /deb/ && suites ~ ("(^| )" c "( |$)")) { print uri; exit } types = suites = uri = "" }
        /^Types:/ { types = $0 } /^URIs:/ { uri = $2 } /^Suites:/ { $1 = ""; suites = $0 " " }
        END { if (types ~ /deb/ && suites ~ ("(^| )" c "( |$)")) print uri }' "${deb822[@]}" | head -1)
    [ -n "$uri" ] || [ ${#oneline[@]} -eq 0 ] ||
        uri=$(sed -n "s/^[[:space:]]*deb\(-src\)\?[[:space:]]\+\(\[[^]]*\][[:space:]]\+\)\?\([^[:space:]]*\)[[:space:]]\+${codename}[[:space:]].*/\3/p" \
                  "${oneline[@]}" | head -1)
    [ -n "$uri" ] || { echo "deps.sh: no Debian archive entry for $codename to take source suites from" >&2; return 1; }
    # Suites already listed stay (another checkout may need them).
    # (The list is absent on a machine that never ran this.)
    suites=$( { printf '%s\n' "$@"; if [ -f "$list" ]; then sed -n 's/^Suites://p' "$list" | tr ' ' '\n'; fi; } |
        sed '/^$/d' | LC_ALL=C sort -u | tr '\n' ' ')
    tmp=$(mktemp)
    printf '%s\n' 'Types: deb-src' "URIs: $uri" "Suites: ${suites% }" 'Components: main' \
        'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg' >"$tmp"
    if ! cmp -s "$tmp" "$list"; then
        echo "Adding deb-src entries for $suites(sources only)"
        $SUDO install -m 644 "$tmp" "$list"
        $SUDO "${APT[@]}" update
    fi
    rm -f "$tmp"
}
source_suites kestrune-source-suites.sources "" "${SOURCE_SUITES[@]}"
source_suites kestrune-source-security.sources -security "${SECURITY_SUITES[@]}"

"$(dirname "$0")/../deps.sh" "${PACKAGES[@]}"
