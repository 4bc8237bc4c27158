#!/usr/bin/env bash
# make release-check: the release is the same bytes from any clone, and a
# signed release verifies.
#
#  1. make release (unsigned) in a fresh clone of the checked-out commit,
#     then again under Debian's reprotest, from a copy of a second clone,
#     varied: build path, umask, locale, time zone, the time itself
#     (faketime, a date months ahead), the order a folder lists its files
#     in (disorderfs), environment, HOME, PATH, kernel name and the
#     processors it may use (what is not varied, and why, is said where
#     reprotest runs).
#     Every file in their dist/ must be the same bytes; where one differs,
#     diffoscope's report of the two dist/ is kept in diffoscope.txt and
#     diffoscope.html beside reprotest.log, and the check fails naming the
#     first file that differs.
#     The source archive, unpacked where there is no git, builds the same
#     Debian package.
#     Each Windows package's SBOM is valid CycloneDX 1.5 (tools/sbom/
#     validate.py: Debian's python3-jsonschema against CycloneDX's schema,
#     every licence expression SPDX, every component with a purl, those the
#     NVD names with a CPE, every file in the dependency graph); every file
#     of the zip, and every file the installer installs, is in the package's
#     COMPONENTS.txt and in its SBOM with its SHA-256; every .dsc in dist/
#     has its files beside it, their checksums right (dscverify).
#  2. A throwaway code-signing CA and certificate, an RFC 3161 time-stamp
#     authority on the loopback (openssl ts, tools/windows/test-signing.sh)
#     and a throwaway OpenPGP key (gpg, in a home of its own under /tmp, so
#     that its agent's socket path stays short however deep the work
#     folder), made here and thrown away after; the clone runs make release
#     again, signed:
#     - the signed dist/ is the unsigned one with the signatures removed:
#       every file without a signature the same bytes, and every program
#       and DLL of the zip, its signature removed, the unsigned zip's (a
#       time stamp is the authority's own time, and so are the SBOMs and
#       SHA256SUMS that name the signed bytes, and the installer that
#       carries them, different; SHA256SUMS.asc carries the time it was
#       made);
#     - osslsigncode verify passes, against the throwaway CA, for every
#       program and DLL of the zip, the installer, and every program and
#       DLL the installer installs, each with the authority's time stamp;
#     - the source archive, the Debian package and every file of the zip
#       that is not a program or DLL are those of the unsigned release;
#     - gpg --verify passes for SHA256SUMS.asc, and sha256sum -c for every
#       file;
#     - under Wine, the signed installer installs silently, the installed
#       program starts (its main menu appears) and ends by its Exit button,
#       and the uninstaller removes it silently.
#
#   tools/release-check.sh [WORK_DIR]     (default: build-release-check/)
#
# JOBS sets the builds' parallel jobs. Qt for Windows comes from its cache,
# as for make windows (KESTRUNE_WINDOWS_CACHE, named to the builds, whose
# HOME reprotest varies). KESTRUNE_WINDOWS_DISPLAY picks the X display for the
# Wine part (default: a free one).
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/errtrap.sh"
root=$(cd "$(dirname "$0")/.." && pwd)
work=${1:-$root/build-release-check}
jobs=${JOBS:-6}
fail() { echo "release-check: FAILED: $*" >&2; exit 1; }
step() { echo "== release-check: $* ($(( $(date +%s) - started )) s)"; }
started=$(date +%s)
. "$root/tools/windows/wine.sh"
pids=()
program=
gnupg=
cleanup() {
    stop_wine_desktop
    if [ -n "$gnupg" ]; then
        GNUPGHOME=$gnupg gpgconf --kill all 2>/dev/null || true
        rm -rf "$gnupg"
    fi
}
trap cleanup EXIT
trap 'exit 1' INT TERM

commit=$(git -C "$root" rev-parse HEAD)
[ -z "$(git -C "$root" status --porcelain --untracked-files=normal)" ] ||
    echo "release-check: the checkout has uncommitted changes; the check is of $commit as committed" >&2
rm -rf "$work"
mkdir -p "$work"
work=$(cd "$work" && pwd)

# The clone builds the control release, and the signed one after it; the
# varied build starts from a copy of a second, untouched clone.
clone=$work/clone/kestrune
pristine=$work/pristine/kestrune
for dir in "$clone" "$pristine"; do
    git clone -q --no-hardlinks "$root" "$dir"
    git -C "$dir" checkout -q --detach "$commit" 2>/dev/null ||
        { git -C "$dir" fetch -q origin "$commit" && git -C "$dir" checkout -q --detach "$commit"; }
done
# A newer Debian source of what the Windows packages are built from is a
# warning here, not a failure (tools/windows/check-pins-newest.sh).
export JOBS=$jobs KESTRUNE_STALE_SOURCES=warn
export KESTRUNE_WINDOWS_CACHE=${KESTRUNE_WINDOWS_CACHE:-$HOME/.cache/kestrune-windows}

# same A B [MORE], same_rebuilt_package BUILD RELEASE VERSION
. "$root/tools/release-compare.sh"

# --- 1. two unsigned releases, the second varied --------------------------------
# The control: make release in the clone, with umask 022, the C.UTF-8 locale
# and UTC, its dist/ where reprotest takes it (--control-build). reprotest
# then copies the untouched clone into $work/tmp, makes the release there
# under its variations, on more processors than the control's $jobs jobs
# ask for, and compares the two dist/.
step "make release in the clone (umask 022, LC_ALL=C.UTF-8, TZ=UTC; log: unsigned.log)"
(cd "$clone" && umask 022 && LC_ALL=C.UTF-8 TZ=UTC tools/release.sh >"$work/unsigned.log" 2>&1) ||
    { tail -30 "$work/unsigned.log"; fail "make release in $clone (log: $work/unsigned.log)"; }
grep '^check-pins-newest: WARNING' "$work/unsigned.log" || true
control=$work/control/source-root/dist
mkdir -p "${control%/dist}"
cp -a "$clone/dist" "$control"
step "reprotest: make release again, varied (log: reprotest.log)"
store=$work/reprotest
mkdir -p "$work/tmp"
# Not varied: ASLR (on in both builds), the user and group (the build needs
# the Windows cache, which is its user's), nor the host and domain name:
# without sudo reprotest names the host inside a user namespace of its own,
# where apt, asked by the release whether its Debian sources are the newest,
# cannot drop to its _apt user to fetch (setgroups: Operation not
# permitted). File order needs FUSE (/dev/fuse) for disorderfs.
rc=0
TMPDIR=$work/tmp reprotest --verbose --min-cpus="$jobs" --store-dir="$store" \
    --variations=+all,-aslr,-user_group,-domain_host \
    --control-build="$work/control" \
    --diffoscope-arg=--text="$work/diffoscope.txt" --diffoscope-arg=--html="$work/diffoscope.html" \
    -s "$pristine" 'tools/release.sh' 'dist/*' >"$work/reprotest.log" 2>&1 </dev/null || rc=$?
varied=$store/experiment-1/source-root/dist
if [ "$rc" != 0 ]; then
    if [ ! -d "$varied" ]; then
        tail -30 "$work/reprotest.log"
        fail "make release under reprotest (log: $work/reprotest.log)"
    fi
    cp -a "$control" "$work/unsigned-one" && cp -a "$varied" "$work/unsigned-two"
    if [ -f "$work/diffoscope.txt" ]; then
        echo "release-check: where the two differ, as diffoscope's report nests it:"
        grep -E '^[│ ]*├── ' "$work/diffoscope.txt" | sed "\|+++ |{ s|+++ $varied/||p; d; }" | head -n 40
    fi
    report=" (diffoscope's report: $work/diffoscope.txt, $work/diffoscope.html)"
    same unsigned-one unsigned-two "$report"
    fail "reprotest found the two releases different$report"
fi
cp -a "$control" "$work/unsigned-one"
step "unsigned: both builds made the same $(find "$work/unsigned-one" -type f | wc -l) files"
(cd "$work/unsigned-one" && sha256sum -c --quiet SHA256SUMS) || fail "sha256sum -c of the unsigned release"

# The SBOMs, checked by tools/sbom/validate.py; each file of
# the zip in COMPONENTS.txt and in its SBOM (the installer's files are
# checked once installed, below); the sources in dist/ as their .dsc names
# them.
version=$(sed -n 's/^Kestrune //p;q' "$work/unsigned-one/BUILDINFO")
name=kestrune-$version-windows-x64
step "the SBOMs, the licence list and the sources"
"$root/tools/sbom/validate.py" "$work/unsigned-one"/*.cdx.json ||
    fail "an SBOM is not valid CycloneDX 1.5, or a component lacks its purl, CPE or place in the graph"
mkdir -p "$work/zip-unsigned"
unzip -q "$work/unsigned-one/$name.zip" -d "$work/zip-unsigned"
"$root/tools/windows/notices.py" check "$work/unsigned-one/$name.zip.cdx.json" \
    "$work/zip-unsigned/$name/COMPONENTS.txt" "$work/zip-unsigned/$name" || fail "the zip holds files its lists do not name"
for dsc in "$work/unsigned-one"/*.dsc; do
    if grep -qF "named by $(basename "$dsc")" "$work/unsigned-one/SOURCES-MISSING.txt" 2>/dev/null; then
        echo "$(basename "$dsc"): WARNING: incomplete, see SOURCES-MISSING.txt"
        continue
    fi
    (cd "$work/unsigned-one" && dscverify --no-sig-check "$(basename "$dsc")") >"$work/dscverify.log" 2>&1 ||
        { cat "$work/dscverify.log"; fail "$(basename "$dsc") and the files it names do not match"; }
    echo "$(basename "$dsc"): every file it names is in dist/, its checksums right"
done
[ ! -f "$work/unsigned-one/SOURCES-MISSING.txt" ] || sed 's/^/WARNING: missing source: /' "$work/unsigned-one/SOURCES-MISSING.txt"

# The published source gives the published Debian package: the archive
# unpacked where no git history is, built as make release builds it.
step "the Debian package again, from kestrune-$version.tar.gz"
mkdir -p "$work/from-source"
tar -xzf "$work/unsigned-one/kestrune-$version.tar.gz" -C "$work/from-source"
src=$work/from-source/kestrune-$version
# (GIT_CEILING_DIRECTORIES: the checkout this check runs in is no help.)
(cd "$src" && export GIT_CEILING_DIRECTORIES=$work/from-source &&
    cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF &&
    cmake --build build-release -j "$jobs" && cd build-release && umask 022 && cpack -G DEB) >"$work/from-source.log" 2>&1 ||
    { tail -30 "$work/from-source.log"; fail "the source archive did not build (log: $work/from-source.log)"; }
same_rebuilt_package "$src/build-release" "$work/unsigned-one" "$version"
echo "the source archive, without git, builds the release's kestrune_${version}_amd64.deb byte for byte"

# --- 2. the throwaway keys and the time-stamp authority -----------------------
. "$root/tools/windows/test-signing.sh"
keys=$work/keys
make_signing_keys "$keys" || fail "openssl could not make the throwaway certificates"
start_timestamp_authority "$keys" || fail "the time-stamp authority did not start"
# The OpenPGP home, with the agent's sockets, in a short folder of its own:
# under a deep build folder the socket's path would pass the system's limit
# (108 bytes) and gpg could not start its agent.
gnupg=$(mktemp -d /tmp/kestrune-gpg.XXXXXX)
export GNUPGHOME=$gnupg
gpg --batch --quiet --pinentry-mode loopback --passphrase '' --quick-generate-key "Kestrune release-check <release-check@kestrune.invalid>" \
    ed25519 sign 1d 2>"$keys/gpg.log" || { cat "$keys/gpg.log"; fail "gpg could not make the throwaway key"; }
fingerprint=$(gpg --batch --with-colons --list-keys 2>>"$keys/gpg.log" | awk -F: '$1 == "fpr" { print $10; exit }')
[ -n "$fingerprint" ] || fail "no throwaway OpenPGP key"
mapfile -t signing < <(signing_env "$keys")
signing+=(KESTRUNE_GPG_KEY="$fingerprint" GNUPGHOME="$GNUPGHOME")

# --- 3. a signed release ---------------------------------------------------------
step "make release in the clone, signed (log: signed.log)"
(cd "$clone" && env "${signing[@]}" tools/release.sh >"$work/signed.log" 2>&1) ||
    { tail -30 "$work/signed.log"; fail "make release, signed, in $clone (log: $work/signed.log)"; }
cp -a "$clone/dist" "$work/signed-one"
signed=$work/signed-one
unsigned=$work/unsigned-one

# unsigned_zip NAME: the zip of that release unpacked into $work/zip-NAME,
# every program and DLL with its signature removed.
unsigned_zip() {
    local f
    rm -rf "$work/zip-$1"
    mkdir -p "$work/zip-$1"
    unzip -q "$work/$1/$name.zip" -d "$work/zip-$1"
    while IFS= read -r -d '' f; do
        [ "$(head -c2 "$f")" = MZ ] || continue
        osslsigncode remove-signature -in "$f" -out "$f.unsigned" >/dev/null 2>&1 ||
            fail "osslsigncode remove-signature of ${f#"$work"/}"
        mv "$f.unsigned" "$f"
    done < <(find "$work/zip-$1" -type f -print0)
}
# The signed release is the unsigned one with the signatures removed.
(cd "$signed" && find . -type f | LC_ALL=C sort) >"$work/signed-files"
diff <(grep -vx ./SHA256SUMS.asc "$work/signed-files") <(cd "$unsigned" && find . -type f | LC_ALL=C sort) ||
    fail "the signed and the unsigned release hold different files (beyond SHA256SUMS.asc)"
while read -r f; do
    case ${f#./} in
        "$name.zip" | "$name-setup.exe" | *.cdx.json | SHA256SUMS | SHA256SUMS.asc) continue ;;
    esac
    [ -f "$unsigned/$f" ] || fail "${f#./} of the signed release is not in the unsigned one"
    cmp -s "$signed/$f" "$unsigned/$f" || fail "${f#./} differs between the signed and the unsigned release"
done <"$work/signed-files"
unsigned_zip signed-one
same zip-signed-one zip-unsigned
step "signed: the release is the unsigned one's bytes with the signatures removed"
"$root/tools/sbom/validate.py" "$signed"/*.cdx.json || fail "an SBOM of the signed release fails tools/sbom/validate.py"
for f in "kestrune-$version.tar.gz" "kestrune_${version}_amd64.deb"; do
    cmp -s "$signed/$f" "$unsigned/$f" || fail "$f differs between the signed and the unsigned release"
done
(cd "$signed" && gpg --batch --verify SHA256SUMS.asc SHA256SUMS) >"$work/gpg-verify.log" 2>&1 ||
    { cat "$work/gpg-verify.log"; fail "gpg --verify SHA256SUMS.asc"; }
(cd "$signed" && sha256sum -c SHA256SUMS) >"$work/sha256sum.log" 2>&1 ||
    { cat "$work/sha256sum.log"; fail "sha256sum -c SHA256SUMS"; }
step "gpg --verify SHA256SUMS.asc: good signature; sha256sum -c: $(grep -c ': OK$' "$work/sha256sum.log") files OK"

# verify WHAT FILE...: every program and DLL among them signed by the
# throwaway key and time-stamped by the throwaway authority.
verify() {
    local what=$1
    shift
    require_all_signed "osslsigncode verify of $what" "$keys" "$work/verify.log" "$@"
    echo "osslsigncode verify: $what, every program and DLL ($verified) signed by $(sed -n 's/^[[:space:]]*Subject: //p' "$work/verify.log" | head -1), each time-stamped, ok"
}
mkdir -p "$work/zip-signed"
unzip -q "$signed/$name.zip" -d "$work/zip-signed"
mapfile -t files < <(find "$work/zip-signed" -type f)
verify "the zip" "${files[@]}"
verify "the installer" "$signed/$name-setup.exe"

# --- 4. the signed installer under Wine ------------------------------------------
step "the signed installer under Wine"
out=$work/wine-run
mkdir -p "$out"
start_wine_desktop "$out" "$work/wine" "${KESTRUNE_WINDOWS_DISPLAY:-}" || fail "no Wine desktop"
boot_wine_prefix "$out/wineboot.log" || fail "wineboot (see $out/wineboot.log)"
# The oldest Windows Kestrune runs on: the installer refuses a new prefix's
# Windows 7.
set_windows_version "Windows 10" 10.0 17763 || fail "could not set the prefix to Windows 10 build 17763"

"$wine" "Z:${signed//\//\\}\\$name-setup.exe" /S || fail "the signed installer failed (exit $?)"
"$wineserver" -w
dir="$WINEPREFIX/drive_c/Program Files/Kestrune"
[ -f "$dir/kestrune.exe" ] || fail "the signed installer put nothing under C:\\Program Files\\Kestrune"
for f in $(cd "$work/zip-signed/$name" && find . -type f); do
    cmp -s "$work/zip-signed/$name/$f" "$dir/$f" || fail "the installed $f is not the signed zip's"
done
mapfile -t files < <(find "$dir" -type f)
verify "the installed folder" "${files[@]}"
"$root/tools/windows/notices.py" check "$signed/$name-setup.exe.cdx.json" "$dir/COMPONENTS.txt" "$dir" ||
    fail "the installer installed files its lists do not name"
echo "installed silently: $(find "$dir" -type f | wc -l) files, the signed zip's and the signed uninstaller"

"$wine" 'C:\Program Files\Kestrune\kestrune.exe' >"$out/kestrune.log" 2>&1 &
program=$!
menu=$(timeout 30 xdotool search --sync --onlyvisible --name '^Kestrune v0\.2$' | head -n 1) || true
[ -n "$menu" ] || fail "the installed program showed no main menu"
echo "the installed program started: its main menu is up"
# Exit, the main menu's bottom right button (left 2160, top 1200, 1095 x 615
# twips, 15 to the pixel).
xdotool mousemove --window "$menu" $(((2160 + 1095 / 2) / 15)) $(((1200 + 615 / 2) / 15)) click 1
timeout 20 tail --pid="$program" -f /dev/null || fail "Exit did not end the installed program"
rc=0
wait "$program" || rc=$?
program=
[ $rc = 0 ] || fail "the installed program ended with code $rc"

"$wine" 'C:\Program Files\Kestrune\Uninstall.exe' /S || fail "the uninstaller failed (exit $?)"
"$wineserver" -w
[ ! -e "$dir" ] || { find "$dir"; fail "the uninstaller left C:\\Program Files\\Kestrune behind"; }
! "$wine" reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kestrune' >/dev/null 2>&1 ||
    fail "the uninstaller left its Add/Remove entry"
echo "uninstalled silently: no folder and no Add/Remove entry left"

step "done"
echo "release-check: the release of $commit"
(cd "$unsigned" && while read -r sum f; do printf '%10d  %s  %s\n' "$(stat -c %s "$f")" "$sum" "$f"; done <SHA256SUMS)
echo "release-check: 6 passed, 0 failed"
