#!/usr/bin/env bash
# Builds the libFuzzer targets (clang) in build-fuzz and runs each for N seconds, default 30, all
# at once, starting from the seed corpus in tests/fuzz/corpus/<target> (the road target: the
# dishes' road scripts). Fails on any finding: the input that broke a target is left as
# build-fuzz/findings/<target>-crash-... (or -timeout-, -leak-, -oom-). The longer run:
# bash scripts/fuzz.sh 600
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}

# GAME_WERROR=ON (as scripts/test.sh sets it) fails the build on a warning.
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-g -O2" \
    -DGAME_FUZZ=ON -DGAME_TESTS=OFF -DGAME_BENCH=OFF -DGAME_JVM_TEST=OFF "-DGAME_WERROR=${GAME_WERROR:-OFF}" >/dev/null
cmake --build build-fuzz --target fuzz -j "$jobs"

targets=(store script particle png manifest road)
rm -rf build-fuzz/findings
mkdir -p build-fuzz/findings build-fuzz/logs
# The road target's seeds: the dishes' road scripts (those carrying a summary line).
rm -rf build-fuzz/seeds/road && mkdir -p build-fuzz/seeds/road
for s in scripts/*.txt; do grep -q '^# frames=' "$s" && cp "$s" build-fuzz/seeds/road/; done
pids=()
for t in "${targets[@]}"; do
    corpus=build-fuzz/corpus/$t
    mkdir -p "$corpus"
    args=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1
          -artifact_prefix="build-fuzz/findings/$t-")
    [ -f "tests/fuzz/$t.dict" ] && args+=(-dict="tests/fuzz/$t.dict")
    seeds=("tests/fuzz/corpus/$t")
    [ "$t" = road ] && seeds=(build-fuzz/seeds/road) && args+=(-dict=tests/fuzz/script.dict -timeout=30)
    # New inputs go to the first folder; the seeds in the repository stay as they are.
    "build-fuzz/tests/fuzz/fuzz_$t" "${args[@]}" "$corpus" "${seeds[@]}" >"build-fuzz/logs/$t.log" 2>&1 &
    pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
    t=${targets[$i]}
    if wait "${pids[$i]}"; then status=ok; else status=FAILED; failed=1; fi
    log=build-fuzz/logs/$t.log
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
    printf 'fuzz %-9s %-6s %12s runs %9s runs/s\n' "$t" "$status" "${runs:-?}" "${speed:-?}"
    if [ "$status" = FAILED ]; then
        grep -E 'ERROR|rule broken|SUMMARY|artifact' "$log" | head -20 >&2 || true
        echo "full log: $log" >&2
    fi
done
exit "$failed"
