# Debian source packages for the Windows build, fetched by name and exact
# version and checked, so that what is built is exactly what the archive
# publishes. Sourced by build-qt.sh and build-nsis.sh.
#
#   fetch_source NAME VERSION DIR
#     Debian's source package NAME at VERSION into DIR, its files as fetched
#     (once: a later call finds them there). apt checks the .dsc against the
#     archive's signed index; both checks are made here again, on every call:
#     the .dsc is the one the index names, and every file it lists has the
#     size and SHA-256 it gives. Sets source_dsc to the .dsc's path. Any
#     mismatch, or a package the archive does not serve, ends the caller
#     with a message (tools/windows/deps.sh adds the deb-src entries).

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
    want=$(apt-cache showsrc "$name" |
        awk -v f="$(basename "$source_dsc")" '/^Checksums-Sha256:/ { on = 1; next } /^[^ ]/ { on = 0 } on && $3 == f && !seen++ { print $1 }')
    [ -n "$want" ] && [ "$want" = "$(sha256sum <"$source_dsc" | cut -c1-64)" ] ||
        { echo "$(basename "$source_dsc") does not match the archive's index; remove $into to fetch it again"; exit 1; }
    # ...and every file it lists has the size and checksum it gives.
    listed=$(sed -n '/^Checksums-Sha256:/,/^[^ ]/{/^ /p}' "$source_dsc")
    [ -n "$listed" ] || { echo "$(basename "$source_dsc") lists no SHA-256 checksums"; exit 1; }
    while read -r sum size file; do
        [ -f "$into/$file" ] && [ "$(stat -c %s "$into/$file")" = "$size" ] &&
            [ "$(sha256sum <"$into/$file" | cut -c1-64)" = "$sum" ] ||
            { echo "$file does not match $(basename "$source_dsc"); remove $into to fetch it again"; exit 1; }
        echo "checked against $(basename "$source_dsc"): $file"
    done <<<"$listed"
}
