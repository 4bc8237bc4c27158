#!/usr/bin/env bash
# Cross-builds Kestrune for Windows x86-64 in build-windows/ (or $1) against
# the Qt that build-qt.sh keeps in the cache, then packs the zip and the
# installer there.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build-windows}
jobs=${JOBS:-6}

prefix=$("$root/tools/windows/build-qt.sh" | tail -1)
start=$(date +%s)
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$prefix/lib/cmake/Qt6/qt.toolchain.cmake" \
        -DCMAKE_BUILD_TYPE=Release
fi
cmake --build "$build" --parallel "$jobs"
rm -f "$build"/kestrune-*-windows-x64*
(cd "$build" && cpack)
echo "Kestrune for Windows built and packed in $(( $(date +%s) - start )) s:"
ls -l "$build"/kestrune-*-windows-x64.zip "$build"/kestrune-*-windows-x64-setup.exe
