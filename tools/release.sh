#!/usr/bin/env bash
# Makes the release's source tarball, botfield-VERSION.tar.xz, from the committed tree
# (HEAD) into OUT_DIR (build-release/ by default). VERSION is the CMake project version.
# With --check it then unpacks the tarball into an empty folder and builds and tests it
# there as ./test.sh does, which shows the tarball holds everything a build needs.
#   tools/release.sh [--check] [OUT_DIR]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
check=0
if [ "${1:-}" = --check ]; then
    check=1
    shift
fi
out="$(mkdir -p "${1:-$here/build-release}" && cd "${1:-$here/build-release}" && pwd)"
version="$(sed -n 's/^project(Botfield VERSION \([0-9.]*\) .*/\1/p' "$here/CMakeLists.txt")"
[ -n "$version" ] || { echo "release: no project version in CMakeLists.txt" >&2; exit 1; }
if [ -n "$(git -C "$here" status --porcelain --untracked-files=no)" ]; then
    echo "release: the tarball is made from HEAD; uncommitted changes are left out" >&2
fi
tarball="$out/botfield-$version.tar.xz"
git -C "$here" archive --format=tar --prefix="botfield-$version/" HEAD | xz -9 >"$tarball"
echo "$tarball"
if [ "$check" = 1 ]; then
    scratch="$(mktemp -d)"
    trap 'rm -rf "$scratch"' EXIT
    tar -xJf "$tarball" -C "$scratch"
    (cd "$scratch/botfield-$version" && ./test.sh)
    echo "release: botfield-$version built and passed its tests from the tarball alone"
fi
