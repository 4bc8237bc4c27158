#!/usr/bin/env bash
# make fresh-check: every install step of the project, proven on a Debian 12
# machine that has never run one.
#
#   tools/fresh-check.sh        (as root: it makes and enters a Debian root)
#
# In a mount namespace of its own (whatever it mounts is gone when it ends,
# however it ends), it makes a pristine Debian 12 root with debootstrap (the
# base tarball is kept for the day in the cache below), puts a clean clone
# of this checkout's commit in it, and there, as a new user would:
#  1. installs make and git, which a newcomer needs to get this far;
#  2. runs every install entry point: `make deps` with each of the
#     Makefile's package lists, tools/windows/deps.sh and the SBOM
#     validator's own install, twice: the second round must install and
#     change nothing, and still exit 0;
#  3. checks that each make target finds every tool it calls among the
#     packages its own lists install (TOOLS below), simulated against the
#     bare root, so that a tool another target happens to bring does not
#     hide a missing one;
#  4. checks that every Debian source package the Windows build fetches
#     (packaging/windows/debian-sources.txt) resolves at its exact version.
# It stops at the first step that fails, naming it. Nothing is installed
# into this machine: from it come only the debootstrap program (unpacked
# from its .deb into the cache when it is not installed), the archive's
# keyring and the name server, and the .deb files apt has downloaded here
# (/var/cache/apt/archives), linked in so that nothing is fetched twice;
# the .deb files the root downloads are kept in the cache for the next run.
# The root is a tmpfs (about 6 GB of memory while it runs); its apt archive,
# its logs and the base are on disk. It works in build-fresh/ and can run
# beside make test.
#
# KESTRUNE_FRESH_CACHE (default ~/.cache/kestrune-fresh) holds the base
# tarballs, debootstrap and the .deb files; KESTRUNE_FRESH_DIR (default
# build-fresh) the root's mount point and its logs; KESTRUNE_FRESH_KEEP=1
# keeps a copy of the root in build-fresh/kept-root.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/errtrap.sh"

fail() { echo "fresh-check: FAILED: $*" >&2; exit 1; }
now() { date +%s; }
started=$(now)
took() { echo "$(( $(now) - $1 )) s"; }

# --- what each target calls, and which Makefile target installs it ----------
# One target a line: the commands it runs (found on PATH), files it needs
# (absolute paths) and Python modules (python3:MODULE). A target must find
# each among the packages its own lists install (make -n TARGET names them).
TOOLS=$(cat <<'EOF'
run           cmake make g++ /usr/lib/qt6/libexec/moc /usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf
test          cmake ctest cpack g++ desktop-file-validate appstreamcli dpkg-deb dpkg-shlibdeps apt-cache rsvg-convert strace Xvfb orca speech-dispatcher dbus-daemon /usr/libexec/at-spi-bus-launcher openbox xdotool pgrep script /usr/lib/x86_64-linux-gnu/qt6/plugins/platformthemes/libqgtk3.so
test-x11      Xvfb openbox xdotool xprop xwininfo
test-wayland  weston Xwayland Xvfb xprop xwininfo ip /usr/lib/x86_64-linux-gnu/qt6/plugins/platforms/libqwayland-generic.so
walk-asan     cmake g++
windows       cmake ninja x86_64-w64-mingw32-g++-posix x86_64-w64-mingw32-gcc-posix x86_64-w64-mingw32-gcc i686-w64-mingw32-gcc i686-w64-mingw32-g++ /usr/include/zlib.h x86_64-w64-mingw32-objdump x86_64-w64-mingw32-windres /usr/lib/qt6/libexec/moc dpkg-source dpkg-parsechangelog autoreconf aclocal automake libtoolize scons python3 python3:pefile zip /usr/lib/wine/wine64
windows-test  /usr/lib/wine/wine64 /usr/lib/wine/wineserver Xvfb openbox xdotool unzip strace pgrep convert python3:pefile osslsigncode openssl python3:http.server
windows-a11y-test mmdebstrap xdotool unzip unshare chroot
release       git gzip lintian dpkg-deb dpkg-shlibdeps file osslsigncode gpg zip
release-check git openssl osslsigncode gpg unzip lintian Xvfb openbox xdotool /usr/lib/wine/wine64 python3:jsonschema
package       cmake cpack dpkg-deb dpkg-shlibdeps file lintian
package-test  Xvfb xdotool xprop xwininfo
screenshots   Xvfb xdotool openbox convert import
bench         Xvfb strace pkg-config /usr/include/xcb/damage.h
EOF
)

if [ "${1:-}" = --inside ]; then
    # ===== inside the root, in the clean clone ================================
    cd "$(dirname "${BASH_SOURCE[0]}")/.."
    base_status=/var/lib/kestrune-fresh/base-status
    log=/var/lib/kestrune-fresh
    # Every package list the Makefile has, by name.
    lists() {
        make -s --no-print-directory -f Makefile -f - kestrune-fresh-lists <<'MK'
kestrune-fresh-lists: ; @:$(foreach v,$(sort $(filter %PACKAGES,$(.VARIABLES))),$(info $(v)=$(strip $($(v)))))
MK
    }
    entry() { # NAME COMMAND...: one install entry point, its output kept
        local name=$1 t out; shift
        t=$(now)
        out=$log/round$round-$(echo "$name" | tr -c 'A-Za-z0-9_-' _).log
        echo "-- round $round: $name"
        # (A step that hangs, a fetch retried for ever, fails too.)
        if ! timeout 1200 "$@" >"$out" 2>&1 </dev/null; then
            tail -n 30 "$out" >&2
            fail "round $round: $name exited non-zero or hung (its last lines above; all of it in build-fresh/logs/${out##*/})"
        fi
        # The second round finds everything there: nothing may be installed,
        # no source added, no package list fetched again.
        if [ "$round" = 2 ] && grep -E '^(Installing:|Adding deb-src|Setting up |Unpacking |Installing .* into )' "$out" >&2; then
            fail "round 2: $name installed or changed something on its second run (above; build-fresh/logs/${out##*/})"
        fi
        echo "   $(took "$t")"
    }
    state() { # what an install can change: packages, apt's sources, the caches' installs
        dpkg-query -W -f '${Package} ${Version} ${db:Status-Abbrev}\n' | LC_ALL=C sort
        find /etc/apt -type f -print0 | LC_ALL=C sort -z | xargs -0 sha256sum
        find /root/.cache -name '.kestrune-installed' 2>/dev/null | LC_ALL=C sort
    }
    for round in 1 2; do
        [ "$round" = 1 ] || state >"$log/before-round-2"
        while IFS='=' read -r name packages; do
            entry "make deps PACKAGES=\$($name)" make --no-print-directory deps PACKAGES="$packages"
        done < <(lists)
        entry tools/windows/deps.sh tools/windows/deps.sh
        entry "tools/sbom/validate.sh --install" tools/sbom/validate.sh --install
        if [ "$round" = 2 ]; then
            state >"$log/after-round-2"
            diff "$log/before-round-2" "$log/after-round-2" >&2 ||
                fail "round 2 changed what is installed (diff above: < before, > after)"
        fi
    done

    # --- each target's tools, from its own lists ---------------------------
    echo "-- each target's tools among the packages its own lists install"
    owner() { # the package that holds a command or file, or nothing
        local p=$1 real
        case $p in
            python3:*) python3 -c "import ${p#python3:}; print(${p#python3:}.__file__)" 2>/dev/null | { read -r f && owner "$f"; }; return ;;
            /*) real=$p ;;
            *) real=$(command -v "$p") || return 0 ;;
        esac
        [ -e "$real" ] || return 0
        real=$(readlink -f "$real")
        { dpkg -S "$real" 2>/dev/null || dpkg -S "${real#/usr}" 2>/dev/null || dpkg -S "$(command -v "$p" 2>/dev/null)" 2>/dev/null; } |
            sed -n '1s/:[^:]*$//p' | tr -d ' ' | tr ',' '\n' | sed 's/:.*//' | head -1
    }
    while read -r target tools; do
        [ -n "$target" ] || continue
        # The packages the target installs, as make -n shows its deps lines.
        wanted=$(make -n --no-print-directory "$target" 2>/dev/null |
            sed -n 's|^\(@\)\?tools/deps.sh ||p; s|^\(@\)\?tools/windows/deps.sh$|WINDOWS|p' | tr ' ' '\n' | sed '/^$/d' | LC_ALL=C sort -u)
        grep -qx WINDOWS <<<"$wanted" && wanted=$(printf '%s\n' "$wanted" $(tools/windows/deps.sh --list) | grep -vx WINDOWS | LC_ALL=C sort -u)
        [ -n "$wanted" ] || fail "make -n $target names no package list (tools/deps.sh) and no tools/windows/deps.sh"
        # What those would install on the bare root, and what it has.
        # shellcheck disable=SC2086 # one word per package
        closure=$( { sed -n 's/^Package: //p' "$base_status"
                     apt-get -s -o Dir::State::status="$base_status" install --no-install-recommends $wanted |
                         sed -n 's/^Inst \([^ :]*\).*/\1/p'; } | LC_ALL=C sort -u)
        for tool in $tools; do
            pkg=$(owner "$tool")
            [ -n "$pkg" ] || fail "make $target calls $tool, which no install step of the project installs"
            grep -qx "$pkg" <<<"$closure" ||
                fail "make $target calls $tool (package $pkg), which none of its own package lists installs: $(tr '\n' ' ' <<<"$wanted")"
        done
        echo "   make $target: $(wc -w <<<"$tools") tools found"
    done <<<"$TOOLS"
    for tool in node npm; do
        command -v "$tool" >/dev/null || fail "tools/sbom/validate.sh --install left no $tool"
    done

    # --- every Debian source package the Windows build fetches -------------
    echo "-- the Windows build's Debian source packages at their exact versions"
    while read -r name version; do
        uris=$(apt-get source --print-uris "$name=$version" 2>&1) ||
            fail "apt-get source $name=$version: $(grep '^E:' <<<"$uris" | head -3)"
        grep -q "\.dsc' " <<<"$uris" || fail "apt-get source --print-uris $name=$version names no .dsc"
        echo "   $name $version"
    done < <(awk '/^\[sources\]/ { on = 1; next } on && NF && $1 !~ /^#/ { print $2, $3 }' packaging/windows/debian-sources.txt)
    exit 0
fi

# ===== on this machine ===========================================================
[ "$(id -u)" = 0 ] || fail "run it as root (sudo make fresh-check): it makes and enters a Debian root"
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cache=${KESTRUNE_FRESH_CACHE:-$HOME/.cache/kestrune-fresh}
work=${KESTRUNE_FRESH_DIR:-$top/build-fresh}
suite=bookworm
mirror=http://deb.debian.org/debian
keyring=/usr/share/keyrings/debian-archive-keyring.gpg

if [ "${1:-}" != --in-namespace ]; then
    exec unshare --mount --propagation private "$0" --in-namespace
fi

mkdir -p "$cache/debs" "$work"
commit=$(git -C "$top" rev-parse HEAD)
[ -z "$(git -C "$top" status --porcelain --untracked-files=no)" ] ||
    echo "fresh-check: note: $top has uncommitted changes; the check takes the commit $commit"
root=$work/root

archives=$work/archives
# The root lives in memory (a tmpfs of this namespace), its apt archive on
# disk. Mounts are this namespace's alone; they are undone here too, even on
# a failure, once every program still running in the root has been ended.
cleanup() {
    local p
    for p in /proc/[0-9]*; do
        [ "$(readlink "$p/root" 2>/dev/null)" != "$root" ] || kill -9 "${p#/proc/}" 2>/dev/null || true
    done
    if [ -d "$root/var/lib/kestrune-fresh" ]; then
        rm -rf "$work/logs" && cp -r "$root/var/lib/kestrune-fresh" "$work/logs"
    fi
    [ ! -d "$archives" ] || keep_debs "$archives"
    if [ "${KESTRUNE_FRESH_KEEP:-0}" = 1 ]; then
        cp -a "$root/." "$work/kept-root/" 2>/dev/null || true
    fi
    if mountpoint -q "$root"; then umount -R -l "$root" || true; fi
    rm -rf --one-file-system "$archives"
}
# Links the .deb files this machine and earlier runs downloaded into DIR.
link_debs() {
    local dir=$1 f
    mkdir -p "$dir"
    for f in /var/cache/apt/archives/*.deb "$cache"/debs/*.deb; do
        [ -f "$f" ] && [ ! -e "$dir/${f##*/}" ] || continue
        ln "$f" "$dir/" 2>/dev/null || cp "$f" "$dir/"
    done
}
# Keeps the .deb files a root downloaded for the next run.
keep_debs() {
    local f
    for f in "$1"/*.deb; do
        [ -f "$f" ] && [ ! -e "$cache/debs/${f##*/}" ] || continue
        ln "$f" "$cache/debs/" 2>/dev/null || cp "$f" "$cache/debs/"
    done
}

trap cleanup EXIT
trap 'exit 1' INT TERM

# --- debootstrap, from this machine or from its .deb ------------------------
if command -v debootstrap >/dev/null; then
    debootstrap=(debootstrap)
else
    dir=$cache/debootstrap
    if [ ! -x "$dir/usr/sbin/debootstrap" ]; then
        rm -rf "$dir" && mkdir -p "$dir/deb"
        (cd "$dir/deb" && chmod 755 . && apt-get download debootstrap >/dev/null 2>&1) ||
            fail "apt-get download debootstrap (this machine's package lists may need an apt-get update)"
        dpkg-deb -x "$dir"/deb/debootstrap_*.deb "$dir"
    fi
    debootstrap=(env DEBOOTSTRAP_DIR="$dir/usr/share/debootstrap" "$dir/usr/sbin/debootstrap")
fi

# --- the base: debootstrap's Debian 12, made once a day -----------------------
base=$cache/base-$suite-$(date -u +%Y%m%d).tar
if [ ! -f "$base" ]; then
    t=$(now)
    echo "== debootstrap $suite into $work/base"
    rm -rf --one-file-system "$work/base"
    link_debs "$cache/debs"
    "${debootstrap[@]}" --cache-dir="$cache/debs" --keyring="$keyring" "$suite" "$work/base" "$mirror" \
        >"$work/debootstrap.log" 2>&1 || { tail -n 30 "$work/debootstrap.log" >&2; fail "debootstrap $suite (its log: $work/debootstrap.log)"; }
    # The sources a Debian 12 machine starts with: the release, its updates
    # and its security suite, one-line entries, binary packages only.
    cat >"$work/base/etc/apt/sources.list" <<EOF
deb $mirror $suite main
deb $mirror $suite-updates main
deb http://deb.debian.org/debian-security $suite-security main
EOF
    rm -rf "$work/base/var/lib/apt/lists/"* "$work/base/var/cache/apt/archives/"*.deb
    tar -C "$work/base" -cf "$base.part" . && mv "$base.part" "$base"
    rm -rf --one-file-system "$work/base"
    find "$cache" -maxdepth 1 -name "base-$suite-*.tar" ! -name "${base##*/}" -delete
    echo "   base made in $(took "$t")"
fi

# --- the root: the base, a clone, this machine's network -----------------------
t=$(now)
rm -rf --one-file-system "$root" "$archives" "$work/kept-root"
mkdir -p "$root" "$archives"
mount -t tmpfs -o size=20g,mode=755 kestrune-fresh "$root"
tar -C "$root" -xf "$base"
# How this machine reaches the registries, which the root shares: its name
# server; apt's proxy, and whether apt takes Release files past their date
# (as a mirror frozen in time serves them); the certificate authorities it
# adds for its network, and the variables that point programs at them or at
# a proxy. Nothing else of its settings comes along.
cp /etc/resolv.conf "$root/etc/resolv.conf"
apt-config dump | grep -E '^Acquire::(Check-Valid-Until|Check-Date|(https?|ftp)::Proxy[^ ]*) ' \
    >"$root/etc/apt/apt.conf.d/00kestrune-fresh-network" || true
if compgen -G '/usr/local/share/ca-certificates/*.crt' >/dev/null; then
    mkdir -p "$root/usr/local/share/ca-certificates"
    cp /usr/local/share/ca-certificates/*.crt "$root/usr/local/share/ca-certificates/"
fi
network_env=()
for v in NODE_EXTRA_CA_CERTS SSL_CERT_FILE SSL_CERT_DIR http_proxy https_proxy no_proxy HTTP_PROXY HTTPS_PROXY NO_PROXY; do
    [ -z "${!v:-}" ] || network_env+=("$v=${!v}")
done
# Packages unpack without a sync after every file (the usual rule in a
# throwaway root): what they install is the same.
echo force-unsafe-io >"$root/etc/dpkg/dpkg.cfg.d/kestrune-fresh-unsafe-io"
# Services packages bring are not started in the root (the usual chroot rule).
printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d" && chmod 755 "$root/usr/sbin/policy-rc.d"
link_debs "$archives"
mkdir -p "$archives/partial"
mount --bind "$archives" "$root/var/cache/apt/archives"
mount -t proc proc "$root/proc"
mount -t sysfs sysfs "$root/sys"
mount --rbind /dev "$root/dev"
mount --make-rprivate "$root/dev"
mkdir -p "$root/var/lib/kestrune-fresh"
inroot() {
    chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb CI="${CI:-}" "${network_env[@]}" \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@"
}
echo "== a fresh Debian 12 root in $root ($(took "$t"))"

t=$(now)
echo "-- make and git, as a newcomer installs them"
inroot sh -c 'apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends make git ca-certificates' \
    >"$root/var/lib/kestrune-fresh/newcomer.log" 2>&1 ||
    { tail -n 20 "$root/var/lib/kestrune-fresh/newcomer.log" >&2; fail "apt-get install make git in the root"; }
cp "$root/var/lib/dpkg/status" "$root/var/lib/kestrune-fresh/base-status"
git clone -q --no-local "$top" "$root/root/kestrune"
git -C "$root/root/kestrune" checkout -q --detach "$commit"
echo "   $(took "$t")"

echo "== the install steps in the root, twice"
t=$(now)
status=0
inroot bash /root/kestrune/tools/fresh-check.sh --inside || status=$?
[ "$status" = 0 ] || fail "in the fresh root (its logs: $work/logs; KESTRUNE_FRESH_KEEP=1 keeps the root)"
echo "   $(took "$t")"
echo "fresh-check: passed in $(took "$started")"
