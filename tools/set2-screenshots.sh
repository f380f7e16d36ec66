#!/usr/bin/env bash
# Takes the screenshots of set 2 on a virtual X display: level 10 (Either Or) at its start,
# level 17 (Two Hands) paused with the drawer open on its three tiles, and level 20 (Night
# Shift) a few seconds in, the freezer stopped at the shaft's opening and the wall-layer on
# its way to the bomb tile.
#
#   tools/set2-screenshots.sh GAME DISPLAY OUT_DIR
#
# GAME is the staged program (build/game/botfield). The game cannot choose a set yet, so in
# its scratch copy of the data (see xvfb-session.sh) set 2's files stand in for set 1's:
# ls2L<N>.dat as ls1L<N>.dat and the set file with set 2's name and count, so that
# "--level N" opens set 2's level N as a player of that set will see it.
set -euo pipefail

if [ $# -ne 3 ]; then
    echo "usage: $0 GAME DISPLAY OUT_DIR" >&2
    exit 2
fi
here=$(dirname "$(realpath "$0")")
source "$here/xvfb-session.sh"
session_begin "$1" "$2" "$3" 1024x768x24

levels="$work/data/newlevels"
rm -f "$levels"/ls1*.dat
for file in "$levels"/ls2L*.dat; do
    name=$(basename "$file")
    cp "$file" "$levels/ls1L${name#ls2L}"
done
cp "$levels/ls2.dat" "$levels/ls1.dat"

# The level start's cross-fade and zoom take a few seconds.
open_level() {
    start_game --level "$1"
    sleep 8
}

open_level 10
shot set2-10-either-or.png
stop_game

open_level 17
key space
sleep 1.5
shot set2-17-two-hands-paused.png
stop_game

# Night Shift's four tiles laid by clicking the drawer and the board is more than this needs:
# its start is shown a moment in, the robots on their ways.
open_level 20
sleep 2
shot set2-20-night-shift.png
stop_game
