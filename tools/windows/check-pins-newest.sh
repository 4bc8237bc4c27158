#!/usr/bin/env bash
# Does anything the Windows packages are built from have a newer fix? Holds
# every Debian source package of packaging/windows/debian-pins.txt (Qt,
# NSIS, the GCC and MinGW-w64 runtime sources, each library linked into Qt)
# against the newest version its suites list, the security suite included,
# from apt's lists as `apt-get update` leaves them (run first when root).
#
#   tools/windows/check-pins-newest.sh [--warn] [MISSING]
#
# KESTRUNE_DEBIAN_PINS names another list, and KESTRUNE_APT_HELPER another
# apt-helper (the tests' own archive, tests/windows/check-pins-newest).
#
# A newer version the archive serves is a stale pin: by name, "libpng1.6
# 1.6.48-1+deb13u5 is built; trixie-security lists 1.6.48-1+deb13u6", and
# exit 1 (with --warn, the same lines as warnings, and exit 0: CI's
# release-check, so that Debian's next update does not stop unrelated
# work). A newer version whose .dsc the archive does not serve (it lists
# some it answers 404 for) is reported, and the newest that can be fetched
# is held against the pin instead; each such version is named in MISSING
# (dist/SOURCES-MISSING.txt in a release), one a line. A pinned version that
# no suite lists, or that the archive does not serve, fails in both modes.
# A pin marked orig (only its upstream tarball is built) needs that tarball
# served; its version's .dsc, which the archive does not serve, is named in
# MISSING too, and a newer version counts when its .dsc or its upstream
# tarball is served.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../errtrap.sh"
here=$(cd "$(dirname "$0")" && pwd)
list=${KESTRUNE_DEBIAN_PINS:-$here/../../packaging/windows/debian-pins.txt}
warn=0
[ "${1:-}" != --warn ] || { warn=1; shift; }
missing=${1:-/dev/null}
# The installed packages whose source a pin of the cross compiler's runtime
# names: the installed one must be the pinned one.
declare -A installed=([gcc-runtime]=gcc-mingw-w64-x86-64-posix-runtime [winpthreads]=mingw-w64-x86-64-dev)

if [ "$(id -u)" = 0 ] && [ -z "${KESTRUNE_NO_APT_UPDATE:-}" ]; then
    apt-get -o DPkg::Lock::Timeout=900 -qq update >/dev/null 2>&1 ||
        echo "check-pins-newest: WARNING: apt-get update failed: the comparison is with the lists as they were" >&2
fi

# served PACKAGE VERSION [orig]: the archive serves its .dsc, or its
# upstream tarball (a download of it alone, into a scratch folder).
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
served() {
    local line uri file what="\\.dsc"
    [ "${3:-}" != orig ] || what="\\.orig\\.tar\\.[a-z0-9]*"
    line=$(apt-get source --print-uris "$1=$2" 2>/dev/null | grep "${what}' " | tr -d "'") || return 1
    read -r uri file _ <<<"$line"
    [ -n "${uri:-}" ] && "${KESTRUNE_APT_HELPER:-/usr/lib/apt/apt-helper}" download-file "$uri" "$scratch/$file" >/dev/null 2>&1
}

stale=0 broken=0
while read -r id package version suites _ from; do
    case $id in ''|'#'*|'['*) continue ;; esac
    from=${from:-dsc}
    # broken: this pin's; failed: an earlier one's.
    failed=$broken broken=0
    if [ -n "${installed[$id]:-}" ]; then
        have=$(dpkg-query -W -f='${source:Package} ${source:Version}' "${installed[$id]}" 2>/dev/null || true)
        [ "$have" = "$package $version" ] || {
            echo "check-pins-newest: $id: ${installed[$id]} is built from ${have:-nothing installed}, $list pins $package $version"
            broken=1
        }
    fi
    # VERSION SUITES, one a line: each version the suites list, with the
    # suites that list it (trixie,trixie-security).
    listed=$(apt-cache madison "$package" | awk -F'|' -v want="$suites" '
        BEGIN { n = split(want, s, ","); for (i = 1; i <= n; i++) ok[s[i]] = 1 }
        $3 ~ / Sources$/ {
            gsub(/ /, "", $2); split($3, w, " "); sub(/\/.*/, "", w[2])
            if ((w[2] in ok) && index("," by[$2] ",", "," w[2] ",") == 0) by[$2] = (by[$2] == "" ? "" : by[$2] ",") w[2]
        }
        END { for (v in by) print v, by[v] }')
    gone=
    if ! awk -v v="$version" '$1 == v { found = 1 } END { exit !found }' <<<"$listed"; then
        gone=" (which ${suites//,/ and } no longer list)"
    fi
    # The versions newer than the pin, newest first (dpkg's order).
    newer=()
    while read -r v s; do
        dpkg --compare-versions "$v" gt "$version" || continue
        i=${#newer[@]}
        newer+=("")
        while [ "$i" -gt 0 ] && dpkg --compare-versions "$v" gt "${newer[i-1]%% *}"; do
            newer[i]=${newer[i-1]}
            i=$((i - 1))
        done
        newer[i]="$v ${s//,/ and }"
    done <<<"$listed"
    # The newest that can be fetched makes the pin stale; the pin itself must
    # still be listed and served, in both modes.
    skipped='' newer_served=''
    for entry in "${newer[@]}"; do
        v=${entry%% *} s=${entry#* }
        if served "$package" "$v" || { [ "$from" = orig ] && served "$package" "$v" orig; }; then
            newer_served=1
            # Not a warning where the pin is gone: that fails.
            echo "check-pins-newest: $([ $warn = 1 ] && [ -z "$gone" ] && echo "WARNING: ")$package $version is built$gone; $s $(case $s in *" and "*) echo list ;; *) echo lists ;; esac) $v"
            stale=1
            break
        fi
        echo "check-pins-newest: WARNING: $s lists $package $v, but the archive does not serve its .dsc"
        echo "$package $v (listed by $s): not served by the Debian archive this release was made with; $version is built" >>"$missing"
        skipped=1
    done
    if [ -n "$gone" ]; then
        [ -n "$newer_served" ] || echo "check-pins-newest: $package $version is pinned$gone, and no newer version can be fetched"
        broken=1
    elif [ "$from" = orig ] && ! served "$package" "$version" orig; then
        echo "check-pins-newest: the archive does not serve the upstream tarball of $package $version, which is pinned"
        broken=1
    elif [ "$from" != orig ] && ! served "$package" "$version"; then
        echo "check-pins-newest: the archive does not serve $package $version, which is pinned"
        broken=1
    elif [ -n "$newer_served" ]; then
        :
    elif [ -n "$skipped" ]; then
        echo "check-pins-newest: $package $version: the newest that ${suites//,/ and } list whose files the archive serves"
    else
        echo "check-pins-newest: $package $version: the newest that ${suites//,/ and } list"
    fi
    # An orig pin that is listed and served: its missing .dsc.
    if [ "$from" = orig ] && [ $broken = 0 ]; then
        if served "$package" "$version"; then
            echo "check-pins-newest: WARNING: the archive now serves $package $version's .dsc: build the whole source package (drop orig from its line)"
        else
            echo "$package $version: the archive serves no .dsc of it (nor Debian's changes); its upstream tarball, checked against the archive's index, is built" >>"$missing"
        fi
    fi
    [ $failed = 0 ] || broken=1
done < <(sed -n '/^\[sources\]/,/^\[/p' "$list" | sed '1d')
[ $broken = 0 ] || exit 1
[ $stale = 0 ] || [ $warn = 1 ] || {
    echo "check-pins-newest: a newer Debian source is out: set its version in packaging/windows/debian-pins.txt and build again"
    exit 1
}
exit 0
