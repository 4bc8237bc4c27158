#!/usr/bin/env bash
# Installs those of the named Debian packages that are not installed yet,
# through sudo when not root; does nothing when all of them are there.
#
#   tools/deps.sh PACKAGE...        (make deps, and the Windows build's deps)
set -eu
. "$(dirname "${BASH_SOURCE[0]}")/errtrap.sh"
missing=
for p in "$@"; do
  dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed' || missing="$missing $p"
done
[ -n "$missing" ] || exit 0

sudo=
[ "$(id -u)" = 0 ] || sudo=sudo
# Waits for another apt run to let go of its lock rather than failing.
apt=(apt-get -o DPkg::Lock::Timeout=900)
echo "Installing:$missing"
$sudo "${apt[@]}" update
# shellcheck disable=SC2086 # one word per package
DEBIAN_FRONTEND=noninteractive $sudo "${apt[@]}" install -y --no-install-recommends $missing
