#!/usr/bin/env bash
# Plays Botfield from the keyboard alone on a virtual X display: the main menu, the level
# selector, and level 9 ("Pause and Place") solved with the palette and the cell cursor,
# without a single mouse event. Takes screenshots on the way, checks that level 9 was
# recorded as completed, and that Alt+Enter fills the screen and comes back to the window
# with no window manager running.
#
#   tools/keyboard-walkthrough.sh GAME DISPLAY OUT_DIR
#
# GAME is the staged program (build/game/botfield), DISPLAY a free X display number for the
# virtual screen, OUT_DIR where the screenshots go. Needs Xvfb, xdotool and ImageMagick's
# import. The game plays on a copy of its data (see xvfb-session.sh).
set -euo pipefail

if [ $# -ne 3 ]; then
    echo "usage: $0 GAME DISPLAY OUT_DIR" >&2
    exit 2
fi
source "$(dirname "$0")/xvfb-session.sh"
# A screen bigger than the window, for full screen to show.
session_begin "$1" "$2" "$3" 1280x800x24
start_game

# Keys go through the X test extension to the focused window, as a real keyboard's do.
key() {
    xdotool key --clearmodifiers "$@"
    sleep 0.35
}

sleep 1
key Down                       # the focus appears on Play
shot keyboard-1-menu.png
key Return                     # Play: the set chooser
sleep 1.5
key Down                       # the focus on the first set
key Return                     # its level selector
sleep 1.5
key 9                          # a typed number goes to that level
sleep 0.5
key Tab                        # the focus appears on the first button, Previous
key Tab                        # the solution
key Tab                        # Menu
key Tab                        # Play
shot keyboard-2-selector.png
key Return                     # start level 9: cross-fade and zoom
# Keys pressed before the level begins are flushed, and the robot is on its way once it
# has: wait until the panel's key box is drawn, in the level, then pause at once.
for _ in $(seq 1 150); do
    read -r r g b <<<"$(pixel 1000 740)"
    [ "${r:-0}" -gt 180 ] && [ "${g:-0}" -gt 180 ] && [ "${b:-0}" -gt 190 ] && break
    sleep 0.2
done
sleep 1
key Right
key Down
key space                      # pause: the drawer opens
sleep 3
key Return                     # the palette focus, on the one command the level has
key Return                     # take it: the cell cursor comes up on the player
for _ in 1 2 3; do key Right; done
for _ in 1 2 3 4 5 6; do key Down; done
shot keyboard-3-cell-cursor.png
key Return                     # drop the turn-left tile where the track meets the branch
key space                      # go on
sleep 20                       # the robot turns into the branch and crosses the switch
key Down
for _ in 1 2 3 4 5 6 7 8; do key Right; done
sleep 1
shot keyboard-4-level-8-won.png

# Alt+Enter with no window manager: full screen covers the whole virtual screen, and back.
geometry() {
    xdotool getwindowgeometry "$window" | awk '/Geometry/ { print $2 }'
}
key alt+Return
sleep 1
[ "$(geometry)" = 1280x800 ] || { echo "full screen is $(geometry), not 1280x800" >&2; exit 1; }
key alt+Return
sleep 1
[ "$(geometry)" = 1024x768 ] || { echo "the window came back as $(geometry)" >&2; exit 1; }

# The completion record of level 9 is "09 01" in c.dat.
for _ in $(seq 1 20); do
    [ -f "$work/data/c.dat" ] && od -An -tx1 "$work/data/c.dat" | grep -q '09 01' && break
    sleep 0.25
done
if od -An -tx1 "$work/data/c.dat" 2>/dev/null | grep -q '09 01'; then
    echo "level 9 solved from the keyboard alone; screenshots in $out"
else
    echo "level 9 was not recorded as completed" >&2
    exit 1
fi
