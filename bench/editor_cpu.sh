#!/bin/sh
# CPU time of the idle level editor under a virtual X server.
#   bench/editor_cpu.sh GAME_DIR [SECONDS [DISPLAY [FILE [SHOT.png]]]]
# Starts `botfield --windowed --edit [FILE]` (a new level without FILE), leaves it alone and
# prints the CPU time the game used over SECONDS (default 15) as a share of one core.
# SHOT.png, if named, is a picture of the screen taken at the end.
set -eu
here=$(dirname "$(realpath "$0")")
game=$1
seconds=${2:-15}
export DISPLAY=${3:-${DISPLAY:-:7}}
file=${4:-}
shot=${5:-}
if [ -n "$file" ]; then
    file=$(realpath "$file")
fi
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
cd "$game"
if [ -n "$file" ]; then
    HOME=$home ./botfield --windowed --edit "$file" >/dev/null 2>&1 &
else
    HOME=$home ./botfield --windowed --edit >/dev/null 2>&1 &
fi
pid=$!
. "$here/cpu_share.sh"
sleep 10
measure "editor idle"
finish "$shot"
