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
ticks() { awk '{print $14 + $15}' /proc/$pid/stat; }
hz=$(getconf CLK_TCK)
share() { awk -v a="$1" -v b="$2" -v hz="$hz" -v s="$seconds" 'BEGIN {printf "%.1f", (b - a) * 100 / hz / s}'; }
sleep 12
a=$(ticks); sleep "$seconds"; b=$(ticks)
echo "playing: $(share "$a" "$b") % of a core over $seconds s"
window=$(xdotool search --name Botfield | head -1)
xdotool windowfocus "$window" 2>/dev/null || true
for key in $keys; do
    xdotool key --window "$window" "$key"
    sleep 0.5
done
sleep 2
xdotool key --window "$window" space
sleep 3
a=$(ticks); sleep "$seconds"; b=$(ticks)
echo "paused: $(share "$a" "$b") % of a core over $seconds s"
if [ -n "$shot" ]; then
    import -window root "$shot"
fi
kill "$pid"
wait "$pid" 2>/dev/null || true
