#!/usr/bin/env bash
# Validates CycloneDX 1.5 SBOMs (tools/sbom/validate.js) with the CycloneDX
# project's JavaScript library, installed once per machine from the npm
# registry at the versions below into
# ${KESTRUNE_WINDOWS_CACHE:-$HOME/.cache/kestrune-windows}/cyclonedx-VERSIONS.
# Debian's own npm and nodejs come first when there is no npm.
#   tools/sbom/validate.sh FILE.cdx.json...
#   tools/sbom/validate.sh --install      installs it only (the fresh-machine check)
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../errtrap.sh"
here=$(cd "$(dirname "$0")" && pwd)
# The library and the JSON-schema packages its validator needs (optional
# dependencies of it, so named here, each pinned).
modules=(@cyclonedx/cyclonedx-library@7.1.0 ajv@8.17.1 ajv-formats@3.0.1 ajv-formats-draft2019@1.6.1)
cache=${KESTRUNE_WINDOWS_CACHE:-$HOME/.cache/kestrune-windows}
dir=$cache/cyclonedx-$(printf '%s\n' "${modules[@]}" | sha256sum | cut -c1-12)

command -v npm >/dev/null || "$here/../deps.sh" nodejs npm
mkdir -p "$cache"
(
    flock 9
    if [ ! -f "$dir/.kestrune-installed" ]; then
        rm -rf "$dir" && mkdir -p "$dir"
        echo "Installing ${modules[*]} into $dir" >&2
        npm install --prefix "$dir" --no-save --no-package-lock --omit=optional --ignore-scripts \
            --no-audit --no-fund "${modules[@]}" >"$dir/npm.log" 2>&1 ||
            { cat "$dir/npm.log" >&2; exit 1; }
        touch "$dir/.kestrune-installed"
    fi
) 9>"$cache/.cyclonedx.lock"
[ "${1:-}" != --install ] || exit 0
NODE_PATH=$dir/node_modules node "$here/validate.js" "$@"
