#!/usr/bin/env bash
# Takes the screenshots of the set's progress on a virtual X display: the level selector
# with the count of completed levels and the completed mark, the question Escape asks before
# it leaves a level, the end-of-set screen after the last level, the help page that teaches
# running fast, rewinding and stepping frames, and the closing screen with its countdown.
#
#   tools/readability-walkthrough.sh GAME DISPLAY OUT_DIR
#
# GAME is the staged program (build/game/botfield), with botfield-levelc one folder up as
# the build leaves it; DISPLAY a free X display number; OUT_DIR where the screenshots go.
# Needs Xvfb, xdotool and ImageMagick's import. In the game's scratch copy of its data
# (see xvfb-session.sh) levels 1 to 39 are marked completed, and level 40 is replaced by
# content/levels/screenshots/feedback/last-step.lvl, one step from start to exit, so that
# the set can be finished in a moment.
set -euo pipefail

if [ $# -ne 3 ]; then
    echo "usage: $0 GAME DISPLAY OUT_DIR" >&2
    exit 2
fi
here=$(dirname "$(realpath "$0")")
levelc=$(realpath "$(dirname "$1")/../botfield-levelc")
source "$here/xvfb-session.sh"
session_begin "$1" "$2" "$3" 1024x768x24

# Completion records are two bytes, the level's number and 1.
for level in $(seq 1 39); do
    printf "\\x$(printf %02x "$level")\\x01"
done >"$work/data/c.dat"
"$levelc" "$here/../content/levels/screenshots/feedback/last-step.lvl" \
    -o "$work/data/newlevels/ls1L40.dat" >/dev/null

start_game
sleep 3
# Keys and clicks go through the X test extension, each with time for the game to see it.
key() {
    xdotool key --clearmodifiers "$@"
    sleep 0.4
}
click() {
    xdotool mousemove "$1" "$2"
    sleep 0.2
    xdotool click 1
    sleep "${3:-0.4}"
}

key Down                                   # the focus on Play
key Return                                 # the level selector, on level 1
sleep 2
xdotool mousemove 512 600
shot readability-selector-count.png
for _ in $(seq 1 39); do
    click 944 602 0.3                      # the next level
done
sleep 1
click 682 702                              # Play level 40
sleep 12                                   # the cross-fade and the zoom into the level
key Escape                                 # asks before it leaves the level
sleep 1
xdotool mousemove 1000 740
shot leave-level-question.png
key Escape                                 # stay
sleep 1
key Right                                  # onto the exit
sleep 2
key space                                  # the win banner says any key goes on
sleep 1
xdotool mousemove 1000 740
shot readability-end-of-set.png
key space                                  # the level selector
sleep 2
click 364 702                              # Menu
sleep 1
click 512 355                              # Help
for _ in $(seq 2 7); do
    click 944 602                          # the next page, up to the last
done
xdotool mousemove 1000 740
shot help-fast-rewind-step.png
key Escape                                 # the menu
sleep 1
key Escape                                 # leave the game: the closing screen
sleep 2
shot readability-closing.png
echo "screenshots in $out"
