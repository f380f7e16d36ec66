#!/usr/bin/env bash
# Plays Botfield from the keyboard alone on a virtual X display: the main menu, the level
# selector, and level 8 ("Pause and Place") solved with the palette and the cell cursor,
# without a single mouse event. Takes screenshots on the way, checks that level 8 was
# recorded as completed, and that Alt+Enter fills the screen and comes back to the window
# with no window manager running.
#
#   tools/keyboard-walkthrough.sh GAME DISPLAY OUT_DIR
#
# GAME is the staged program (build/game/botfield), DISPLAY a free X display number for the
# virtual screen, OUT_DIR where the screenshots go. Needs Xvfb, xdotool and ImageMagick's
# import. The game plays on a copy of its data, so the staged game keeps its progress.
set -euo pipefail

if [ $# -ne 3 ]; then
    echo "usage: $0 GAME DISPLAY OUT_DIR" >&2
    exit 2
fi
game=$(realpath "$1")
display=":$2"
out=$(realpath -m "$3")
mkdir -p "$out"

work=$(mktemp -d)
xvfb_pid=""
game_pid=""
finish() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap finish EXIT

# A copy of the data without any progress or previews of earlier runs.
cp -r "$(dirname "$game")/data" "$work/data"
rm -f "$work"/data/{s,c,cf}.dat "$work"/data/window.cfg "$work"/data/graphics/*levelpreview*.png

Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY="$display"
for _ in $(seq 1 50); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.2
done

SDL_AUDIODRIVER=dummy "$game" --windowed --data "$work/data" >"$work/game.out" 2>&1 &
game_pid=$!
# Start-up draws the level previews on a first run; "Works" ends it.
for _ in $(seq 1 600); do
    grep -q '^Works' "$work/game.out" && break
    kill -0 "$game_pid" 2>/dev/null || { cat "$work/game.out" >&2; exit 1; }
    sleep 0.2
done
grep -q '^Works' "$work/game.out" || { echo "the game did not start" >&2; exit 1; }

window=$(xdotool search --sync --name '^Botfield$' | head -1)
xdotool windowfocus --sync "$window" 2>/dev/null || true

# Keys go through the X test extension to the focused window, as a real keyboard's do.
key() {
    xdotool key --clearmodifiers "$@"
    sleep 0.35
}
shot() {
    sleep 0.5
    import -window "$window" "$out/$1"
}

sleep 1
key Down                       # the focus appears on Play
shot keyboard-1-menu.png
key Return                     # Play: the level selector
sleep 1.5
key Tab                        # Menu
key Tab                        # Play
key Tab                        # next level
for _ in 1 2 3 4 5 6 7; do     # levels 2..8
    key Return
    sleep 0.3
done
key shift+Tab                  # back to Play
shot keyboard-2-selector.png
key Return                     # start level 8: cross-fade and zoom (keys pressed before
sleep 12                       # the level begins are flushed, so wait it out generously)
key Right
key Down
key space                      # pause: the drawer opens
sleep 3
key Return                     # the palette focus, on the one command the level has
key Return                     # take it: the cell cursor comes up on the player
for _ in 1 2 3 4 5 6 7 8; do key Right; done
for _ in 1 2 3 4 5 6; do key Down; done
shot keyboard-3-cell-cursor.png
key Return                     # drop the turn-right tile where the track meets the branch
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

# The completion record of level 8 is "08 01" in c.dat.
for _ in $(seq 1 20); do
    [ -f "$work/data/c.dat" ] && od -An -tx1 "$work/data/c.dat" | grep -q '08 01' && break
    sleep 0.25
done
if od -An -tx1 "$work/data/c.dat" 2>/dev/null | grep -q '08 01'; then
    echo "level 8 solved from the keyboard alone; screenshots in $out"
else
    echo "level 8 was not recorded as completed" >&2
    exit 1
fi
