#!/usr/bin/env bash
# Builds a release build in build/, stages the game in build/game/ and starts it there,
# so progress files are written beside the staged game and never into the sources.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DBOTFIELD_TESTS=OFF -DBOTFIELD_BENCH=OFF
cmake --build build -j"$(nproc)"
cd build/game
exec ./botfield "$@"
