#!/usr/bin/env bash
# scripts/play.sh as a user runs it, headless with a runner already built:
#   bash tests/play/play_test.sh HEADLESS
# A dish's name plays that road, no name the whole game's road, an unknown name lists the roads
# and fails. Each dish line must add up (before - book - list + reward = after), follow on from
# the one before, and the last must end on the summary line the road's script records.
set -uo pipefail
cd "$(dirname "$0")/../.."
runner=$(realpath "$1")
# play.sh keeps its store under TMPDIR: one of this run's own.
TMPDIR=$(mktemp -d)
export TMPDIR
trap 'rm -rf "$TMPDIR"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

play() { PLAY_HEADLESS=1 PLAY_RUNNER="$runner" bash scripts/play.sh "$@"; }

# Checks play's output for a road: the dish lines (names in order) and the summary line.
check() {
    local what=$1 road=$2 out=$3
    shift 3
    local want=("$@")
    local summary
    summary=$(sed -n 's/^# \(frames=[0-9]* scene=.*\)$/\1/p' "scripts/$road.txt")
    [ "$(tail -n 1 <<<"$out")" = "$summary" ] || fail "$what: the last line is not '$summary'"
    local dishes
    dishes=$(grep -c '^dish ' <<<"$out")
    [ "$dishes" = "${#want[@]}" ] || fail "$what: $dishes dish lines, not ${#want[@]}"
    [ "$(wc -l <<<"$out")" = $((${#want[@]} + 1)) ] || fail "$what: lines besides the dishes and the summary"
    local i=0 coins=200 line re='^dish (.+): before ([0-9]+), book ([0-9]+), list ([0-9]+), reward ([0-9]+), after ([0-9]+)$'
    while IFS= read -r line; do
        if [[ ! $line =~ $re ]]; then
            fail "$what: '$line'"
            continue
        fi
        local name=${BASH_REMATCH[1]} before=${BASH_REMATCH[2]} book=${BASH_REMATCH[3]} list=${BASH_REMATCH[4]}
        local reward=${BASH_REMATCH[5]} after=${BASH_REMATCH[6]}
        [ "$name" = "${want[$i]:-}" ] || fail "$what: dish $((i + 1)) is '$name', not '${want[$i]:-}'"
        [ "$before" = "$coins" ] || fail "$what: $name starts on $before coins, not $coins"
        [ $((before - book - list + reward)) = "$after" ] || fail "$what: $name does not add up: $line"
        [ "$book" -gt 0 ] && [ "$list" -gt 0 ] || fail "$what: $name paid nothing: $line"
        coins=$after
        i=$((i + 1))
    done < <(grep '^dish ' <<<"$out")
    [[ $summary == *" coins=$coins" ]] || fail "$what: the dishes end on $coins coins, the summary on '$summary'"
}

out=$(play pizza) || fail "play.sh pizza exited $?"
check "pizza" pizza "$out" pizza
out=$(play samosa) || fail "play.sh samosa exited $?"
check "samosa" samosa "$out" samosa samosa samosa
grep -q '^dish samosa: .*, reward 0, ' <<<"$out" || fail "samosa: the lost third samosa pays nothing"
out=$(play --watch noodles) || fail "play.sh --watch noodles exited $?"
check "--watch noodles without a display" noodles "$out" noodles
out=$(play) || fail "play.sh exited $?"
check "the game" game "$out" samosa "pani puri" spaghetti macaroni noodles trifle brownie milkshake \
    "rainbow salad" burger taco pizza "ice cream"

err=$(play nosuch 2>&1 >/dev/null)
status=$?
[ "$status" != 0 ] || fail "an unknown name exits 0"
for road in game samosa panipuri icecream; do
    [[ " $err " == *" $road "* ]] || fail "an unknown name does not list '$road': $err"
done
[[ $err != *samosa_relaunch* ]] || fail "the relaunch check is no road: $err"

if [ "$failures" = 0 ]; then
    echo "play.sh: all checks passed"
else
    echo "play.sh: $failures checks failed"
    exit 1
fi
