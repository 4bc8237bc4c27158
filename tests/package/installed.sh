#!/usr/bin/env bash
# The package as a user installs it, held to the tests' own expected values
# (tests/package/expected/): what it says, what it needs and what it lays
# out. The build's Debian package is made into a scratch folder with cpack,
# as make package makes it; its control fields are read as apt reads them
# (apt-cache show), its files from the archive as dpkg would unpack them,
# and the texts from the installed files themselves: the AppStream
# metadata's licence, name, summary and description, and what it says
# launches the program and how it is used, as the XML reads them (xmllint);
# the man page's name, section and description, and its EXIT STATUS as man
# shows it, each status held against what the package's program returns;
# the package's summary and description. Every library the program links
# must come from a package its Depends names.
#   tests/package/installed.sh BUILD_DIR
set -eu
. "$(dirname "${BASH_SOURCE[0]}")/../../tools/errtrap.sh"
build=$1
here=$(cd "$(dirname "$0")" && pwd)
expected=$here/expected
app_id=example.kestrune.Kestrune
work=$(mktemp -d "${TMPDIR:-/tmp}/kestrune-package.XXXXXX")
trap 'rm -rf "$work"' EXIT
faults=0
fault() {
    echo "FAIL package: $*" >&2
    faults=$((faults + 1))
}
# compare WHAT FILE_WITH_WHAT_IT_IS EXPECTED_FILE
compare() {
    if ! diff -u "$3" "$2" >"$work/diff"; then
        fault "$1 differs from tests/package/expected/$(basename "$3") (- expected, + the package's):"
        sed 's/^/    /' "$work/diff" >&2
    fi
}

(umask 022 && cd "$build" && cpack -G DEB -B "$work/cpack" >"$work/cpack.log" 2>&1) ||
    { cat "$work/cpack.log" >&2; echo "FAIL package: cpack could not make the package" >&2; exit 1; }
deb=$(ls "$work"/cpack/kestrune_*.deb)

# --- what it says and needs, as apt reads it -------------------------------
apt-cache show "$deb" >"$work/control"
field() { sed -n "/^$1:/,/^[^ ]/p" "$work/control" | sed '$!b; /^[^ ]/{/^'"$1"':/!d}'; }
field Description | sed '/^Description-md5:/d' >"$work/description"
compare "the package's summary and description (apt-cache show)" "$work/description" "$expected/deb-description"
for key in Package Section Priority Homepage Maintainer; do
    field "$key"
done >"$work/fields"
compare "the package's fields" "$work/fields" "$expected/deb-fields"

# Depends: each group as apt reads it, one to a line.
field Depends | sed 's/^Depends: //' | tr ',' '\n' | sed 's/^ *//; s/ *$//' | sed '/^$/d' >"$work/depends"
grep -Fqx 'fonts-liberation (>= 1:2.1) | fonts-liberation2' "$work/depends" ||
    fault "Depends has no 'fonts-liberation (>= 1:2.1) | fonts-liberation2' (the font at the version that fits, with its epoch): $(tr '\n' ';' <"$work/depends")"
# The package names of each group: "a (>= 1) | b" gives a and b.
field Depends | sed 's/^Depends: //' | tr ',|' '\n' | sed 's/(.*)//; s/ //g' | sed '/^$/d' >"$work/depended"
depends() { grep -Fqx "$1" "$work/depended"; }
# Every library the program links, from the package that has it here.
dpkg-deb -x "$deb" "$work/root"
for lib in $(objdump -p "$work/root/usr/bin/kestrune" | awk '/NEEDED/ { print $2 }'); do
    path=$(ldconfig -p | awk -v l="$lib" '$1 == l && /x86-64/ { print $NF; exit }')
    [ -n "$path" ] || { fault "the program links $lib, which this machine does not have"; continue; }
    package=
    for candidate in "$path" "$(readlink -f "$path")" "/usr$path" "${path#/usr}"; do
        package=$(dpkg -S "$candidate" 2>/dev/null | head -1 | cut -d: -f1)
        [ -z "$package" ] || break
    done
    [ -n "$package" ] || { fault "the program links $lib, and no installed package holds $path"; continue; }
    depends "$package" ||
        fault "the program links $lib (package $package), and Depends does not name $package: $(tr '\n' ';' <"$work/depends")"
done
for package in libqt6core6 libqt6gui6 libqt6widgets6 libstdc++6 libc6; do
    grep -Fq "$package (>= " "$work/depends" || fault "Depends names no $package (>= VERSION): $(tr '\n' ';' <"$work/depends")"
done

# --- what it lays out --------------------------------------------------------
# Every folder and file with its mode, as dpkg unpacks them.
dpkg-deb -c "$deb" | awk '{ print $1, $NF }' | sed 's| \./| /|; s|/$||' | sort -k2 >"$work/modes"
compare "the package's files and their modes (dpkg-deb -c)" "$work/modes" "$expected/modes"

# Every icon size a PNG of that size, and the scalable one.
share=$work/root/usr/share
for size in 16 22 24 32 48 64 128 256; do
    png=$share/icons/hicolor/${size}x${size}/apps/$app_id.png
    [ -f "$png" ] || { fault "no ${size}x${size} icon"; continue; }
    dims=$(od -An -tu1 -j16 -N8 "$png" | awk '{ print $3 * 256 + $4 "x" $7 * 256 + $8 }')
    [ "$dims" = "${size}x${size}" ] || fault "the ${size}x${size} icon is $dims pixels"
done
svg=$share/icons/hicolor/scalable/apps/$app_id.svg
{ [ -f "$svg" ] && grep -q '<svg' "$svg"; } || fault "no scalable icon"

# The AppStream metadata: licence, name, summary, description.
meta=$share/metainfo/$app_id.metainfo.xml
{
    grep -o '<project_license>[^<]*</project_license>' "$meta"
    grep -o '<metadata_license>[^<]*</metadata_license>' "$meta"
    sed -n '/<developer/,/<\/developer>/d; s/^ *\(<name>[^<]*<\/name>\)/\1/p' "$meta"
    grep -o '<summary>[^<]*</summary>' "$meta"
    sed -n '/<releases>/q; /<description>/,/<\/description>/p' "$meta" | sed 's/^ *//'
} >"$work/metainfo"
compare "the AppStream metadata's licence, name, summary and description" "$work/metainfo" "$expected/metainfo"

# What a software centre reads of how to start and use the program: the
# desktop entry it launches, the command it provides, the controls it
# supports or needs (a keyboard), one "RELATION ELEMENT: VALUE" a line.
{
    echo "launchable $(xmllint --xpath 'string(/component/launchable/@type)' "$meta"): $(xmllint --xpath 'string(/component/launchable)' "$meta")"
    for relation in provides requires recommends supports; do
        xmllint --xpath "/component/$relation/*" "$meta" 2>/dev/null | sed -n "s|^<\([a-z_]*\)[^>]*>\(.*\)</\1>\$|$relation \1: \2|p"
    done
} >"$work/uses"
compare "what the AppStream metadata says starts and drives the program" "$work/uses" "$expected/metainfo-uses"
# ... and the package has what it names: each command in /usr/bin, the
# desktop entry, which starts that command.
while read -r binary; do
    [ -x "$work/root/usr/bin/$binary" ] || fault "the AppStream metadata provides the command $binary, and the package has no /usr/bin/$binary"
done < <(sed -n 's/^provides binary: //p' "$work/uses")
entry=$share/applications/$(sed -n 's/^launchable desktop-id: //p' "$work/uses")
if [ -f "$entry" ]; then
    exec_command=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
    grep -Fqx "provides binary: $exec_command" "$work/uses" ||
        fault "the desktop entry starts '$exec_command', a command the AppStream metadata does not provide"
else
    fault "the AppStream metadata launches ${entry#"$work/root"}, which the package does not have"
fi

# The man page: its header's name and section, its NAME line, its
# DESCRIPTION up to the next section.
gzip -dc "$share/man/man1/kestrune.1.gz" >"$work/page"
{
    sed -n 's/^\.TH \([^ ]*\) \([^ ]*\) .*/.TH \1 \2/p' "$work/page"
    sed -n '/^\.SH NAME/,/^\.SH/{/^\.SH/!p}' "$work/page"
    sed -n '/^\.SH DESCRIPTION/,/^\.SH/{/^\.SH/!p}' "$work/page" | sed '/^\.\\"/d'
} >"$work/man"
compare "the man page's name, section and description" "$work/man" "$expected/man"

# The man page's EXIT STATUS as man shows it (no hyphenation, no
# justification, 80 columns), and each status it lists the one the
# package's program gives, with no display, in the cases below.
MANWIDTH=80 LC_ALL=C.UTF-8 man --nh --nj -l "$work/page" 2>/dev/null | col -bx |
    sed -n '/^EXIT STATUS$/,/^[A-Z]/{/^[A-Z]/!p}' >"$work/exit-status"
compare "the man page's EXIT STATUS (man kestrune)" "$work/exit-status" "$expected/man-exit-status"
sed -n 's/^       \([0-9][0-9]*\)  .*/\1/p' "$work/exit-status" | sort -u >"$work/listed"
: >"$work/given"
# gives STATUS ARGUMENT...: the package's program, run with them and no
# display, ends with STATUS, which the man page lists.
gives() {
    local want=$1 status=0
    shift
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE \
        timeout 20 "$work/root/usr/bin/kestrune" "$@" >/dev/null 2>&1 || status=$?
    echo "$status" >>"$work/given"
    [ "$status" = "$want" ] || fault "kestrune${*:+ $*} ends with status $status, where the man page's EXIT STATUS gives $want"
    grep -Fqx "$status" "$work/listed" ||
        fault "kestrune${*:+ $*} ends with status $status, which the man page's EXIT STATUS does not list"
}
gives 0 --version
gives 0 --help
gives 1
gives 2 --bogus
gives 2 armour.scp
while read -r status; do
    grep -Fqx "$status" "$work/given" ||
        fault "the man page's EXIT STATUS lists $status, which no case of the program gives (tests/package/installed.sh)"
done <"$work/listed"

if [ $faults != 0 ]; then
    echo "package: $faults fault(s); the expected values are in tests/package/expected/" >&2
    exit 1
fi
echo "package: $(basename "$deb"): description, fields, Depends, $(wc -l <"$work/modes") files and folders with their modes, icons, metadata (with what starts and drives the program) and man page (with its exit statuses, each the program's) as expected"
