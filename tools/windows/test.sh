#!/usr/bin/env bash
# make windows-test: every test of the Windows build, under Wine, run by
# CTest in the build folder, each on its own (tests/windows/tests.cmake says
# which they are; their names and first lines say what each holds):
#
#   tools/windows/test.sh [BUILD_DIR [CTEST-ARGUMENT...]]   (default: build-windows)
#   e.g. tools/windows/test.sh build-windows -L installer
#
# TEST_JOBS cases at once (default 8; each case has its own Wine prefix and
# X display). The last line counts the cases, "windows-test: N passed, M
# failed", each case that failed named above it (tools/windows/summary.py).
# KESTRUNE_WINDOWS_SHOTS=DIR saves screenshots of the main menu, the Armour
# window, the About window and the installer's pages and messages there.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../errtrap.sh"

root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build-windows}" && pwd)
shift || true
started=$(date +%s)
junit=$build/windows-test.xml
rm -f "$junit"
ctest --test-dir "$build" --output-on-failure -j "${TEST_JOBS:-8}" --output-junit "$junit" "$@" || true
echo "windows-test: $(( $(date +%s) - started )) s"
[ -f "$junit" ] || { echo "windows-test: ctest wrote no report ($junit)" >&2; exit 1; }
/usr/bin/python3 "$root/tools/windows/summary.py" "$build" "$junit" windows-test || exit 1
