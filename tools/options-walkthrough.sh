#!/usr/bin/env bash
# Takes the screenshots of the options' pages on a virtual X display: the first page with
# its doors to the others, the comfort page (volumes turned down, reduced motion on), the
# keys page of play with the walk rebound to W A S D and a key refused, the editor's keys,
# the help with larger text and the player's keys under it, and a level played, after the
# game started again, with the rebound keys, its rims naming them.
#
#   tools/options-walkthrough.sh GAME DISPLAY OUT_DIR
#
# GAME is the staged program (build/game/botfield); DISPLAY a free X display number;
# OUT_DIR where the screenshots go. Needs Xvfb, xdotool and ImageMagick's import.
set -euo pipefail

if [ $# -ne 3 ]; then
    echo "usage: $0 GAME DISPLAY OUT_DIR" >&2
    exit 2
fi
here=$(dirname "$(realpath "$0")")
source "$here/xvfb-session.sh"
session_begin "$1" "$2" "$3" 1024x768x24

start_game
sleep 3

click 512 270                       # the menu's Options
xdotool mousemove 1000 740
shot options-main.png
click 614 584                       # Comfort
click 590 175                       # music volume down, three steps
click 590 175
click 590 175
click 590 255                       # sound volume down, once
click 512 345                       # reduce motion
xdotool mousemove 1000 740
shot options-comfort.png
key Escape
click 430 584                       # Keys
click 590 166                       # the key of "Walk up", and so on down: W A S D
key w
click 590 200
key s
click 590 234
key a
click 590 268
key d
click 590 302                       # the key of "Restart"
key w                               # taken: refused with a message
xdotool mousemove 1000 740
shot options-keys-play.png
click 617 110                       # the editor's keys
xdotool mousemove 1000 740
shot options-keys-editor.png
key Escape                          # the first page
click 614 584                       # Comfort
click 512 415                       # larger text
key Escape
key Escape                          # the menu
click 512 355                       # Help: the page larger, the player's keys under it
xdotool mousemove 1000 740
shot options-help-larger-text.png
key Escape
# The game again, on the same player files, straight into level 1: the rebound key is
# kept, and the rims name it.
stop_game
start_game --level 1
for _ in $(seq 1 150); do
    read -r r g b <<<"$(pixel 1000 740)"
    [ "${r:-0}" -gt 180 ] && [ "${g:-0}" -gt 180 ] && [ "${b:-0}" -gt 190 ] && break
    sleep 0.2
done
sleep 1
key d                               # walks right
key d
shot options-keys-in-play.png
key space                           # pause: the rims list the paused game's keys
shot options-keys-in-play-paused.png
