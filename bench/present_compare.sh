#!/bin/sh
# Two builds side by side, runs interleaved (the machine is shared, so one run of each says
# little): play, paused play and the idle editor (a new level, and level 1) under X, as a
# share of one core.
#   bench/present_compare.sh OLD_GAME_DIR NEW_GAME_DIR [ROUNDS [SECONDS [DISPLAY]]]
set -eu
here=$(dirname "$(realpath "$0")")
old=$1
new=$2
rounds=${3:-3}
seconds=${4:-10}
display=${5:-${DISPLAY:-:7}}
level1=$(ls "$here"/../content/levels/01-*.lvl | head -1)
for round in $(seq 1 "$rounds"); do
    for build in old new; do
        eval dir=\$$build
        "$here/paused_cpu.sh" "$dir" 1 "$seconds" "$display" | sed "s/^/round $round $build /"
        "$here/editor_cpu.sh" "$dir" "$seconds" "$display" | sed "s/^/round $round $build new-level /"
        "$here/editor_cpu.sh" "$dir" "$seconds" "$display" "$level1" |
            sed "s/^/round $round $build level-1 /"
    done
done
