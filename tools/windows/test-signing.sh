# shellcheck shell=bash
# Throwaway Authenticode keys and an RFC 3161 time-stamp authority on the
# loopback, for the checks of signed builds (tests/windows/installer/,
# make release-check). Sourced; nothing here is for a real release, which names
# its own key and its authority's address.
#
#   make_signing_keys DIR
#     Makes in DIR (with openssl): a throwaway CA (ca.crt), a code-signing
#     certificate it issued with its key as signer.p12 (password in
#     password), and a time-stamping certificate it issued (tsa.crt,
#     tsa.key) with openssl ts's configuration (tsa.cnf). Returns 1, with
#     openssl's words on standard error, when openssl could not.
#   start_timestamp_authority DIR
#     Serves time stamps (openssl ts -reply, with DIR's keys) over HTTP on
#     a free port of 127.0.0.1, from python3's http.server. Sets tsa_url and
#     tsa_pid and adds the pid to the caller's pids array; returns 1 when it
#     did not start.
#   signing_env DIR
#     Prints the variables tools/windows/sign.sh takes for DIR's keys and
#     the running authority, one VAR=VALUE a line.
#   verify_signed FILE DIR LOG
#     osslsigncode verify of FILE against DIR's CA, for its signature and
#     its time stamp: returns 1 unless the signature is good, made with
#     SHA-256 digests, and carries a good RFC 3161 time stamp of DIR's
#     authority (unsigned_why says what is wrong). osslsigncode's words in
#     LOG.
#   require_all_signed WHAT DIR LOG FILE...
#     verify_signed for every Windows program and DLL (MZ) among FILE...,
#     and sets verified to their number. When one is not signed and
#     time-stamped (its osslsigncode words are printed), or there is no
#     program or DLL at all, calls the caller's fail with a message that
#     starts with WHAT.

make_signing_keys() {
    local dir=$1
    mkdir -p "$dir"
    (
        cd "$dir"
        openssl req -x509 -newkey rsa:3072 -nodes -keyout ca.key -out ca.crt -days 30 \
            -subj "/CN=Kestrune test CA" \
            -addext basicConstraints=critical,CA:true -addext keyUsage=critical,keyCertSign,cRLSign
        openssl req -newkey rsa:3072 -nodes -keyout signer.key -out signer.csr -subj "/CN=Kestrune test signer"
        printf '%s\n' basicConstraints=CA:FALSE keyUsage=critical,digitalSignature extendedKeyUsage=codeSigning >signer.ext
        openssl x509 -req -in signer.csr -CA ca.crt -CAkey ca.key -CAcreateserial -days 30 \
            -extfile signer.ext -out signer.crt
        openssl rand -hex 16 >password
        openssl pkcs12 -export -inkey signer.key -in signer.crt -certfile ca.crt \
            -passout file:password -out signer.p12
        openssl req -newkey rsa:3072 -nodes -keyout tsa.key -out tsa.csr -subj "/CN=Kestrune test time-stamp authority"
        printf '%s\n' basicConstraints=CA:FALSE keyUsage=critical,digitalSignature,nonRepudiation \
            extendedKeyUsage=critical,timeStamping >tsa.ext
        openssl x509 -req -in tsa.csr -CA ca.crt -CAkey ca.key -CAcreateserial -days 30 \
            -extfile tsa.ext -out tsa.crt
        cat tsa.crt ca.crt >tsa-chain.crt
        echo 01 >tsa.serial
        cat >tsa.cnf <<CNF
[ tsa ]
default_tsa = tsa_config
[ tsa_config ]
dir = $dir
serial = \$dir/tsa.serial
crypto_device = builtin
signer_cert = \$dir/tsa.crt
certs = \$dir/tsa-chain.crt
signer_key = \$dir/tsa.key
signer_digest = sha256
default_policy = 1.2.3.4.1
digests = sha1, sha256, sha384, sha512
accuracy = secs:1
ordering = yes
tsa_name = yes
ess_cert_id_chain = yes
ess_cert_id_alg = sha256
CNF
    ) >"$dir/openssl.log" 2>&1 || { cat "$dir/openssl.log" >&2; return 1; }
}

start_timestamp_authority() {
    local dir=$1 port=
    rm -f "$dir/tsa.port"
    python3 - "$dir" >"$dir/tsa.log" 2>&1 <<'PY' &
import http.server, subprocess, sys
keys = sys.argv[1]
class Reply(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        query = self.rfile.read(int(self.headers.get('Content-Length', 0)))
        made = subprocess.run(['openssl', 'ts', '-reply', '-config', keys + '/tsa.cnf',
                               '-queryfile', '/dev/stdin', '-out', '/dev/stdout'],
                              input=query, capture_output=True)
        if made.returncode != 0:
            sys.stderr.write(made.stderr.decode(errors='replace'))
            self.send_error(500)
            return
        self.send_response(200)
        self.send_header('Content-Type', 'application/timestamp-reply')
        self.send_header('Content-Length', str(len(made.stdout)))
        self.end_headers()
        self.wfile.write(made.stdout)
server = http.server.HTTPServer(('127.0.0.1', 0), Reply)
with open(keys + '/tsa.port.new', 'w') as f:
    f.write(str(server.server_address[1]))
import os
os.rename(keys + '/tsa.port.new', keys + '/tsa.port')
server.serve_forever()
PY
    tsa_pid=$!
    pids+=("$tsa_pid")
    local _
    for _ in $(seq 100); do
        [ -s "$dir/tsa.port" ] && break
        kill -0 "$tsa_pid" 2>/dev/null || break
        sleep 0.1
    done
    port=$(cat "$dir/tsa.port" 2>/dev/null) || { cat "$dir/tsa.log" >&2; return 1; }
    tsa_url=http://127.0.0.1:$port/
}

signing_env() {
    printf '%s\n' "KESTRUNE_SIGN_PKCS12=$1/signer.p12" "KESTRUNE_SIGN_PASSWORD_FILE=$1/password" \
        "KESTRUNE_SIGN_TIMESTAMP_URL=$tsa_url"
}

verify_signed() {
    local file=$1 dir=$2 log=$3 digests
    unsigned_why="not signed and time-stamped"
    osslsigncode verify -CAfile "$dir/ca.crt" -TSA-CAfile "$dir/ca.crt" -in "$file" >"$log" 2>&1 || return 1
    grep -q 'Signature verification: ok' "$log" || return 1
    grep -q 'Timestamp Server Signature verification: ok' "$log" || return 1
    grep -q 'Kestrune test time-stamp authority' "$log" || return 1
    # Both digests of the signature (the file's and its signer's) SHA-256:
    # Windows no longer trusts a SHA-1 one.
    digests=$(sed -n 's/^Message digest algorithm *: *\([^ ]*\).*/\1/p' "$log" | sort -u | tr '\n' ' ')
    [ "$digests" = "SHA256 " ] || { unsigned_why="signed with a ${digests% } digest, not SHA-256 alone"; return 1; }
}

require_all_signed() {
    local what=$1 dir=$2 log=$3 f
    shift 3
    verified=0
    for f in "$@"; do
        [ "$(head -c2 "$f")" = MZ ] || continue
        verify_signed "$f" "$dir" "$log" || {
            cat "$log"
            fail "$what: $(basename "$f") is $unsigned_why"
        }
        verified=$((verified + 1))
    done
    [ "$verified" -gt 0 ] || fail "$what: no Windows program or DLL"
}
