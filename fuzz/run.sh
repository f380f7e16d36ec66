#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ and runs each for SECONDS (or until
# RUNS runs, when RUNS is set), one after the other, starting from its checked-in corpus.
#
#   fuzz/run.sh SECONDS [TARGET...]        targets: level levelc font animation progress
#                                                   image sound replay pack (default: all)
#
# New inputs go to build-fuzz/fuzz/work/TARGET/, crashes and hangs to
# build-fuzz/fuzz/findings/, the fuzzer's report to build-fuzz/fuzz/TARGET.log. To fold new
# coverage back into the checked-in corpus:
#   build-fuzz/fuzz/fuzz_TARGET -merge=1 fuzz/corpus/TARGET build-fuzz/fuzz/work/TARGET
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -lt 1 ] || ! [[ $1 =~ ^[0-9]+$ ]]; then
    echo "usage: fuzz/run.sh SECONDS [TARGET...]" >&2
    exit 2
fi
seconds=$1
shift
all=(level levelc font animation progress image sound replay pack)
targets=("${@:-${all[@]}}")
for t in "${targets[@]}"; do
    if [ ! -d "fuzz/corpus/$t" ]; then
        echo "fuzz/run.sh: unknown target $t (known: ${all[*]})" >&2
        exit 2
    fi
done

launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++ -DBOTFIELD_FUZZ=ON -DBOTFIELD_SANITIZE=ON \
    -DBOTFIELD_TESTS=OFF -DBOTFIELD_BENCH=OFF "${launcher[@]}" >/dev/null
cmake --build build-fuzz -j2 --target "${targets[@]/#/fuzz_}"

# Absolute paths: the progress target works in a folder of its own.
out=$PWD/build-fuzz/fuzz
corpus=$PWD/fuzz/corpus
mkdir -p "$out/findings"
# The progress target saves (and syncs) files on every run: a memory file system keeps it fast.
fuzz_tmp=${TMPDIR:-/tmp}
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
    fuzz_tmp=/dev/shm
fi
status=0
for t in "${targets[@]}"; do
    mkdir -p "$out/work/$t"
    # Level files and sources of the shipped set are a few kilobytes; pictures and sounds
    # need room for a header and some data.
    case $t in
        level | levelc | pack) max_len=16384 ;;
        image | sound) max_len=65536 ;;
        *) max_len=4096 ;;
    esac
    limit=(-max_total_time="$seconds")
    if [ -n "${RUNS:-}" ]; then
        limit+=(-runs="$RUNS")
    fi
    echo "== $t: up to $seconds s"
    if ! TMPDIR=$fuzz_tmp ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        "$out/fuzz_$t" "${limit[@]}" -max_len=$max_len -timeout=120 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$out/findings/$t-" \
        "$out/work/$t" "$corpus/$t" >"$out/$t.log" 2>&1; then
        echo "   FINDING: see $out/$t.log and $out/findings/"
        status=1
    fi
    grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb)|^#[0-9]+ *DONE' "$out/$t.log" || true
done
exit $status
