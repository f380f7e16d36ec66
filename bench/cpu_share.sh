# Shared by the CPU-share scripts (paused_cpu.sh, editor_cpu.sh), which source it once the
# game runs as $pid and $seconds is set:
#   measure LABEL     prints the CPU the game used over $seconds as a share of one core
#   finish [SHOT]     takes the screen into SHOT (if named), then ends the game
hz=$(getconf CLK_TCK)
ticks() { awk '{print $14 + $15}' /proc/$pid/stat; }
share() { awk -v a="$1" -v b="$2" -v hz="$hz" -v s="$seconds" 'BEGIN {printf "%.1f", (b - a) * 100 / hz / s}'; }
measure() {
    a=$(ticks); sleep "$seconds"; b=$(ticks)
    echo "$1: $(share "$a" "$b") % of a core over $seconds s"
}
finish() {
    if [ -n "${1:-}" ]; then
        import -window root "$1"
    fi
    kill "$pid"
    wait "$pid" 2>/dev/null || true
}
