#!/usr/bin/env bash
# Installs what is missing, then builds and runs the tests in three builds:
#   build-test  Debug with AddressSanitizer, UndefinedBehaviorSanitizer and leak detection: every test
#   build-rel   RelWithDebInfo without sanitizers: every test again
#   build-tsan  ThreadSanitizer: only the test files that start threads
# and, when clang is present, a short run of each fuzz target. Every build fails on a warning
# (-DGAME_WERROR=ON). Prints how long each build and run took; exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh

need_packages cmake ninja-build g++ googletest libgtest-dev libgmock-dev libbenchmark-dev \
    openjdk-17-jdk-headless clang libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev \
    libpixman-1-dev fonts-dejavu-core xvfb
need_packages pkg-config  # the desktop host finds SDL2 through it

jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
# A warning fails these builds (and the fuzz build, through GAME_WERROR); users' own builds only warn.
export GAME_WERROR=ON
common=(-DGAME_WERROR=ON)
desktop=0
if [ -f engine/host/desktop/CMakeLists.txt ] && pkg-config --exists sdl2 SDL2_image SDL2_ttf SDL2_mixer pixman-1 2>/dev/null; then
    common+=(-DGAME_DESKTOP=ON)
    desktop=1
fi

# The time of each step, printed at the end.
timings=()
now() { date +%s%N; }
timed() {
    local what=$1 start
    shift
    start=$(now)
    "$@"
    timings+=("$(printf '%-18s %6.1f s' "$what" "$((($(now) - start) / 1000000))e-3")")
}

export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS=halt_on_error=1

# The whole suite in one build directory (the desktop host's tests under a virtual display).
suite() {
    local run=(ctest --test-dir "$1" --output-on-failure -j "$jobs")
    if [ "$desktop" = 1 ] && [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
        run=(xvfb-run -a "${run[@]}")
    fi
    "${run[@]}"
}

configure() { cmake -S . -B "$1" -G Ninja "${@:2}"; }

configure build-test "${common[@]}" -DGAME_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-g -O1"
timed "sanitized build" cmake --build build-test -j "$jobs"
timed "sanitized run" suite build-test

configure build-rel "${common[@]}" -DGAME_SANITIZE=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
timed "optimized build" cmake --build build-rel -j "$jobs"
timed "optimized run" suite build-rel

configure build-tsan -DGAME_WERROR=ON -DGAME_TSAN=ON -DGAME_TESTS=OFF -DGAME_BENCH=OFF -DGAME_JVM_TEST=OFF \
    -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-g -O1"
timed "thread build" cmake --build build-tsan -j "$jobs" --target thread_tests
# Without address randomisation where the kernel allows it: ThreadSanitizer's shadow memory does
# not fit every random layout.
tsan=(ctest --test-dir build-tsan --output-on-failure -j "$jobs")
if setarch "$(uname -m)" -R true 2>/dev/null; then tsan=(setarch "$(uname -m)" -R "${tsan[@]}"); fi
timed "thread run" "${tsan[@]}"

# The fuzz targets (clang, libFuzzer): a short run of each.
if [ -f scripts/fuzz.sh ] && [ -f tests/fuzz/CMakeLists.txt ] && command -v clang++ >/dev/null 2>&1; then
    timed "fuzz build and run" bash scripts/fuzz.sh "${FUZZ_SECONDS:-30}"
fi

printf 'time: %s\n' "${timings[@]}"
echo "all tests passed"
