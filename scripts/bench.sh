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
# Game time over wall time, without a trace, from the loaded level's first frame to the finish;
# the second figure also counts the level's loading (from the tap that opens it). Each level runs
# five times from a fresh store and keeps its fastest run: on a shared machine the slower runs
# measure the neighbours, not the game.
runs="${BENCH_RUNS:-5}"
for n in $(seq 0 $(($(python3 scripts/content/build.py --level-count) - 1))); do
  best=""
  for r in $(seq "$runs"); do
    rm -rf "$data/bot" && mkdir -p "$data/bot"
    line=$(build/release/rollover --headless --bot-level "$n" --frames 10800 --data-dir "$data/bot" \
      | grep "^bot: Level$n won" || true)
    [[ -n "$line" ]] || { best="NOT FINISHED"; break; }
    speed=$(grep -o '[0-9]*x real time' <<<"$line" | grep -o '^[0-9]*')
    if [[ -z "$best" ]] || ((speed > ${best%%x*})); then best="${speed}x ($line)"; fi
  done
  echo "level $n: $best"
done | tee "$data/speeds.txt"
awk '/^level [0-9]*: [0-9]*x/ {
       n++; s += $3
       if (match($0, /[0-9]+x with it/)) w += substr($0, RSTART, RLENGTH - 8)
       # Totals of game time, play wall time and loading wall time, for the overall ratio.
       if (match($0, /after [0-9.]+ s of play \([0-9.]+ ms/)) {
         split(substr($0, RSTART, RLENGTH), f, /[ (]+/); game += f[2]; play += f[6] / 1000
       }
       if (match($0, /loading [0-9.]+ ms/)) load += substr($0, RSTART + 8, RLENGTH - 11) / 1000
     }
     END {
       if (n) printf "mean over %d levels: %.0fx real time; %.0fx counting the loading\n", n, s / n, w / n
       if (play > 0) printf "all game time over all wall time: %.0fx; %.0fx counting the loading\n",
                            game / play, game / (play + load)
     }' "$data/speeds.txt"
if grep -q "NOT FINISHED" "$data/speeds.txt"; then echo "some levels were not finished (see above)"; fi

for b in build/release/bench/*; do
  [[ -f "$b" && -x "$b" ]] || continue
  echo "== $(basename "$b") =="
  case "$(basename "$b")" in
    render_fps) "$b" ;;  # its own frame loop, not a Google Benchmark program
    *) "$b" --benchmark_min_time=0.5 ;;
  esac
done
