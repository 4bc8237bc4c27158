# shellcheck shell=bash
# Sourced by the scripts of tools/, tests/ and bench/ that stop on a failed
# command (set -e): the command that stops the script is named, with the
# script and the line it stands on, instead of a bare exit status. set -E
# carries the trap into functions and subshells, so a failure inside one is
# named where it happens (and again where the caller stops, one line each).
#
#   . "$(dirname "$0")/errtrap.sh"          (after the script's set -e...)
set -E
trap 'printf "%s: line %s: this command failed with status %s: %s\n" \
    "${BASH_SOURCE[0]:-$0}" "$LINENO" "$?" "$BASH_COMMAND" >&2' ERR
