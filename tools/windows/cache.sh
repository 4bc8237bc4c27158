# shellcheck shell=bash
# The cache that build-qt.sh, build-libs.sh and build-nsis.sh build into
# once, and that every later build takes as it is. Sourced by them, after
# they set cache.
#
#   cache_folder CACHE
#     Makes the cache folder CACHE where it is missing, for this user alone
#     (umask 077: with another user's umask it could be writable by others),
#     and sets umask 022 for what the caller builds, so that the check below
#     does not refuse the build's own files.
#
#   cache_key
#     The key of a build: the first 16 digits of the SHA-256 of what it
#     reads on standard input (its pins, options and flags), with the cache's
#     path read as /kestrune-windows, so that the same build has the same key
#     wherever the cache lies, and one record (below) serves every machine.
#
#   built_in_cache LOCK PREFIX KEY WHAT RESULT NAME ENTRY...
#     Takes the cache's lock file LOCK (on descriptor 9, held until the caller
#     ends) and, when PREFIX was built with KEY, checks the ENTRY folders and
#     files against their record (cache_sums below), says that WHAT is in the
#     cache, prints RESULT on descriptor 3 and ends the caller: the check that
#     build-qt.sh, build-libs.sh and build-nsis.sh make before building. A
#     KEY that has no record ends the caller there too, before it builds
#     what it could not check (except under KESTRUNE_WINDOWS_CACHE_SUMS=write).
#
#   cache_sums NAME KEY ENTRY...
#     The ENTRY folders and files of the cache (tools/windows/cache-sums.py
#     says what each kind holds) checked against their record,
#     packaging/windows/cache-sums/NAME-KEY.sha256, where the check ends the
#     caller with a message naming each file that differs. Called where a
#     build has just built them, it checks them as well (a pin or a flag
#     changed without a new record fails there), except under
#     KESTRUNE_WINDOWS_CACHE_SUMS=write (make windows-cache-sums, from an
#     empty cache), where it writes the record anew and removes NAME's
#     records of other keys.
#
# The check reads each file as the build will use it, and refuses a cache
# that another user could write to, so that nobody else can change a file
# between the check and the build that follows it.

cache_sums_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/packaging/windows/cache-sums
cache_sums_tool=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/cache-sums.py

cache_folder() {
    (umask 077 && mkdir -p "$1")
    umask 022
}

cache_key() {
    local text
    text=$(cat)
    printf '%s\n' "${text//"$cache"//kestrune-windows}" | sha256sum | cut -c1-16
}

cache_sums_check() {
    local name=$1 key=$2 start
    shift 2
    start=$(date +%s%N)
    python3 "$cache_sums_tool" check "$cache_sums_dir/$name-$key.sha256" "$cache" "$@" || exit 1
    echo "checked against packaging/windows/cache-sums/$name-$key.sha256 in $(( ($(date +%s%N) - start) / 1000000 )) ms"
}

built_in_cache() {
    exec 9>"$1"
    flock 9
    if [ -f "$2/.kestrune-built" ] && [ "$(cat "$2/.kestrune-built")" = "$3" ]; then
        cache_sums_check "$6" "$3" "${@:7}"
        echo "$4 is in the cache: $2"
        echo "$5" >&3
        exit 0
    fi
    [ "${KESTRUNE_WINDOWS_CACHE_SUMS:-}" = write ] || [ -f "$cache_sums_dir/$6-$3.sha256" ] ||
        cache_sums_check "$6" "$3" "${@:7}"
}

cache_sums() {
    local name=$1 key=$2
    shift 2
    if [ "${KESTRUNE_WINDOWS_CACHE_SUMS:-}" = write ]; then
        mkdir -p "$cache_sums_dir"
        python3 "$cache_sums_tool" write "$cache_sums_dir/$name-$key.sha256" "$cache" "$name, key $key" "$@"
        find "$cache_sums_dir" -name "$name-*.sha256" ! -name "$name-$key.sha256" -delete
        echo "wrote packaging/windows/cache-sums/$name-$key.sha256"
    else
        cache_sums_check "$name" "$key" "$@"
    fi
}
