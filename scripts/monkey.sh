#!/usr/bin/env bash
# The long random play under the sanitizers: scripts/monkey.sh SEEDS FRAMES [monkey options]
# e.g. scripts/monkey.sh 8 200000 plays seeds 1..8 for 200,000 frames from every starting point,
# and as a hurried player on each of the thirteen dishes' roads from a fresh store, once with the
# ordinary mix and once frantic (build-monkey/monkey without arguments lists the starting points
# and the roads; --from NAME keeps one starting point, --road DISH one road), with the invariants
# checked after every frame. Seeds run in parallel (JOBS, default the number of cores). Exits
# non-zero on any fault.
set -euo pipefail
cd "$(dirname "$0")/.."
seeds=${1:-4}
frames=${2:-200000}
shift $(( $# < 2 ? $# : 2 ))

jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
cmake -S . -B build-monkey -G Ninja -DGAME_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-g -O1" \
    -DGAME_BENCH=OFF -DGAME_JVM_TEST=OFF >/dev/null
cmake --build build-monkey --target monkey -j "$jobs"

export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
log=build-monkey/monkey.log
: >"$log"
status=0
# Without options: the starting points and the roads; with them, what they name.
modes=("--from all" "--road all")
[ $# -gt 0 ] && modes=("")
for mode in "${modes[@]}"; do
    for mix in "" --frantic; do
        tag=$(echo "$mode$mix" | tr -c 'a-z' '.')
        seq 1 "$seeds" | xargs -P "$jobs" -I{} sh -c "build-monkey/monkey 1 $frames --first {} $mode $mix $* >build-monkey/monkey.{}$tag.log 2>&1" \
            || status=1
        for s in $(seq 1 "$seeds"); do cat "build-monkey/monkey.$s$tag.log" >>"$log"; done
    done
done
grep -v '^monkey:' "$log" || true
plays=$(grep -c '^from=' "$log" || true)
faults=$(grep -c ' FAULT$' "$log" || true)
reports=$(grep -c 'ERROR: \|runtime error' "$log" || true)
total=$(awk '/^monkey:/ { n += $2 } END { print n + 0 }' "$log")
echo "monkey: $plays plays ($seeds seed(s) x 2 mixes x starting points and roads), $total frames, $faults fault(s), $reports sanitizer report(s)"
# The roads: the plays that reached a score board, and how far into its road each dish got.
grep '^from=road:' "$log" | awk '{ split($1, a, ":"); d = a[2]; n[d]++
    for (i = 2; i <= NF; i++) {
        if ($i ~ /^boards=/) { split($i, b, "="); if (b[2] > 0) ok[d]++ }
        if ($i ~ /^road=/) { split($i, c, "[=/]"); far[d] += c[2] / c[3] }
    } }
    END { for (d in n) printf "road %-10s %d of %d plays reached a board; %3.0f%% of the road on average\n", d, ok[d], n[d], 100 * far[d] / n[d] }' | sort
exit "$status"
