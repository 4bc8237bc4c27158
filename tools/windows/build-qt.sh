#!/usr/bin/env bash
# Builds Qt 6.8.2 (Core, Gui, Widgets, Test) for Windows x86-64 from Debian
# 13's qt6-base source package, against the third-party libraries that
# build-libs.sh builds from Debian 13's sources (not Qt's bundled copies of
# them), once, into a cache folder outside the checkout:
#   ${KESTRUNE_WINDOWS_CACHE:-$HOME/.cache/kestrune-windows}/qt-6.8.2-mingw64
# Its tools (moc, rcc, uic, syncqt) must be of the same version, and this
# machine's own Qt is Debian 12's 6.4.2: they are built first, for this
# machine, from the same source (QtCore and the tools alone, no GUI), into
#   .../qt-6.8.2-host
# Later runs and fresh clones on the same machine find both there and skip
# the build. The source lies unpacked in .../qtbase-src-6.8.2, the packages
# as fetched (.dsc, .orig.tar.xz, .debian.tar.xz) beside it.
#   tools/windows/build-qt.sh            prints the Qt prefix on its last line
# Everything else it prints, the build's progress included, goes to standard
# error, so that a caller that keeps the prefix still shows the build.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../errtrap.sh"
exec 3>&1 1>&2

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
cache=${KESTRUNE_WINDOWS_CACHE:-$HOME/.cache/kestrune-windows}
jobs=${QT_JOBS:-$(nproc)}
version=6.8.2
# The source packages, by name and exact version: packaging/windows/
# debian-pins.txt (trixie's deb-src entry, tools/windows/deps.sh).
. "$here/fetch-debian-source.sh"
. "$here/cache.sh"
debian_pin qt6-base
package=$pin_package
package_version=$pin_version
debian_pin mingw-w64-uia
mingw_version=$pin_version
prefix=$cache/qt-$version-mingw64
host=$cache/qt-$version-host
src=$cache/qtbase-src-$version
# The UI Automation headers of a later MinGW-w64 (see below).
mingw_src=$cache/mingw-w64-src-${mingw_version%-*}
uia=$cache/qt-$version-mingw64-include
cache_folder "$cache"
# zlib, libpng, FreeType, HarfBuzz, PCRE2, libjpeg-turbo, md4c,
# double-conversion and libb2, static, from Debian's sources (build-libs.sh;
# its key is part of Qt's).
libs=$("$here/build-libs.sh" | tail -1)

# The configure lines. A change here (or in the toolchain file) builds anew.
# The host's: QtCore and the build tools, nothing of a GUI.
host_args=(
  -prefix "$host" -release -shared
  -nomake examples -nomake tests
  -no-gui -no-widgets -no-dbus -no-icu -no-glib -no-opengl
  -no-feature-sql -no-feature-network -no-feature-xml -no-feature-concurrent
  -no-feature-testlib -no-feature-zstd
  -qt-zlib -qt-pcre -qt-doubleconversion
  # Linked with the RPATH they are installed with ($ORIGIN/../lib): CMake
  # would write it at install time over the build folder's, in a string
  # table as long as that path, and the tools would differ with where the
  # cache lies.
  -- -G Ninja -DCMAKE_BUILD_WITH_INSTALL_RPATH=ON
)
# Windows': what the program uses, and nothing the 6.4.2 build left out.
configure_args=(
  -prefix "$prefix" -release -shared -platform linux-g++ -xplatform win32-g++
  -qt-host-path "$host"
  -nomake examples -nomake tests
  -no-opengl -no-dbus -no-feature-vulkan -no-icu
  -no-feature-sql -no-feature-network -no-feature-printsupport
  -no-feature-concurrent -no-feature-xml
  -no-feature-tabletevent -no-feature-directwrite3
  # Direct2D stays in, unlike 6.4.2's build: 6.8.2's font code no longer
  # compiles with DirectWrite but without Direct2D, nor without DirectWrite.
  # Its platform plugin (qdirect2d) is not shipped; the program draws its
  # text with FreeType.
  # The libraries from Debian's sources, linked into the Qt DLLs that use
  # them (libb2 and md4c below).
  -system-zlib -system-pcre -system-libpng -system-libjpeg -system-harfbuzz
  -system-freetype -system-doubleconversion
  # Qt 6.8 turns on GCC's -fstack-clash-protection, with which MinGW's GCC 12
  # fails on SEH code ("internal compiler error: in i386_pe_seh_unwind_emit");
  # Windows probes every new stack page itself (___chkstk), which is what
  # the flag adds elsewhere.
  -- -G Ninja -DFEATURE_stack_clash_protection=OFF
  # Qt 6.8 compiles with -fstack-protector-strong, but links without it: on
  # MinGW the checks' functions are in libssp, which the program ships
  # already for its own.
  -DCMAKE_SHARED_LINKER_FLAGS=-fstack-protector-strong
  -DCMAKE_MODULE_LINKER_FLAGS=-fstack-protector-strong
  -DCMAKE_EXE_LINKER_FLAGS=-fstack-protector-strong
  # No path of this machine in the DLLs (a few of Qt's messages name their
  # source file).
  -DCMAKE_C_FLAGS="-ffile-prefix-map=$cache=/kestrune-windows"
  -DCMAKE_CXX_FLAGS="-ffile-prefix-map=$cache=/kestrune-windows -isystem $uia"
  -DCMAKE_TOOLCHAIN_FILE="$prefix-toolchain.cmake"
  -DQT_HOST_PATH_CMAKE_DIR="$host/lib/cmake"
  -DCMAKE_PREFIX_PATH="$libs" -DCMAKE_FIND_ROOT_PATH="$libs" -DINPUT_libmd4c=system -DINPUT_libb2=system
  # (PCRE2's CMake package gives its static library, with PCRE2_STATIC, only
  # when asked.)
  -DPCRE2_USE_STATIC_LIBS=ON
)
# The features that say Qt took each library from there: configure falls
# back to a bundled copy when it finds no system one.
system_features=(system-zlib system-png system-jpeg system-freetype system-harfbuzz system-pcre2
                 system-textmarkdownreader system-doubleconversion system-libb2)
# The DLLs' export tables carry the time they were linked, which ld takes
# from SOURCE_DATE_EPOCH: the source package's own date, so that Qt for
# Windows is the same bytes on every machine (strip sets the headers' time).
date_rule="SOURCE_DATE_EPOCH: the date of debian/changelog"
host_key=$(printf '%s\n' "$package_version" "${host_args[@]}" | cache_key)
key=$( { printf '%s\n' "$package_version" "mingw-w64 $mingw_version" "$host_key" "${configure_args[@]}" "$date_rule" \
                "libraries $(cat "$libs/.kestrune-built")" "${system_features[@]}"
         cat "$root/cmake/mingw-w64-x86_64.cmake"; } | cache_key)

# What later builds take from the cache, checked against its record
# (tools/windows/cache.sh): both Qts, the toolchain file Qt's own names, the
# UI Automation headers (the Windows tests' client is built with them too),
# the configure line and the sources that the release ships.
checked=("dir:${host##*/}" "dir:${prefix##*/}" "file:${prefix##*/}-toolchain.cmake" "dir:${uia##*/}"
         "file:qt-$version-configure-line.txt" "sources:${src##*/}" "sources:${mingw_src##*/}")
built_in_cache "$cache/.qt-$version.lock" "$prefix" "$key" "Qt for Windows" "$prefix" "qt-$version" "${checked[@]}"

echo "Building Qt $version for Windows into $prefix (key $key)"
start=$(date +%s)

# --- the sources: fetched by name and version, checked against their .dsc ----
# (tools/windows/fetch-debian-source.sh), then unpacked with Debian's patches in
# $src/qt6-base.
fetch_source "$package" "$package_version" "$src"
if [ ! -f "$src/.kestrune-unpacked" ] || [ "$(cat "$src/.kestrune-unpacked")" != "$package_version" ]; then
    rm -rf "$src/qt6-base"
    (cd "$src" && dpkg-source --require-strong-checksums -x "$source_dsc" qt6-base >>"$src/apt-source.log" 2>&1) ||
        { cat "$src/apt-source.log"; exit 1; }
    echo "$package_version" >"$src/.kestrune-unpacked"
fi
grep -q "set(QT_REPO_MODULE_VERSION \"$version\")" "$src/qt6-base/.cmake.conf" ||
    { echo "$src/qt6-base is not Qt $version"; exit 1; }
# Qt 6.8's windows platform plugin takes its UI Automation interfaces from
# MinGW-w64's headers, which know them from version 11 on: Debian 12's are
# 10.0.0, which lack ISelectionProvider and others, and name a parameter
# "new", which C++ cannot read. Qt for Windows is built with those four
# headers (declarations only: interfaces, their ids and constants) from
# Debian 13's mingw-w64 source package; everything else is Debian 12's.
# Only its upstream tarball is fetched, checked against the archive's index.
fetch_orig mingw-w64 "$mingw_version" "$mingw_src"
if [ ! -f "$uia/.kestrune-unpacked" ] || [ "$(cat "$uia/.kestrune-unpacked")" != "$mingw_version" ]; then
    rm -rf "$uia" && mkdir -p "$uia"
    tar -xf "$source_orig" -C "$uia" --strip-components=3 --wildcards \
        '*/mingw-w64-headers/include/uiautomation.h' '*/mingw-w64-headers/include/uiautomationc*.h'
    ls "$uia"/uiautomation{,client,core,coreapi}.h >/dev/null || exit 1
    echo "$mingw_version" >"$uia/.kestrune-unpacked"
fi
# (tar, run as root, keeps the tarball's group-writable modes, which the
# cache's check refuses.)
chmod -R go-w "$uia"
dir=$src/qt6-base

export SOURCE_DATE_EPOCH
SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$dir/debian/changelog" -S Timestamp)
# Qt's build asks git for the commit of a checkout it lies in and writes it
# into its SBOM and every CMake targets file it installs: a cache inside a
# checkout would not be the bytes of its record. git looks no higher than
# the cache.
export GIT_CEILING_DIRECTORIES=$cache

# --- the tools, for this machine ----------------------------------------------
if [ ! -f "$host/.kestrune-built" ] || [ "$(cat "$host/.kestrune-built")" != "$host_key" ]; then
    echo "Building Qt $version's tools for this machine into $host (key $host_key)"
    host_start=$(date +%s)
    rm -rf "$host" "$cache/qtbase-host-build-$version"
    mkdir -p "$cache/qtbase-host-build-$version"
    (cd "$cache/qtbase-host-build-$version" &&
        "$dir/configure" "${host_args[@]}" &&
        cmake --build . --parallel "$jobs" &&
        cmake --install .)
    echo "$host_key" >"$host/.kestrune-built"
    echo "$(( $(date +%s) - host_start ))" >"$host/.kestrune-build-seconds"
    echo "Qt $version's tools built in $(cat "$host/.kestrune-build-seconds") s"
    rm -rf "$cache/qtbase-host-build-$version"
fi

# --- Qt for Windows -------------------------------------------------------------
build=$cache/qtbase-build-$version
rm -rf "$prefix" "$build"
# The toolchain file lives beside the Qt it built, so that Qt's own
# qt.toolchain.cmake keeps working when the checkout that built it is gone.
cp "$root/cmake/mingw-w64-x86_64.cmake" "$prefix-toolchain.cmake"
echo "Qt's link time: $SOURCE_DATE_EPOCH ($date_rule)"
mkdir -p "$build"
cd "$build"
echo "configure ${configure_args[*]}" >"$cache/qt-$version-configure-line.txt"
"$dir/configure" "${configure_args[@]}"
cmake --build . --parallel "$jobs"
cmake --install .
for f in "${system_features[@]}"; do
    grep -qE "^QT\.[a-z_]+\.enabled_features *=.* $f( |$)" "$prefix"/mkspecs/modules/qt_lib_*.pri ||
        { echo "build-qt.sh: Qt for Windows was built without $f"; exit 1; }
done
# What it was built from, for BUILDINFO (tools/release.sh).
echo "$package $package_version" >"$prefix/.kestrune-source"
cp "$libs/versions.txt" "$prefix/.kestrune-libraries"
echo "$key" >"$prefix/.kestrune-built"
end=$(date +%s)
echo "Qt for Windows built in $((end - start)) s, its tools included"
echo "$((end - start))" >"$prefix/.kestrune-build-seconds"
cd "$cache" && rm -rf "$build"
cache_sums "qt-$version" "$key" "${checked[@]}"
echo "$prefix" >&3
