#!/usr/bin/env bash
# Copies into DEST the corresponding source of what the Windows packages
# ship that was built from source: the Debian source packages, exactly as
# fetched (each .dsc checked against the archive's signed index again, and
# the files it names, their SHA-256 checked against it), and the files that
# say how they were built.
#
#   tools/windows/copy-corresponding-sources.sh BUILD DEST
#
# BUILD/generated/sources.txt (written by tools/windows/notices.py from the
# build) names them, one a line:
#   dsc PATH              a .dsc already on this machine (Qt's, in its cache)
#   debian PACKAGE VER    a Debian source package, fetched once per machine
#                         with apt-get source into the cache's debian-src/
#   file PATH NAME        a file copied as NAME (Qt's configure line)
# Prints the name of each file it copied. A file the archive does not serve
# (the release goes on) is named in DEST/SOURCES-MISSING.txt, which is then
# among them.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../errtrap.sh"
. "$(dirname "${BASH_SOURCE[0]}")/fetch-debian-source.sh"
build=$1 dest=$2
list=$build/generated/sources.txt
[ -f "$list" ] || { echo "copy-corresponding-sources.sh: no $list (make windows writes it)" >&2; exit 1; }
cache=${KESTRUNE_WINDOWS_CACHE:-$HOME/.cache/kestrune-windows}
mkdir -p "$dest" "$cache/debian-src"

# The files a .dsc names, with their SHA-256.
dsc_files() { sed -n '/^Checksums-Sha256:/,/^[^ ]/{/^ /p}' "$1" | awk '{ print $1, $3 }'; }

# copy_dsc DSC: the .dsc, the one the archive's index names, and its files
# into DEST, each checked against it. A file the archive did not serve is
# named in DEST/SOURCES-MISSING.txt.
copy_dsc() {
    local dsc=$1 dir sum name
    dir=$(dirname "$dsc")
    dsc_in_index "$dsc" ||
        { echo "copy-corresponding-sources.sh: $dsc is not the $(basename "$dsc") that the archive's signed index names" >&2; exit 1; }
    [ -n "$(dsc_files "$dsc")" ] || { echo "copy-corresponding-sources.sh: $dsc names no files" >&2; exit 1; }
    cp "$dsc" "$dest/" && basename "$dsc"
    while read -r sum name; do
        if [ ! -f "$dir/$name" ]; then
            echo "copy-corresponding-sources.sh: WARNING: $name, named by $(basename "$dsc"), could not be fetched" >&2
            echo "$name (named by $(basename "$dsc")): not served by the Debian archive this release was made with" \
                >>"$dest/SOURCES-MISSING.txt"
            continue
        fi
        [ "$(sha256sum "$dir/$name" | cut -c1-64)" = "$sum" ] ||
            { echo "copy-corresponding-sources.sh: $dir/$name is not the file $dsc names" >&2; exit 1; }
        cp "$dir/$name" "$dest/" && echo "$name"
    done < <(dsc_files "$dsc")
}

# fetch PACKAGE VERSION: the source package in the cache, fetched once (and
# again while a file of it is missing); its .dsc path printed.
fetch() {
    local pkg=$1 ver=$2 dir dsc
    dir=$cache/debian-src/${pkg}_$ver
    dsc=$dir/${pkg}_${ver#*:}.dsc
    if [ ! -f "$dir/.kestrune-fetched" ]; then
        (
            flock 9
            [ -f "$dir/.kestrune-fetched" ] && exit 0
            mkdir -p "$dir"
            echo "Fetching the Debian source package $pkg $ver into $dir" >&2
            if (cd "$dir" && apt-get source --download-only "$pkg=$ver" >apt-source.log 2>&1); then
                touch "$dir/.kestrune-fetched"
            else
                grep '^E:' "$dir/apt-source.log" >&2 || cat "$dir/apt-source.log" >&2
            fi
            [ -f "$dsc" ] || { echo "copy-corresponding-sources.sh: apt-get source $pkg=$ver gave no $(basename "$dsc")" >&2; exit 1; }
        ) 9>"$cache/.debian-src.lock" || exit 1
    fi
    echo "$dsc"
}

rm -f "$dest/SOURCES-MISSING.txt"
while read -r kind a b; do
    case $kind in
        dsc) copy_dsc "$a" ;;
        debian) dsc=$(fetch "$a" "$b") || exit 1; copy_dsc "$dsc" ;;
        file) cp "$a" "$dest/$b" && echo "$b" ;;
        ''|'#'*) ;;
        *) echo "copy-corresponding-sources.sh: $list: unknown line '$kind $a $b'" >&2; exit 1 ;;
    esac
done <"$list"
[ ! -f "$dest/SOURCES-MISSING.txt" ] || echo SOURCES-MISSING.txt
