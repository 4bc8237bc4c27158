# shellcheck shell=bash
# Debian source packages for the Windows build, fetched by name and exact
# version and checked, so that what is built is exactly what the archive
# publishes. Sourced by build-qt.sh, build-libs.sh and build-nsis.sh.
#
#   debian_pin ID
#     The line ID of packaging/windows/debian-pins.txt, the one list of
#     the Debian source packages the Windows packages are built from: sets
#     pin_package, pin_version and pin_from (dsc, or orig where only the
#     upstream tarball is built). An ID it does not list
#     ends the caller with a message.
#
#   fetch_source NAME VERSION DIR
#     Debian's source package NAME at VERSION into DIR, its files as fetched
#     (once: a later call finds them there). apt checks the .dsc against the
#     archive's signed index; both checks are made here again, on every call:
#     the .dsc is the one the index names, and every file it lists has the
#     size and SHA-256 it gives. Sets source_dsc to the .dsc's path. Any
#     mismatch, or a package the archive does not serve, ends the caller
#     with a message (tools/windows/deps.sh adds the deb-src entries).
#
#   dsc_in_index DSC
#     Whether DSC is, byte for byte, the .dsc of that name that the archive's
#     signed index names (apt-cache showsrc: the deb-src lists apt checked
#     against the archive's key): its SHA-256 the one the index gives.
#
#   fetch_orig NAME VERSION DIR
#     Only the upstream tarball of Debian's source package NAME at VERSION,
#     where that is all the build takes (or all the archive serves of a
#     version): fetched into DIR
#     (once) and checked, on every call, against the size and SHA-256 that
#     the archive's signed index gives. Sets source_orig to its path, and
#     writes the index's entry of that version beside it as source_index
#     (NAME_VERSION.index: its Maintainer, Homepage and file list).

fetch_source() {
    local name=$1 revision=$2 into=$3 want listed sum size file
    source_dsc=$into/${name}_${revision#*:}.dsc
    if [ ! -f "$into/.kestrune-fetched" ] || [ "$(cat "$into/.kestrune-fetched")" != "$revision" ]; then
        rm -rf "$into" && mkdir -p "$into"
        (cd "$into" && apt-get source --download-only "$name=$revision" >"$into/apt-source.log" 2>&1) || {
            cat "$into/apt-source.log"
            echo "could not fetch $name $revision (tools/windows/deps.sh adds its deb-src entry)"
            exit 1
        }
        echo "$revision" >"$into/.kestrune-fetched"
    fi
    [ -f "$source_dsc" ] || { echo "no $source_dsc"; exit 1; }
    # The .dsc is the one the archive's index names...
    dsc_in_index "$source_dsc" ||
        { echo "$(basename "$source_dsc") does not match the archive's index; remove $into to fetch it again"; exit 1; }
    # ...and every file it lists has the size and checksum it gives.
    listed=$(sed -n '/^Checksums-Sha256:/,/^[^ ]/{/^ /p}' "$source_dsc")
    [ -n "$listed" ] || { echo "$(basename "$source_dsc") lists no SHA-256 checksums"; exit 1; }
    while read -r sum size file; do
        { [ -f "$into/$file" ] && [ "$(stat -c %s "$into/$file")" = "$size" ] &&
            [ "$(sha256sum <"$into/$file" | cut -c1-64)" = "$sum" ]; } ||
            { echo "$file does not match $(basename "$source_dsc"); remove $into to fetch it again"; exit 1; }
        echo "checked against $(basename "$source_dsc"): $file"
    done <<<"$listed"
}

dsc_in_index() {
    local file want
    file=$(basename "$1")
    want=$(apt-cache showsrc "${file%%_*}" |
        awk -v f="$file" '/^Checksums-Sha256:/ { on = 1; next } /^[^ ]/ { on = 0 } on && $3 == f && !seen++ { print $1 }')
    [ -n "$want" ] && [ "$want" = "$(sha256sum <"$1" | cut -c1-64)" ]
}

fetch_orig() {
    local name=$1 revision=$2 into=$3 line uri file size sum
    line=$(apt-get source --print-uris "$name=$revision" 2>/dev/null |
        sed -n "s/^'\([^']*\)' \(${name}_[^ ]*\.orig\.tar\.[a-z0-9]*\) \([0-9]*\) SHA256:\([0-9a-f]*\)$/\1 \2 \3 \4/p" | head -1) || true
    read -r uri file size sum <<<"$line"
    [ -n "${sum:-}" ] || { echo "the archive's index has no upstream tarball of $name $revision"; exit 1; }
    source_orig=$into/$file
    source_index=$into/${name}_${revision#*:}.index
    if [ ! -f "$into/.kestrune-fetched" ] || [ "$(cat "$into/.kestrune-fetched")" != "$revision orig" ]; then
        rm -rf "$into" && mkdir -p "$into"
        /usr/lib/apt/apt-helper download-file "$uri" "$source_orig" "SHA256:$sum" >"$into/apt-source.log" 2>&1 ||
            { cat "$into/apt-source.log"; echo "could not fetch $file"; exit 1; }
        echo "$revision orig" >"$into/.kestrune-fetched"
    fi
    { [ "$(stat -c %s "$source_orig")" = "$size" ] && [ "$(sha256sum <"$source_orig" | cut -c1-64)" = "$sum" ]; } ||
        { echo "$file does not match the archive's index; remove $into to fetch it again"; exit 1; }
    apt-cache showsrc "$name" | awk -v v="$revision" 'BEGIN { RS = ""; ORS = "\n\n" } index($0 "\n", "\nVersion: " v "\n") && !seen++' >"$source_index"
    [ -s "$source_index" ] || { echo "the archive's index has no entry of $name $revision"; exit 1; }
    echo "checked against the archive's index: $file"
}

debian_pin() {
    local list line
    list=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/packaging/windows/debian-pins.txt
    line=$(awk -v id="$1" '/^\[/ { on = ($0 == "[sources]"); next } on && $1 == id { print $2, $3, ($6 == "" ? "dsc" : $6); exit }' "$list")
    [ -n "$line" ] || { echo "$list names no $1"; exit 1; }
    # shellcheck disable=SC2034 # the caller's
    read -r pin_package pin_version pin_from <<<"$line"
}
