#!/usr/bin/env bash
# Builds the libraries the game links at run time with emscripten, from Debian's unpacked
# source packages, and installs them (static, with their headers, pkg-config and CMake
# files) under one prefix:
#
#   tools/web/build-libs.sh PREFIX JOBS SOURCE_DIR...
#
# Each SOURCE_DIR is what tools/web/build.sh unpacked: NAME_VERSION/ holding the source
# tree. Built in dependency order. Any change to this file is a new cache key for build.sh,
# so what is built here is always what this recipe says.
#
# Only what the game uses is switched on: SDL2 without threads, SDL2_mixer for Ogg Vorbis
# alone (through its bundled stb_vorbis; the game reads Vorbis itself through libvorbisfile
# as well), no programs, tests or documentation.
set -euo pipefail
prefix=$1
jobs=$2
shift 2
mkdir -p "$prefix"
prefix=$(cd "$prefix" && pwd)
work=$prefix/.build
mkdir -p "$work"

declare -A tree
for dir in "$@"; do
    name=$(basename "$dir")
    package=${name%%_*}
    # The one subfolder that is the unpacked tree (beside the .dsc and the tarballs).
    for sub in "$dir"/*/; do
        if [ -f "$sub/CMakeLists.txt" ] || [ -f "$sub/configure" ]; then
            tree[$package]=${sub%/}
        fi
    done
    if [ -z "${tree[$package]:-}" ]; then
        echo "build-libs: no source tree in $dir" >&2
        exit 1
    fi
done

# -O2: the libraries carry the drawing and the sound mixing, which run every frame.
flags="-O2"
common=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix"
        -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix"
        -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" -DBUILD_SHARED_LIBS=OFF
        -DCMAKE_POLICY_DEFAULT_CMP0074=NEW -Wno-dev)

build() {
    local package=$1
    shift
    local src=${tree[$package]}
    local out=$work/$package
    local started
    started=$(date +%s)
    echo "[web] building $package with emscripten"
    rm -rf "$out"
    if ! { emcmake cmake -S "$src" -B "$out" "${common[@]}" "$@" &&
           cmake --build "$out" -j"$jobs" &&
           cmake --install "$out"; } >"$work/$package.log" 2>&1; then
        tail -40 "$work/$package.log" >&2
        echo "build-libs: $package failed; the whole log is $work/$package.log" >&2
        exit 1
    fi
    echo "[web]   $package: $(( $(date +%s) - started )) s"
}

# zlib by hand: its CMake insists on a shared library and on a Windows resource file that
# Debian's tree leaves out, and the static library is a dozen files.
build_zlib() {
    local src=${tree[zlib]}
    echo "[web] building zlib with emscripten"
    mkdir -p "$work/zlib" "$prefix/lib" "$prefix/include"
    local objects=()
    for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast \
             inflate inftrees trees uncompr zutil; do
        emcc $flags -DHAVE_UNISTD_H -DHAVE_STDARG_H -c "$src/$f.c" -o "$work/zlib/$f.o"
        objects+=("$work/zlib/$f.o")
    done
    emar rcs "$prefix/lib/libz.a" "${objects[@]}"
    cp "$src/zlib.h" "$prefix/include/"
    # A run of zlib's own CMake in this tree renames zconf.h; either name is the same file.
    if [ -f "$src/zconf.h" ]; then
        cp "$src/zconf.h" "$prefix/include/zconf.h"
    else
        cp "$src/zconf.h.included" "$prefix/include/zconf.h"
    fi
}
build_zlib

build libpng1.6 -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
      -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DZLIB_ROOT="$prefix" \
      -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"

# emscripten's size_t is 32 bits; the check that would find it out cannot run a program.
build libjpeg-turbo -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF \
      -DWITH_TURBOJPEG=OFF -DWITH_JAVA=OFF -DHAVE_SIZE_T=TRUE -DSIZE_T=4 \
      -DCMAKE_INSTALL_DOCDIR="$work/unused" -DCMAKE_INSTALL_MANDIR="$work/unused"

# libogg and libvorbis by hand as well: their CMake measures type sizes by reading a
# compiled program, which an emscripten build does not give back. The pkg-config files are
# ours, for a static link: each names the libraries below it.
compile_all() {
    local out=$1 archive=$2
    shift 2
    mkdir -p "$out"
    local objects=() f
    for f in "$@"; do
        emcc $flags "${includes[@]}" -c "$f" -o "$out/$(basename "${f%.c}").o"
        objects+=("$out/$(basename "${f%.c}").o")
    done
    emar rcs "$prefix/lib/$archive" "${objects[@]}"
}

write_pc() {
    local name=$1 version=$2 libs=$3
    mkdir -p "$prefix/lib/pkgconfig"
    printf '%s\n' "prefix=$prefix" 'libdir=${prefix}/lib' 'includedir=${prefix}/include' '' \
        "Name: $name" "Description: $name, built for the browser" "Version: $version" \
        "Libs: -L\${libdir} $libs" 'Cflags: -I${includedir}' >"$prefix/lib/pkgconfig/$name.pc"
}

build_ogg() {
    local src=${tree[libogg]}
    echo "[web] building libogg with emscripten"
    mkdir -p "$prefix/include/ogg"
    cp "$src"/include/ogg/ogg.h "$src"/include/ogg/os_types.h "$prefix/include/ogg/"
    sed -e 's/@INCLUDE_INTTYPES_H@/0/; s/@INCLUDE_STDINT_H@/1/; s/@INCLUDE_SYS_TYPES_H@/0/' \
        -e 's/@SIZE16@/int16_t/; s/@USIZE16@/uint16_t/; s/@SIZE32@/int32_t/' \
        -e 's/@USIZE32@/uint32_t/; s/@SIZE64@/int64_t/; s/@USIZE64@/uint64_t/' \
        "$src/include/ogg/config_types.h.in" >"$prefix/include/ogg/config_types.h"
    includes=(-I"$prefix/include")
    compile_all "$work/ogg" libogg.a "$src/src/bitwise.c" "$src/src/framing.c"
    write_pc ogg 1.3.5 "-logg"
}
build_ogg

build_vorbis() {
    local src=${tree[libvorbis]}
    echo "[web] building libvorbis with emscripten"
    mkdir -p "$prefix/include/vorbis"
    cp "$src"/include/vorbis/codec.h "$src"/include/vorbis/vorbisfile.h "$prefix/include/vorbis/"
    includes=(-I"$prefix/include" -I"$src/lib")
    local parts=() f
    for f in mdct smallft block envelope window lsp lpc analysis synthesis psy info floor1 \
             floor0 res0 mapping0 registry codebook sharedbook lookup bitrate; do
        parts+=("$src/lib/$f.c")
    done
    compile_all "$work/vorbis" libvorbis.a "${parts[@]}"
    compile_all "$work/vorbisfile" libvorbisfile.a "$src/lib/vorbisfile.c"
    write_pc vorbis 1.3.7 "-lvorbis -logg"
    write_pc vorbisfile 1.3.7 "-lvorbisfile -lvorbis -logg"
}
build_vorbis

build libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF \
      -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF

build libsdl2-mixer -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
      -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_CMD=OFF \
      -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_VENDORED=OFF \
      -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2_DIR="$prefix/lib/cmake/SDL2"
# Its CMake writes no pkg-config file for a static build; the game asks pkg-config for it.
write_pc SDL2_mixer 2.6.2 "-lSDL2_mixer"
sed -i 's|^Cflags: .*|Cflags: -I${includedir}/SDL2|' "$prefix/lib/pkgconfig/SDL2_mixer.pc"

rm -rf "$work"
