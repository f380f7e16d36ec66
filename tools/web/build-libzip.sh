#!/usr/bin/env bash
# Builds libzip with emscripten from Debian's unpacked source package and installs it
# (static, with its header, pkg-config and CMake files) under its own prefix:
#
#   tools/web/build-libzip.sh PREFIX JOBS LIBS_PREFIX SOURCE_DIR
#
# LIBS_PREFIX is where tools/web/build-libs.sh put the other libraries: libzip inflates and
# deflates with their zlib. It has a prefix and a cache key of its own (tools/web/build.sh),
# so that adding it, or changing this recipe, never builds SDL2 and the others again.
#
# Only reading and writing plain zip archives is switched on: no encryption, no bzip2, lzma
# or zstd (a level pack is deflated or stored), no tools, tests, examples or manual pages.
set -euo pipefail
prefix=$1
jobs=$2
libs=$3
dir=$4
mkdir -p "$prefix"
prefix=$(cd "$prefix" && pwd)
work=$prefix/.build
mkdir -p "$work"

src=""
for sub in "$dir"/*/; do
    if [ -f "$sub/CMakeLists.txt" ] && [ -f "$sub/lib/zip.h" ]; then
        src=${sub%/}
    fi
done
if [ -z "$src" ]; then
    echo "build-libzip: no source tree in $dir" >&2
    exit 1
fi

echo "[web] building libzip with emscripten"
started=$(date +%s)
# The type sizes are given: CMake measures them by running a compiled probe, whose answer
# an emscripten build garbles (it read 9 for both), and libzip's limits of offsets and
# sizes come from them. emscripten's off_t is 64 bits, its size_t 32.
if ! { emcmake cmake -S "$src" -B "$work" -DCMAKE_BUILD_TYPE=Release \
           -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$libs" \
           -DCMAKE_C_FLAGS="-O2" -DBUILD_SHARED_LIBS=OFF -Wno-dev \
           -DENABLE_COMMONCRYPTO=OFF -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF \
           -DENABLE_OPENSSL=OFF -DENABLE_WINDOWS_CRYPTO=OFF -DENABLE_BZIP2=OFF \
           -DENABLE_LZMA=OFF -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF \
           -DBUILD_DOC=OFF -DHAVE_SIZEOF_OFF_T=TRUE -DSIZEOF_OFF_T=8 \
           -DHAVE_SIZEOF_SIZE_T=TRUE -DSIZEOF_SIZE_T=4 \
           -DZLIB_LIBRARY="$libs/lib/libz.a" -DZLIB_INCLUDE_DIR="$libs/include" &&
       cmake --build "$work" -j"$jobs" &&
       cmake --install "$work"; } >"$prefix/libzip.log" 2>&1; then
    tail -40 "$prefix/libzip.log" >&2
    echo "build-libzip: libzip failed; the whole log is $prefix/libzip.log" >&2
    exit 1
fi
if ! grep -q '^#define SIZEOF_OFF_T 8$' "$work/config.h"; then
    echo "build-libzip: the sizes given were not used (see $work/config.h)" >&2
    exit 1
fi
rm -rf "$work"
echo "[web]   libzip: $(( $(date +%s) - started )) s"
