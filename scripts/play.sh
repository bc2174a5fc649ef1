#!/usr/bin/env bash
# Builds the game (Release, in build) and plays it headless: scripts/samosa.txt when it exists,
# otherwise a short demo. Prints the runner's summary line.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh

need_packages cmake ninja-build g++ openjdk-17-jdk-headless

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DGAME_TESTS=OFF -DGAME_BENCH=OFF -DGAME_JVM_TEST=OFF
cmake --build build -j "$(nproc 2>/dev/null || echo 2)" --target headless

store="${TMPDIR:-/tmp}/tumblestew-play.store"
if [ -f scripts/samosa.txt ]; then
    exec build/headless --script scripts/samosa.txt --resources resources --store "$store" --fresh
fi
exec build/headless --script - --resources resources --store "$store" --fresh <<'DEMO'
# a short look at the game: let it start, tap the middle, wait a little
wait 4
tap 512 384
wait 3
quit
DEMO
