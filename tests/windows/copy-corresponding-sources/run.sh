#!/usr/bin/env bash
# tools/windows/copy-corresponding-sources.sh against an archive index of the test's own (a stub
# of apt-cache showsrc): a .dsc is copied into the release only when it is,
# byte for byte, the one the index names; one changed since it was fetched,
# or one the index does not name, stops the copy with nothing of it copied.
#
#   tests/windows/copy-corresponding-sources/run.sh
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../../../tools/errtrap.sh"
script=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)/tools/windows/copy-corresponding-sources.sh
work=$(mktemp -d "${TMPDIR:-/tmp}/kestrune-sources.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/build/generated" "$work/src"
faults=0
fail() { echo "FAIL copy_corresponding_sources: $*" >&2; faults=$((faults + 1)); }

# The index: what apt-cache showsrc prints of $work/index, whatever it is asked.
cat >"$work/bin/apt-cache" <<'EOF'
#!/bin/sh
[ "$1" = showsrc ] || { echo "apt-cache: the test's index answers showsrc alone" >&2; exit 100; }
cat "$KESTRUNE_TEST_INDEX"
EOF
chmod +x "$work/bin/apt-cache"
export PATH=$work/bin:$PATH KESTRUNE_TEST_INDEX=$work/index

echo "the upstream tarball" >"$work/src/zz_1.0.orig.tar.xz"
cat >"$work/src/zz_1.0-1.dsc" <<EOF
Format: 3.0 (quilt)
Source: zz
Version: 1.0-1
Checksums-Sha256:
 $(sha256sum <"$work/src/zz_1.0.orig.tar.xz" | cut -c1-64) $(stat -c %s "$work/src/zz_1.0.orig.tar.xz") zz_1.0.orig.tar.xz
EOF
echo "dsc $work/src/zz_1.0-1.dsc" >"$work/build/generated/sources.txt"

# index FILE SUM: an index whose zz record names FILE with that SHA-256.
index() {
    printf 'Package: zz\nVersion: 1.0-1\nChecksums-Sha256:\n %s 100 %s\n\n' "$2" "$1" >"$work/index"
}
# check NAME STATUS [OUTPUT...]: copy-corresponding-sources.sh ends with STATUS, and its
# standard output, what it copied, is those lines.
check() {
    local name=$1 want=$2 status=0
    shift 2
    rm -rf "$work/dest"
    "$script" "$work/build" "$work/dest" >"$work/out" 2>"$work/err" || status=$?
    [ "$status" = "$want" ] || fail "$name: exit status $status, not $want: $(cat "$work/err")"
    [ "$(cat "$work/out")" = "$(printf '%s\n' "$@")" ] || fail "$name: copied $(tr '\n' ' ' <"$work/out"), not $*"
    [ "$want" = 0 ] || grep -q "is not the zz_1.0-1.dsc that the archive's signed index names" "$work/err" ||
        fail "$name: no message naming the .dsc: $(cat "$work/err")"
}

sum=$(sha256sum <"$work/src/zz_1.0-1.dsc" | cut -c1-64)
index zz_1.0-1.dsc "$sum"
check "the .dsc the index names" 0 zz_1.0-1.dsc zz_1.0.orig.tar.xz
index zz_1.0-1.dsc "$(echo other | sha256sum | cut -c1-64)"
check "a .dsc changed since it was fetched" 1
index zz_1.0-2.dsc "$sum"
check "a .dsc the index does not name" 1

[ "$faults" = 0 ] || { echo "copy_corresponding_sources: $faults failed" >&2; exit 1; }
echo "copy_corresponding_sources: every case as expected"
