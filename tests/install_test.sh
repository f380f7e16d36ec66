#!/usr/bin/env bash
# Installs the game into a temporary prefix and checks it as a packaged game: the files are
# where the desktop looks for them and pass its validators, the program finds its data from
# any folder, and with the data read-only the player's progress, settings and previews go to
# $XDG_DATA_HOME/botfield/ (a level won by the headless runner is found there).
#
#   tests/install_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail

build=$(realpath "$1")
source=$(realpath "$2")
app_id=org.botfield.botfield

work=$(mktemp -d)
game_pid=""
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
    chmod -R u+w "$work" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.log" || {
    cat "$work/install.log" >&2
    fail "cmake --install"
}
data="$prefix/share/botfield"

# What the desktop needs, where it looks for it.
[ -x "$prefix/bin/botfield" ] || fail "no program in bin/"
[ -f "$data/newlevels/ls1.dat" ] || fail "no level set under share/botfield"
[ -f "$data/graphics/spaceage.png" ] || fail "no pictures under share/botfield"
# Every translation the sources hold is installed as a catalogue beside the data.
for po in "$source"/po/*/*.po; do
    [ -e "$po" ] || continue
    domain=$(basename "$(dirname "$po")")
    lang=$(basename "$po" .po)
    grep -qw "$lang" "$source/po/LINGUAS" || continue
    [ -f "$data/locale/$lang/LC_MESSAGES/$domain.mo" ] || fail "no $lang catalogue of $domain"
done
[ -f "$prefix/share/man/man6/botfield.6" ] || fail "no manual page"
for size in 48 64 128 256; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
    [ -f "$icon" ] || fail "no ${size}px icon"
    # The PNG header gives width and height as big-endian numbers at bytes 16 and 20.
    read -r w h < <(od -An -tu1 -j16 -N8 "$icon" |
        awk '{ print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }')
    [ "$w" = "$size" ] && [ "$h" = "$size" ] || fail "the ${size}px icon is ${w}x${h}"
done
desktop-file-validate "$prefix/share/applications/$app_id.desktop" || fail "desktop entry"
metainfo="$prefix/share/metainfo/$app_id.metainfo.xml"
appstreamcli validate --pedantic --no-net "$metainfo" || fail "metainfo (appstreamcli)"
appstream-util validate --nonet "$metainfo" || fail "metainfo (appstream-util)"
grep -q "<release version=\"$(cd / && "$prefix/bin/botfield" --version | cut -d' ' -f2)\"" \
    "$metainfo" || fail "the metainfo's newest release is not the program's version"
man -l --warnings "$prefix/share/man/man6/botfield.6" >/dev/null || fail "manual page"
mandoc -T lint -W all "$prefix/share/man/man6/botfield.6" || fail "manual page (mandoc)"
# Every option the help names is in the manual page.
for option in $(cd / && "$prefix/bin/botfield" --help | grep -o -- '^  --[a-z-]*'); do
    grep -qF -- "$(printf '%s' "$option" | sed 's/-/\\-/g')" "$prefix/share/man/man6/botfield.6" ||
        fail "the manual page does not name $option"
done
# Nothing a player's run left in the staged game is installed.
leftovers=$(find "$data" \( -name s.dat -o -name c.dat -o -name cf.dat -o -name window.cfg \
    -o -name '*levelpreview*' -o -name '*.new' \) -print)
[ -z "$leftovers" ] || fail "player files installed: $leftovers"

# The command line, from a folder that has nothing to do with the game.
(cd / && "$prefix/bin/botfield" --version) | grep -q '^Botfield ' || fail "--version"
(cd / && "$prefix/bin/botfield" --help) | grep -q -- '--level N' || fail "--help"
set +e
(cd / && "$prefix/bin/botfield" --no-such-option 2>"$work/usage.txt")
code=$?
set -e
[ "$code" = 2 ] || fail "an unknown option exits with $code, not 2"
grep -q 'Usage' "$work/usage.txt" || fail "an unknown option prints no usage"

# The help or the version written into a full device is a failure.
if (cd / && "$prefix/bin/botfield" --help >/dev/full 2>"$work/full.txt"); then
    fail "--help into a full device exits 0"
fi
grep -q 'cannot write' "$work/full.txt" || fail "--help into a full device says nothing"

# The installed data is marked so, and even a run that may write into it (root's) keeps the
# player's files out of it.
[ -f "$data/installed" ] || fail "no installed in the installed data"
if [ "$(id -u)" = 0 ]; then
    root_home="$work/root-home"
    (cd / && env -i PATH="$PATH" HOME="$root_home" SDL_VIDEODRIVER=dummy \
        SDL_AUDIODRIVER=dummy ASAN_OPTIONS="${ASAN_OPTIONS:-}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-}" \
        "$build/botfield-sim" --data "$data" "$data/newlevels/ls1L1.dat" \
        "$source/content/levels/01-first-steps.sim" >"$work/root-sim.out" 2>&1) ||
        { cat "$work/root-sim.out" >&2; fail "botfield-sim as root"; }
    [ -f "$root_home/.local/share/botfield/c.dat" ] || fail "root's run kept no c.dat at home"
    [ -e "$data/c.dat" ] && fail "root's run wrote c.dat into the installed data"
    rm -rf "$root_home"
fi

# Read-only data, as a package installs it. root may write anywhere, so then the game runs
# as the unprivileged "nobody".
chmod -R a-w "$data"
chmod 755 "$work" "$prefix"
home="$work/home"
mkdir -p "$home"
run=()
if [ "$(id -u)" = 0 ]; then
    chown nobody "$home"
    run=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
fi
xdg="$home/xdg data"
before=$(find "$data" -printf '%p %s\n' | sort)
environment=(env -i PATH="$PATH" HOME="$home" XDG_DATA_HOME="$xdg"
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ASAN_OPTIONS="${ASAN_OPTIONS:-}"
    UBSAN_OPTIONS="${UBSAN_OPTIONS:-}")

# The installed game, started from /, finds its data and makes its previews and settings
# in the player's folder ("Works" ends the start-up).
(cd / && exec "${run[@]}" "${environment[@]}" "$prefix/bin/botfield" --windowed \
    >"$work/game.out" 2>&1) &
game_pid=$!
for _ in $(seq 1 1200); do
    grep -q '^Works' "$work/game.out" && break
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.25
done
grep -q '^Works' "$work/game.out" || { cat "$work/game.out" >&2; fail "the installed game did not start"; }
kill -TERM "$game_pid"
wait "$game_pid" || fail "the game did not end cleanly on SIGTERM"
game_pid=""
folder="$xdg/botfield"
[ "$(od -An -tx1 "$folder/cf.dat" | tr -d ' \n')" = 010101 ] || fail "cf.dat in $folder"
[ -f "$folder/s.dat" ] && [ -f "$folder/c.dat" ] || fail "progress files in $folder"
ls "$folder/graphics/" | grep -q '^clevelpreview1\.png$' || fail "no previews in $folder"
grep -q '^fullscreen=0$' "$folder/window.cfg" || fail "window.cfg in $folder"
grep -q 'cannot be saved' "$work/game.out" && fail "the game said it cannot save"

# Level 1 won by the headless runner on the installed data: the completion is in the
# player's folder, in the usual two bytes.
(cd / && "${run[@]}" "${environment[@]}" "$build/botfield-sim" --data "$data" \
    "$data/newlevels/ls1L1.dat" "$source/content/levels/01-first-steps.sim" \
    >"$work/sim.out" 2>&1) || { cat "$work/sim.out" >&2; fail "botfield-sim"; }
grep -q 'won 1' "$work/sim.out" || fail "level 1 was not won"
od -An -tx1 "$folder/c.dat" | grep -q '01 01' || fail "no completion of level 1 in c.dat"

after=$(find "$data" -printf '%p %s\n' | sort)
[ "$before" = "$after" ] || fail "the read-only data folder changed"
echo "installed into $prefix and checked"
