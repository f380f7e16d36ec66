#!/usr/bin/env bash
# Writes tests/golden/<level>.report: what botfield-sim reports after playing every shipped
# level with its solution script. The level tests compare the runner's report with these
# byte for byte, so a change to the rules that moves anything in any level shows at once.
# Regenerate only from a build whose rules are known to be right, and say why in the commit.
# usage: tools/sim/make-goldens.sh BUILD_DIR
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "${1:?usage: make-goldens.sh BUILD_DIR}" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data"
for sub in graphics sounds; do
    if [ -d "$build/game/data/$sub" ]; then
        ln -s "$build/game/data/$sub" "$work/data/$sub"
    fi
done
for source in "$root"/content/levels/[0-9]*.lvl; do
    stem="$(basename "$source" .lvl)"
    number=$((10#${stem%%-*}))
    cp "$build/game/data/newlevels/ls1L$number.dat" "$work/ls1L$number.dat"
    (cd "$work" && "$build/botfield-sim" "ls1L$number.dat" "$root/content/levels/$stem.sim") \
        > "$root/tests/golden/$stem.report"
    rm -f "$work"/data/*.dat
done
echo "wrote $(ls "$root"/tests/golden/*.report | wc -l) reports into tests/golden"
