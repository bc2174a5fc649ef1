#!/usr/bin/env bash
# Builds the game (Release, in build) and plays a road headless: scripts/game.txt, the thirteen
# dishes in book order on one store with the app relaunched between them, or with a NAME that
# road alone (scripts/NAME.txt, a dish's road). Prints a line for each dish played (the coins
# before it, the book's price, the shopping list, the reward and the coins after, as the runner
# reads them from the game's store) and the runner's summary line.
#
#   bash scripts/play.sh [--watch] [NAME]
#
# With a display ($DISPLAY set, PLAY_HEADLESS unset) and no NAME the game opens in a window to
# play by hand, over your own store; --watch plays the road in the window at real speed instead.
# PLAY_RUNNER=FILE plays headless with that runner rather than building one.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() { echo "usage: bash scripts/play.sh [--watch] [NAME]"; }

# The roads: the scripts that close with the runner's summary line.
roads() { grep -l '^# frames=[0-9]* scene=' scripts/*.txt | sed 's|^scripts/||; s|\.txt$||' | sort; }

watch=0
name=
for a in "$@"; do
    case "$a" in
        --watch) watch=1 ;;
        -h | --help)
            usage
            exit 0
            ;;
        -*)
            echo "play: unknown option $a" >&2
            usage >&2
            exit 2
            ;;
        *)
            if [ -n "$name" ]; then
                echo "play: one road at a time" >&2
                exit 2
            fi
            name=$a
            ;;
    esac
done
if [ -n "$name" ] && ! roads | grep -qxF -- "$name"; then
    echo "play: no road named '$name'; the roads are: $(roads | paste -sd ' ')" >&2
    exit 2
fi
road=scripts/${name:-game}.txt
store="${TMPDIR:-/tmp}/tumblestew-play.store"
jobs=$(nproc 2>/dev/null || echo 2)

# The window: the desktop host, when it builds and a window opens; else headless below.
if [ -n "${DISPLAY:-}" ] && [ -z "${PLAY_HEADLESS:-}" ] && { [ "$watch" = 1 ] || [ -z "$name" ]; }; then
    . scripts/packages.sh
    need_packages cmake ninja-build g++ openjdk-17-jdk-headless pkg-config libsdl2-dev libsdl2-image-dev \
        libsdl2-ttf-dev libsdl2-mixer-dev libpixman-1-dev fonts-dejavu-core
    if cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DGAME_TESTS=OFF -DGAME_BENCH=OFF \
            -DGAME_JVM_TEST=OFF -DGAME_DESKTOP=ON >/dev/null &&
        cmake --build build -j "$jobs" --target desktop; then
        status=0
        if [ "$watch" = 1 ]; then
            build/desktop --resources resources --script "$road" --store "$store" --fresh || status=$?
        else
            build/desktop --resources resources || status=$?
        fi
        [ "$status" = 3 ] || exit "$status"  # 3: no window could be opened
        echo "play: no window, playing headless" >&2
    else
        echo "play: the desktop host does not build here, playing headless" >&2
    fi
fi

runner=${PLAY_RUNNER:-}
if [ -z "$runner" ]; then
    . scripts/packages.sh
    need_packages cmake ninja-build g++ openjdk-17-jdk-headless
    # The build's own output goes to stderr: stdout has the dishes and the summary alone.
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DGAME_TESTS=OFF -DGAME_BENCH=OFF -DGAME_JVM_TEST=OFF >&2
    cmake --build build -j "$jobs" --target headless >&2
    runner=build/headless
fi
exec "$runner" --script "$road" --resources resources --store "$store" --fresh --dishes
