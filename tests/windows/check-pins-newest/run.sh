#!/usr/bin/env bash
# tools/windows/check-pins-newest.sh against an archive of the test's own: each
# case a pin list and what the archive lists and serves, held to the exact
# output, exit status and MISSING file that the check must give, in each mode
# it names. apt-cache, apt-get, apt-helper and dpkg-query are the small stubs
# of bin/, which read the case; dpkg's version order is dpkg's own.
#
#   tests/windows/check-pins-newest/run.sh
#
# A case, on standard input of check NAME MODES STATUS (MODES: plain,
# --warn, or both):
#   pin ID PACKAGE VERSION SUITES CPE [FROM]   a line of the pin list
#   madison PACKAGE VERSION SUITE/COMPONENT [ARCH] KIND
#                                              a line that apt-cache madison prints
#   serve FILE                                 a file the archive serves (others: 404)
#   installed PACKAGE SOURCE VERSION           an installed package, built from SOURCE
#   > LINE                                     the check's output, every line of it
#   missing: LINE                              MISSING, every line of it
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../../../tools/errtrap.sh"
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
script=$here/../../../tools/windows/check-pins-newest.sh
work=$(mktemp -d "${TMPDIR:-/tmp}/kestrune-check-pins-newest.XXXXXX")
trap 'rm -rf "$work"' EXIT
export PATH=$here/bin:$PATH KESTRUNE_APT_HELPER=$here/bin/apt-helper KESTRUNE_NO_APT_UPDATE=1
export KESTRUNE_TEST_ARCHIVE=$work/archive KESTRUNE_DEBIAN_PINS=$work/debian-pins.txt
pins=$KESTRUNE_DEBIAN_PINS
faults=0

check() {
    local name=$1 modes=$2 want=$3 mode status
    cat >"$KESTRUNE_TEST_ARCHIVE"
    { echo '# ID PACKAGE VERSION SUITES CPE [FROM]'; echo '[sources]'; sed -n 's/^pin //p' "$KESTRUNE_TEST_ARCHIVE"; } >"$pins"
    sed -n 's/^> //p' "$KESTRUNE_TEST_ARCHIVE" >"$work/want-output"
    sed -n 's/^missing: //p' "$KESTRUNE_TEST_ARCHIVE" >"$work/want-missing"
    [ "$modes" != both ] || modes="plain --warn"
    for mode in $modes; do
        : >"$work/missing"
        status=0
        if [ "$mode" = --warn ]; then
            "$script" --warn "$work/missing" >"$work/output" 2>&1 || status=$?
        else
            "$script" "$work/missing" >"$work/output" 2>&1 || status=$?
        fi
        [ "$status" = "$want" ] || fail "$name ($mode): exit status $status, not $want"
        diff -u --label expected --label output "$work/want-output" "$work/output" >"$work/diff" ||
            fail "$name ($mode): the output differs (- expected, + the check's)" "$work/diff"
        diff -u --label expected --label MISSING "$work/want-missing" "$work/missing" >"$work/diff" ||
            fail "$name ($mode): MISSING differs (- expected, + the check's)" "$work/diff"
    done
}
fail() {
    echo "FAIL check_pins_newest: $1" >&2
    [ -z "${2:-}" ] || sed 's/^/    /' "$2" >&2
    faults=$((faults + 1))
}

# --- every pin the newest -----------------------------------------------------
# dpkg's order, where a string's is another: an epoch, a ~ revision, u10
# after u9. A binary package's version (+b1) and a suite the pin does not
# name (sid) count for nothing; the runtime's installed package is built
# from the pinned source.
check "every pin the newest" both 0 <<'EOF'
pin libjpeg-turbo libjpeg-turbo 1:2.1.5-4 trixie,trixie-security libjpeg-turbo:libjpeg-turbo
madison libjpeg-turbo 1:2.1.5-4 trixie/main Sources
madison libjpeg-turbo 3.1.0-1 trixie-security/main Sources
serve libjpeg-turbo_2.1.5-4.dsc
pin pcre2 pcre2 10.46-1 trixie,trixie-security pcre:pcre2
madison pcre2 10.46-1~deb13u3 trixie-security/main Sources
madison pcre2 10.46-1 trixie/main Sources
serve pcre2_10.46-1.dsc
pin libpng libpng1.6 1.6.48-1+deb13u10 trixie,trixie-security libpng:libpng
madison libpng1.6 1.6.48-1+deb13u9 trixie/main Sources
madison libpng1.6 1.6.48-1+deb13u10 trixie-security/main Sources
serve libpng1.6_1.6.48-1+deb13u10.dsc
pin md4c md4c 0.5.2-2 trixie,trixie-security md4c_project:md4c
madison md4c 0.5.2-2+b1 trixie/main amd64 Packages
madison md4c 0.5.2-2 trixie/main Sources
madison md4c 0.5.3-1 sid/main Sources
serve md4c_0.5.2-2.dsc
serve md4c_0.5.3-1.dsc
pin gcc-runtime gcc-mingw-w64 25.2 bookworm,bookworm-security gnu:gcc
madison gcc-mingw-w64 25.2 bookworm/main Sources
serve gcc-mingw-w64_25.2.dsc
installed gcc-mingw-w64-x86-64-posix-runtime gcc-mingw-w64 25.2
> check-pins-newest: libjpeg-turbo 1:2.1.5-4: the newest that trixie and trixie-security list
> check-pins-newest: pcre2 10.46-1: the newest that trixie and trixie-security list
> check-pins-newest: libpng1.6 1.6.48-1+deb13u10: the newest that trixie and trixie-security list
> check-pins-newest: md4c 0.5.2-2: the newest that trixie and trixie-security list
> check-pins-newest: gcc-mingw-w64 25.2: the newest that bookworm and bookworm-security list
EOF

# --- a newer version served: a stale pin ---------------------------------------
# It fails the release by name, and is a warning alone with --warn; the
# other pins are checked all the same.
stale_libpng='pin libpng libpng1.6 1.6.48-1+deb13u4 trixie,trixie-security libpng:libpng
madison libpng1.6 1.6.48-1+deb13u4 trixie/main Sources
madison libpng1.6 1.6.48-1+deb13u6 trixie-security/main Sources
serve libpng1.6_1.6.48-1+deb13u4.dsc
serve libpng1.6_1.6.48-1+deb13u6.dsc
pin md4c md4c 0.5.2-2 trixie,trixie-security md4c_project:md4c
madison md4c 0.5.2-2 trixie/main Sources
serve md4c_0.5.2-2.dsc'
check "a newer version served" plain 1 <<EOF
$stale_libpng
> check-pins-newest: libpng1.6 1.6.48-1+deb13u4 is built; trixie-security lists 1.6.48-1+deb13u6
> check-pins-newest: md4c 0.5.2-2: the newest that trixie and trixie-security list
> check-pins-newest: a newer Debian source is out: set its version in packaging/windows/debian-pins.txt and build again
EOF
check "a newer version served, with --warn" --warn 0 <<EOF
$stale_libpng
> check-pins-newest: WARNING: libpng1.6 1.6.48-1+deb13u4 is built; trixie-security lists 1.6.48-1+deb13u6
> check-pins-newest: md4c 0.5.2-2: the newest that trixie and trixie-security list
EOF
# 10.46-1 comes after 10.46-1~deb13u3, and two suites list it.
check "the newer version listed by two suites" plain 1 <<'EOF'
pin pcre2 pcre2 10.46-1~deb13u3 trixie,trixie-security,trixie-updates pcre:pcre2
madison pcre2 10.46-1~deb13u3 trixie-updates/main Sources
madison pcre2 10.46-1 trixie/main Sources
madison pcre2 10.46-1 trixie-security/main Sources
serve pcre2_10.46-1~deb13u3.dsc
serve pcre2_10.46-1.dsc
> check-pins-newest: pcre2 10.46-1~deb13u3 is built; trixie and trixie-security list 10.46-1
> check-pins-newest: a newer Debian source is out: set its version in packaging/windows/debian-pins.txt and build again
EOF

# --- a newer version listed, its .dsc not served -----------------------------------
# Reported and named in MISSING; the newest version served is held against
# the pin instead (u10, the newest, is tried before u9).
check "the newest listed not served, the next one served" plain 1 <<'EOF'
pin libpng libpng1.6 1.6.48-1+deb13u8 trixie,trixie-security,trixie-proposed-updates libpng:libpng
madison libpng1.6 1.6.48-1+deb13u8 trixie/main Sources
madison libpng1.6 1.6.48-1+deb13u9 trixie-proposed-updates/main Sources
madison libpng1.6 1.6.48-1+deb13u10 trixie-security/main Sources
serve libpng1.6_1.6.48-1+deb13u8.dsc
serve libpng1.6_1.6.48-1+deb13u9.dsc
serve libpng1.6_1.6.48.orig.tar.xz
> check-pins-newest: WARNING: trixie-security lists libpng1.6 1.6.48-1+deb13u10, but the archive does not serve its .dsc
> check-pins-newest: libpng1.6 1.6.48-1+deb13u8 is built; trixie-proposed-updates lists 1.6.48-1+deb13u9
> check-pins-newest: a newer Debian source is out: set its version in packaging/windows/debian-pins.txt and build again
missing: libpng1.6 1.6.48-1+deb13u10 (listed by trixie-security): not served by the Debian archive this release was made with; 1.6.48-1+deb13u8 is built
EOF
check "the newest listed not served, the pin the newest served" both 0 <<'EOF'
pin freetype freetype 2.13.3+dfsg-1+deb13u1 trixie,trixie-security freetype:freetype
madison freetype 2.13.3+dfsg-1+deb13u2 trixie/main Sources
madison freetype 2.13.3+dfsg-1+deb13u1 trixie-security/main Sources
serve freetype_2.13.3+dfsg-1+deb13u1.dsc
> check-pins-newest: WARNING: trixie lists freetype 2.13.3+dfsg-1+deb13u2, but the archive does not serve its .dsc
> check-pins-newest: freetype 2.13.3+dfsg-1+deb13u1: the newest that trixie and trixie-security list whose files the archive serves
missing: freetype 2.13.3+dfsg-1+deb13u2 (listed by trixie): not served by the Debian archive this release was made with; 2.13.3+dfsg-1+deb13u1 is built
EOF

# --- a pin that cannot be built: fails with --warn too ----------------------------
# No longer listed (the security suite has moved on, or never was), or
# listed and not served: its upstream tarball alone is not its source.
check "a pinned version no suite lists, a newer one served" both 1 <<'EOF'
pin libpng libpng1.6 1.6.48-1+deb13u4 trixie,trixie-security libpng:libpng
madison libpng1.6 1.6.48-1 trixie/main Sources
madison libpng1.6 1.6.48-1+deb13u6 trixie-security/main Sources
serve libpng1.6_1.6.48-1+deb13u4.dsc
serve libpng1.6_1.6.48-1+deb13u6.dsc
> check-pins-newest: libpng1.6 1.6.48-1+deb13u4 is built (which trixie and trixie-security no longer list); trixie-security lists 1.6.48-1+deb13u6
EOF
check "a pinned version no suite lists, none newer" both 1 <<'EOF'
pin md4c md4c 0.5.3-1 trixie,trixie-security md4c_project:md4c
madison md4c 0.5.2-2 trixie/main Sources
serve md4c_0.5.2-2.dsc
> check-pins-newest: md4c 0.5.3-1 is pinned (which trixie and trixie-security no longer list), and no newer version can be fetched
EOF
check "a pinned version not served" both 1 <<'EOF'
pin harfbuzz harfbuzz 10.2.0-1+deb13u1 trixie,trixie-security harfbuzz_project:harfbuzz
madison harfbuzz 10.2.0-1+deb13u1 trixie-security/main Sources
serve harfbuzz_10.2.0.orig.tar.xz
serve harfbuzz_10.2.0-1+deb13u1.debian.tar.xz
> check-pins-newest: the archive does not serve harfbuzz 10.2.0-1+deb13u1, which is pinned
EOF
check "a pinned version not served, a newer one served" --warn 1 <<'EOF'
pin libpng libpng1.6 1.6.48-1+deb13u5 trixie,trixie-security libpng:libpng
madison libpng1.6 1.6.48-1+deb13u5 trixie/main Sources
madison libpng1.6 1.6.48-1+deb13u6 trixie-security/main Sources
serve libpng1.6_1.6.48-1+deb13u6.dsc
> check-pins-newest: WARNING: libpng1.6 1.6.48-1+deb13u5 is built; trixie-security lists 1.6.48-1+deb13u6
> check-pins-newest: the archive does not serve libpng1.6 1.6.48-1+deb13u5, which is pinned
EOF
# The cross compiler's runtime: its installed package must be built from the
# pinned source, at the pinned version.
check "the installed runtime built from another source" both 1 <<EOF
pin gcc-runtime gcc-mingw-w64 25.2 bookworm,bookworm-security gnu:gcc
madison gcc-mingw-w64 25.2 bookworm/main Sources
serve gcc-mingw-w64_25.2.dsc
installed gcc-mingw-w64-x86-64-posix-runtime gcc-mingw-w64 25.1
pin winpthreads mingw-w64 10.0.0-3 bookworm,bookworm-security -
madison mingw-w64 10.0.0-3 bookworm/main Sources
serve mingw-w64_10.0.0-3.dsc
> check-pins-newest: gcc-runtime: gcc-mingw-w64-x86-64-posix-runtime is built from gcc-mingw-w64 25.1, $pins pins gcc-mingw-w64 25.2
> check-pins-newest: gcc-mingw-w64 25.2: the newest that bookworm and bookworm-security list
> check-pins-newest: winpthreads: mingw-w64-x86-64-dev is built from nothing installed, $pins pins mingw-w64 10.0.0-3
> check-pins-newest: mingw-w64 10.0.0-3: the newest that bookworm and bookworm-security list
EOF

# --- orig: the upstream tarball alone is built ----------------------------------
# Its tarball must be served, and its .dsc, which the archive does not
# serve, is named in MISSING; a .dsc served now is a warning to build the
# whole source package. A newer version counts when its tarball alone is
# served.
check "orig: its tarball served" both 0 <<'EOF'
pin double-conversion double-conversion 3.3.1-1 trixie,trixie-security - orig
madison double-conversion 3.3.1-1 trixie/main Sources
serve double-conversion_3.3.1.orig.tar.xz
> check-pins-newest: double-conversion 3.3.1-1: the newest that trixie and trixie-security list
missing: double-conversion 3.3.1-1: the archive serves no .dsc of it (nor Debian's changes); its upstream tarball, checked against the archive's index, is built
EOF
check "orig: its tarball not served" both 1 <<'EOF'
pin double-conversion double-conversion 3.3.1-1 trixie,trixie-security - orig
madison double-conversion 3.3.1-1 trixie/main Sources
serve double-conversion_3.3.1-1.debian.tar.xz
> check-pins-newest: the archive does not serve the upstream tarball of double-conversion 3.3.1-1, which is pinned
EOF
check "orig: the archive now serves its .dsc" both 0 <<'EOF'
pin double-conversion double-conversion 3.3.1-1 trixie,trixie-security - orig
madison double-conversion 3.3.1-1 trixie/main Sources
serve double-conversion_3.3.1-1.dsc
serve double-conversion_3.3.1.orig.tar.xz
> check-pins-newest: double-conversion 3.3.1-1: the newest that trixie and trixie-security list
> check-pins-newest: WARNING: the archive now serves double-conversion 3.3.1-1's .dsc: build the whole source package (drop orig from its line)
EOF
check "orig: a newer version's tarball served, with --warn" --warn 0 <<'EOF'
pin double-conversion double-conversion 3.3.1-1 trixie,trixie-security - orig
madison double-conversion 3.3.1-1 trixie/main Sources
madison double-conversion 3.3.2-1 trixie-security/main Sources
serve double-conversion_3.3.1.orig.tar.xz
serve double-conversion_3.3.2.orig.tar.xz
> check-pins-newest: WARNING: double-conversion 3.3.1-1 is built; trixie-security lists 3.3.2-1
missing: double-conversion 3.3.1-1: the archive serves no .dsc of it (nor Debian's changes); its upstream tarball, checked against the archive's index, is built
EOF
check "orig: after a pin that fails, its .dsc still named" both 1 <<'EOF'
pin libpng libpng1.6 1.6.48-1+deb13u6 trixie,trixie-security libpng:libpng
pin double-conversion double-conversion 3.3.1-1 trixie,trixie-security - orig
madison libpng1.6 1.6.48-1+deb13u6 trixie-security/main Sources
madison double-conversion 3.3.1-1 trixie/main Sources
serve double-conversion_3.3.1.orig.tar.xz
> check-pins-newest: the archive does not serve libpng1.6 1.6.48-1+deb13u6, which is pinned
> check-pins-newest: double-conversion 3.3.1-1: the newest that trixie and trixie-security list
missing: double-conversion 3.3.1-1: the archive serves no .dsc of it (nor Debian's changes); its upstream tarball, checked against the archive's index, is built
EOF

[ "$faults" = 0 ] || { echo "check_pins_newest: $faults failed" >&2; exit 1; }
echo "check_pins_newest: every case as expected"
