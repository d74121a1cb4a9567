#!/usr/bin/env bash
# Plays every normal level, every race template and every arena with the bot, each from a fresh
# store, and lists those it could not finish. Exit status 1 when there is one. Builds the release
# preset first.
#   scripts/soak.sh            every level (the rows of scripts/content/levels.json), race and arena
#   scripts/soak.sh 4 7        only levels 4 and 7 (no races, no arenas)
#   scripts/soak.sh --players N [--frames F]
#                              N bot players (seeds 1..N) each play on from a fresh store for F
#                              frames (default 36000, ten minutes of game time), in parallel; their
#                              data folders (analytics.jsonl, prefs.json) stay in $SOAK_DIR (default
#                              soak-players/) with the level funnel drawn from them, funnel.png.
# Each run's trace and console output stay in $SOAK_DIR (default: a temporary folder, removed); so do
# its data folder and analytics, for scripts/funnel.py.
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ "${SOAK_NO_BUILD:-}" != 1 ]]; then
  scripts/deps.sh
  cmake --preset release >/dev/null
  cmake --build --preset release >/dev/null
fi

if [[ "${1:-}" == --players ]]; then
  players="${2:?--players needs a count}"
  frames=36000
  if [[ "${3:-}" == --frames ]]; then frames="${4:?--frames needs a count}"; fi
  dir="${SOAK_DIR:-soak-players}"
  rm -rf "$dir" && mkdir -p "$dir"
  seq 1 "$players" | xargs -P "$(nproc)" -I{} sh -c \
    'mkdir -p "$1/player$2" && build/release/rollover --headless --bot --seed "$2" --frames "$3" \
       --data-dir "$1/player$2" >"$1/player$2/out.txt" 2>"$1/player$2/err.txt" || echo "player $2: exit $?"' \
    _ "$dir" {} "$frames"
  scripts/funnel.py "$dir"/player* --out "$dir/funnel.png"
  exit 0
fi
levels=("$@")
races=()
if [[ ${#levels[@]} -eq 0 ]]; then
  levels=($(seq 0 $(($(python3 scripts/content/build.py --level-count) - 1))))
  races=($(seq 0 $(($(python3 scripts/content/build.py --race-count) - 1))))
fi
keep=1
dir="${SOAK_DIR:-}"
if [[ -z "$dir" ]]; then dir=$(mktemp -d); keep=0; fi
trap '[[ $keep == 1 ]] || rm -rf "$dir"' EXIT

failed=()
# play NAME OPTION N FRAMES WON: one bot run from a fresh store; WON is the start of its winning line.
play() {
  local run="$dir/$1$3"
  rm -rf "$run" && mkdir -p "$run"
  build/release/rollover --headless "$2" "$3" --frames "$4" --data-dir "$run" \
    --trace "$run/trace.jsonl" >"$run/out.txt" 2>"$run/err.txt" || true
  if grep -q "^bot: $5 won" "$run/out.txt"; then
    # An arena's line also gives its smash count.
    echo "$(grep "^bot: $5 won" "$run/out.txt")$(grep -o '"smashes":[0-9]*' "$run/trace.jsonl" | tr -d '"' | sed 's/^/, /')"
  else
    echo "$1 $3: NOT FINISHED ($(tail -n 1 "$run/out.txt" 2>/dev/null))"
    failed+=("$1$3")
  fi
}
# Three minutes of game time is far more than a level needs.
for n in "${levels[@]}"; do play level --bot-level "$n" 10800 "Level$n"; done
# With no levels named, every arena as well: opened behind its offer, accepted and played out (the
# video before it and the 22 s of the arena take well under a minute).
arenas=()
if [[ $# -eq 0 ]]; then
  arenas=($(ls content/Prefabs/ArenaLevels/ | sed -n 's/^Level\([0-9]*\)\.json$/\1/p' | sort -n))
fi
for n in "${races[@]}"; do play race --bot-race "$n" 10800 "Level$n"; done
for n in "${arenas[@]}"; do play arena --bot-arena "$n" 3600 "ArenaLevel$n"; done
if [[ ${#failed[@]} -gt 0 ]]; then
  echo "what the bot could not finish: ${failed[*]}"
  exit 1
fi
echo "all ${#levels[@]} levels, ${#races[@]} races and ${#arenas[@]} arenas finished"
