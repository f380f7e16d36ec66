#!/usr/bin/env bash
# Takes the level editor's walk-through screenshots (content/levels/screenshots/editor-*.png)
# on a virtual X display: a new level, then the walk-through level (a switch that opens a
# door before the exit) opened as mylevels/new-level.lvl: the panel with the palette's
# Things page and the name of the entry under the pointer, a robot's properties, the link
# tool on the switch, the play-test with the door open and won, the level saved, the key
# list, the play-test won again and kept as the solution, the level added to the set with
# F8, and in the selector its solution offered and watched to the win; last, level 26
# zoomed out.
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
source_lvl=$(realpath "$(dirname "$0")/../content/levels/screenshots/editor-open-sesame.lvl")
source "$(dirname "$0")/xvfb-session.sh"
session_begin "$1" "$2" "$3" 1024x768x24
shot_root=1
mkdir -p "$work/data/mylevels"
cp "$source_lvl" "$work/data/mylevels/new-level.lvl"

start() {
    start_game "$@"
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

# The palette's entry number N (0 first, six to a row) on the panel.
entry() {
    echo $((794 + $1 % 6 * 34 + 15)) $((292 + $1 / 6 * 34 + 15))
}

start --edit data/mylevels/new-level.lvl
for _ in 1 2 3 4; do key Tab; done          # the palette's Things page
point $(entry 3)                            # the fire robot: its name over it and below
shot editor-panel.png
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
key F8                                      # add the level to the set, its solution too
shot editor-11-added-with-solution.png
stop_game

# The added level is the set's last (41): the selector offers its solution, which wins it.
start
key Down                                    # the menu's focus on Play
key Return                                  # the level selector, on level 1
sleep 2
key End                                     # the set's last level
sleep 1
point 96 290                                # over the solution button
shot editor-12-solution-offered.png
click 96 290
sleep 25                                    # the cross-fade, the zoom and the run
shot editor-13-solution-won.png
stop_game

start --edit data/newlevels/ls1L26.dat
key z; key z; key z                         # zoom out to 16 pixels a cell
point 400 410
shot editor-09-zoom.png
stop_game
echo "screenshots in $out"
