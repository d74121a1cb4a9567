#!/usr/bin/env bash
# Plays every normal level with the bot, each from a fresh store, and lists the levels it could
# not finish. Exit status 1 when there is one. Builds the release preset first.
#   scripts/soak.sh            every level (the rows of scripts/content/levels.json)
#   scripts/soak.sh 4 7        only levels 4 and 7
# Each run's trace and console output stay in $SOAK_DIR (default: a temporary folder, removed).
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ "${SOAK_NO_BUILD:-}" != 1 ]]; then
  scripts/deps.sh
  cmake --preset release >/dev/null
  cmake --build --preset release >/dev/null
fi
levels=("$@")
if [[ ${#levels[@]} -eq 0 ]]; then levels=($(seq 0 $(($(python3 scripts/content/build.py --level-count) - 1)))); fi
keep=1
dir="${SOAK_DIR:-}"
if [[ -z "$dir" ]]; then dir=$(mktemp -d); keep=0; fi
trap '[[ $keep == 1 ]] || rm -rf "$dir"' EXIT

failed=()
for n in "${levels[@]}"; do
  run="$dir/level$n"
  rm -rf "$run" && mkdir -p "$run"
  # Three minutes of game time is far more than a level needs.
  build/release/rollover --headless --bot-level "$n" --frames 10800 --data-dir "$run" \
    --trace "$run/trace.jsonl" >"$run/out.txt" 2>"$run/err.txt" || true
  if grep -q "^bot: Level$n won" "$run/out.txt"; then
    grep "^bot: Level$n won" "$run/out.txt"
  else
    echo "level $n: NOT FINISHED ($(tail -n 1 "$run/out.txt" 2>/dev/null))"
    failed+=("$n")
  fi
done
if [[ ${#failed[@]} -gt 0 ]]; then
  echo "levels the bot could not finish: ${failed[*]}"
  exit 1
fi
echo "all ${#levels[@]} levels finished"
