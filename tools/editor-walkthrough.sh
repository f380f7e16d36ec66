#!/usr/bin/env bash
# Takes the level editor's walk-through screenshots (content/levels/screenshots/editor-*.png)
# on a virtual X display: a new level, then the walk-through level (a switch that opens a
# door before the exit) opened as mylevels/new-level.lvl: a robot's properties, the link
# tool on the switch, the play-test with the door open and won, the level saved, the key
# list, the play-test won again and kept as the solution; last, level 29 zoomed out.
#
#   tools/editor-walkthrough.sh GAME DISPLAY OUT_DIR
#
# GAME is the staged program (build/game/botfield), DISPLAY a free X display number, OUT_DIR
# where the screenshots go. Needs Xvfb, xdotool and ImageMagick's import. The editor works on
# a copy of the data, so the staged game keeps its progress and its levels.
set -euo pipefail

if [ $# -ne 3 ]; then
    echo "usage: $0 GAME DISPLAY OUT_DIR" >&2
    exit 2
fi
game=$(realpath "$1")
display=":$2"
out=$(realpath -m "$3")
source_lvl=$(realpath "$(dirname "$0")/../content/levels/screenshots/editor-open-sesame.lvl")
mkdir -p "$out"

work=$(mktemp -d)
xvfb_pid=""
game_pid=""
stop_game() {
    if [ -n "$game_pid" ]; then
        kill "$game_pid" 2>/dev/null || true
        wait "$game_pid" 2>/dev/null || true
        game_pid=""
    fi
}
finish() {
    stop_game
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap finish EXIT

cp -r "$(dirname "$game")/data" "$work/data"
rm -f "$work"/data/{s,c,cf}.dat "$work"/data/window.cfg
mkdir -p "$work/data/mylevels"
cp "$source_lvl" "$work/data/mylevels/new-level.lvl"

Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY="$display"
for _ in $(seq 1 50); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.2
done

window=""
# Starts the editor with the given arguments and waits for "Works", the end of start-up.
start() {
    : >"$work/game.out"
    (cd "$work" && SDL_AUDIODRIVER=dummy exec "$game" --windowed --data "$work/data" "$@") \
        >"$work/game.out" 2>&1 &
    game_pid=$!
    for _ in $(seq 1 600); do
        grep -q '^Works' "$work/game.out" && break
        kill -0 "$game_pid" 2>/dev/null || { cat "$work/game.out" >&2; exit 1; }
        sleep 0.2
    done
    grep -q '^Works' "$work/game.out" || { echo "the game did not start" >&2; exit 1; }
    window=$(xdotool search --sync --name '^Botfield' | head -1)
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    # Keys in the first moments after the window comes up are sometimes not seen.
    sleep 10
}
# Each key is held for a few frames, so a slow frame (a sanitizer build) still sees it.
key() {
    for k in "$@"; do
        xdotool keydown "$k"
        sleep 0.15
        xdotool keyup "$k"
        sleep 0.5
    done
}
# The editor's board: cell (x, y) of the map at zoom 48, its middle on the screen.
cell() {
    echo $((40 + $1 * 48 + 24)) $((40 + $2 * 48 + 24))
}
point() {
    xdotool mousemove "$@"
    sleep 0.3
}
click() {
    point "$@"
    xdotool click 1
    sleep 0.4
}
shot() {
    sleep 0.6
    import -window root "$out/$1"
}
# The walk-through level's solution, in two halves: onto the switch and on past the door,
# then through the door onto the exit.
# A held arrow keeps walking, so steps are single taps, with a pause after each: a step is
# ignored while the last one is still under way.
walk() {
    for k in "$@"; do
        xdotool key "$k"
        sleep 0.8
    done
}
to_switch() {
    walk Down Down Right Right
    sleep 1
}
to_exit() {
    walk Up Right Right Right Down Right
    sleep 1.5
}

start --edit
point 512 384
shot editor-01-new.png
stop_game

start --edit data/mylevels/new-level.lvl
for _ in 1 2 3 4; do key Tab; done          # the palette's Things page
key e                                       # properties
click $(cell 8 5)                           # the robot
point 320 376
shot editor-02-robot-dialog.png
key Escape
key l                                       # link
point $(cell 2 3)                           # over the switch, linked to the door
shot editor-03-built.png
point 600 212
key F5                                      # play-test
sleep 8
to_switch
shot editor-05-playtest-door-open.png
to_exit
shot editor-06-won.png
key x                                       # back to the editor
sleep 1
key ctrl+s
point $(cell 2 3)
shot editor-07-saved.png
key F1
point 600 120
shot editor-08-keys.png
key Escape
key F5
sleep 8
to_switch
to_exit
key x
sleep 1
key k                                       # keep the run as the solution
point 770 200
shot editor-10-solution-kept.png
stop_game

start --edit data/newlevels/ls1L29.dat
key z; key z; key z                         # zoom out to 16 pixels a cell
point 400 410
shot editor-09-zoom.png
stop_game
echo "screenshots in $out"
