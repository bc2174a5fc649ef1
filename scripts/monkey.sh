#!/usr/bin/env bash
# The long random play under the sanitizers: scripts/monkey.sh SEEDS FRAMES [monkey options]
# e.g. scripts/monkey.sh 8 200000 plays seeds 1..8 for 200,000 frames from every starting point
# (build-monkey/monkey without arguments lists them), with the invariants checked after every frame.
# Seeds run in parallel (JOBS, default the number of cores). Exits non-zero on any fault.
set -euo pipefail
cd "$(dirname "$0")/.."
seeds=${1:-4}
frames=${2:-200000}
shift $(( $# < 2 ? $# : 2 ))

cmake -S . -B build-monkey -G Ninja -DGAME_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-g -O1" \
    -DGAME_BENCH=OFF -DGAME_JVM_TEST=OFF >/dev/null
cmake --build build-monkey --target monkey

export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
seq 1 "$seeds" | xargs -P "$jobs" -I{} build-monkey/monkey 1 "$frames" --first {} "$@" >build-monkey/monkey.log \
    && status=0 || status=$?
grep -v '^monkey:' build-monkey/monkey.log || true
plays=$(grep -c '^from=' build-monkey/monkey.log || true)
faults=$(grep -c ' FAULT$' build-monkey/monkey.log || true)
echo "monkey: $plays plays of $frames frames, $seeds seed(s), $faults fault(s)"
exit "$status"
