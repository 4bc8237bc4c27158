#!/usr/bin/env bash
# make windows-cache-sums: the record of the Windows build's cache
# (packaging/windows/cache-sums/), written anew. Qt for Windows, its
# libraries and NSIS are built from Debian's sources into an empty cache of
# their own (a temporary folder, removed after), and each build writes the
# record of what it made there, in place of its record of an older key
# (tools/windows/cache.sh). The builds are reproducible, so this gives the
# same record on any machine: run it when a pin of packaging/windows/
# debian-pins.txt or a build flag changes, and commit the record.
#   tools/windows/rebuild-cache-sums.sh
# QT_JOBS and NSIS_JOBS set the builds' parallel jobs.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../errtrap.sh"
here=$(cd "$(dirname "$0")" && pwd)
start=$(date +%s)
KESTRUNE_WINDOWS_CACHE=$(mktemp -d "${TMPDIR:-/tmp}/kestrune-cache-sums.XXXXXX")
export KESTRUNE_WINDOWS_CACHE KESTRUNE_WINDOWS_CACHE_SUMS=write
trap 'rm -rf "$KESTRUNE_WINDOWS_CACHE"' EXIT
"$here/build-qt.sh" >/dev/null
"$here/build-nsis.sh" >/dev/null
echo "rebuild-cache-sums: the cache built anew and recorded in $(( $(date +%s) - start )) s:"
ls -l "$here/../../packaging/windows/cache-sums"
