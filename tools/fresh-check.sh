#!/usr/bin/env bash
# make fresh-check: every install step of the project, proven on a Debian 12
# machine that has never run one.
#
#   tools/fresh-check.sh        (as root: it makes and enters a Debian root)
#
# In a mount namespace of its own (whatever it mounts is gone when it ends,
# however it ends), it unpacks a pristine Debian 12 root that mmdebstrap
# made (the base tarball is made once a day and kept in the cache below),
# puts a clean clone of this checkout's commit in it, installs make and git
# there as a newcomer does to get this far, and runs tools/fresh-check-
# inside.sh in it: every install entry point twice, each target's tools
# among its own package lists, the Windows build's Debian sources.
# Nothing is installed into this machine. From it come only the archive's
# keyring and the name server, and the .deb files apt has downloaded here
# (/var/cache/apt/archives), linked in so that nothing is fetched twice;
# the .deb files the root downloads are kept in the cache for the next run.
# The root is a tmpfs (about 6 GB of memory while it runs); its apt archive,
# its logs and the base are on disk. It works in build-fresh/ and can run
# beside make test.
#
# The cache is root's alone: a base tarball or a .deb another user could
# change would become the root the check trusts, so the check refuses a
# cache folder that anyone but root can write to (or that sits in one), and
# unpacks a base only if it still has the SHA-256 recorded when it was made
# (tools/debian-root.sh makes and checks it).
#
# KESTRUNE_FRESH_CACHE (default ~/.cache/kestrune-fresh) holds the base
# tarballs and the .deb files; KESTRUNE_FRESH_DIR (default build-fresh) the
# root's mount point and its logs; KESTRUNE_FRESH_KEEP=1 keeps a copy of the
# root in build-fresh/kept-root.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/errtrap.sh"

fail() { echo "fresh-check: FAILED: $*" >&2; exit 1; }
now() { date +%s; }
started=$(now)
took() { echo "$(( $(now) - $1 )) s"; }

[ "$(id -u)" = 0 ] || fail "run it as root (sudo make fresh-check): it makes and enters a Debian root"
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cache=${KESTRUNE_FRESH_CACHE:-$HOME/.cache/kestrune-fresh}
work=${KESTRUNE_FRESH_DIR:-$top/build-fresh}
suite=bookworm
mirror=http://deb.debian.org/debian

if [ "${1:-}" != --in-namespace ]; then
    exec unshare --mount --propagation private "$0" --in-namespace
fi

# shellcheck source=debian-root.sh
. "$top/tools/debian-root.sh"
# --- the cache: root's alone (debian_root_private) ----------------------------
debian_root_private "$cache" || fail "the fresh-check cache must be root's alone"
(umask 077 && mkdir -p "$cache/debs")
mkdir -p "$work"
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
        { [ -f "$f" ] && [ ! -e "$dir/${f##*/}" ]; } || continue
        ln "$f" "$dir/" 2>/dev/null || cp "$f" "$dir/"
    done
}
# Keeps the .deb files a root downloaded for the next run.
keep_debs() {
    local f
    for f in "$1"/*.deb; do
        { [ -f "$f" ] && [ ! -e "$cache/debs/${f##*/}" ]; } || continue
        ln "$f" "$cache/debs/" 2>/dev/null || cp "$f" "$cache/debs/"
    done
}

trap cleanup EXIT
trap 'exit 1' INT TERM

# How this machine reaches the registries, which the base and the root share:
# apt's proxy, and whether apt takes Release files past their date (as a
# mirror frozen in time serves them). Nothing else of its settings comes
# along.
network_apt=$(apt-config dump | grep -E '^Acquire::(Check-Valid-Until|Check-Date|(https?|ftp)::Proxy[^ ]*) ' || true)

# --- the base: mmdebstrap's Debian 12, made once a day ------------------------
# The sources a Debian 12 machine starts with: the release, its updates and
# its security suite, binary packages only. The .deb files come from the
# cache (and this machine's) and go back to the cache; dpkg's unsafe-io (as
# in the root below) holds while mmdebstrap installs, and is not kept in the
# base. mmdebstrap makes the base in a folder of TMPDIR: the root's tmpfs,
# empty till the base is made.
rm -rf --one-file-system "$root" "$archives" "$work/kept-root"
mkdir -p "$root" "$archives"
mount -t tmpfs -o size=20g,mode=755 kestrune-fresh "$root"
link_debs "$cache/debs"
t=$(now)
base=$(debian_root_tarball --variant=debootstrap --tmpdir="$root" --log="$work/mmdebstrap.log" \
    --dpkgopt=force-unsafe-io \
    --source="deb $mirror $suite main" \
    --source="deb $mirror $suite-updates main" \
    --source="deb http://deb.debian.org/debian-security $suite-security main" \
    "$suite" "$cache") || fail "no Debian 12 base (above)"
echo "== base: ${base/#"$HOME"/\~} ($(took "$t"))"

# --- the root: the base, a clone, this machine's network -----------------------
t=$(now)
tar -C "$root" -xf "$base"
# The network settings above; the name server; the certificate authorities
# this machine adds for its network, and the variables that point programs
# at them or at a proxy.
cp /etc/resolv.conf "$root/etc/resolv.conf"
[ -z "$network_apt" ] || printf '%s\n' "$network_apt" >"$root/etc/apt/apt.conf.d/00kestrune-fresh-network"
if compgen -G '/usr/local/share/ca-certificates/*.crt' >/dev/null; then
    mkdir -p "$root/usr/local/share/ca-certificates"
    cp /usr/local/share/ca-certificates/*.crt "$root/usr/local/share/ca-certificates/"
fi
network_env=()
for v in SSL_CERT_FILE SSL_CERT_DIR http_proxy https_proxy no_proxy HTTP_PROXY HTTPS_PROXY NO_PROXY; do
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
inroot bash /root/kestrune/tools/fresh-check-inside.sh || status=$?
[ "$status" = 0 ] || fail "in the fresh root (its logs: $work/logs; KESTRUNE_FRESH_KEEP=1 keeps the root)"
echo "   $(took "$t")"
echo "fresh-check: passed in $(took "$started")"
