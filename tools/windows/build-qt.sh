#!/usr/bin/env bash
# Builds Qt 6.4.2 (Core, Gui, Widgets, Test) for Windows x86-64 from Debian's
# qt6-base source package, once, into a cache folder outside the checkout:
#   ${KESTRUNE_WINDOWS_CACHE:-$HOME/.cache/kestrune-windows}/qt-6.4.2-mingw64
# Later runs and fresh clones on the same machine find it there and skip the
# build. The tools (moc, rcc, uic) are the host's own Qt 6.4.2.
#   tools/windows/build-qt.sh            prints the Qt prefix on its last line
# Everything else it prints, the build's progress included, goes to standard
# error, so that a caller that keeps the prefix still shows the build.
set -euo pipefail
exec 3>&1 1>&2

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
cache=${KESTRUNE_WINDOWS_CACHE:-$HOME/.cache/kestrune-windows}
jobs=${QT_JOBS:-$(nproc)}
version=6.4.2
prefix=$cache/qt-$version-mingw64
mkdir -p "$cache"

host_cmake_dir=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake

# The configure line. A change here (or in the toolchain file) builds anew.
configure_args=(
  -prefix "$prefix" -release -shared -platform linux-g++ -xplatform win32-g++
  -qt-host-path /usr
  -nomake examples -nomake tests
  -no-opengl -no-dbus -no-feature-vulkan -no-icu
  -no-feature-sql -no-feature-network -no-feature-printsupport
  -no-feature-concurrent -no-feature-xml
  -no-feature-tabletevent -no-feature-direct2d -no-feature-directwrite3
  -qt-zlib -qt-pcre -qt-libpng -qt-libjpeg -qt-harfbuzz -qt-freetype
  -qt-doubleconversion
  -- -G Ninja
  # No path of this machine in the DLLs (a few of Qt's messages name their
  # source file).
  -DCMAKE_C_FLAGS="-ffile-prefix-map=$cache=/kestrune-windows"
  -DCMAKE_CXX_FLAGS="-ffile-prefix-map=$cache=/kestrune-windows"
  -DCMAKE_TOOLCHAIN_FILE="$prefix-toolchain.cmake"
  -DQT_HOST_PATH_CMAKE_DIR="$host_cmake_dir"
)
# The DLLs' export tables carry the time they were linked, which ld takes
# from SOURCE_DATE_EPOCH: the source package's own date, so that Qt for
# Windows is the same bytes on every machine (strip sets the headers' time).
date_rule="SOURCE_DATE_EPOCH: the date of debian/changelog"
key=$( { printf '%s\n' "$version" "${configure_args[@]}" "$date_rule"; cat "$root/cmake/mingw-w64-x86_64.cmake"; } | sha256sum | cut -c1-16)

exec 9>"$cache/.qt.lock"
flock 9
if [ -f "$prefix/.kestrune-built" ] && [ "$(cat "$prefix/.kestrune-built")" = "$key" ]; then
    echo "Qt for Windows is in the cache: $prefix"
    echo "$prefix" >&3
    exit 0
fi

echo "Building Qt $version for Windows into $prefix (key $key)"
start=$(date +%s)
rm -rf "$prefix" "$cache/qtbase-build"
# The toolchain file lives beside the Qt it built, so that Qt's own
# qt.toolchain.cmake keeps working when the checkout that built it is gone.
cp "$root/cmake/mingw-w64-x86_64.cmake" "$prefix-toolchain.cmake"

src=$cache/qtbase-src
if [ ! -f "$src/.kestrune-unpacked" ]; then
    rm -rf "$src" && mkdir -p "$src"
    (cd "$src" && apt-get source qt6-base=$version+dfsg-10 >"$cache/apt-source.log" 2>&1) || {
        # Any 6.4.2 revision Debian offers will do.
        (cd "$src" && apt-get source qt6-base >>"$cache/apt-source.log" 2>&1)
    }
    dir=$(find "$src" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*' | head -1)
    [ -n "$dir" ] || { echo "no qt6-base source unpacked, see $cache/apt-source.log" >&2; exit 1; }
    grep -q "$version" "$dir/.cmake.conf" || { echo "$dir is not Qt $version" >&2; exit 1; }
    touch "$src/.kestrune-unpacked"
fi
dir=$(find "$src" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*' | head -1)

export SOURCE_DATE_EPOCH
SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$dir/debian/changelog" -S Timestamp)
echo "Qt's link time: $SOURCE_DATE_EPOCH ($date_rule)"

mkdir -p "$cache/qtbase-build"
cd "$cache/qtbase-build"
echo "configure ${configure_args[*]}" >"$cache/qt-configure-line.txt"
"$dir/configure" "${configure_args[@]}"
cmake --build . --parallel "$jobs"
cmake --install .
echo "$key" >"$prefix/.kestrune-built"
end=$(date +%s)
echo "Qt for Windows built in $((end - start)) s"
echo "$((end - start))" >"$prefix/.kestrune-build-seconds"
cd "$cache" && rm -rf "$cache/qtbase-build"
echo "$prefix" >&3
