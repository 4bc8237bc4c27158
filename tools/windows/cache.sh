# shellcheck shell=bash
# The cache that build-qt.sh, build-libs.sh and build-nsis.sh build into
# once, and that every later build takes as it is. Sourced by them, after
# they set cache.
#
#   cache_key
#     The key of a build: the first 16 digits of the SHA-256 of what it
#     reads on standard input (its pins, options and flags), with the cache's
#     path read as /kestrune-windows, so that the same build has the same key
#     wherever the cache lies.
#
#   built_in_cache LOCK PREFIX KEY WHAT RESULT
#     Takes the cache's lock file LOCK (on descriptor 9, held until the caller
#     ends) and, when PREFIX was built with KEY, says that WHAT is in the
#     cache, prints RESULT on descriptor 3 and ends the caller: the check that
#     build-qt.sh, build-libs.sh and build-nsis.sh make before building.

cache_key() {
    local text
    text=$(cat)
    printf '%s\n' "${text//"$cache"//kestrune-windows}" | sha256sum | cut -c1-16
}

built_in_cache() {
    exec 9>"$1"
    flock 9
    if [ -f "$2/.kestrune-built" ] && [ "$(cat "$2/.kestrune-built")" = "$3" ]; then
        echo "$4 is in the cache: $2"
        echo "$5" >&3
        exit 0
    fi
}
