#!/usr/bin/env bash
# Builds the third-party libraries that Qt for Windows compiles in, with
# MinGW-w64, from Debian 13's source packages (the versions that
# packaging/windows/debian-pins.txt pins), as static libraries, once, into
# the cache beside Qt:
#   ${KESTRUNE_WINDOWS_CACHE:-$HOME/.cache/kestrune-windows}/mingw-libs
# build-qt.sh configures Qt against them (-system-zlib, -system-libpng and
# so on), so that their code in Qt6Core.dll, Qt6Gui.dll, qwindows.dll and
# qjpeg.dll is Debian's, with Debian's security fixes, and no new DLL ships.
# Each source package is fetched by name and exact version and checked
# against its .dsc (tools/windows/fetch-debian-source.sh), unpacked with Debian's
# patches, and built with its own build: CMake, or for libb2 autotools, as
# Debian builds it. A pin marked orig (a version whose .dsc the archive does
# not serve) is its upstream tarball alone, checked against the archive's
# index.
#   tools/windows/build-libs.sh          prints the prefix on its last line
# Everything else goes to standard error, as build-qt.sh does. The prefix
# holds versions.txt: ID PACKAGE VERSION, one a line, what was built.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../errtrap.sh"
exec 3>&1 1>&2

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
cache=${KESTRUNE_WINDOWS_CACHE:-$HOME/.cache/kestrune-windows}
jobs=${QT_JOBS:-$(nproc)}
prefix=$cache/mingw-libs
. "$here/fetch-debian-source.sh"
. "$here/cache.sh"

# The libraries in build order (libpng needs zlib; FreeType both), each with
# its CMake options. What Qt's bundled copies were built with is kept where
# the program could see a difference: FreeType without HarfBuzz, Brotli and
# bzip2, as Qt builds its own; libjpeg-turbo without its SIMD code, as Qt's
# copy has none.
libs=(zlib libpng freetype harfbuzz pcre2 libjpeg-turbo md4c double-conversion libb2)
declare -A options=(
    [zlib]=""
    [libpng]="-DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_TOOLS=OFF -DPNG_EXECUTABLES=OFF"
    [freetype]="-DFT_REQUIRE_ZLIB=ON -DFT_REQUIRE_PNG=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON"
    [harfbuzz]="-DHB_HAVE_FREETYPE=OFF -DHB_HAVE_GLIB=OFF -DHB_HAVE_GOBJECT=OFF -DHB_HAVE_ICU=OFF -DHB_HAVE_GDI=OFF -DHB_HAVE_UNISCRIBE=OFF -DHB_HAVE_DIRECTWRITE=OFF -DHB_HAVE_INTROSPECTION=OFF -DHB_BUILD_UTILS=OFF -DHB_BUILD_TESTS=OFF"
    [pcre2]="-DBUILD_STATIC_LIBS=ON -DPCRE2_BUILD_PCRE2_8=OFF -DPCRE2_BUILD_PCRE2_16=ON -DPCRE2_BUILD_PCRE2_32=OFF -DPCRE2_SUPPORT_JIT=ON -DPCRE2_SUPPORT_UNICODE=ON -DPCRE2_BUILD_PCRE2GREP=OFF -DPCRE2_BUILD_TESTS=OFF"
    [libjpeg-turbo]="-DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF -DWITH_JAVA=OFF"
    [md4c]="-DBUILD_MD2HTML_EXECUTABLE=OFF"
    [double-conversion]="-DBUILD_TESTING=OFF"
    # configure's options, as Debian's amd64 build: every SIMD variant,
    # chosen at run time, none for this machine's processor; and no OpenMP
    # (its runtime would be a new DLL; Qt hashes with BLAKE2b and BLAKE2s,
    # not the parallel variants that use it).
    [libb2]="--enable-fat --disable-native --disable-openmp --enable-static --disable-shared"
)
# Every library: static, -O2 as Debian and Qt build, the stack protector Qt
# uses (its checks are libssp's, which ships already), no path of this
# machine in the code.
flags="-fstack-protector-strong -ffile-prefix-map=$cache=/kestrune-windows"
common=(
    -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF
    -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG"
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags"
    -DCMAKE_TOOLCHAIN_FILE="$prefix-toolchain.cmake"
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix"
)
# libjpeg-turbo stamps its build date into the library ("version 2.1.5
# (build DATE)", which qjpeg.dll carries): each library is built at its
# source package's own date, so that the same sources give the same bytes.
# libb2 is built with autotools (below), with the same flags as the rest.
date_rule="SOURCE_DATE_EPOCH: the date of each source's debian/changelog, or of an upstream tarball's newest file"
pins=()
for id in "${libs[@]}"; do
    debian_pin "$id"
    pins+=("$id $pin_package $pin_version $pin_from ${options[$id]}")
done
key=$( { printf '%s\n' "${pins[@]}" "${common[@]}" "$date_rule"; cat "$root/cmake/mingw-w64-x86_64.cmake"; } | cache_key)

# What later builds take from the cache, checked against its record
# (tools/windows/cache.sh): the libraries, and the sources that the notices
# and the release take their licences and corresponding sources from.
checked=("dir:${prefix##*/}" "file:${prefix##*/}-toolchain.cmake")
for id in "${libs[@]}"; do
    checked+=("sources:debian-libs/$id")
done

cache_folder "$cache"
built_in_cache "$cache/.mingw-libs.lock" "$prefix" "$key" "Qt for Windows' set of libraries" "$prefix" mingw-libs "${checked[@]}"

echo "Building the libraries for Qt for Windows into $prefix (key $key)"
start=$(date +%s)
rm -rf "$prefix"
# The toolchain file beside the libraries, as Qt's beside Qt: the key and
# the build then name no checkout's path, so every clone on this machine
# (each release of the release check among them) finds them built.
cp "$root/cmake/mingw-w64-x86_64.cmake" "$prefix-toolchain.cmake"
for id in "${libs[@]}"; do
    debian_pin "$id"
    src=$cache/debian-libs/$id
    tree=$src/tree
    if [ "$pin_from" = orig ]; then
        fetch_orig "$pin_package" "$pin_version" "$src"
    else
        fetch_source "$pin_package" "$pin_version" "$src"
    fi
    if [ ! -f "$src/.kestrune-unpacked" ] || [ "$(cat "$src/.kestrune-unpacked")" != "$pin_version $pin_from" ]; then
        rm -rf "$tree"
        if [ "$pin_from" = orig ]; then
            mkdir -p "$tree" && tar -xf "$source_orig" -C "$tree" --strip-components=1
        else
            dpkg-source --require-strong-checksums -x "$source_dsc" "$tree" >"$src/unpack.log" 2>&1 ||
                { cat "$src/unpack.log"; exit 1; }
        fi
        echo "$pin_version $pin_from" >"$src/.kestrune-unpacked"
    fi
    build=$cache/mingw-libs-build/$id
    rm -rf "$build"
    if [ "$pin_from" = orig ]; then
        # No debian/changelog: the upstream tarball's newest file.
        SOURCE_DATE_EPOCH=$(tar -tvf "$source_orig" --full-time | awk '{ print $4 "T" $5 "Z" }' | sort | tail -1 | xargs date +%s -d)
    else
        SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$tree/debian/changelog" -S Timestamp)
    fi
    export SOURCE_DATE_EPOCH
    echo "Building $id from $pin_package $pin_version$([ "$pin_from" != orig ] || echo ", its upstream tarball alone")"
    log=$cache/mingw-libs-$id.log
    if [ "$id" = libb2 ]; then
        # autotools, as debian/rules runs them (dh_autoreconf, then
        # configure): in a copy of the tree, which keeps its files as
        # unpacked.
        mkdir -p "$build"
        cp -a "$tree" "$build/src"
        (
            set -e
            cd "$build/src"
            autoreconf -fi
            # shellcheck disable=SC2086 # the options are words
            ./configure --host=x86_64-w64-mingw32 --prefix="$prefix" \
                CC=x86_64-w64-mingw32-gcc-posix AR=x86_64-w64-mingw32-gcc-ar-posix RANLIB=x86_64-w64-mingw32-gcc-ranlib-posix \
                CFLAGS="-O2 $flags" ${options[$id]}
            make -j "$jobs"
            make install
        ) >"$log" 2>&1 || { tail -40 "$log"; echo "build-libs.sh: $id failed (log: $log)"; exit 1; }
        rm -f "$prefix"/lib/libb2.la
        echo "$id $pin_package $pin_version" >>"$prefix/versions.txt"
        continue
    fi
    # shellcheck disable=SC2086 # the options are words
    cmake -S "$tree" -B "$build" "${common[@]}" ${options[$id]} >"$log" 2>&1 ||
        { tail -40 "$log"; echo "build-libs.sh: $id failed (log: $log)"; exit 1; }
    if [ "$id" = zlib ]; then
        # zlib's own build makes its DLL too, with a resource file Debian's
        # source leaves out: only the static library is built, and laid in
        # as libz.a, with its two headers.
        cmake --build "$build" --parallel "$jobs" --target zlibstatic >>"$log" 2>&1 ||
            { tail -40 "$log"; echo "build-libs.sh: $id failed (log: $log)"; exit 1; }
        install -D -m 644 "$build/libzlibstatic.a" "$prefix/lib/libz.a"
        install -D -m 644 "$tree/zlib.h" "$build/zconf.h" -t "$prefix/include"
    else
        { cmake --build "$build" --parallel "$jobs" >>"$log" 2>&1 && cmake --install "$build" >>"$log" 2>&1; } ||
            { tail -40 "$log"; echo "build-libs.sh: $id failed (log: $log)"; exit 1; }
    fi
    echo "$id $pin_package $pin_version" >>"$prefix/versions.txt"
done
rm -rf "$cache/mingw-libs-build"
# Nothing but static libraries: a DLL here would ship beside Qt unnamed.
if find "$prefix" -name '*.dll' -o -name '*.dll.a' | grep .; then
    echo "build-libs.sh: the libraries above are not static"
    exit 1
fi
echo "$key" >"$prefix/.kestrune-built"
echo "$(( $(date +%s) - start ))" >"$prefix/.kestrune-build-seconds"
echo "The libraries for Qt for Windows built in $(cat "$prefix/.kestrune-build-seconds") s"
cache_sums mingw-libs "$key" "${checked[@]}"
echo "$prefix" >&3
