#!/usr/bin/env bash
# Takes the screenshots of the game in German and in French on a virtual X display, each
# language named by the environment as a player's system would: the menu, the first help
# page, the options' three pages (the comfort page ends on the language button), the level
# selector, level 1 paused with its hint asked and its first hint marker, and the editor
# with its list of keys.
#
#   tools/language-walkthrough.sh GAME DISPLAY OUT_DIR
#
# GAME is the staged program (build/game/botfield); DISPLAY a free X display number;
# OUT_DIR where the screenshots go (lang-<code>-*.png). Needs Xvfb, xdotool and
# ImageMagick's import.
set -euo pipefail

if [ $# -ne 3 ]; then
    echo "usage: $0 GAME DISPLAY OUT_DIR" >&2
    exit 2
fi
here=$(dirname "$(realpath "$0")")
source "$here/xvfb-session.sh"
session_begin "$1" "$2" "$3" 1024x768x24

for code in de fr; do
    rm -f "$work"/data/cf.dat
    export LANGUAGE=$code
    start_game
    sleep 3
    xdotool mousemove 1000 740
    shot "lang-$code-menu.png"
    click 512 355                   # Help
    xdotool mousemove 1000 740
    shot "lang-$code-help.png"
    key Escape
    click 512 270                   # Options
    xdotool mousemove 1000 740
    shot "lang-$code-options.png"
    click 614 584                   # Comfort
    xdotool mousemove 512 495       # the language button, lit
    shot "lang-$code-options-comfort.png"
    key Escape
    click 430 584                   # Keys
    click 590 302                   # the key of "Restart"
    key r                           # its own key again: bound, and said so
    xdotool mousemove 1000 740
    shot "lang-$code-options-keys.png"
    key Escape
    key Escape                      # the menu
    key Down                        # the focus on Play
    key Return                      # the set chooser
    sleep 1
    shot "lang-$code-sets.png"
    key Down
    key Return                      # the level selector of the first set
    sleep 2
    shot "lang-$code-selector.png"
    stop_game

    start_game --level 1
    wait_for_play
    key Right                       # three steps, onto the first hint marker
    key Right
    key Right
    sleep 1.5
    key space
    sleep 1
    key h
    sleep 4
    shot "lang-$code-play-hint.png"
    stop_game

    start_game --edit
    sleep 2
    key F1
    shot "lang-$code-editor-keys.png"
    stop_game
done
