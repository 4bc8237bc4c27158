# Sourced by the tests of tools/ that hold a tool to small cases, after
# set -euo pipefail, with the test's name:
#   . "$(dirname "${BASH_SOURCE[0]}")/cases.sh" NAME
# gives the error trap, a scratch folder $work removed at exit, and
#   fault MESSAGE [FILE]   a failed case, named (FILE, a diff, shown under it)
#   finish SUMMARY         the end: status 1 after any fault, else SUMMARY
# shellcheck shell=bash
# shellcheck source=../../tools/errtrap.sh
. "$(dirname "${BASH_SOURCE[0]}")/../../tools/errtrap.sh"
cases_name=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/kestrune-$cases_name.XXXXXX")
trap 'rm -rf "$work"' EXIT
faults=0
fault() {
    echo "FAIL $cases_name: $1" >&2
    [ -z "${2:-}" ] || sed 's/^/    /' "$2" >&2
    faults=$((faults + 1))
}
finish() {
    [ "$faults" = 0 ] || { echo "$cases_name: $faults failed" >&2; exit 1; }
    echo "$cases_name: $1"
}
