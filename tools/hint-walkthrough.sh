#!/usr/bin/env bash
# Takes the screenshots of the prover inside the game on a virtual X display: a hint asked
# for in paused play (the player's next moves traced on the board), and the editor's checks
# searching a level in the background and saying what they found.
#
#   tools/hint-walkthrough.sh GAME DISPLAY OUT_DIR
#
# GAME is the staged program (build/game/botfield), DISPLAY a free X display number, OUT_DIR
# where the screenshots go. Needs Xvfb, xdotool and ImageMagick's import. The game plays on
# a copy of its data (see xvfb-session.sh).
set -euo pipefail

if [ $# -ne 3 ]; then
    echo "usage: $0 GAME DISPLAY OUT_DIR" >&2
    exit 2
fi
here="$(cd "$(dirname "$0")/.." && pwd)"
source "$(dirname "$0")/xvfb-session.sh"
session_begin "$1" "$2" "$3" 1024x768x24

key() {
    xdotool key --clearmodifiers "$@"
    sleep 0.35
}
# Level 1, paused at the start: H traces the way to the exit.
start_game --level 1
wait_for_play
key space
sleep 2
key h
sleep 4
shot hint-2-trail.png
stop_game

# A small level of the walk-through's own, added to the scratch copy of the set as its last
# level: a robot opens the door once it is turned onto the switch. Asked at once, the hint
# ghosts the command on the robot's way.
levelc="$(dirname "$game")/../botfield-levelc"
cat >"$work/turn-it.lvl" <<'LEVEL'
name "Turn It"
map
##########
#@..D..X##
##########
#........#
####s#####
##########
end
robot 1 3 kind=plain facing=right speed=50 moving
switch 4 4 toggle door 4 1
stock down=1
LEVEL
count=$(($(tail -c 1 "$work/data/newlevels/ls1.dat" | od -An -tu1) + 1))
"$levelc" "$work/turn-it.lvl" -o "$work/data/newlevels/ls1L$count.dat"
"$levelc" --set "$(head -1 "$work/data/newlevels/ls1.dat")" "$count" -o "$work/data/newlevels/ls1.dat"
start_game --level "$count"
wait_for_play
key space
sleep 2
key h
sleep 5
shot hint-1-ghost.png
stop_game

# The editor on a copy of level 9: the checks search it to their bound, saying how far they
# got meanwhile.
mkdir -p "$work/mylevels"
cp "$here/content/levels/09-pause-and-place.lvl" "$work/mylevels/"
start_game --edit "$work/mylevels/09-pause-and-place.lvl"
sleep 2
key c
sleep 3
shot editor-prove-1-searching.png
sleep 32
shot editor-prove-2-bound.png
stop_game

# A room whose exit is a walk away, with a command in stock: the checks find a win without
# it, and W watches it.
cat >"$work/mylevels/room.lvl" <<'LEVEL'
name "A Walk"
map
##########
#@.......#
#........#
#.......X#
##########
end
stock right=1
LEVEL
start_game --edit "$work/mylevels/room.lvl"
sleep 2
key c
sleep 4
shot editor-prove-3-found.png
key w
sleep 3
shot editor-prove-4-watching.png
stop_game
