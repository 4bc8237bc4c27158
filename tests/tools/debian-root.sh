#!/usr/bin/env bash
# tools/debian-root.sh's debian_root_tarball against a stand-in mmdebstrap
# that writes a small tarball and notes how it was called: a tarball made
# once a day and taken from the cache after, refused once a byte of it
# changed, made anew without its record; one tarball per suite and options;
# older ones removed; a cache in a folder others can write to refused; a
# failed mmdebstrap leaving nothing behind.
#
#   tests/tools/debian-root.sh
set -euo pipefail
# The cache must sit in folders no one else can write to, which /tmp is not:
# the scratch folder is made in the current one (CTest's, in the build tree).
TMPDIR=$PWD
# shellcheck source-path=SCRIPTDIR source=cases.sh
. "$(dirname "${BASH_SOURCE[0]}")/cases.sh" debian_root
# shellcheck source=../../tools/debian-root.sh
. "$(dirname "${BASH_SOURCE[0]}")/../../tools/debian-root.sh"

# The stand-ins: mmdebstrap writes its arguments as the tarball (the one
# before the sources) and appends them, with TMPDIR, to $work/calls; it fails
# when $work/fail is there. unshare runs the command it is given; mount does
# nothing.
mkdir -p "$work/bin"
cat >"$work/bin/mmdebstrap" <<'STUB'
#!/usr/bin/env bash
echo "TMPDIR=$TMPDIR $*" >>"$STUB_CALLS"
[ ! -e "$STUB_FAIL" ] || { echo "E: no such suite"; exit 1; }
out=
for a in "$@"; do case $a in *.tar.part) out=$a ;; esac; done
printf '%s\n' "$@" >"$out"
STUB
printf '#!/bin/sh\nshift 3\nexec "$@"\n' >"$work/bin/unshare"
printf '#!/bin/sh\n' >"$work/bin/mount"
chmod 755 "$work/bin/mmdebstrap" "$work/bin/unshare" "$work/bin/mount"
export PATH=$work/bin:$PATH STUB_CALLS=$work/calls STUB_FAIL=$work/fail
mkdir -m 755 "$work/private"
cache=$work/private/cache
calls() { if [ -f "$work/calls" ]; then wc -l <"$work/calls"; else echo 0; fi; }
today=$(date -u +%Y%m%d)

# Made once, then taken from the cache; the hooks bind the cache's .deb files.
t=$(debian_root_tarball --tmpdir="$work" trixie "$cache" wine xvfb 2>"$work/err") || fault "a first tarball: failed" "$work/err"
case $t in "$cache"/trixie-*-"$today".tar) ;; *) fault "a first tarball is named $t" ;; esac
{ [ -f "$t" ] && [ -f "$t.sha256" ]; } || fault "no tarball or no SHA-256 record beside it"
[ "$(stat -c %a "$cache")" = 700 ] || fault "the cache is mode $(stat -c %a "$cache"), not 700"
grep -q "^TMPDIR=$work/debian-root\.[^ ]* .*--include=wine,xvfb .*mount --bind '$cache/debs' .*umount " "$work/calls" ||
    fault "mmdebstrap was not given TMPDIR, the packages and the bound .deb cache" "$work/calls"
again=$(debian_root_tarball --tmpdir="$work" trixie "$cache" xvfb wine 2>"$work/err") || fault "a second call: failed" "$work/err"
{ [ "$again" = "$t" ] && [ "$(calls)" = 1 ]; } || fault "the same suite and packages in another order: $again, mmdebstrap run $(calls) times"

# Each option that changes the root names a tarball of its own.
for options in "--variant=debootstrap" "--source=deb http://deb.debian.org/debian trixie-updates main" \
    "--dpkgopt=force-unsafe-io"; do
    other=$(debian_root_tarball "$options" trixie "$cache" wine xvfb 2>"$work/err") || fault "$options: failed" "$work/err"
    [ "$other" != "$t" ] || fault "$options gives the same tarball as without it"
    rm -f "$other" "$other.sha256"
done

# A byte changed: refused, named, not made anew; without its record: made anew.
n=$(calls)
printf 'X' | dd of="$t" bs=1 seek=3 conv=notrunc status=none
if debian_root_tarball --tmpdir="$work" trixie "$cache" wine xvfb >"$work/out" 2>"$work/err"; then
    fault "a changed tarball was taken"
fi
{ [ ! -s "$work/out" ] && grep -q "^$t is not the tarball mmdebstrap made" "$work/err"; } ||
    fault "a changed tarball is not refused by name" "$work/err"
[ "$(calls)" = "$n" ] || fault "a changed tarball was made anew"
rm "$t.sha256"
{ debian_root_tarball --tmpdir="$work" trixie "$cache" wine xvfb >/dev/null 2>"$work/err" &&
    [ "$(calls)" = $((n + 1)) ] && (cd "$cache" && sha256sum --quiet -c "${t##*/}.sha256"); } ||
    fault "a tarball without its record was not made anew" "$work/err"

# An older day's tarball of the same suite and options goes; another's stays.
old=${t%-*}-20200101.tar
keep=$cache/bookworm-000000000000-20200101.tar
touch "$old" "$old.sha256" "$keep"
rm "$t.sha256"
debian_root_tarball --tmpdir="$work" trixie "$cache" wine xvfb >/dev/null 2>"$work/err" || fault "a new day's tarball: failed" "$work/err"
{ [ ! -e "$old" ] && [ ! -e "$old.sha256" ] && [ -e "$keep" ]; } || fault "older tarballs: $(ls "$cache")"

# A failed mmdebstrap: its log's last lines, nothing left in the cache.
touch "$work/fail"
if debian_root_tarball bookworm "$cache" 2>"$work/err"; then fault "a failed mmdebstrap gave a tarball"; fi
{ grep -q "E: no such suite" "$work/err" && ! compgen -G "$cache/bookworm-*-$today.tar*" >/dev/null &&
    ! compgen -G "$work/debian-root.*" >/dev/null; } ||
    fault "a failed mmdebstrap: its log not shown, or something left: $(ls "$cache" "$work")" "$work/err"
rm "$work/fail"

# A cache in a folder others can write to (even a sticky one) is refused.
mkdir -m 1777 "$work/shared"
if debian_root_tarball trixie "$work/shared/cache" wine 2>"$work/err"; then fault "a cache in a shared folder was taken"; fi
{ grep -q "others can write to $work/shared" "$work/err" && [ ! -e "$work/shared/cache" ]; } ||
    fault "a cache in a shared folder is not refused before anything is made" "$work/err"

finish "made once a day, refused once changed, one per set of options, cache checked"
