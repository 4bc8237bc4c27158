#!/usr/bin/env bash
# tools/errtrap.sh in the small scripts of each case, run as the tools run
# (set -euo pipefail, then the trap): the failed command that stops a
# script is named with the script or library it stands in, its line and its
# status, where it fails: at the top, inside a function, inside a function
# of a library the script sources, inside a subshell. Held to the exact
# standard error, standard output and exit status.
#
#   tests/tools/errtrap.sh
#
# A case, on standard input of check NAME STATUS:
#   script: LINE    a line of the script, after its first three (#!, set, the trap)
#   lib: LINE       a line of lib.sh, which the script may source
#   > LINE          standard error, every line of it
#   out: LINE       standard output, every line of it
set -euo pipefail
errtrap=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../tools" && pwd)/errtrap.sh
# shellcheck source-path=SCRIPTDIR source=cases.sh
. "$(dirname "${BASH_SOURCE[0]}")/cases.sh" errtrap

check() {
    local name=$1 want=$2 status=0
    cat >"$work/case"
    {
        printf '%s\n' '#!/usr/bin/env bash' 'set -euo pipefail' ". \"$errtrap\""
        sed -n 's/^script: \{0,1\}//p' "$work/case"
    } >"$work/script.sh"
    sed -n 's/^lib: \{0,1\}//p' "$work/case" >"$work/lib.sh"
    sed -n 's/^> //p' "$work/case" >"$work/want-error"
    sed -n 's/^out: //p' "$work/case" >"$work/want-output"
    (cd "$work" && bash script.sh >output 2>error) || status=$?
    [ "$status" = "$want" ] || fault "$name: the script ended with status $status, not $want"
    diff -u --label expected --label "standard error" "$work/want-error" "$work/error" >"$work/diff" ||
        fault "$name: the failure is not named as it should be (- expected, + what the script said)" "$work/diff"
    diff -u --label expected --label "standard output" "$work/want-output" "$work/output" >"$work/diff" ||
        fault "$name: the script went on after the failure (- expected, + its output)" "$work/diff"
}

check "a failure at the top" 1 <<'CASE'
script: echo before
script: false
script: echo after
out: before
> script.sh: line 5: this command failed with status 1: false
CASE

# Without set -E the trap stays outside functions: the script would stop
# with no word of why.
check "a failure inside a function" 1 <<'CASE'
script: verify() {
script:     grep -q 'no such line' /dev/null
script:     echo verified
script: }
script: verify
script: echo after
> script.sh: line 5: this command failed with status 1: grep -q 'no such line' /dev/null
CASE

# The library's name and line, as a failure in tools/windows/wine.sh is.
check "a failure inside a function of a sourced library" 3 <<'CASE'
script: . ./lib.sh
script: fetch
script: echo after
lib: # a library of functions
lib: fetch() {
lib:     sh -c 'exit 3'
lib: }
> ./lib.sh: line 3: this command failed with status 3: sh -c 'exit 3'
CASE

# Named inside the subshell, and again where the script stops.
check "a failure inside a subshell" 1 <<'CASE'
script: (cd /nonexistent-kestrune-folder 2>/dev/null; echo moved)
script: echo after
> script.sh: line 4: this command failed with status 1: cd /nonexistent-kestrune-folder 2> /dev/null
> script.sh: line 4: this command failed with status 1: ( cd /nonexistent-kestrune-folder 2> /dev/null; echo moved )
CASE

# What stops nothing is not named: a test, a command whose failure is
# handled.
check "a failure the script handles" 0 <<'CASE'
script: if ! grep -q 'no such line' /dev/null; then echo handled; fi
script: false || echo handled too
out: handled
out: handled too
CASE

finish "every failure named where it happens"
