#!/usr/bin/env bash
# Cross-builds Kestrune for Windows x86-64 in build-windows/ (or $1) against
# the Qt that build-qt.sh keeps in the cache, then packs the zip and the
# installer there, with the NSIS that build-nsis.sh keeps beside it.
#   KESTRUNE_VERSION=X.Y.Z  builds that version instead of the project's
#                           (the installer tests' later version)
#   BUILD_TESTING=OFF       builds the program only, without the tests
#   KESTRUNE_SIGN_PKCS12, KESTRUNE_SIGN_PASSWORD_FILE and
#   KESTRUNE_SIGN_TIMESTAMP_URL
#                           sign every program and DLL of the installed
#                           tree, NSIS's plug-ins that the installer
#                           unpacks, the uninstaller and the installer,
#                           each with an RFC 3161 time stamp
#                           (tools/windows/sign.sh); unsigned without them
#   SOURCE_DATE_EPOCH       the time the packages carry (default: the last
#                           commit's), as signing time too
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../errtrap.sh"
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build-windows}
mkdir -p "$build" && build=$(cd "$build" && pwd)
jobs=${JOBS:-6}

prefix=$("$root/tools/windows/build-qt.sh" | tail -1)
makensis=$("$root/tools/windows/build-nsis.sh" | tail -1)
start=$(date +%s)
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$prefix/lib/cmake/Qt6/qt.toolchain.cmake" \
        -DCMAKE_BUILD_TYPE=Release \
        ${KESTRUNE_VERSION:+-DKESTRUNE_VERSION=$KESTRUNE_VERSION} \
        ${BUILD_TESTING:+-DBUILD_TESTING=$BUILD_TESTING}
fi
cmake --build "$build" --parallel "$jobs"
rm -f "$build"/kestrune-*-windows-x64*

# The installed tree, stripped: what the zip and the installer hold.
stage=$build/stage
rm -rf "$stage"
cmake --install "$build" --prefix "$stage" >/dev/null
version=$(sed -n 's/^!define KESTRUNE_VERSION "\(.*\)"$/\1/p' "$build/generated/installer.nsh")
[ -n "$version" ] || { echo "build.sh: no version in $build/generated/installer.nsh" >&2; exit 1; }
# Beside the program's licence, the licence texts and notices of everything
# the tree holds, and COMPONENTS.txt, which names each file's component
# (packaging/windows/components.txt; a file it does not name fails here).
MAKENSIS=$makensis "$root/tools/windows/notices.py" tree "$build" "$stage" "$prefix"

# The same commit packs the same bytes: every packed file carries the
# commit's time, and the signatures are made at that time.
# (A source archive has that time in cmake/source-date.txt.)
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct 2>/dev/null ||
                        sed -n '1{/^[0-9][0-9]*$/p}' "$root/cmake/source-date.txt")
fi
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-0}
find "$stage" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +

# NSIS's plug-ins, which the installer and the uninstaller unpack at run
# time (System.dll, nsDialogs.dll): makensis takes them from a copy of its
# own, so that they can be signed with the rest.
nsis_plugins=$(cd "$(dirname "$makensis")/../share/nsis/Plugins/amd64-unicode" && pwd)
plugins=$build/nsis-plugins
rm -rf "$plugins" && mkdir -p "$plugins"
cp "$nsis_plugins"/*.dll "$plugins/"

# Signed by the publisher's key when one is given: every program and DLL of
# the tree and the plug-ins before they are packed, then the uninstaller
# and the installer as makensis writes them.
sign=()
if [ -n "${KESTRUNE_SIGN_PKCS12:-}" ]; then
    mapfile -t programs < <(find "$stage" "$plugins" -type f \( -iname '*.exe' -o -iname '*.dll' \) | LC_ALL=C sort)
    "$root/tools/windows/sign.sh" "${programs[@]}"
    touch -d "@$SOURCE_DATE_EPOCH" "${programs[@]}"
    sign=(-DKESTRUNE_SIGN=1 -DKESTRUNE_SIGN_TOOL="$root/tools/windows/sign.sh")
fi

# The zip: the tree in one folder, files only, in byte order of their
# names, no owner or extra time fields, and DOS times (which are local
# times) in UTC.
name=kestrune-$version-windows-x64
rm -rf "$build/zip" && mkdir -p "$build/zip"
ln -s ../stage "$build/zip/$name"
(cd "$build/zip" && find -L "$name" -type f | LC_ALL=C sort |
    TZ=UTC0 zip -X -D -q -9 "$build/$name.zip" -@)

# The installer: the project's NSIS script, told every file and folder of
# the tree (parents first, and children first to remove them).
list() { (cd "$stage" && find . -mindepth 1 -type "$1" | sed 's|^\./||' | LC_ALL=C sort "${@:2}") | sed 's|/|\\|g'; }
# shellcheck disable=SC2016 # ${M} and ${BASE} are NSIS's, written as they stand
{
    echo '; Made by tools/windows/build.sh: the files and folders of the installed tree.'
    echo '!macro KESTRUNE_EACH_FILE M'
    list f | sed 's|.*|  !insertmacro ${M} "&"|'
    echo '!macroend'
    echo '!macro KESTRUNE_EACH_FOLDER M BASE'
    list d | sed 's|.*|  !insertmacro ${M} "${BASE}" "&"|'
    echo '!macroend'
    echo '!macro KESTRUNE_EACH_FOLDER_UP M BASE'
    list d -r | sed 's|.*|  !insertmacro ${M} "${BASE}" "&"|'
    echo '!macroend'
} >"$build/generated/files.nsh"
"$makensis" -V2 -INPUTCHARSET UTF8 "${sign[@]}" \
    -DKESTRUNE_GENERATED="$build/generated" -DKESTRUNE_STAGE="$stage" -DKESTRUNE_PLUGINS="$plugins" \
    "$root/packaging/windows/kestrune.nsi"

echo "Kestrune for Windows built and packed in $(( $(date +%s) - start )) s:"
ls -l "$build"/kestrune-*-windows-x64.zip "$build"/kestrune-*-windows-x64-setup.exe
