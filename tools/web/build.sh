#!/usr/bin/env bash
# Builds the game for the browser into build-web/: botfield.wasm, its loader, the data
# package and our own page.
#
#   tools/web/build.sh [--host-build DIR] [-jN]
#
# Everything comes from Debian: emscripten from its package, and the libraries the game
# links at run time (SDL2, SDL2_mixer, libogg, libvorbis, libpng, zlib, libjpeg-turbo) from
# Debian's own source packages, built once with emscripten into a cache outside the work
# tree and reused while their versions and the recipe stay the same. The art, fonts, sounds,
# levels and solutions are made by a native build of the host tools (the one named with
# --host-build when given, else build-web/host), since those tools need cairo, FreeType and
# FluidSynth, which have no browser build.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD

host_build=""
jobs=2
while [ $# -gt 0 ]; do
    case "$1" in
        --host-build) host_build="$2"; shift 2 ;;
        --host-build=*) host_build="${1#*=}"; shift ;;
        -j*) jobs="${1#-j}"; shift ;;
        *) echo "usage: $0 [--host-build DIR] [-jN]" >&2; exit 2 ;;
    esac
done

log() { printf '[web] %s\n' "$*"; }
seconds() { date +%s; }
t_start=$(seconds)

# --- what the web build needs from Debian --------------------------------------------------
sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
web_packages=(emscripten dpkg-dev debian-keyring gpgv python3)
missing=()
for p in "${web_packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
updated=0
if [ ${#missing[@]} -gt 0 ]; then
    log "installing ${missing[*]}"
    $sudo apt-get update -qq
    updated=1
    $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Source packages need a deb-src entry for the archive apt already uses. It is written once,
# beside the binary entries, and only when apt knows no sources yet.
if ! apt-cache showsrc zlib >/dev/null 2>&1; then
    list=/etc/apt/sources.list.d/botfield-deb-src.sources
    log "adding deb-src entries in $list"
    tmp=$(mktemp)
    found=0
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] && [ "$f" != "$list" ] || continue
        # deb822 stanzas: the same archive, suites and keys, for sources.
        if grep -q '^Types:.*\bdeb\b' "$f" && grep -q '^URIs:.*debian' "$f"; then
            sed -e 's/^Types:.*/Types: deb-src/' "$f" >>"$tmp"
            printf '\n' >>"$tmp"
            found=1
        fi
    done
    if [ "$found" -eq 1 ]; then
        $sudo cp "$tmp" "$list"
    elif [ -f /etc/apt/sources.list ]; then
        grep -E '^deb +[^ ]*debian' /etc/apt/sources.list | sed 's/^deb /deb-src /' >"$tmp"
        $sudo cp "$tmp" /etc/apt/sources.list.d/botfield-deb-src.list
    fi
    rm -f "$tmp"
    $sudo apt-get update -qq
    updated=1
fi

# The machine's node may not be Debian's, and then it does not look where Debian keeps the
# modules emscripten runs (acorn, for one).
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# --- the libraries, built with emscripten once -------------------------------------------
cache=${XDG_CACHE_HOME:-$HOME/.cache}/botfield-web
mkdir -p "$cache/src"
source_packages=(zlib libpng1.6 libjpeg-turbo libogg libvorbis libsdl2 libsdl2-mixer)

# Unpacks the newest version of a source package that the archive can really give (a mirror
# may list a security update whose files it lacks) into $cache/src, once, and prints its
# folder.
fetch_source() {
    local package=$1 version dir
    for version in $(apt-cache showsrc --only-source "$package" 2>/dev/null |
                     awk '/^Version:/ {print $2}' | sort -u -r -V); do
        dir=$cache/src/${package}_${version#*:}
        if [ -f "$dir/.unpacked" ]; then
            echo "$dir"
            return 0
        fi
        rm -rf "$dir"
        mkdir -p "$dir"
        # apt checks the files against the signed archive, and dpkg-source checks the .dsc's
        # signature and checksums before it unpacks.
        if (cd "$dir" && apt-get source -qq "$package=$version" >"$dir/fetch.log" 2>&1); then
            touch "$dir/.unpacked"
            echo "$dir"
            return 0
        fi
        echo "web build: $package $version could not be fetched, trying an older one" >&2
        rm -rf "$dir"
    done
    echo "web build: no source of $package could be fetched (is there a deb-src entry?)" >&2
    return 1
}

t_libs=$(seconds)
source_dirs=()
for p in "${source_packages[@]}"; do
    source_dirs+=("$(fetch_source "$p")")
done
# The key: the emscripten version, the source package versions and the recipe. Anything
# else changing leaves the built libraries as they are.
emcc_version=$(emcc --version 2>/dev/null | head -1)
key=$( (echo "$emcc_version"; for d in "${source_dirs[@]}"; do basename "$d"; done
        cat tools/web/build-libs.sh) | sha256sum | cut -c1-16)
prefix=$cache/libs-$key
if [ -f "$prefix/.complete" ]; then
    log "libraries: reusing $prefix"
else
    log "libraries: building into $prefix"
    # Built in place (the libraries' pkg-config and CMake files name their folder), and
    # marked complete only at the end: an interrupted build is started afresh.
    rm -rf "$prefix"
    tools/web/build-libs.sh "$prefix" "$jobs" "${source_dirs[@]}"
    touch "$prefix/.complete"
fi
# libzip (level packs) beside them, under a key of its own: adding it to the cache, or
# changing its recipe, leaves the libraries above as they are.
zip_dir=$(fetch_source libzip)
zip_key=$( (echo "$emcc_version"; echo "$key"; basename "$zip_dir"
            cat tools/web/build-libzip.sh) | sha256sum | cut -c1-16)
zip_prefix=$cache/libzip-$zip_key
if [ -f "$zip_prefix/.complete" ]; then
    log "libzip: reusing $zip_prefix"
else
    log "libzip: building into $zip_prefix"
    rm -rf "$zip_prefix"
    tools/web/build-libzip.sh "$zip_prefix" "$jobs" "$prefix" "$zip_dir"
    touch "$zip_prefix/.complete"
fi
t_libs_done=$(seconds)

# --- the data, made natively ---------------------------------------------------------------
t_host=$(seconds)
if [ -z "$host_build" ]; then
    host_build=$root/build-web/host
    if [ ! -f "$host_build/CMakeCache.txt" ]; then
        cmake -S . -B "$host_build" -DCMAKE_BUILD_TYPE=Release -DBOTFIELD_TESTS=OFF \
              -DBOTFIELD_BENCH=OFF >/dev/null
    fi
fi
host_build=$(cd "$host_build" && pwd)
# Only what the data tree needs: the pictures, the sounds, the levels, their solutions, the
# translations' catalogues (the browser shows English for now, but the package is the
# installed data tree) and the built-in font's source.
host_targets=(artwork sounds levels solutions translations)
gen_font=$host_build/generated/builtin_font_data.cpp
for t in "${host_targets[@]}"; do
    cmake --build "$host_build" -j"$jobs" --target "$t" >/dev/null
done
cmake --build "$host_build" -j"$jobs" --target botfield_builtin_font >/dev/null
t_host_done=$(seconds)

# --- the data package ------------------------------------------------------------------------
# The data tree as installed: without anything a player's run wrote into the host's staged
# copy (the same files `cmake --install` leaves out).
t_game=$(seconds)
out=$root/build-web
staged=$out/game-build/data
rm -rf "$staged"
mkdir -p "$staged"
cp -a "$host_build/game/data/." "$staged/"
find "$staged" \( -name s.dat -o -name c.dat -o -name cf.dat -o -name window.cfg \
                 -o -name '*.new' -o -name '*.new-*' -o -regex '.*/c?levelpreview[0-9]+\.png' \) \
     -delete
rm -rf "$staged/replays" "$staged/mylevels"
packager() {
    python3 /usr/share/emscripten/tools/file_packager.py "$@" 2>&1 |
        { grep -v -e '^Remember to build the main file with' -e '^$' >&2 || true; }
}
# Each language's pictures (data/graphics/<code>/) are a package of their own, fetched only
# when the page or the game wants that language; the main package holds everything else.
# Made from the page's folder, so that a package's name in its loader is its file's name,
# which is how the page knows which one has come in.
languages=()
for dir in "$staged"/graphics/*/; do
    [ -d "$dir" ] && languages+=("$(basename "$dir")")
done
rm -f "$out"/botfield-*.data "$out"/botfield-[a-z]*.js
excluded=()
for code in "${languages[@]}"; do
    excluded+=("$staged/graphics/$code")
done
packager "$out/botfield.data" --preload "$staged@/data" ${excluded[@]:+--exclude "${excluded[@]}"} \
         --js-output="$out/botfield-data.js"
for code in "${languages[@]}"; do
    (cd "$out" && packager "botfield-$code.data" --preload "$staged/graphics/$code@/data/graphics/$code" \
                          --js-output="botfield-$code.js")
done
# The languages there are packages of, for the page: told by the data's loader, which the
# page always loads first.
list=""
for code in "${languages[@]}"; do
    list+="${list:+, }'$code'"
done
printf "\nModule.botfieldPictureLanguages = [%s];\n" "$list" >>"$out/botfield-data.js"

# --- the game ----------------------------------------------------------------------------------
web_build=$out/game-build
# The emscripten build of the libraries is found only through these prefixes.
export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig:$prefix/share/pkgconfig:$zip_prefix/lib/pkgconfig
export PKG_CONFIG_PATH=""
roots="$prefix;$zip_prefix"
if [ ! -f "$web_build/CMakeCache.txt" ] ||
   ! grep -q "^CMAKE_FIND_ROOT_PATH:[A-Z]*=$roots\$" "$web_build/CMakeCache.txt"; then
    rm -f "$web_build/CMakeCache.txt"
    emcmake cmake -S . -B "$web_build" -DCMAKE_BUILD_TYPE=Release -DBOTFIELD_TESTS=OFF \
            -DBOTFIELD_BENCH=OFF -DCMAKE_FIND_ROOT_PATH="$roots" -DCMAKE_PREFIX_PATH="$roots" \
            -DBOTFIELD_WEB_FONT_SOURCE="$gen_font" -DBOTFIELD_WEB_OUT="$out" >/dev/null
fi
cmake --build "$web_build" -j"$jobs" --target botfield_web
t_game_done=$(seconds)

log "done in $((t_game_done - t_start)) s (libraries $((t_libs_done - t_libs)) s, host data" \
    "$((t_host_done - t_host)) s, game and data $((t_game_done - t_game)) s): $out/index.html"
