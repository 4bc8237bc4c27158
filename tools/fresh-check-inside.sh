#!/usr/bin/env bash
# The half of make fresh-check that runs inside the fresh Debian 12 root, in
# the clean clone, as root (tools/fresh-check.sh makes the root and runs it
# there; it is no use anywhere else). As a new user would, it
#  1. runs every install entry point: `make deps` with each of the
#     Makefile's package lists and tools/windows/deps.sh, twice: the second
#     round must install and change nothing, and still exit 0;
#  2. checks that each make target finds every tool it calls among the
#     packages its own lists install (TOOLS below), simulated against the
#     bare root, so that a tool another target happens to bring does not
#     hide a missing one;
#  3. checks that every Debian source package the Windows build fetches
#     (packaging/windows/debian-pins.txt) resolves at its exact version.
# It stops at the first step that fails, naming it. Its logs go to
# /var/lib/kestrune-fresh, which tools/fresh-check.sh copies out.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/errtrap.sh"

fail() { echo "fresh-check: FAILED: $*" >&2; exit 1; }
now() { date +%s; }
took() { echo "$(( $(now) - $1 )) s"; }

# --- what each target calls, and which Makefile target installs it ----------
# One target a line: the commands it runs (found on PATH), files it needs
# (absolute paths) and Python modules (python3:MODULE). A target must find
# each among the packages its own lists install (make -n TARGET names them).
TOOLS=$(cat <<'EOF'
run           cmake make g++ /usr/lib/qt6/libexec/moc /usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf
test          cmake ctest cpack g++ shellcheck desktop-file-validate appstreamcli dpkg-deb dpkg-shlibdeps apt-cache rsvg-convert strace Xvfb orca speech-dispatcher dbus-daemon /usr/libexec/at-spi-bus-launcher openbox xdotool pgrep script /usr/lib/x86_64-linux-gnu/qt6/plugins/platformthemes/libqgtk3.so
test-x11      Xvfb openbox xdotool xprop xwininfo
test-wayland  weston Xwayland Xvfb xprop xwininfo ip /usr/lib/x86_64-linux-gnu/qt6/plugins/platforms/libqwayland-generic.so
walk-asan     cmake g++
windows       cmake ninja x86_64-w64-mingw32-g++-posix x86_64-w64-mingw32-gcc-posix x86_64-w64-mingw32-gcc i686-w64-mingw32-gcc i686-w64-mingw32-g++ /usr/include/zlib.h x86_64-w64-mingw32-objdump x86_64-w64-mingw32-windres /usr/lib/qt6/libexec/moc dpkg-source dpkg-parsechangelog autoreconf aclocal automake libtoolize scons python3 python3:pefile zip /usr/lib/wine/wine64
windows-test  /usr/lib/wine/wine64 /usr/lib/wine/wineserver Xvfb openbox xdotool unzip strace pgrep convert python3:pefile osslsigncode openssl python3:http.server
windows-a11y-test mmdebstrap xdotool unzip unshare chroot
release       git gzip lintian dpkg-deb dpkg-shlibdeps file osslsigncode gpg zip
release-check git openssl osslsigncode gpg unzip lintian Xvfb openbox xdotool /usr/lib/wine/wine64 python3:jsonschema reprotest diffoscope faketime disorderfs fusermount /usr/lib/locale/et_EE.utf8/LC_COLLATE
fresh-check   mmdebstrap unshare
package       cmake cpack dpkg-deb dpkg-shlibdeps file lintian
package-test  Xvfb xdotool xprop xwininfo
screenshots   Xvfb xdotool openbox convert import
bench         Xvfb strace pkg-config /usr/include/xcb/damage.h
EOF
)

cd "$(dirname "${BASH_SOURCE[0]}")/.."
base_status=/var/lib/kestrune-fresh/base-status
log=/var/lib/kestrune-fresh
# Every package list the Makefile has, by name.
lists() {
    make -s --no-print-directory -f Makefile -f - kestrune-fresh-lists <<'MK'
kestrune-fresh-lists: ; @:$(foreach v,$(sort $(filter %PACKAGES,$(.VARIABLES))),$(info $(v)=$(strip $($(v)))))
MK
}
entry() { # NAME COMMAND...: one install entry point, its output kept
    local name=$1 t out; shift
    t=$(now)
    out=$log/round$round-$(echo "$name" | tr -c 'A-Za-z0-9_-' _).log
    echo "-- round $round: $name"
    # (A step that hangs, a fetch retried for ever, fails too.)
    if ! timeout 1200 "$@" >"$out" 2>&1 </dev/null; then
        tail -n 30 "$out" >&2
        fail "round $round: $name exited non-zero or hung (its last lines above; all of it in build-fresh/logs/${out##*/})"
    fi
    # The second round finds everything there: nothing may be installed,
    # no source added, no package list fetched again.
    if [ "$round" = 2 ] && grep -E '^(Installing:|Adding deb-src|Setting up |Unpacking |Installing .* into )' "$out" >&2; then
        fail "round 2: $name installed or changed something on its second run (above; build-fresh/logs/${out##*/})"
    fi
    echo "   $(took "$t")"
}
state() { # what an install can change: packages and apt's sources
    dpkg-query -W -f '${Package} ${Version} ${db:Status-Abbrev}\n' | LC_ALL=C sort
    find /etc/apt -type f -print0 | LC_ALL=C sort -z | xargs -0 sha256sum
}
for round in 1 2; do
    [ "$round" = 1 ] || state >"$log/before-round-2"
    while IFS='=' read -r name packages; do
        entry "make deps PACKAGES=\$($name)" make --no-print-directory deps PACKAGES="$packages"
    done < <(lists)
    entry tools/windows/deps.sh tools/windows/deps.sh
    if [ "$round" = 2 ]; then
        state >"$log/after-round-2"
        diff "$log/before-round-2" "$log/after-round-2" >&2 ||
            fail "round 2 changed what is installed (diff above: < before, > after)"
    fi
done

# --- each target's tools, from its own lists ---------------------------
echo "-- each target's tools among the packages its own lists install"
owner() { # the package that holds a command or file, or nothing
    local p=$1 real
    case $p in
        python3:*) python3 -c "import ${p#python3:}; print(${p#python3:}.__file__)" 2>/dev/null | { read -r f && owner "$f"; }; return ;;
        /*) real=$p ;;
        *) real=$(command -v "$p") || return 0 ;;
    esac
    [ -e "$real" ] || return 0
    real=$(readlink -f "$real")
    { dpkg -S "$real" 2>/dev/null || dpkg -S "${real#/usr}" 2>/dev/null || dpkg -S "$(command -v "$p" 2>/dev/null)" 2>/dev/null; } |
        sed -n '1s/:[^:]*$//p' | tr -d ' ' | tr ',' '\n' | sed 's/:.*//' | head -1
}
while read -r target tools; do
    [ -n "$target" ] || continue
    # The packages the target installs, as make -n shows its deps lines.
    wanted=$(make -n --no-print-directory "$target" 2>/dev/null |
        sed -n 's|^\(@\)\?tools/deps.sh ||p; s|^\(@\)\?tools/windows/deps.sh$|WINDOWS|p' | tr ' ' '\n' | sed '/^$/d' | LC_ALL=C sort -u)
    grep -qx WINDOWS <<<"$wanted" && wanted=$(printf '%s\n' "$wanted" "$(tools/windows/deps.sh --list)" | grep -vx WINDOWS | LC_ALL=C sort -u)
    [ -n "$wanted" ] || fail "make -n $target names no package list (tools/deps.sh) and no tools/windows/deps.sh"
    # What those would install on the bare root, and what it has.
    # shellcheck disable=SC2086 # one word per package
    closure=$( { sed -n 's/^Package: //p' "$base_status"
                 apt-get -s -o Dir::State::status="$base_status" install --no-install-recommends $wanted |
                     sed -n 's/^Inst \([^ :]*\).*/\1/p'; } | LC_ALL=C sort -u)
    for tool in $tools; do
        pkg=$(owner "$tool")
        [ -n "$pkg" ] || fail "make $target calls $tool, which no install step of the project installs"
        grep -qx "$pkg" <<<"$closure" ||
            fail "make $target calls $tool (package $pkg), which none of its own package lists installs: $(tr '\n' ' ' <<<"$wanted")"
    done
    echo "   make $target: $(wc -w <<<"$tools") tools found"
done <<<"$TOOLS"

# --- every Debian source package the Windows build fetches -------------
echo "-- the Windows build's Debian source packages at their exact versions"
while read -r name version; do
    uris=$(apt-get source --print-uris "$name=$version" 2>&1) ||
        fail "apt-get source $name=$version: $(grep '^E:' <<<"$uris" | head -3)"
    grep -q "\.dsc' " <<<"$uris" || fail "apt-get source --print-uris $name=$version names no .dsc"
    echo "   $name $version"
done < <(awk '/^\[sources\]/ { on = 1; next } on && NF && $1 !~ /^#/ { print $2, $3 }' packaging/windows/debian-pins.txt)
