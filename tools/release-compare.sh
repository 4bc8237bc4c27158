# Sourced by tools/release-check.sh: how it holds two releases, and the
# Debian package built again from the source archive, to the same bytes.
# The caller defines fail MESSAGE, which ends the check, and work, the
# folder the releases are kept in (tests/tools/release-compare.sh holds
# these to small fake releases).
# shellcheck shell=bash disable=SC2154

# same A B [MORE]: the two folders $work/A and $work/B hold the same
# files, byte for byte; the first that differs is named (and MORE said after
# it), a SHA256SUMS last, as it differs only where another file does.
same() {
    local a=$work/$1 b=$work/$2 f
    diff <(cd "$a" && find . -type f | LC_ALL=C sort) <(cd "$b" && find . -type f | LC_ALL=C sort) ||
        fail "$1 and $2 hold different files${3:-}"
    while read -r f; do
        cmp -s "$a/$f" "$b/$f" || fail "${f#./} differs between $1 and $2${3:-}"
    done < <(cd "$a" && find . -type f | LC_ALL=C sort | grep -vx ./SHA256SUMS; [ ! -f "$a/SHA256SUMS" ] || echo ./SHA256SUMS)
}

# same_rebuilt_package BUILD RELEASE VERSION: the Debian package that cpack
# made in the folder BUILD, from the source archive, is the release's
# kestrune_VERSION_amd64.deb in the folder RELEASE, byte for byte.
same_rebuilt_package() {
    local deb=kestrune_$3_amd64.deb
    [ -f "$2/$deb" ] || fail "the release holds no $deb"
    [ -f "$1/$deb" ] || fail "the source archive built no $deb (in $1: $(cd "$1" && echo *.deb))"
    cmp -s "$1/$deb" "$2/$deb" || fail "the source archive builds another $deb than the release's"
}
