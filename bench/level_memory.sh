#!/bin/sh
# Anonymous memory of the game in play, level by level, under a virtual X server.
#   bench/level_memory.sh GAME_DIR [FIRST LAST [SECONDS [DISPLAY]]]
# Starts `botfield --windowed --level N` for each level, reads RssAnon (and the X client's
# RssFile beside it) from /proc after SECONDS (default 18), and prints one line a level:
#   level N RssAnon_kB RssFile_kB
# Each run gets a HOME of its own, so no progress or window setting of one run reaches the
# next. Start an X server first (Xvfb :N -screen 0 1024x768x24) and name it as DISPLAY.
set -eu
game=$1
first=${2:-1}
last=${3:-40}
wait=${4:-18}
export DISPLAY=${5:-${DISPLAY:-:7}}
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
cd "$game"
n=$first
while [ "$n" -le "$last" ]; do
    rm -rf "$home"/* "$home"/.[!.]* 2>/dev/null || true
    HOME=$home ./botfield --windowed --level "$n" \
        >/dev/null 2>&1 &
    pid=$!
    sleep "$wait"
    anon=$(awk '/^RssAnon/ {print $2}' /proc/$pid/status)
    file=$(awk '/^RssFile/ {print $2}' /proc/$pid/status)
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    echo "level $n $anon $file"
    n=$((n + 1))
done
