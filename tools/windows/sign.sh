#!/usr/bin/env bash
# Signs Windows programs and DLLs in place with an Authenticode signature
# (SHA-256) that carries an RFC 3161 time stamp, by osslsigncode, with the
# publisher's key:
#
#   tools/windows/sign.sh FILE...
#
#   KESTRUNE_SIGN_PKCS12          the PKCS#12 file: the code-signing key and
#                                 its certificate chain (required)
#   KESTRUNE_SIGN_PASSWORD_FILE   a file whose first line is its password
#                                 (required; may be empty for no password)
#   KESTRUNE_SIGN_TIMESTAMP_URL   the RFC 3161 time-stamp authority's address
#                                 (required: a signature without a trusted
#                                 time stamp stops validating when the
#                                 certificate expires)
#   SOURCE_DATE_EPOCH             the signing time (default: the last
#                                 commit's). The time stamp is the
#                                 authority's own and differs from run to
#                                 run: two signed builds of a commit are the
#                                 same bytes once their signatures are
#                                 removed (make release-check).
#
# tools/windows/build.sh signs every program and DLL of the installed tree
# and NSIS's plug-ins with it; makensis calls it for the uninstaller and the
# installer (packaging/windows/kestrune.nsi).
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../errtrap.sh"
fail() { echo "sign.sh: $*" >&2; exit 1; }
[ $# -ge 1 ] || fail "usage: sign.sh FILE..."
: "${KESTRUNE_SIGN_PKCS12:?sign.sh: KESTRUNE_SIGN_PKCS12 names no PKCS#12 file}"
: "${KESTRUNE_SIGN_PASSWORD_FILE:?sign.sh: KESTRUNE_SIGN_PASSWORD_FILE names no password file}"
: "${KESTRUNE_SIGN_TIMESTAMP_URL:?sign.sh: KESTRUNE_SIGN_TIMESTAMP_URL names no RFC 3161 time-stamp authority}"
[ -r "$KESTRUNE_SIGN_PKCS12" ] || fail "cannot read $KESTRUNE_SIGN_PKCS12"
[ -r "$KESTRUNE_SIGN_PASSWORD_FILE" ] || fail "cannot read $KESTRUNE_SIGN_PASSWORD_FILE"

time=${SOURCE_DATE_EPOCH:-$(git -C "$(dirname "$0")" log -1 --format=%ct 2>/dev/null || true)}
[[ $time =~ ^[0-9]+$ ]] || fail "no signing time: set SOURCE_DATE_EPOCH"

args=(sign -pkcs12 "$KESTRUNE_SIGN_PKCS12" -readpass "$KESTRUNE_SIGN_PASSWORD_FILE"
      -h sha256 -n Kestrune -time "$time" -ts "$KESTRUNE_SIGN_TIMESTAMP_URL")

signed=
trap 'rm -f "$signed" "$signed.log"' EXIT
for file in "$@"; do
    [ -f "$file" ] || fail "no file $file"
    signed=$file.signing
    rm -f "$signed"
    osslsigncode "${args[@]}" -in "$file" -out "$signed" >"$signed.log" 2>&1 ||
        { cat "$signed.log" >&2; fail "osslsigncode could not sign $file"; }
    rm -f "$signed.log"
    # The signed file takes the place of the unsigned one, its mode kept.
    chmod --reference="$file" "$signed"
    mv -f "$signed" "$file"
    echo "signed $(basename "$file")"
done
