#!/usr/bin/env bash
# Whole-process figures: start-up time and peak memory of a headless run, and the in-process
# benchmarks of bench/. Builds the release preset first. `scripts/bench.sh window` runs only the
# window figures against the peer (below); `scripts/bench.sh headless` skips them.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release >/dev/null
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

window_bench() {
  # In a window under Xvfb (software GL), in one sitting: the game (the bot playing, unpaced)
  # and the peer (Neverball replaying a level) alternated three times each, with all cores and with
  # two llvmpipe threads; the longest frame of ten levels; peak memory next to glxgears; start-up;
  # the idle cost of the main menu. Only ratios of one sitting mean anything on a shared machine.
  # The frame probe and the peer's script sit in shared/bench beside the main checkout (also when
  # this is a worktree of it); BENCH_PROBE_DIR names another folder.
  local probe="${BENCH_PROBE_DIR:-$(cd "$(git rev-parse --git-common-dir)/.." && pwd)/../shared/bench}"
  [[ -x "$probe/fps-probe.sh" ]] || { echo "no $probe/fps-probe.sh: window figures skipped"; return; }
  [[ -x /usr/games/neverball ]] || scripts/deps.sh --bench
  local size=540x960 w=540 h=960 secs="${BENCH_SECONDS:-10}" game="${BENCH_GAME:-build/release/rollover}"
  echo "== frame rate in a ${size} window against the peer (machine: $(uptime | sed 's/.*load/load/')) =="
  probe_line() { # label, then the probe's key=value output on stdin
    awk -v label="$1" -F= '{ v[$1] = $2 }
      END { printf "%-22s fps %6s  p95 %6s ms  max %7s ms  cores %5s  peak %6.1f MB  first frame %s s\n",
                   label, v["fps_median"], v["frametime_p95_ms"], v["frametime_max_ms"],
                   v["window_cpu_cores"], v["peak_rss_kb"] / 1024, v["first_frame_s"] }'
  }
  for threads in all 2; do
    local env=()
    [[ $threads == all ]] || env=(env LP_NUM_THREADS="$threads")
    for r in 1 2 3; do
      rm -rf "$data/win" && mkdir -p "$data/win"
      "${env[@]}" env FPS_PROBE_WARMUP=3 "$probe/fps-probe.sh" "$w" "$h" "$secs" -- \
        "$game" --bot --max-fps 0 --data-dir "$data/win" >"$data/game-$threads-$r.txt" 2>/dev/null || true
      "${env[@]}" env FPS_PROBE_WARMUP=3 "$probe/fps-probe.sh" "$w" "$h" "$secs" -- \
        "$probe/neverball.sh" "$w" "$h" >"$data/peer-$threads-$r.txt" 2>/dev/null || true
      probe_line "game ($threads threads)" <"$data/game-$threads-$r.txt"
      probe_line "peer ($threads threads)" <"$data/peer-$threads-$r.txt"
    done
    # The ratio of the medians over the three runs of each.
    for f in game peer; do
      cat "$data/$f-$threads"-*.txt | awk -F= '$1 == "fps_median" { print $2 }' | sort -n | sed -n 2p \
        >"$data/$f-$threads.median"
    done
    awk -v t="$threads" -v g="$(cat "$data/game-$threads.median")" -v p="$(cat "$data/peer-$threads.median")" \
      'BEGIN { if (p > 0) printf "ratio (%s threads): game %s fps / peer %s fps = %.2fx\n", t, g, p, g / p }'
  done
  # The load can change within a sitting; the figures above lie between these two.
  echo "(machine after the runs: $(uptime | sed 's/.*load/load/'))"

  echo "== memory floor of the driver: glxgears =="
  "$probe/fps-probe.sh" "$w" "$h" 4 -- glxgears >"$data/gears.txt" 2>/dev/null || true
  probe_line glxgears <"$data/gears.txt"
  awk -F= '$1 == "peak_rss_kb" { print $2 }' "$data"/game-all-*.txt | sort -n | tail -1 |
    awk -v g="$(awk -F= '$1 == "peak_rss_kb" { print $2 }' "$data/gears.txt")" \
      '{ printf "peak memory: game %.1f MB, glxgears %.1f MB, %.1f MB above\n", $1 / 1024, g / 1024, ($1 - g) / 1024 }'

  echo "== start-up and the idle main menu (the game's own report, 5 s in the window) =="
  rm -rf "$data/win" && mkdir -p "$data/win"
  env FPS_PROBE_WARMUP=2 "$probe/fps-probe.sh" "$w" "$h" 5 -- "$game" --data-dir "$data/win" >"$data/idle.txt" 2>/dev/null || true
  probe_line "main menu, idle" <"$data/idle.txt"
  rm -rf "$data/win" && mkdir -p "$data/win"
  xvfb-run -a -s "-screen 0 1280x1024x24" "$game" --frames 300 --data-dir "$data/win" --report 2>/dev/null |
    grep -E "^(main menu|frame split)" || true

  # 14,000 frames at 60 per second are the bot's first ten levels (the race and the arena included),
  # about four minutes.
  echo "== longest frame of ten levels played by the bot in the window (the game's report) =="
  rm -rf "$data/win" && mkdir -p "$data/win"
  xvfb-run -a -s "-screen 0 1280x1024x24" "$game" --bot --max-fps 60 --frames 14000 --data-dir "$data/win" --report \
    2>/dev/null | grep -E "^(frames|frame ms|frame split|drawn|slow frame|bot: )" || true
}

if [[ "${1:-}" == window ]]; then window_bench; exit 0; fi

echo "== start-up and peak memory (headless, 1 frame) =="
/usr/bin/time -v build/release/rollover --headless --frames 1 --data-dir "$data" 2>"$data/time.txt" >/dev/null
grep -E "Elapsed \(wall clock\)|Maximum resident set size" "$data/time.txt"

echo "== 600 headless frames, with the game's own frame report =="
build/release/rollover --headless --frames 600 --data-dir "$data" --report

if command -v xvfb-run >/dev/null; then
  echo "== 600 frames in the window under Xvfb, with the game's own frame report =="
  xvfb-run -a -s "-screen 0 1280x1024x24" build/release/rollover --frames 600 --data-dir "$data" --report
fi

[[ "${1:-}" == headless ]] || window_bench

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
