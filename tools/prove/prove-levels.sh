#!/usr/bin/env bash
# Runs botfield-prove deeper than the test suite can on every level of set 1, three at a time,
# and prints each level's row of the proof table in content/levels/README.md. The whole output
# of each (with its progress lines) goes to OUT_DIR/ls1L<N>.log and its wins to
# OUT_DIR/ls1L<N>-<k>.sim.
#   [GAME_DIR=DIR] [MEMORY_MB=N] tools/prove/prove-levels.sh BUILD_DIR [STATES] [SECONDS] [OUT_DIR]
# STATES bounds each search, SECONDS the whole run on one level, MEMORY_MB (768) what the
# levels kept for the next layer of one search may hold.
# BUILD_DIR is a build with botfield-prove and the staged game (build, or build-test); a
# Release build searches several times faster than the sanitized one.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "${1:?usage: prove-levels.sh BUILD_DIR [STATES] [SECONDS] [OUT_DIR]}" && pwd)"
states="${2:-1000000}"
seconds="${3:-120}"
out="$(mkdir -p "${4:-$build/prove-levels}" && cd "${4:-$build/prove-levels}" && pwd)"
# The staged game folder to run in (its data/graphics and data/newlevels): GAME_DIR, or the
# build's own.
game="${GAME_DIR:-$build/game}"
[ -x "$build/botfield-prove" ] || { echo "no $build/botfield-prove" >&2; exit 3; }
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
prove_one() {
    local source="$1" name number idea
    name="$(basename "$source" .lvl)"
    number=$((10#${name%%-*}))
    idea="$(awk -v n="$number" '$1 == n { print $2 }' "$here/content/levels/prove-ideas.txt")"
    (cd "$game" && "$build/botfield-prove" "data/newlevels/ls1L$number.dat" --states "$states" \
        --seconds "$seconds" --solution "$here/content/levels/$name.sim" \
        ${idea:+--idea "$idea"} --scripts "$out/ls1L$number" --table \
        --memory "${MEMORY_MB:-768}" \
        >"$out/ls1L$number.log" 2>&1) || true
    grep "^| " "$out/ls1L$number.log" || echo "| $number | no summary, see $out/ls1L$number.log |"
}
export -f prove_one
export here build states seconds out game MEMORY_MB
ls "$here"/content/levels/[0-9]*.lvl | xargs -P 3 -I{} bash -c 'prove_one {}' | sort -t"|" -k2n
