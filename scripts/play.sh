#!/usr/bin/env bash
# Builds the game (Release, in build) and plays it headless: scripts/samosa.txt when it exists,
# otherwise a short demo. Prints the runner's summary line (and the samosa road's scenes).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh

need_packages cmake ninja-build g++ openjdk-17-jdk-headless

# With a display the game opens in a window (the desktop host, when it builds); without one, or
# with PLAY_HEADLESS set, or when no window opens, it plays headless below. Options go to the window.
if [ -n "${DISPLAY:-}" ] && [ -z "${PLAY_HEADLESS:-}" ]; then
    need_packages pkg-config libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libpixman-1-dev \
        fonts-dejavu-core
    if cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DGAME_TESTS=OFF -DGAME_BENCH=OFF \
            -DGAME_JVM_TEST=OFF -DGAME_DESKTOP=ON >/dev/null &&
        cmake --build build -j "$(nproc 2>/dev/null || echo 2)" --target desktop; then
        status=0
        build/desktop --resources resources "$@" || status=$?
        [ "$status" = 3 ] || exit "$status"  # 3: no window could be opened
        echo "play: no window, playing headless" >&2
    else
        echo "play: the desktop host does not build here, playing headless" >&2
    fi
fi

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DGAME_TESTS=OFF -DGAME_BENCH=OFF -DGAME_JVM_TEST=OFF
cmake --build build -j "$(nproc 2>/dev/null || echo 2)" --target headless

store="${TMPDIR:-/tmp}/tumblestew-play.store"
if [ -f scripts/samosa.txt ]; then
    # The samosa road: the scenes it passes (the trace's scene lines) and the summary line.
    build/headless --script scripts/samosa.txt --resources resources --store "$store" --fresh --trace |
        grep -E '^\[[0-9]+\] scene |^frames='
    exit 0
fi
exec build/headless --script - --resources resources --store "$store" --fresh <<'DEMO'
# a short look at the game: let it start, tap the middle, wait a little
wait 4
tap 512 384
wait 3
quit
DEMO
