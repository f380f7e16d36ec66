#!/usr/bin/env bash
# Plays the browser build in headless Chromium (tools/web/browser_test.py): installs
# Debian's Chromium, its driver and the Python parts first when they are missing.
#
#   tools/web/browser-test.sh [BUILD_WEB_DIR] [browser_test.py options]
set -euo pipefail
cd "$(dirname "$0")/../.."
folder=${1:-build-web}
shift || true
packages=(chromium chromium-driver python3-selenium python3-pil)
missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        sudo="sudo"
    fi
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update -qq
    $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# Debian's python, which the python3-* packages above are for.
exec /usr/bin/python3 tools/web/browser_test.py "$folder" "$@"
