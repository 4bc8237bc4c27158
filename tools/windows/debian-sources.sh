#!/usr/bin/env bash
# Prints every Debian source package the Windows build fetches, one
# "NAME VERSION" a line: the pinned ones (Qt for Windows' qt6-base and
# mingw-w64 in build-qt.sh, NSIS in build-nsis.sh) and the sources of the
# MinGW runtime DLLs the packages ship, as the installed cross compiler's
# packages name them (their own source and the GCC they were built from).
# The fresh-machine check resolves each at its exact version.
#
#   tools/windows/debian-sources.sh
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../errtrap.sh"
here=$(dirname "${BASH_SOURCE[0]}")
pin() { # FILE VARIABLE: the value a script assigns to VARIABLE
    sed -n "s/^$2=\([^[:space:]]*\)$/\1/p" "$here/$1" | head -1 | grep . ||
        { echo "debian-sources.sh: no $2= in $here/$1" >&2; exit 1; }
}
echo "$(pin build-qt.sh package) $(pin build-qt.sh package_version)"
echo "mingw-w64 $(pin build-qt.sh mingw_version)"
echo "nsis $(pin build-nsis.sh version)"
for dll in libstdc++-6.dll libwinpthread-1.dll; do
    path=$(x86_64-w64-mingw32-g++-posix -print-file-name=$dll)
    package=$(dpkg -S "$(readlink -f "$path")" | sed -n '1s/:.*//p')
    dpkg-query -W -f '${source:Package} ${source:Version}\n${Built-Using}\n' "$package" |
        sed 's/, */\n/g; s/^\([^ ]*\) (= \([^)]*\))$/\1 \2/' | sed '/^$/d'
done | LC_ALL=C sort -u
