#!/bin/sh
# CPU time of paused play under a virtual X server.
#   bench/paused_cpu.sh GAME_DIR [LEVEL [SECONDS [DISPLAY [SHOT.png [KEYS]]]]]
# Starts `botfield --windowed --level LEVEL`, lets the level begin, pauses it with Space
# (xdotool), and prints the CPU time the game used over SECONDS (default 15) as a share of
# one core, with the same figure for unpaused play before it. SHOT.png, if named, is a
# picture of the paused screen taken at the end. KEYS (xdotool key names, say "Right Right"
# to walk onto a hint, whose message then shows with its static) are pressed before the
# pause.
set -eu
here=$(dirname "$(realpath "$0")")
game=$1
level=${2:-1}
seconds=${3:-15}
export DISPLAY=${4:-${DISPLAY:-:7}}
shot=${5:-}
keys=${6:-}
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
cd "$game"
HOME=$home ./botfield --windowed --level "$level" >/dev/null 2>&1 &
pid=$!
. "$here/cpu_share.sh"
sleep 12
measure "playing"
window=$(xdotool search --name Botfield | head -1)
xdotool windowfocus "$window" 2>/dev/null || true
for key in $keys; do
    xdotool key --window "$window" "$key"
    sleep 0.5
done
sleep 2
xdotool key --window "$window" space
sleep 3
measure "paused"
finish "$shot"
