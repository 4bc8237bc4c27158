#!/usr/bin/env bash
# Builds NSIS 3.12 (makensis for this machine, the installer stubs and
# plug-ins for Windows) from Debian's nsis 3.12-1 source package, once, into
# a cache folder outside the checkout, beside Qt for Windows:
#   ${KESTRUNE_WINDOWS_CACHE:-$HOME/.cache/kestrune-windows}/nsis-3.12-1
# Later runs and fresh clones on the same machine find it there and skip the
# build.
#   tools/windows/build-nsis.sh          prints makensis's path on its last line
# Everything else it prints goes to standard error, as build-qt.sh does.
#
# Why not Debian 12's nsis package: 3.08 has CVE-2026-42171 (an installer
# run as SYSTEM may use the low-integrity Temp folder), which 3.12 fixes.
# The source comes from Debian's sid (tools/windows/deps.sh adds its deb-src
# entry, sources only); it builds as debian/rules builds it, with scons and
# this machine's MinGW-w64, from Debian 12's packages.
#
# One change to NSIS's own build: the stubs (the installer and the
# uninstaller) keep their relocations, so that the ASLR flag makensis sets
# on them is real. NSIS links them with --disable-reloc-section because
# makensis, when it grows the variables section (.ndata) and rewrites the
# resources (.rsrc), moves the sections that follow them without updating
# the base-relocation directory and the sections' file offsets. Here the
# stubs' linker script puts .reloc before .ndata, where makensis moves
# nothing, and the linker keeps it.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../errtrap.sh"
exec 3>&1 1>&2

cache=${KESTRUNE_WINDOWS_CACHE:-$HOME/.cache/kestrune-windows}
jobs=${NSIS_JOBS:-$(nproc)}
# The source package's version: packaging/windows/debian-pins.txt.
. "$(dirname "$0")/fetch-debian-source.sh"
. "$(dirname "$0")/cache.sh"
debian_pin nsis
version=$pin_version
upstream=${version%-*}
prefix=$cache/nsis-$version
src=$cache/nsis-src
cache_folder "$cache"

# What is built, and how. A change here builds anew.
# makensis holds the folders of its stubs and of its configuration, and
# would then differ with where the cache lies: it is built for
# /kestrune-windows/nsis-VERSION, installed from there into the cache, and
# started by a script beside it that names the folders as they lie
# (makensis_script below).
placed=/kestrune-windows/nsis-$version
scons_args=(
    VERSION="$version" VER_MAJOR="${upstream%%.*}" VER_MINOR="$(cut -d. -f2 <<<"$upstream")"
    VER_REVISION="$(cut -d. -f3 <<<"$upstream.0")"
    PREFIX="$placed" PREFIX_CONF="$placed/etc" PREFIX_DEST="$cache/nsis-dest" STRIP_CP=no SKIPDOC=all
)
# makensis and its configuration, for this machine.
host_args=(SKIPSTUBS=all SKIPPLUGINS=all SKIPUTILS=all install-compiler install-conf)
# makensis needs the x86 stubs to start; the dialogs' layouts (Contrib/UIs)
# are resources only, built as x86 programs as Debian builds them.
x86_args=(XGCC_W32_PREFIX=i686-w64-mingw32- TARGET_ARCH=x86 SKIPPLUGINS=all
          "SKIPUTILS=Library/RegTool,MakeLangId,Makensisw,NSIS Menu,SubStart,VPatch/Source/GenPat,zip2exe"
          install-stubs install-utils)
# The amd64 stubs and plug-ins the installer uses, the headers and the
# Modern UI.
amd64_args=(XGCC_W32_PREFIX=x86_64-w64-mingw32- TARGET_ARCH=amd64 SKIPUTILS=all
            install-stubs install-plugins install-data)
# The relocations kept (see above): the disabling flag turned round, and
# .reloc moved in front of .ndata in the stubs' linker script.
reloc_patch() {
    sed -i "s/conf.CheckLinkFlag('-Wl,--disable-reloc-section')/conf.CheckLinkFlag('-Wl,--enable-reloc-section')/" \
        "$1/SCons/Config/gnu"
    grep -q -- "--enable-reloc-section" "$1/SCons/Config/gnu" || { echo "build-nsis.sh: SCons/Config/gnu has no reloc flag to turn" >&2; return 1; }
    awk '
        /^  \.reloc BLOCK/ { skip = 1 }
        skip { if (/^  }/) skip = 0; next }
        /^  \.ndata BLOCK/ { print "  .reloc BLOCK(__section_alignment__) :\n  {\n    *(.reloc)\n  }" }
        { print }' "$1/SCons/Config/linker_script" >"$1/SCons/Config/linker_script.new"
    mv "$1/SCons/Config/linker_script.new" "$1/SCons/Config/linker_script"
    # shellcheck disable=SC2015 # "unless both, fail", left as written: this function's text is in NSIS's cache key
    [ "$(grep -c '\*(\.reloc)' "$1/SCons/Config/linker_script")" = 1 ] &&
        grep -B4 '^  \.ndata BLOCK' "$1/SCons/Config/linker_script" | grep -q '\*(\.reloc)' ||
        { echo "build-nsis.sh: the stubs' linker script has no .reloc to move" >&2; return 1; }
}
# bin/makensis: makensis itself (bin/makensis.bin), told where its stubs,
# plug-ins and configuration lie, beside it.
makensis_script() {
    cat <<'SCRIPT'
#!/bin/sh
# makensis (makensis.bin), told where its stubs, plug-ins and configuration
# lie: beside it (tools/windows/build-nsis.sh).
here=$(dirname "$(readlink -f "$0")")
NSISDIR=$here/../share/nsis NSISCONFDIR=$here/../etc exec "$here/makensis.bin" "$@"
SCRIPT
}
date_rule="SOURCE_DATE_EPOCH: the date of debian/changelog"
key=$( { printf '%s\n' "$version" "${scons_args[@]}" "${host_args[@]}" "${x86_args[@]}" "${amd64_args[@]}" "$date_rule"
         declare -f reloc_patch makensis_script; } | cache_key)

# What later builds take from the cache, checked against its record
# (tools/windows/cache.sh): makensis, its stubs and plug-ins, and the
# source the release ships.
checked=("dir:${prefix##*/}" "sources:${src##*/}")
built_in_cache "$cache/.nsis.lock" "$prefix" "$key" "NSIS $version" "$prefix/bin/makensis" "nsis-$version" "${checked[@]}"

echo "Building NSIS $version into $prefix (key $key)"
start=$(date +%s)

# The source package by name and exact version, kept as fetched and checked
# (tools/windows/fetch-debian-source.sh).
fetch_source nsis "$version" "$src"
dsc=$source_dsc

build=$cache/nsis-build
rm -rf "$prefix" "$build" "$cache/nsis-dest"
dpkg-source --no-copy -x "$dsc" "$build" >"$cache/nsis-unpack.log" 2>&1 || { cat "$cache/nsis-unpack.log"; exit 1; }
grep -q "CVE-2026-42171" "$build/debian/changelog" || { echo "build-nsis.sh: nsis $version does not say it fixes CVE-2026-42171"; exit 1; }
reloc_patch "$build"

export SOURCE_DATE_EPOCH
SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$build/debian/changelog" -S Timestamp)
cd "$build"
for pass in host_args x86_args amd64_args; do
    declare -n args=$pass
    scons -j "$jobs" "${scons_args[@]}" "${args[@]}" >"$cache/nsis-build-$pass.log" 2>&1 || {
        tail -30 "$cache/nsis-build-$pass.log"
        echo "build-nsis.sh: scons failed (log: $cache/nsis-build-$pass.log)"
        exit 1
    }
done
mv "$cache/nsis-dest$placed" "$prefix"
rm -rf "$cache/nsis-dest"
mv "$prefix/bin/makensis" "$prefix/bin/makensis.bin"
makensis_script >"$prefix/bin/makensis"
chmod 755 "$prefix/bin/makensis"
printf '%s\n' "scons ${scons_args[*]}" "  ${host_args[*]}" "  ${x86_args[*]}" "  ${amd64_args[*]}" >"$prefix/scons-lines.txt"

# What it built: 3.12, stubs with relocations, plug-ins without the
# MinGW threads DLL (as Debian's build checks).
stamped=$("$prefix/bin/makensis" -VERSION)
[ "$stamped" = "v$version" ] || { echo "build-nsis.sh: makensis says it is $stamped, not v$version"; exit 1; }
for stub in "$prefix"/share/nsis/Stubs/*-unicode; do
    grep -q '^ *[0-9]* \.reloc ' <<<"$(x86_64-w64-mingw32-objdump -h "$stub")" ||
        { echo "build-nsis.sh: $stub has no relocations"; exit 1; }
done
if grep -qi 'DLL Name: libwinpthread' <<<"$(find "$prefix/share/nsis/Plugins" -iname '*.dll' -exec x86_64-w64-mingw32-objdump -p {} +)"; then
    echo "build-nsis.sh: a plug-in needs libwinpthread-1.dll"
    exit 1
fi

echo "$key" >"$prefix/.kestrune-built"
cd "$cache" && rm -rf "$build"
echo "NSIS $version built in $(( $(date +%s) - start )) s"
cache_sums "nsis-$version" "$key" "${checked[@]}"
echo "$prefix/bin/makensis" >&3
