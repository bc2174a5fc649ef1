#!/usr/bin/env bash
# Installs what is missing, builds the sanitized test build in build-test and runs every test.
# Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh

need_packages cmake ninja-build g++ googletest libgtest-dev libgmock-dev libbenchmark-dev \
    openjdk-17-jdk-headless clang libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev \
    fonts-dejavu-core xvfb
need_packages pkg-config  # the desktop host finds SDL2 through it

jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
options=(-DGAME_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-g -O1")
desktop=0
if [ -f engine/host/desktop/CMakeLists.txt ] && pkg-config --exists sdl2 SDL2_image SDL2_ttf SDL2_mixer 2>/dev/null; then
    options+=(-DGAME_DESKTOP=ON)
    desktop=1
fi

cmake -S . -B build-test -G Ninja "${options[@]}"
cmake --build build-test -j "$jobs"

export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
run=(ctest --test-dir build-test --output-on-failure -j "$jobs")
if [ "$desktop" = 1 ] && [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
    run=(xvfb-run -a "${run[@]}")
fi
"${run[@]}"

# The fuzz targets (clang, libFuzzer): a short run of each.
if [ -f scripts/fuzz.sh ] && [ -f tests/fuzz/CMakeLists.txt ] && command -v clang++ >/dev/null 2>&1; then
    bash scripts/fuzz.sh "${FUZZ_SECONDS:-30}"
fi
echo "all tests passed"
