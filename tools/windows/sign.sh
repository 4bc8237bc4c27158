#!/usr/bin/env bash
# Signs a Windows program in place with an Authenticode signature (SHA-256),
# by osslsigncode, with the publisher's key:
#
#   tools/windows/sign.sh FILE
#
#   KESTRUNE_SIGN_PKCS12          the PKCS#12 file: the code-signing key and
#                                 its certificate chain (required)
#   KESTRUNE_SIGN_PASSWORD_FILE   a file whose first line is its password
#                                 (required; may be empty for no password)
#   KESTRUNE_SIGN_TIMESTAMP_URL   an RFC 3161 time-stamping server (optional)
#   SOURCE_DATE_EPOCH             the signing time (default: the last
#                                 commit's), so that two signed builds of a
#                                 commit are the same bytes. A time stamp
#                                 from a server is the server's own, and
#                                 differs from run to run.
#
# tools/windows/build.sh signs kestrune.exe with it; makensis calls it for
# the uninstaller and the installer (packaging/windows/kestrune.nsi).
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../errtrap.sh"
fail() { echo "sign.sh: $*" >&2; exit 1; }
[ $# = 1 ] || fail "usage: sign.sh FILE"
file=$1
[ -f "$file" ] || fail "no file $file"
: "${KESTRUNE_SIGN_PKCS12:?sign.sh: KESTRUNE_SIGN_PKCS12 names no PKCS#12 file}"
: "${KESTRUNE_SIGN_PASSWORD_FILE:?sign.sh: KESTRUNE_SIGN_PASSWORD_FILE names no password file}"
[ -r "$KESTRUNE_SIGN_PKCS12" ] || fail "cannot read $KESTRUNE_SIGN_PKCS12"
[ -r "$KESTRUNE_SIGN_PASSWORD_FILE" ] || fail "cannot read $KESTRUNE_SIGN_PASSWORD_FILE"

time=${SOURCE_DATE_EPOCH:-$(git -C "$(dirname "$0")" log -1 --format=%ct 2>/dev/null || true)}
[[ $time =~ ^[0-9]+$ ]] || fail "no signing time: set SOURCE_DATE_EPOCH"

args=(sign -pkcs12 "$KESTRUNE_SIGN_PKCS12" -readpass "$KESTRUNE_SIGN_PASSWORD_FILE"
      -h sha256 -n Kestrune -time "$time")
[ -z "${KESTRUNE_SIGN_TIMESTAMP_URL:-}" ] || args+=(-ts "$KESTRUNE_SIGN_TIMESTAMP_URL")

signed=$file.signing
rm -f "$signed"
trap 'rm -f "$signed"' EXIT
osslsigncode "${args[@]}" -in "$file" -out "$signed" >"$signed.log" 2>&1 ||
    { cat "$signed.log" >&2; rm -f "$signed.log"; fail "osslsigncode could not sign $file"; }
rm -f "$signed.log"
# The signed file takes the place of the unsigned one, its mode kept.
chmod --reference="$file" "$signed"
mv -f "$signed" "$file"
echo "signed $(basename "$file")"
