#!/usr/bin/env bash
# Whole-process figures: start-up time and peak memory of a headless run, and the in-process
# benchmarks of bench/. Builds the release preset first.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release >/dev/null
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

echo "== start-up and peak memory (headless, 1 frame) =="
/usr/bin/time -v build/release/rollover --headless --frames 1 --data-dir "$data" 2>"$data/time.txt" >/dev/null
grep -E "Elapsed \(wall clock\)|Maximum resident set size" "$data/time.txt"

echo "== 600 headless frames, with the game's own frame report =="
build/release/rollover --headless --frames 600 --data-dir "$data" --report

if command -v xvfb-run >/dev/null; then
  echo "== 600 frames in the window under Xvfb, with the game's own frame report =="
  xvfb-run -a -s "-screen 0 1280x1024x24" build/release/rollover --frames 600 --data-dir "$data" --report
fi

echo "== the bot on every normal level, headless: speed from level load to the finish =="
SOAK_NO_BUILD=1 scripts/soak.sh | tee "$data/soak.txt" || true
# Mean of the per-level speeds (game time over wall time).
grep -o '[0-9]*x real time' "$data/soak.txt" | awk '{s += $1; n++} END {if (n) printf "mean over %d levels: %.0fx real time\n", n, s / n}'

for b in build/release/bench/*; do
  echo "== $(basename "$b") =="
  "$b" --benchmark_min_time=0.5
done
