# shellcheck shell=bash
# A Debian root of a script's own, made by mmdebstrap and kept as a tarball
# for the day. Sourced by the scripts that run something on a Debian other
# than this machine's (tools/fresh-check.sh, tools/windows/a11y-test.sh).
#
#   debian_root_tarball [OPTION...] SUITE CACHE [PACKAGE...]
#     Prints the path of a tarball of SUITE (bookworm, trixie) with the
#     PACKAGEs installed, making it first when CACHE holds none of today
#     for that suite and these options. Options:
#       --variant=NAME   mmdebstrap's variant (default apt)
#       --source=LINE    a sources.list line, once for each (default: SUITE's
#                        main from deb.debian.org)
#       --tmpdir=DIR     where mmdebstrap makes the root, in a tmpfs of its
#                        own (default TMPDIR)
#       --log=FILE       mmdebstrap's output (default CACHE/SUITE-KEY.log)
#       --aptopt=, --dpkgopt=, --setup-hook=, --extract-hook=,
#       --essential-hook=, --customize-hook=   handed to mmdebstrap
#     Each option but --tmpdir and --log names a tarball of its own.
#
#     CACHE and every folder above it must be this user's (or root's) and
#     writable by no one else, since the tarball becomes a root's system:
#     otherwise nothing is made or printed. CACHE is made mode 700. The
#     SHA-256 of the tarball is recorded beside it (TARBALL.sha256) when it
#     is made, and checked at every call: a tarball that no longer has it is
#     refused (the call fails, naming it); one without a record is made anew.
#     The .deb files apt downloads go to CACHE/debs, bound over the root's
#     apt archive while mmdebstrap installs, for the next tarball (apt checks
#     each against the archive's index before it uses it). mmdebstrap has 20
#     minutes; on a failure the last lines of its log go to standard error.
#     Older tarballs of the same suite and options are removed. The call
#     returns 1 on any failure.
#
# It takes from this machine only how apt reaches the archive (a proxy,
# whether Release files are taken past their date) and the archive's
# keyring; those settings, and the options given with --aptopt and
# --dpkgopt, hold while mmdebstrap installs and are not kept in the root.

# debian_root_private DIR: DIR (or, while it is not there, the nearest folder
# above it) and every folder above that are this user's or root's, and no one
# else can write to them (a sticky /tmp does not do: another user could have
# made the folder first).
debian_root_private() {
    local d=$1 owner
    while [ ! -e "$d" ]; do d=$(dirname "$d"); done
    d=$(readlink -f "$d")
    while :; do
        owner=$(stat -c %u "$d")
        if [ "$owner" != "$(id -u)" ] && [ "$owner" != 0 ]; then
            echo "$1: $d is not this user's; no root is made from it" >&2
            return 1
        fi
        if [ $(( 0$(stat -c %a "$d") & 022 )) != 0 ]; then
            echo "$1: others can write to $d; no root is made from it" >&2
            return 1
        fi
        [ "$d" != / ] || return 0
        d=$(dirname "$d")
    done
}

debian_root_tarball() {
    local variant=apt tmpdir=${TMPDIR:-/tmp} log='' sources=() passed=() opts=()
    local suite cache key tarball name started line scratch
    while [ $# -gt 0 ]; do
        case $1 in
            --variant=*) variant=${1#*=} ;;
            --source=*) sources+=("${1#*=}") ;;
            --tmpdir=*) tmpdir=${1#*=} ;;
            --log=*) log=${1#*=} ;;
            --aptopt=* | --dpkgopt=* | --setup-hook=* | --extract-hook=* | --essential-hook=* | --customize-hook=*)
                passed+=("$1") ;;
            --*) echo "debian_root_tarball: unknown option $1" >&2; return 1 ;;
            *) break ;;
        esac
        shift
    done
    [ $# -ge 2 ] || { echo "usage: debian_root_tarball [OPTION...] SUITE CACHE [PACKAGE...]" >&2; return 1; }
    suite=$1 cache=$2
    shift 2
    [ ${#sources[@]} != 0 ] || sources=("deb http://deb.debian.org/debian $suite main")
    command -v mmdebstrap >/dev/null || { echo "no mmdebstrap (apt-get install mmdebstrap)" >&2; return 1; }
    debian_root_private "$cache" || return 1
    (umask 077 && mkdir -p "$cache/debs") && chmod 700 "$cache" || return 1
    if [ "$(stat -c %u "$cache")" != "$(id -u)" ] || [ -n "$(find "$cache" -maxdepth 0 -perm /022)" ]; then
        echo "$cache is not this user's alone: no root is made from it" >&2
        return 1
    fi
    # Everything that makes one tarball differ from another names it.
    key=$({ printf '%s\n' "$suite" "$variant" "${sources[@]}" "${passed[@]}" --; printf '%s\n' "$@" | LC_ALL=C sort; } |
        sha256sum | cut -c1-12)
    name=$suite-$key-$(date -u +%Y%m%d).tar
    tarball=$cache/$name
    log=${log:-$cache/$suite-$key.log}
    if [ ! -f "$tarball" ] || [ ! -f "$tarball.sha256" ]; then
        started=$(date +%s)
        echo "== mmdebstrap $suite ($variant) into $tarball" >&2
        rm -f "$tarball" "$tarball.part" "$tarball.sha256"
        while IFS= read -r line; do opts+=(--aptopt="$line"); done < <(
            apt-config dump | grep -E '^Acquire::(Check-Valid-Until|Check-Date|(https?|ftp)::Proxy[^ ]*) ')
        [ $# = 0 ] || opts+=(--include="$(IFS=,; echo "$*")")
        # The cache's .deb files are the root's apt archive while mmdebstrap
        # installs (kept there: essential/unlink is skipped); it is unbound
        # before mmdebstrap cleans the archive up, with the settings that
        # are this machine's or mmdebstrap's alone. mmdebstrap has a mount
        # namespace of its own, a mount it leaves gone when it ends, and makes
        # the root in a tmpfs of that namespace: when it fails before the
        # archive is unbound, its rm --one-file-system of the root then stops
        # at the archive instead of emptying the cache's .deb files (as it
        # would on the cache's own file system).
        scratch=$(mktemp -d "$tmpdir/debian-root.XXXXXX") || return 1
        # shellcheck disable=SC2016 # the hooks' $1 is mmdebstrap's: the root it is making
        if ! (umask 077 && timeout 1200 unshare --mount --propagation private \
            sh -c 'mount -t tmpfs -o mode=700 debian-root "$0" && TMPDIR=$0 exec "$@"' "$scratch" \
            mmdebstrap --mode=root --variant="$variant" --format=tar \
            --keyring=/usr/share/keyrings/debian-archive-keyring.gpg "${opts[@]}" "${passed[@]}" \
            --skip=essential/unlink \
            --setup-hook='mkdir -p "$1/var/cache/apt/archives"' \
            --setup-hook="mount --bind '$cache/debs' \"\$1/var/cache/apt/archives\"" \
            --customize-hook='umount "$1/var/cache/apt/archives" && rm -f "$1/etc/apt/apt.conf.d/99mmdebstrap" "$1/etc/dpkg/dpkg.cfg.d/99mmdebstrap"' \
            "$suite" "$tarball.part" "${sources[@]}") >"$log" 2>&1; then
            rmdir "$scratch"
            tail -n 30 "$log" >&2
            rm -f "$tarball.part"
            echo "mmdebstrap $suite failed or took over 20 minutes (its log: $log)" >&2
            return 1
        fi
        rmdir "$scratch"
        rm -f "$cache/debs/lock" && rm -rf "$cache/debs/partial"
        (cd "$cache" && sha256sum "$name.part" | sed 's/\.part$//' >"$name.sha256") || return 1
        mv "$tarball.part" "$tarball" || return 1
        find "$cache" -maxdepth 1 -name "$suite-$key-*.tar*" ! -name "$name" ! -name "$name.sha256" -delete
        echo "   made in $(( $(date +%s) - started )) s" >&2
    fi
    if ! (cd "$cache" && sha256sum --quiet --strict -c "$name.sha256") >&2; then
        echo "$tarball is not the tarball mmdebstrap made (its SHA-256 is not the one recorded in $name.sha256): it is not used; remove both to make it anew" >&2
        return 1
    fi
    echo "$tarball"
}
