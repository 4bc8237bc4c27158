#!/usr/bin/env bash
# The release check's comparisons (tools/release-compare.sh) on small fake
# releases: two dist/ folders, and the Debian package built again from the
# source archive beside the release's. Each case changes one file of a
# release that is otherwise the same and holds the check to its exact
# verdict: passed, or the message that names the file.
#
#   tests/tools/release-compare.sh
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source-path=SCRIPTDIR source=cases.sh
. "$here/cases.sh" release_compare

# release NAME: a small release in $work/NAME, as make release lays one out.
release() {
    local dir=$work/$1
    rm -rf "$dir"
    mkdir -p "$dir/kestrune-1.2.3-windows-x64/platforms"
    printf 'source archive\n' >"$dir/kestrune-1.2.3.tar.gz"
    printf 'debian package\n' >"$dir/kestrune_1.2.3_amd64.deb"
    printf 'Kestrune 1.2.3\n' >"$dir/BUILDINFO"
    printf 'program\n' >"$dir/kestrune-1.2.3-windows-x64/kestrune.exe"
    printf 'platform plugin\n' >"$dir/kestrune-1.2.3-windows-x64/platforms/qwindows.dll"
    sums "$1"
}
# sums NAME: that release's SHA256SUMS, of every other file.
sums() {
    (cd "$work/$1" && find . -type f ! -name SHA256SUMS | LC_ALL=C sort | xargs sha256sum) >"$work/$1/SHA256SUMS"
}

# check NAME WANT COMMAND...: the comparison, run as the release check runs
# it (its fail ends the check), passes (WANT: passed) or fails saying WANT
# (WORK standing for the work folder).
check() {
    local name=$1 want=${2//WORK/$work} said status=0
    shift 2
    said=$(
        . "$here/../../tools/release-compare.sh"
        # shellcheck disable=SC2317 # called by release-compare.sh's checks
        fail() { echo "release-check: FAILED: $*" >&2; exit 1; }
        "$@" 2>&1 && echo passed
    ) || status=$?
    if [ "$want" = passed ]; then
        { [ "$status" = 0 ] && [ "$said" = passed ]; } ||
            fault "$name: the check failed on releases that are the same (status $status): $said"
    else
        [ "$status" = 1 ] || fault "$name: the check passed (status $status) where it should stop with: $want"
        printf '%s\n' "$want" >"$work/want"
        printf '%s\n' "$said" >"$work/said"
        diff -u --label expected --label "the check's" "$work/want" "$work/said" >"$work/diff" ||
            fault "$name: the check did not say what differs (- expected, + the check's)" "$work/diff"
    fi
}

# --- two releases: same A B ---------------------------------------------------
release one
release two
check "two releases the same" passed same one two
printf 'debian package, other bytes\n' >"$work/two/kestrune_1.2.3_amd64.deb"
check "the Debian package differs" \
    "release-check: FAILED: kestrune_1.2.3_amd64.deb differs between one and two" \
    same one two
# As a real release differs: SHA256SUMS with the file it sums, and the
# file named (SHA256SUMS, which sorts before it, last), with what the
# caller adds.
sums two
check "the Debian package and SHA256SUMS differ" \
    "release-check: FAILED: kestrune_1.2.3_amd64.deb differs between one and two (see WORK/diffoscope.txt)" \
    same one two " (see $work/diffoscope.txt)"
# The same size, one byte apart, in a folder below the top, and the last
# file of all in the order the check reads them.
release two
printf 'platform pluginX' >"$work/two/kestrune-1.2.3-windows-x64/platforms/qwindows.dll"
check "a file below the top differs by one byte" \
    "release-check: FAILED: kestrune-1.2.3-windows-x64/platforms/qwindows.dll differs between one and two" \
    same one two
release two
rm "$work/two/BUILDINFO"
printf 'extra\n' >"$work/two/NOTES"
check "a file only in one, another only in the other" "1c1
< ./BUILDINFO
---
> ./NOTES
release-check: FAILED: one and two hold different files" same one two

# --- the package built again from the source archive ---------------------------
release two
mkdir -p "$work/build-release"
cp "$work/one/kestrune_1.2.3_amd64.deb" "$work/build-release/"
printf 'cmake cache\n' >"$work/build-release/CMakeCache.txt"
check "the rebuilt package the release's" passed same_rebuilt_package "$work/build-release" "$work/one" 1.2.3
printf 'debian package, other bytes\n' >"$work/build-release/kestrune_1.2.3_amd64.deb"
check "the rebuilt package differs" \
    "release-check: FAILED: the source archive builds another kestrune_1.2.3_amd64.deb than the release's" \
    same_rebuilt_package "$work/build-release" "$work/one" 1.2.3
# Only the package differs: the source archive beside it is the same.
cp "$work/one/kestrune-1.2.3.tar.gz" "$work/build-release/"
check "the rebuilt package differs, the archive beside it the same" \
    "release-check: FAILED: the source archive builds another kestrune_1.2.3_amd64.deb than the release's" \
    same_rebuilt_package "$work/build-release" "$work/one" 1.2.3
rm "$work/build-release/kestrune_1.2.3_amd64.deb"
cp "$work/one/kestrune_1.2.3_amd64.deb" "$work/build-release/kestrune_1.2.2_amd64.deb"
check "the rebuilt package of another version" \
    "release-check: FAILED: the source archive built no kestrune_1.2.3_amd64.deb (in WORK/build-release: kestrune_1.2.2_amd64.deb)" \
    same_rebuilt_package "$work/build-release" "$work/one" 1.2.3

finish "every difference named, the same releases passed"
