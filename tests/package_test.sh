#!/usr/bin/env bash
# Builds the Debian package (tools/package-deb.sh), checks it with lintian at its most
# pedantic, unpacks it into a scratch root and starts the game from there: --version, and a
# headless start that finds the data under usr/share/games/botfield and keeps the player's
# files in the player's folder, never in the installed data.
#   tests/package_test.sh [OUT_DIR]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$here/build-deb}"
work="$(mktemp -d)"
game_pid=""
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

deb="$("$here/tools/package-deb.sh" "$out" | tail -1)"
[ -f "$deb" ] || fail "no package was made"
changes="${deb%.deb}.changes"
lintian --pedantic --info --display-experimental --fail-on error,warning,pedantic,info \
    "$changes" "$deb" "$(dirname "$deb")"/botfield-data_*_all.deb || fail "lintian"

root="$work/root"
dpkg-deb -x "$deb" "$root"
dpkg-deb -x "$(dirname "$deb")/botfield-data_$(dpkg-deb -f "$deb" Version)_all.deb" "$root"
[ -x "$root/usr/games/botfield" ] || fail "no program in usr/games"
[ -f "$root/usr/share/games/botfield/newlevels/ls1.dat" ] || fail "no levels in usr/share/games"
[ -f "$root/usr/share/games/botfield/installed" ] || fail "the data is not marked installed"
[ -f "$root/usr/share/doc/botfield/copyright" ] || fail "no copyright file"
version="$(dpkg-deb -f "$deb" Version)"
[ "$(cd / && "$root/usr/games/botfield" --version)" = "Botfield $version" ] ||
    fail "--version does not say Botfield $version"

# The packaged game started from /, headless, as far as its main menu ("Works").
home="$work/home"
mkdir -p "$home"
(cd / && exec env -i PATH="$PATH" HOME="$home" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    "$root/usr/games/botfield" --windowed >"$work/game.out" 2>&1) &
game_pid=$!
for _ in $(seq 1 600); do
    grep -q '^Works' "$work/game.out" && break
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.25
done
grep -q '^Works' "$work/game.out" || { cat "$work/game.out" >&2; fail "the packaged game did not start"; }
kill -TERM "$game_pid"
wait "$game_pid" || fail "the packaged game did not end cleanly on SIGTERM"
game_pid=""
[ -f "$home/.local/share/botfield/cf.dat" ] || fail "no settings in the player's folder"
[ -e "$root/usr/share/games/botfield/cf.dat" ] && fail "the game wrote into its installed data"
echo "packaged as $deb and checked"
