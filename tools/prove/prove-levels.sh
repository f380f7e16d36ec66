#!/usr/bin/env bash
# Runs botfield-prove deeper than the test suite can on every level of a shipped set (set 1
# unless LEVEL_SET says otherwise), three at a time, and prints each level's row of the proof
# table in the set's README (content/levels/README.md for set 1, content/set<K>/README.md for
# set K). The whole output of each (with its progress lines) goes to OUT_DIR/ls<K>L<N>.log and
# its wins to OUT_DIR/ls<K>L<N>-<k>.sim. LEVELS, a list of level numbers, proves only those.
#   [LEVEL_SET=K] [LEVELS="N ..."] [GAME_DIR=DIR] [MEMORY_MB=N] [JOBS=N]
#       tools/prove/prove-levels.sh BUILD_DIR [STATES] [SECONDS] [OUT_DIR]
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
set_number="${LEVEL_SET:-1}"
if [ "$set_number" = 1 ]; then
    sources="$here/content/levels"
else
    sources="$here/content/set$set_number"
fi
[ -d "$sources" ] || { echo "no level set $set_number ($sources)" >&2; exit 3; }
[ -x "$build/botfield-prove" ] || { echo "no $build/botfield-prove" >&2; exit 3; }
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
prove_one() {
    local source="$1" name number idea
    name="$(basename "$source" .lvl)"
    number=$((10#${name%%-*}))
    local level="ls${set_number}L$number"
    if [ -n "${LEVELS:-}" ] && ! [[ " $LEVELS " == *" $number "* ]]; then
        return 0
    fi
    idea=""
    if [ -f "$sources/prove-ideas.txt" ]; then
        idea="$(awk -v n="$number" '$1 == n { print $2 }' "$sources/prove-ideas.txt")"
    fi
    (cd "$game" && "$build/botfield-prove" "data/newlevels/$level.dat" --states "$states" \
        --seconds "$seconds" --solution "$sources/$name.sim" \
        ${idea:+--idea "$idea"} --scripts "$out/$level" --table \
        --memory "${MEMORY_MB:-768}" \
        >"$out/$level.log" 2>&1) || true
    # The prover's row names the level by the first number of the file's name, which for a
    # later set is the set's: the row gets the level's own number.
    grep "^| " "$out/$level.log" | sed "s/^| [0-9]* |/| $number |/" ||
        echo "| $number | no summary, see $out/$level.log |"
}
export -f prove_one
export here build states seconds out game MEMORY_MB set_number sources LEVELS
ls "$sources"/[0-9]*.lvl | xargs -P "${JOBS:-3}" -I{} bash -c 'prove_one {}' | sort -t"|" -k2n
