#!/usr/bin/env bash
# Cross-builds Kestrune for Windows x86-64 in build-windows/ (or $1) against
# the Qt that build-qt.sh keeps in the cache, then packs the zip and the
# installer there.
#   KESTRUNE_VERSION=X.Y.Z  builds that version instead of the project's
#                           (the installer tests' later version)
#   BUILD_TESTING=OFF       builds the program only, without the tests
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build-windows}
mkdir -p "$build" && build=$(cd "$build" && pwd)
jobs=${JOBS:-6}

prefix=$("$root/tools/windows/build-qt.sh" | tail -1)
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
(cd "$build" && cpack -G ZIP)

# The installer: the project's NSIS script, told every file and folder of
# the tree (parents first, and children first to remove them).
list() { (cd "$stage" && find . -mindepth 1 -type "$1" | sed 's|^\./||' | LC_ALL=C sort "${@:2}") | sed 's|/|\\|g'; }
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
makensis -V2 -INPUTCHARSET UTF8 \
    -DKESTRUNE_GENERATED="$build/generated" -DKESTRUNE_STAGE="$stage" \
    "$root/packaging/windows/kestrune.nsi"

echo "Kestrune for Windows built and packed in $(( $(date +%s) - start )) s:"
ls -l "$build"/kestrune-*-windows-x64.zip "$build"/kestrune-*-windows-x64-setup.exe
