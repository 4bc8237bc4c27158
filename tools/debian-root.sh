# shellcheck shell=bash
# A Debian root of a script's own, made by mmdebstrap and kept as a tarball
# for the day. Sourced by the scripts that run something on a Debian other
# than this machine's.
#
#   debian_root_tarball SUITE CACHE PACKAGE...
#     Prints the path of a tarball of SUITE (bookworm, trixie) from
#     deb.debian.org with apt and the PACKAGEs installed (no Recommends),
#     making it first when CACHE holds none of today for that suite and
#     list. CACHE is made for root alone (mode 700) and refused when anyone
#     else could write to it, since the tarball becomes a root's system. The
#     .deb files it downloads are kept in CACHE/debs for the next tarball
#     (apt checks each against the archive's index before it uses it).
#     Older tarballs of the same suite and list are removed. mmdebstrap's
#     output goes to CACHE/SUITE-KEY.log; on a failure its last lines go to
#     standard error and the call returns 1.
#
# It takes from this machine only how apt reaches the archive (a proxy,
# whether Release files are taken past their date) and the archive's
# keyring.

debian_root_tarball() {
    local suite=$1 cache=$2 key tarball log opts=()
    shift 2
    command -v mmdebstrap >/dev/null || { echo "no mmdebstrap (apt-get install mmdebstrap)" >&2; return 1; }
    mkdir -p "$cache" && chmod 700 "$cache" || return 1
    if [ "$(stat -c %u "$cache")" != "$(id -u)" ] || [ -n "$(find "$cache" -maxdepth 0 -perm /022)" ]; then
        echo "$cache is not this user's alone: no root is made from it" >&2
        return 1
    fi
    key=$(printf '%s\n' "$suite" "$@" | LC_ALL=C sort | sha256sum | cut -c1-12)
    tarball=$cache/$suite-$key-$(date -u +%Y%m%d).tar
    log=$cache/$suite-$key.log
    if [ ! -f "$tarball" ]; then
        while IFS= read -r line; do opts+=(--aptopt="$line"); done < <(
            apt-config dump | grep -E '^Acquire::(Check-Valid-Until|Check-Date|(https?|ftp)::Proxy[^ ]*) ')
        mkdir -p "$cache/debs"
        # shellcheck disable=SC2016 # the hooks' $1 is mmdebstrap's
        if ! timeout 1200 mmdebstrap --variant=apt --mode=root --format=tar \
            --keyring=/usr/share/keyrings/debian-archive-keyring.gpg "${opts[@]}" \
            --aptopt='APT::Install-Recommends "false"' \
            --include="$(IFS=,; echo "$*")" \
            --skip=download/empty \
            --setup-hook='mkdir -p "$1"/var/cache/apt/archives' \
            --setup-hook="sync-in $cache/debs /var/cache/apt/archives" \
            --customize-hook="sync-out /var/cache/apt/archives $cache/debs" \
            --customize-hook='rm -f "$1"/var/cache/apt/archives/*.deb' \
            "$suite" "$tarball.part" http://deb.debian.org/debian >"$log" 2>&1; then
            tail -n 20 "$log" >&2
            rm -f "$tarball.part"
            echo "mmdebstrap $suite failed or took over 20 minutes (its log: $log)" >&2
            return 1
        fi
        rm -f "$cache/debs/lock" && rm -rf "$cache/debs/partial"
        mv "$tarball.part" "$tarball"
        find "$cache" -maxdepth 1 -name "$suite-$key-*.tar" ! -name "${tarball##*/}" -delete
    fi
    echo "$tarball"
}
