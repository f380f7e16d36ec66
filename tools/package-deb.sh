#!/usr/bin/env bash
# Builds the game's Debian packages (botfield, the program, and botfield-data) from the work tree (its tracked files and any new ones
# not ignored, as they are now) in a scratch copy, and puts the .deb, .buildinfo and
# .changes into OUT_DIR (build-deb/ by default). Needs debhelper and the build dependencies
# of debian/control (tools/install-deps.sh installs them).
#   tools/package-deb.sh [OUT_DIR]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
out="$(mkdir -p "${1:-$here/build-deb}" && cd "${1:-$here/build-deb}" && pwd)"
version="$(dpkg-parsechangelog -l "$here/debian/changelog" -S Version)"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
tree="$scratch/botfield-$version"
mkdir -p "$tree"
# The files git knows of, and new ones it does not ignore (never a build folder); a file
# deleted but not yet committed is left out. Outside git (an unpacked source tarball): every
# file but the build folders.
if git -C "$here" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    (cd "$here" && git ls-files -z --cached --others --exclude-standard |
        while IFS= read -r -d '' f; do
            if [ -e "$f" ] || [ -L "$f" ]; then printf '%s\0' "$f"; fi
        done) >"$scratch/list"
else
    (cd "$here" && find . -path './build' -prune -o -path './build-*' -prune -o \
        \( -type f -o -type l \) -print0) >"$scratch/list"
fi
(cd "$here" && tar --null -cf - -T "$scratch/list") | (cd "$tree" && tar -xf -)
options="${DEB_BUILD_OPTIONS:-}"
case " $options " in *" parallel="*) ;; *) options="parallel=$(nproc) $options" ;; esac
(cd "$tree" && DEB_BUILD_OPTIONS="$options" dpkg-buildpackage -us -uc -b >"$scratch/build.log" 2>&1) || {
    tail -50 "$scratch/build.log" >&2
    echo "package-deb: dpkg-buildpackage failed (the end of its log is above)" >&2
    exit 1
}
arch="$(dpkg-architecture -qDEB_HOST_ARCH)"
rm -f "$out"/botfield_* "$out"/botfield-data_* "$out"/botfield-dbgsym_*
# The program's package and its debugging symbols, the data's, and the .changes and
# .buildinfo that list them.
mv "$scratch"/botfield_"$version"_"$arch".* "$scratch"/botfield-dbgsym_"$version"_"$arch".* \
    "$scratch"/botfield-data_"$version"_all.deb "$out/"
echo "$out/botfield_${version}_${arch}.deb"
