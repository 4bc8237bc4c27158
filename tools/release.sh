#!/usr/bin/env bash
# make release: everything a release of the checked-out commit publishes,
# into dist/:
#   kestrune-V.tar.gz                    the source (git archive of the commit)
#   kestrune_V_amd64.deb                 the Debian package (build-release/)
#   kestrune-V-windows-x64.zip           the Windows zip and installer
#   kestrune-V-windows-x64-setup.exe     (build-release-windows/)
#   kestrune-V-windows-x64*.cdx.json     the SBOM of each (CycloneDX 1.5)
#   *.dsc, *.tar.*, *-configure.txt      the source of what they ship that was
#                                        built from source: the Debian source
#                                        packages of Qt, of the libraries linked
#                                        into it, of the GCC runtime and of
#                                        NSIS, Qt's configure line
#                                        (tools/windows/copy-corresponding-sources.sh)
#   SOURCES-MISSING.txt                  (when needed) what the Debian archive
#                                        lists and does not serve
#   BUILDINFO                            the commit and the tools that made them
#   SHA256SUMS                           the checksums of all of the above
#   SHA256SUMS.asc                       its OpenPGP signature, when signed
# Every file but SHA256SUMS.asc is the same bytes from any clone of the
# commit: SOURCE_DATE_EPOCH is the commit's time, and the builds keep no
# path, umask, locale or time of their own (make release-check shows it).
#
# Signed when the publisher names the keys, unsigned otherwise:
#   KESTRUNE_SIGN_PKCS12, KESTRUNE_SIGN_PASSWORD_FILE, KESTRUNE_SIGN_TIMESTAMP_URL
#       Authenticode for every program and DLL the Windows packages ship,
#       install or unpack, the uninstaller and the installer, each
#       time-stamped by the RFC 3161 authority at that address, which a key
#       needs (tools/windows/sign.sh)
#   KESTRUNE_GPG_KEY
#       the OpenPGP key (an id or fingerprint gpg knows; GNUPGHOME as gpg
#       reads it) that signs SHA256SUMS
# JOBS sets the builds' parallel jobs (default 6).
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/errtrap.sh"
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
jobs=${JOBS:-6}
fail() { echo "release: $*" >&2; exit 1; }

# Only what is committed is released.
changes=$(git status --porcelain --untracked-files=normal)
[ -z "$changes" ] || fail "the checkout has uncommitted changes; commit or remove them first:
$changes"
commit=$(git rev-parse HEAD)

# Nothing the Windows packages are built from has a newer fix in Debian:
# every source package of packaging/windows/debian-pins.txt is the newest
# its suites list (tools/windows/check-pins-newest.sh). A newer one fails the
# release by name; with KESTRUNE_STALE_SOURCES=warn (make release-check, in
# CI) it is a warning. A newer version whose files the archive does not
# serve is reported and named in dist/SOURCES-MISSING.txt.
stale=()
[ "${KESTRUNE_STALE_SOURCES:-fail}" != warn ] || stale=(--warn)
not_served=$(mktemp)
trap 'rm -f "$not_served"' EXIT
tools/windows/check-pins-newest.sh "${stale[@]}" "$not_served" ||
    fail "a Debian source the Windows packages are built from is not the newest (above)"
export SOURCE_DATE_EPOCH
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct "$commit")
started=$(date +%s)
echo "== release of $commit ($(git log -1 --format=%cI "$commit"), SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH)"

# --- the Debian package ------------------------------------------------------
# The program alone, stripped by CPack: the tests are make test's.
linux=$root/build-release
cmake -S "$root" -B "$linux" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF >/dev/null
cmake --build "$linux" -j "$jobs"
rm -f "$linux"/kestrune_*.deb
# cpack makes the package's folders with the caller's umask.
(cd "$linux" && umask 022 && cpack -G DEB >/dev/null)
deb=$(ls "$linux"/kestrune_*_amd64.deb)
lintian --fail-on error "$deb"
version=$(dpkg-deb -f "$deb" Version)

# --- Windows -------------------------------------------------------------------
# A configured tree is configured again, so that it takes this commit's time.
windows=$root/build-release-windows
[ ! -f "$windows/CMakeCache.txt" ] || cmake "$windows" >/dev/null
BUILD_TESTING=OFF JOBS=$jobs tools/windows/build.sh "$windows"
zip=$windows/kestrune-$version-windows-x64.zip
installer=$windows/kestrune-$version-windows-x64-setup.exe
{ [ -f "$zip" ] && [ -f "$installer" ]; } || fail "the Windows build made no $version packages"

# --- dist/ -----------------------------------------------------------------------
dist=$root/dist
rm -rf "$dist"
mkdir -p "$dist"
source=kestrune-$version.tar.gz
# The archive's members carry the commit's time and fixed modes whatever the
# caller's git settings (tar.umask, line-end conversion); gzip stores no
# name or time.
GIT_CONFIG_GLOBAL=/dev/null GIT_CONFIG_NOSYSTEM=1 \
    git -c tar.umask=0022 -c core.autocrlf=false -c core.eol=lf \
    archive --format=tar --prefix="kestrune-$version/" "$commit" | gzip -9n >"$dist/$source"
cp "$deb" "$zip" "$installer" "$dist/"
files=("$source" "$(basename "$deb")" "$(basename "$zip")" "$(basename "$installer")")

# Each Windows package's SBOM (CycloneDX 1.5: every file it holds, with its
# component, version, licence, supplier and SHA-256), and beside them the
# source of what they ship that was built from source: the Debian source
# packages as fetched, and Qt's configure line (tools/windows/copy-corresponding-sources.sh).
tools/windows/notices.py release "$windows" "$zip" "$installer" "$dist"
files+=("$(basename "$zip").cdx.json" "$(basename "$installer").cdx.json")
sources=$(tools/windows/copy-corresponding-sources.sh "$windows" "$dist")
mapfile -t sources <<<"$sources"
if [ -s "$not_served" ]; then
    sed 's/^/release: WARNING: /' "$not_served" >&2
    cat "$not_served" >>"$dist/SOURCES-MISSING.txt"
    printf '%s\n' "${sources[@]}" | grep -qx SOURCES-MISSING.txt || sources+=(SOURCES-MISSING.txt)
fi
files+=("${sources[@]}")

tool() { dpkg-query -W -f='${Package} ${Version}\n' "$@" 2>/dev/null || true; }
nsis_version=$("$(tools/windows/build-nsis.sh | tail -1)" -VERSION)
# The source package the Qt in the zip was built from, as build-qt.sh
# records it beside that Qt.
qt_prefix=$(tools/windows/build-qt.sh 2>/dev/null | tail -1)
qt_source=$(cat "$qt_prefix/.kestrune-source") || fail "no record of Qt for Windows' source in $qt_prefix"
qt_libraries=$qt_prefix/.kestrune-libraries
[ -f "$qt_libraries" ] || fail "no record of Qt for Windows' libraries in $qt_prefix"
{
    echo "Kestrune $version"
    echo "commit $commit"
    echo "SOURCE_DATE_EPOCH $SOURCE_DATE_EPOCH"
    echo
    echo "$source: git archive --prefix=kestrune-$version/ of the commit, gzip -9n"
    echo "$(basename "$deb"): make release's build-release/ (RelWithDebInfo, the program only), cpack -G DEB"
    echo "$(basename "$zip"): tools/windows/build.sh, the installed tree of build-release-windows/ (Release)"
    echo "$(basename "$installer"): makensis packaging/windows/kestrune.nsi over that tree"
    echo "NSIS: makensis $nsis_version and its stubs, built by tools/windows/build-nsis.sh from Debian's nsis ${nsis_version#v} source"
    echo "Qt for Windows: built by tools/windows/build-qt.sh from Debian's $qt_source source, linked against"
    echo "  (tools/windows/build-libs.sh, static, from Debian's source packages):"
    sed 's/^\([^ ]*\) \(.*\)$/    \1: \2/' "$qt_libraries"
    echo "*.cdx.json: the SBOM of each Windows package (CycloneDX 1.5), by tools/windows/notices.py"
    echo "The source of what the Windows packages ship (tools/windows/copy-corresponding-sources.sh):"
    printf '  %s\n' "${sources[@]}"
    echo
    echo "Built on Debian $(cat /etc/debian_version) with:"
    tool cmake g++-12 qt6-base-dev qt6-base-dev-tools g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 \
        mingw-w64-x86-64-dev scons zip gzip git dpkg-dev fonts-liberation2 osslsigncode | sed 's/^/  /'
} >"$dist/BUILDINFO"
files+=(BUILDINFO)

(cd "$dist" && printf '%s\n' "${files[@]}" | LC_ALL=C sort | xargs sha256sum -- >SHA256SUMS)
if [ -n "${KESTRUNE_GPG_KEY:-}" ]; then
    gpg --batch --yes --local-user "$KESTRUNE_GPG_KEY" --armor --detach-sign \
        --output "$dist/SHA256SUMS.asc" "$dist/SHA256SUMS"
fi

# --- where each file came from ------------------------------------------------
echo "== dist/ of $commit, in $(( $(date +%s) - started )) s"
signed=unsigned
[ -z "${KESTRUNE_SIGN_PKCS12:-}" ] || signed="Authenticode-signed by $(basename "$KESTRUNE_SIGN_PKCS12")"
(cd "$dist" && for f in "${files[@]}" SHA256SUMS; do
    printf '%10d  %s  %s\n' "$(stat -c %s "$f")" "$(sha256sum "$f" | cut -c1-64)" "$f"
done)
echo "  $source: git archive of $commit"
echo "  $(basename "$deb"): build-release/, lintian clean"
echo "  $(basename "$zip"), $(basename "$installer"): build-release-windows/, $signed"
if [ -f "$dist/SHA256SUMS.asc" ]; then
    echo "  SHA256SUMS.asc: signed by OpenPGP key $KESTRUNE_GPG_KEY"
else
    echo "  SHA256SUMS: not signed (no KESTRUNE_GPG_KEY)"
fi
