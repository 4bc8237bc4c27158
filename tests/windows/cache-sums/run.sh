#!/usr/bin/env bash
# tools/windows/cache-sums.py, the check of the Windows build's cache, on a
# small cache of the test's own: a built folder (a DLL, a static library, a
# link to it, a CMake file that names the cache's path), a file beside it
# and a folder of fetched sources, with a record made here by sha256sum.
# Each case plants one fault in a new copy of that cache; the check must
# fail, naming the file at fault, and pass the honest cache. Then the same
# through built_in_cache (tools/windows/cache.sh), as the builds call it.
#
#   tests/windows/cache-sums/run.sh
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../../../tools/errtrap.sh"
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
tool=$here/../../../tools/windows/cache-sums.py
work=$(mktemp -d "${TMPDIR:-/tmp}/kestrune-cache-sums.XXXXXX")
trap 'rm -rf "$work"' EXIT
umask 022
entries=(dir:qt sources:qt-src file:qt-toolchain.cmake)
faults=0

# fixture DIR: the honest cache in DIR, and its record in DIR.sha256.
fixture() {
    local c=$1
    mkdir -p "$c/qt/bin" "$c/qt/lib/cmake" "$c/qt-src/tree"
    printf 'MZ\x90\x00 the DLL' >"$c/qt/bin/Qt6Core.dll"
    printf '!<arch>\n' >"$c/qt/lib/libQt6Core.a"
    ln -s libQt6Core.a "$c/qt/lib/libQt6Core.so"
    echo "set(QT_HOST_PATH $c/qt)" >"$c/qt/lib/cmake/Qt6Config.cmake"
    echo 12 >"$c/qt/.kestrune-build-seconds"
    echo 'set(CMAKE_SYSTEM_NAME Windows)' >"$c/qt-toolchain.cmake"
    echo 'Format: 3.0 (quilt)' >"$c/qt-src/qt_1.dsc"
    echo 'the tarball' >"$c/qt-src/qt_1.orig.tar.xz"
    echo 'fetched' >"$c/qt-src/apt-source.log"
    echo 'unpacked' >"$c/qt-src/tree/README"
    {
        echo '# a comment'
        (cd "$c" && sha256sum qt-src/qt_1.dsc qt-src/qt_1.orig.tar.xz qt-toolchain.cmake qt/bin/Qt6Core.dll qt/lib/libQt6Core.a)
        echo "$(sed "s|$c|/kestrune-windows|g" "$c/qt/lib/cmake/Qt6Config.cmake" | sha256sum | cut -c1-64)  qt/lib/cmake/Qt6Config.cmake"
        echo '->libQt6Core.a  qt/lib/libQt6Core.so'
    } >"$c.sha256"
}

# case NAME WANT FAULT: the check of a cache with FAULT (a command run in
# it) fails and prints WANT, or with WANT "" passes.
case_() {
    local name=$1 want=$2 fault=$3 c=$work/$1 out status=0
    fixture "$c"
    (cd "$c" && eval "$fault")
    out=$("$tool" check "$c.sha256" "$c" "${entries[@]}" 2>&1) || status=$?
    if [ -z "$want" ] && [ "$status" = 0 ]; then
        echo "ok: $name"
    elif [ -n "$want" ] && [ "$status" = 1 ] && grep -qF -- "$want" <<<"$out"; then
        echo "ok: $name: $want"
    else
        echo "FAIL: $name: status $status, wanted $([ -n "$want" ] && echo "a failure naming '$want'" || echo a pass); it printed:"
        printf '    %s\n' "${out//$'\n'/$'\n'    }"
        faults=$((faults + 1))
    fi
}

case_ honest "" :
case_ logs-and-tree-not-checked "" 'echo more >>qt-src/apt-source.log; echo more >>qt-src/tree/README; echo 99 >qt/.kestrune-build-seconds'
case_ changed-byte "qt/bin/Qt6Core.dll: differs" 'printf Z | dd of=qt/bin/Qt6Core.dll bs=1 seek=5 conv=notrunc status=none'
case_ changed-source "qt-src/qt_1.orig.tar.xz: differs" 'echo more >>qt-src/qt_1.orig.tar.xz'
# shellcheck disable=SC2016 # $PWD is the case's cache, where the fault runs
case_ cmake-file-names-another-folder "qt/lib/cmake/Qt6Config.cmake: differs" 'sed -i "s|$PWD|/home/someone/cache|" qt/lib/cmake/Qt6Config.cmake'
case_ missing-file "qt/lib/libQt6Core.a: missing" 'rm qt/lib/libQt6Core.a'
case_ missing-file-beside "qt-toolchain.cmake: missing" 'rm qt-toolchain.cmake'
case_ extra-file "qt/bin/version.dll: not in the record" 'cp qt/bin/Qt6Core.dll qt/bin/version.dll'
case_ extra-source "qt-src/qt_1.debian.tar.xz: not in the record" 'echo patches >qt-src/qt_1.debian.tar.xz'
case_ link-for-a-file "qt/bin/Qt6Core.dll: a link in place of the file" 'mv qt/bin/Qt6Core.dll ../elsewhere.dll && ln -s ../../../elsewhere.dll qt/bin/Qt6Core.dll'
case_ link-for-a-folder "qt/bin: not in the record (a link" 'mv qt/bin ../elsewhere && ln -s ../elsewhere qt/bin'
case_ link-retargeted "qt/lib/libQt6Core.so: not the link to libQt6Core.a" 'ln -sf ../bin/Qt6Core.dll qt/lib/libQt6Core.so'
case_ folder-writable-by-others "qt/lib/: owned by uid" 'chmod o+w qt/lib'
case_ file-writable-by-group "qt/bin/Qt6Core.dll: owned by uid" 'chmod g+w qt/bin/Qt6Core.dll'
case_ cache-writable-by-others "cache-writable-by-others: owned by uid" 'chmod o+w .'
case_ no-record "no record" 'rm ../no-record.sha256'

# The record the check holds a cache to is the one write makes of it.
fixture "$work/written"
"$tool" write "$work/written.new" "$work/written" "the test's" "${entries[@]}"
if diff <(grep -v '^#' "$work/written.sha256" | LC_ALL=C sort -k2) <(grep -v '^#' "$work/written.new"); then
    echo "ok: write makes the record sha256sum makes, in byte order"
else
    echo "FAIL: write's record (+) is not sha256sum's (-)"
    faults=$((faults + 1))
fi

# write refuses a DLL that names the cache's path: it would not be the same
# bytes in another cache.
fixture "$work/names-path"
printf 'MZ\x00 built in %s/qt' "$work/names-path" >"$work/names-path/qt/bin/Qt6Core.dll"
if out=$("$tool" write "$work/names-path.new" "$work/names-path" "the test's" "${entries[@]}" 2>&1); then
    echo "FAIL: write recorded a DLL that names the cache's path"
    faults=$((faults + 1))
elif grep -qF "qt/bin/Qt6Core.dll names the cache's path" <<<"$out"; then
    echo "ok: write refuses a DLL that names the cache's path"
else
    echo "FAIL: write refused a DLL that names the cache's path without naming it: $out"
    faults=$((faults + 1))
fi

# A build that finds its entry built checks it before it says so: with a
# changed byte, built_in_cache ends the build with the check's message, and
# prints nothing where the caller reads the result.
c=$work/built
fixture "$c"
echo k1 >"$c/qt/.kestrune-built"
(cd "$c" && sha256sum qt/.kestrune-built) >>"$c.sha256"
cp "$c.sha256" "$c/qt-k1.sha256"
printf Z | dd of="$c/qt/bin/Qt6Core.dll" bs=1 seek=5 conv=notrunc status=none
status=0
out=$(cache=$c bash -c '. "$1"; cache_sums_dir=$2; built_in_cache "$2/lock" "$2/qt" k1 Qt "$2/qt" qt "${@:3}" 3>"$2/result"' \
    - "$here/../../../tools/windows/cache.sh" "$c" "${entries[@]}" 2>&1) || status=$?
if [ "$status" != 0 ] && grep -qF "qt/bin/Qt6Core.dll: differs" <<<"$out" && [ ! -s "$c/result" ]; then
    echo "ok: built_in_cache: a changed byte in a built entry stops the build"
else
    echo "FAIL: built_in_cache: status $status, result '$(cat "$c/result")'; it printed:"
    printf '    %s\n' "${out//$'\n'/$'\n'    }"
    faults=$((faults + 1))
fi

# A build whose key has no record stops before it builds.
status=0
out=$(cache=$c bash -c '. "$1"; cache_sums_dir=$2; built_in_cache "$2/lock" "$2/qt" k2 Qt "$2/qt" qt "${@:3}"; echo building' \
    - "$here/../../../tools/windows/cache.sh" "$c" "${entries[@]}" 2>&1) || status=$?
if [ "$status" != 0 ] && grep -qF "no record $c/qt-k2.sha256" <<<"$out" && ! grep -q building <<<"$out"; then
    echo "ok: built_in_cache: a key with no record stops the build before it builds"
else
    echo "FAIL: built_in_cache: a key with no record: status $status; it printed:"
    printf '    %s\n' "${out//$'\n'/$'\n'    }"
    faults=$((faults + 1))
fi

[ "$faults" = 0 ] || { echo "$faults case(s) failed"; exit 1; }
