#!/usr/bin/env bash
# Installs the Debian packages that building, testing and playing need.
# Runs apt-get update once, and only when something is missing.
set -euo pipefail

packages=(
    build-essential cmake pkg-config
    libsdl2-dev libsdl2-mixer-dev
    libpng-dev zlib1g-dev libjpeg62-turbo-dev
    libogg-dev libvorbis-dev
    libzip-dev  # level packs are zip archives
    gettext  # xgettext and msgfmt: the translations' templates and catalogues
    libcairo2-dev libfreetype-dev fonts-dejavu-core
    fluidsynth libfluidsynth-dev fluid-soundfont-gm
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    clang libclang-rt-14-dev  # the libFuzzer targets of fuzz/ (fuzz/run.sh)
    desktop-file-utils appstream man-db
    # the release's checks: strict metainfo and manual page validators, the Debian package
    appstream-util mandoc debhelper lintian libjpeg-dev
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "Installing missing packages: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
