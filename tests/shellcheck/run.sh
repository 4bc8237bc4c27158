#!/usr/bin/env bash
# Runs shellcheck over every shell file of the project, at its default severity
# (style included): each *.sh git tracks, and each tracked file whose first
# line runs sh or bash (.ci/run, the test archive's stand-in commands). A
# new script is checked without being named here. Outside a git checkout
# (an unpacked source archive) every file of the tree counts, less .git and
# build trees. The project's .shellcheckrc says how sourced files are found;
# the user's SHELLCHECK_OPTS is left out.
#
#   run.sh [SOURCE_DIR]          (CTest: shellcheck)
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../../tools/errtrap.sh"
root=$(cd "${1:-$(dirname "${BASH_SOURCE[0]}")/../..}" && pwd)
cd "$root"
command -v shellcheck >/dev/null || { echo "shellcheck: not installed (make test installs it)"; exit 1; }

if [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$root" ]; then
  list() { git ls-files -z; }
else
  list() {
    find . \( -name .git -o -exec test -f {}/CMakeCache.txt \; \) -prune -o -type f -printf '%P\0'
  }
fi
files=()
while IFS= read -r -d '' f; do
  if [ ! -f "$f" ] || [ -L "$f" ]; then continue; fi
  case $f in
    *.sh) files+=("$f") ;;
    *)
      first=
      LC_ALL=C read -r -n 128 first <"$f" 2>/dev/null || true
      [[ $first =~ ^#![[:space:]]*[^[:space:]]*/(env[[:space:]]+)?(ba|da)?sh([[:space:]]|$) ]] && files+=("$f")
      ;;
  esac
done < <(list)
[ ${#files[@]} -gt 0 ] || { echo "shellcheck: no shell file found under $root"; exit 1; }

if env -u SHELLCHECK_OPTS shellcheck -- "${files[@]}"; then
  echo "shellcheck: ${#files[@]} files, no finding"
else
  echo "shellcheck: findings above, in the ${#files[@]} shell files"
  exit 1
fi
