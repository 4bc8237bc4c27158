#!/usr/bin/env bash
# Installs what the Windows build and its tests need and are missing here:
# the MinGW-w64 cross compiler (posix threads), the host's own Qt tools,
# Wine, NSIS, an X server with a window manager, Python 3 (the licence list,
# tools/windows/notices.py), and the deb-src entry that
# `apt-get source qt6-base` needs.
set -euo pipefail

SUDO=
[ "$(id -u)" = 0 ] || SUDO=sudo
APT=(apt-get -o DPkg::Lock::Timeout=900)

PACKAGES=(cmake make ninja-build g++ qt6-base-dev qt6-base-dev-tools libgl-dev
          fonts-liberation2 mingw-w64 g++-mingw-w64-x86-64-posix
          binutils-mingw-w64-x86-64 wine wine64 nsis zip unzip dpkg-dev
          xvfb openbox xdotool imagemagick python3)

# A deb-src twin of every deb entry, so that apt can fetch source packages.
has_deb_src() {
    grep -Eqs '^[[:space:]]*Types:.*deb-src' /etc/apt/sources.list.d/*.sources ||
        grep -Eqs '^[[:space:]]*deb-src[[:space:]]' /etc/apt/sources.list /etc/apt/sources.list.d/*.list
}
if ! has_deb_src; then
    echo "Adding deb-src entries for the Debian archive"
    tmp=$(mktemp)
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] || continue
        sed -n '/^Types:/,/^$/p' "$f" | sed 's/^Types:.*/Types: deb-src/' >>"$tmp"
        echo >>"$tmp"
    done
    if [ -s "$tmp" ] && grep -q deb-src "$tmp"; then
        $SUDO install -m 644 "$tmp" /etc/apt/sources.list.d/kestrune-deb-src.sources
    else
        : >"$tmp"
        for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
            [ -f "$f" ] || continue
            sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >>"$tmp"
        done
        $SUDO install -m 644 "$tmp" /etc/apt/sources.list.d/kestrune-deb-src.list
    fi
    rm -f "$tmp"
    $SUDO "${APT[@]}" update
fi

"$(dirname "$0")/../deps.sh" "${PACKAGES[@]}"
