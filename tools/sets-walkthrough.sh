#!/usr/bin/env bash
# Takes the screenshots of the level sets on a virtual X display: the set chooser with the
# two shipped sets, an installed pack and My levels, the level selector showing the second
# shipped set, and the selector showing the pack's records beside its par.
#
#   tools/sets-walkthrough.sh GAME DISPLAY OUT_DIR
#
# GAME is the staged program (build/game/botfield); DISPLAY a free X display number; OUT_DIR
# where the screenshots go (content/levels/screenshots/ for the committed sets-*.png).
# Needs Xvfb, xdotool and ImageMagick's import. The pack is made by the game itself from
# four levels of the shipped set with their solutions (--export-pack), installed with
# --install in the game's scratch copy of its data (see xvfb-session.sh), and two of its
# levels are marked completed; a level stands in My levels so that it shows a count too.
# For the selector's records, the pack's level 3 gets a kept run (its own solution stands in
# for the player's best and fewest-commands runs) and a records file of 21.0 s and 2
# commands; the script then watches the solution to its win, which tells the par in commands.
set -euo pipefail

if [ $# -ne 3 ]; then
    echo "usage: $0 GAME DISPLAY OUT_DIR" >&2
    exit 2
fi
here=$(dirname "$(realpath "$0")")
source "$here/xvfb-session.sh"
session_begin "$1" "$2" "$3" 1024x768x24
rm -rf "$work/data/packs" "$work/data/sets" "$work/data/my-levels"

"$game" --data "$work/data" --set ls1 --levels 4,9,14,21 --name "Workshop Tour" \
    --author "The screenshot script" --export-pack "$work/tour.bfpack"
"$game" --data "$work/data" --install "$work/tour.bfpack"
mkdir -p "$work/data/sets/pack-workshop-tour" "$work/data/my-levels"
printf '\x01\x01\x02\x01' >"$work/data/sets/pack-workshop-tour/c.dat"
printf 'My levels\n\x01' >"$work/data/my-levels/set.dat"
cp "$work/data/newlevels/ls1L6.dat" "$work/data/my-levels/L1.dat"
mkdir -p "$work/data/sets/pack-workshop-tour/replays"
for which in best fewest; do
    cp "$work/data/packs/workshop-tour/L3.rpl" "$work/data/sets/pack-workshop-tour/replays/L3-$which.rpl"
done
# r.dat: "BFRD", version 1, one record: level 3, 630 frames, 2 commands, par not known.
printf 'BFRD\x01\x01\x00\x03\x76\x02\x00\x00\x02\x00\xff\xff' \
    >"$work/data/sets/pack-workshop-tour/r.dat"
"$game" --data "$work/data" --list-sets

start_game
sleep 3

key Down                                   # the focus on Play
key Return                                 # the set chooser: four sets to play
sleep 1
xdotool mousemove 1000 760
key Down                                   # the focus on the first set
key Down                                   # the second shipped set
sleep 1
shot sets-chooser.png
key Return                                 # the level selector on the second set
sleep 3
xdotool mousemove 1000 20
sleep 1
shot sets-selector.png
key Escape                                 # back to the chooser
sleep 1
click 300 328 3                            # the pack: its selector, on its first level not done
click 96 348 30                            # the designer's solution, watched to its win
key Escape                                 # back to the selector
sleep 3
xdotool mousemove 1000 20
sleep 1
shot sets-selector-records.png
key Escape                                 # back to the chooser
sleep 1
key Escape                                 # and to the menu
stop_game
