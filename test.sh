#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer in build-test/
# and runs every test headless: no display and no sound card are needed.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DBOTFIELD_SANITIZE=ON
cmake --build build-test -j"$(nproc)"
export SDL_VIDEODRIVER=dummy
export SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
# Known leaks of third-party libraries only; any leak of ours fails the run.
export LSAN_OPTIONS=suppressions="$PWD/tools/sanitizer/lsan.supp":print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd build-test && ctest --output-on-failure -j"$(nproc)")
# The browser build, from the data the build above made, played in headless Chromium.
tools/web/build.sh --host-build build-test -j"$(nproc)"
tools/web/browser-test.sh build-web --screenshots build-web --measure --sim build-test/botfield-sim
# The Debian package: built from this tree, checked by lintian, unpacked and started.
tests/package_test.sh build-deb
