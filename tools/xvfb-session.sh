# Shared by the walk-through scripts (tools/*-walkthrough.sh), which source it: the game on a
# virtual X display, on a scratch copy of its data, stopped and cleaned up on exit.
#
#   session_begin GAME DISPLAY OUT_DIR SCREEN     SCREEN as Xvfb takes it, 1024x768x24 say
#   start_game [ARGUMENTS...]                     waits for the end of start-up ("Works")
#   stop_game
#   shot FILE.png                                 the window (or the whole screen, if
#                                                 shot_root=1) into OUT_DIR
#   pixel X Y                                     the window's pixel there, as "R G B"
#
# After session_begin: $game, $out, $work (the scratch folder, its data in $work/data),
# and $window once the game is up. Needs Xvfb, xdotool and ImageMagick's import.

session_begin() {
    game=$(realpath "$1")
    out=$(realpath -m "$3")
    mkdir -p "$out"
    work=$(mktemp -d)
    xvfb_pid=""
    game_pid=""
    window=""
    trap session_end EXIT
    # A copy of the data without any progress, settings or previews of earlier runs, so the
    # staged game keeps its own.
    cp -r "$(dirname "$game")/data" "$work/data"
    rm -f "$work"/data/{s,c,cf}.dat "$work"/data/window.cfg "$work"/data/graphics/*levelpreview*.png
    Xvfb ":$2" -screen 0 "$4" -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    export DISPLAY=":$2"
    for _ in $(seq 1 50); do
        xdpyinfo >/dev/null 2>&1 && break
        sleep 0.2
    done
}

stop_game() {
    if [ -n "$game_pid" ]; then
        kill "$game_pid" 2>/dev/null || true
        wait "$game_pid" 2>/dev/null || true
        game_pid=""
    fi
}

session_end() {
    stop_game
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}

start_game() {
    : >"$work/game.out"
    (cd "$work" && SDL_AUDIODRIVER=dummy exec "$game" --windowed --data "$work/data" "$@") \
        >"$work/game.out" 2>&1 &
    game_pid=$!
    # Start-up draws the level previews on a first run; "Works" ends it.
    for _ in $(seq 1 600); do
        grep -q '^Works' "$work/game.out" && break
        kill -0 "$game_pid" 2>/dev/null || { cat "$work/game.out" >&2; exit 1; }
        sleep 0.2
    done
    grep -q '^Works' "$work/game.out" || { echo "the game did not start" >&2; exit 1; }
    window=$(xdotool search --sync --name '^Botfield' | head -1)
    xdotool windowfocus --sync "$window" 2>/dev/null || true
}

shot() {
    sleep 0.6
    if [ "${shot_root:-0}" = 1 ]; then
        import -window root "$out/$1"
    else
        import -window "$window" "$out/$1"
    fi
}

pixel() {
    import -window "$window" -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null |
        sed -n '2s/^[^(]*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p'
}

# Waits until the panel's key box is drawn: the level is being played.
wait_for_play() {
    for _ in $(seq 1 150); do
        read -r r g b <<<"$(pixel 1000 740)"
        [ "${r:-0}" -gt 180 ] && [ "${g:-0}" -gt 180 ] && [ "${b:-0}" -gt 190 ] && break
        sleep 0.2
    done
    sleep 1
}

# Keys and clicks go through the X test extension, each with time for the game to see it
# (a script that needs other timings defines its own after sourcing this file).
key() {
    xdotool key --clearmodifiers "$@"
    sleep 0.4
}
# click X Y [SECONDS]: a left click at X, Y, then SECONDS (0.4) for the game to answer.
click() {
    xdotool mousemove "$1" "$2"
    sleep 0.2
    xdotool click 1
    sleep "${3:-0.4}"
}
