#!/usr/bin/env bash
# Takes the screenshots of the set's progress on a virtual X display: the level selector
# with the count of completed levels, the completed mark and its buttons (the keyboard's
# focus on one), the question Escape asks before it leaves a level, the end-of-set screen
# after the last level with levels left and with the set complete, the help page that
# teaches running fast, rewinding and stepping frames, and the closing screen with its
# countdown.
#
#   tools/readability-walkthrough.sh GAME DISPLAY OUT_DIR
#
# GAME is the staged program (build/game/botfield), with botfield-levelc one folder up as
# the build leaves it; DISPLAY a free X display number; OUT_DIR where the screenshots go.
# Needs Xvfb, xdotool and ImageMagick's import. In the game's scratch copy of its data
# (see xvfb-session.sh) levels 1 to 38 are marked completed, and levels 39 and 40 are
# replaced by content/levels/screenshots/feedback/last-step.lvl, one step from start to
# exit, so that the set can be finished in a moment.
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
for level in $(seq 1 38); do
    printf "\\x$(printf %02x "$level")\\x01"
done >"$work/data/c.dat"
# Progress of this revision of set 1 (src/app/files/set_revision.h), so that the first start
# does not carry it to the levels' new numbers as an earlier build's.
printf '\x03' >"$work/data/ls1rev.dat"
for level in 39 40; do
    "$levelc" "$here/../content/levels/screenshots/feedback/last-step.lvl" \
        -o "$work/data/newlevels/ls1L$level.dat" >/dev/null
done
# Level 1's solution stands in for the player's own best run, so that the selector offers
# both ways of watching it.
mkdir -p "$work/data/replays"
cp "$work/data/solutions/ls1L1.rpl" "$work/data/replays/ls1L1-best.rpl"

start_game
sleep 3
# One of the last-step levels: the zoom into it, the step onto the exit, the win banner.
win_last_step() {
    sleep 12                               # the cross-fade and the zoom into the level
    key Right                              # onto the exit
    sleep 2
}

key Down                                   # the focus on Play
key Return                                 # the set chooser
sleep 2
key Down                                   # the focus on the first set
key Return                                 # its level selector, on level 39: the first not done
sleep 2
xdotool mousemove 1000 20
key Home                                   # level 1
sleep 1
shot readability-selector-count.png
shot selector-01.png
key Tab                                    # the keyboard's focus on the best run
sleep 1
shot selector-buttons.png
xdotool mousemove 990 30                   # the mouse moved: the focus ring goes
key 3
key 0                                      # level 30, typed
sleep 1
shot selector-30.png
key End                                    # level 40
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
shot readability-end-of-set.png            # 38 of 40 completed, 2 left
key space                                  # the level selector, on level 39
sleep 2
click 682 702                              # Play level 39
win_last_step
key space                                  # on to level 40
win_last_step
key space
sleep 1
xdotool mousemove 1000 740
shot readability-end-of-set-complete.png   # every level completed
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
