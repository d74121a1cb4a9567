#!/usr/bin/env bash
# Plays every normal level, every race template and every arena with the bot, each from a fresh
# store, and lists those it could not finish and the races it lost (a race is won when it ends in
# Succeed with the player's wheel ahead of the computer's). Exit status 1 when there is one. Builds
# the release preset first.
#   scripts/soak.sh            every level (the rows of scripts/content/levels.json), race and arena
#   scripts/soak.sh 4 7        only levels 4 and 7 (no races, no arenas)
#   scripts/soak.sh --long N    one bot plays N levels on in one process (every mode it meets: the
#                              normal, race, arena, scale and chill levels, listed in SOAK_MODES below) and
#                              every 100 levels prints the process's memory (RSS) and the mean frame
#                              time since the last report. Exit status 1 when memory grew by 1 MB or
#                              more per 100 levels after the first 100, when anything was logged as
#                              a warning or error, or when a listed mode was never played.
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

# The level modes (the "mode" of the trace's level_loaded events) a long soak must have played.
SOAK_MODES="normal race arena scale chill"

if [[ "${1:-}" == --long ]]; then
  count="${2:?--long needs a number of levels}"
  dir=$(mktemp -d)
  trap 'rm -rf "$dir"' EXIT
  status=0
  python3 - "$count" "$dir" "$SOAK_MODES" <<'PYTHON' || status=$?
import collections, json, os, signal, subprocess, sys, threading, time
count, folder, modes = int(sys.argv[1]), sys.argv[2], sys.argv[3].split()
trace = os.path.join(folder, "trace.jsonl")
os.mkfifo(trace)  # read as it is written, so nothing of a long run is kept on disk
errors = open(os.path.join(folder, "stderr.txt"), "w+")
# Far more frames than the levels need; the run is ended once they are played.
game = subprocess.Popen(["build/release/rollover", "--headless", "--bot", "--seed", "1",
                         "--frames", str(count * 6000), "--data-dir", os.path.join(folder, "data"),
                         "--trace", trace], stdout=subprocess.DEVNULL, stderr=errors)

def unblock_reader():
    # A game that ends before opening its trace would leave the read below waiting for a writer.
    game.wait()
    open(trace, "w").close()

threading.Thread(target=unblock_reader, daemon=True).start()

def rss_mb():
    with open(f"/proc/{game.pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return 0.0

played, modes_played, rows = 0, collections.Counter(), []
last_frame, last_wall = 0, time.monotonic()
print(f"{'levels':>7} {'frames':>9} {'RSS MB':>8} {'frame ms':>9}")
with open(trace) as events:
    for line in events:
        if '"level_loaded"' not in line:
            continue
        event = json.loads(line)
        if played == count:  # the level after the last one counted has loaded
            break
        played += 1
        modes_played[event["mode"]] += 1
        if played % 100 == 0 or played == count:
            wall = time.monotonic()
            frame = event["frame"]
            frame_ms = (wall - last_wall) * 1000 / max(frame - last_frame, 1)
            rows.append((played, rss_mb()))
            print(f"{played:>7} {frame:>9} {rows[-1][1]:>8.1f} {frame_ms:>9.3f}", flush=True)
            last_frame, last_wall = frame, wall
if game.poll() is None:
    game.send_signal(signal.SIGTERM)
game.wait()
errors.seek(0)
lines = [l.rstrip() for l in errors]
logged = [l for l in lines if l.startswith(("[warning]", "[error]"))]

problems = []
if played < count:
    last = f": {lines[-1]}" if lines else ""
    problems.append(f"the run ended after {played} levels (exit status {game.returncode}{last})")
print("levels by mode: " + ", ".join(f"{m} {n}" for m, n in sorted(modes_played.items())))
problems += [f"no {m} level was played" for m in modes if modes_played[m] == 0]
if len(rows) >= 2:
    (first_levels, first_rss), (last_levels, last_rss) = rows[0], rows[-1]
    growth = (last_rss - first_rss) * 100 / max(last_levels - first_levels, 1)
    print(f"memory growth after the first {first_levels} levels: {growth:+.2f} MB per 100 levels")
    if growth >= 1.0:
        problems.append("memory grows by 1 MB or more per 100 levels")
if logged:
    problems.append(f"{len(logged)} warnings or errors logged, the first: {logged[0]}")
for problem in problems:
    print("soak: " + problem)
sys.exit(1 if problems else 0)
PYTHON
  exit "$status"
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
# A race is won when it ends in Succeed with the player's wheel over its finish before the
# computer's; it is lost when the computer's wheel got there first or the race failed.
lost=()
race() {
  local run="$dir/race$1"
  rm -rf "$run" && mkdir -p "$run"
  build/release/rollover --headless --bot-race "$1" --frames 10800 --data-dir "$run" \
    --trace "$run/trace.jsonl" >"$run/out.txt" 2>"$run/err.txt" || true
  local verdict
  verdict=$(python3 - "$run/trace.jsonl" <<'PYTHON'
import json, sys
racing, arrived, ai_first, speed = False, False, False, None
for line in open(sys.argv[1]):
    e = json.loads(line)
    kind = e["event"]
    if kind == "level_loaded":
        if racing:
            break  # the race is over: the next level loads
        racing = e["mode"] == "race"
    elif not racing:
        continue
    elif kind == "race":
        speed = e["speed"]
    elif kind == "race_ai_finished" and not arrived:
        ai_first = True
    elif kind == "level_state" and e["state"] == "Finishing":
        arrived = True
    elif kind == "level_state" and e["state"] in ("Succeed", "Failed"):
        who = f"the computer's wheel (speed {speed:g})"
        if e["state"] == "Failed":
            print(f"lost: Failed at {e['t']:.2f} s")
        elif ai_first:
            print(f"lost: Succeed at {e['t']:.2f} s, after {who}")
        else:
            print(f"won: Succeed at {e['t']:.2f} s, ahead of {who}")
        sys.exit()
print("lost: NOT FINISHED")
PYTHON
)
  echo "race $1: $verdict"
  [[ $verdict == won:* ]] || lost+=("race$1")
}
for n in "${races[@]}"; do race "$n"; done
for n in "${arenas[@]}"; do play arena --bot-arena "$n" 3600 "ArenaLevel$n"; done
status=0
if [[ ${#failed[@]} -gt 0 ]]; then
  echo "what the bot could not finish: ${failed[*]}"
  status=1
fi
if [[ ${#lost[@]} -gt 0 ]]; then
  echo "races the bot lost: ${lost[*]}"
  status=1
fi
[[ $status == 1 ]] && exit 1
echo "all ${#levels[@]} levels finished, ${#races[@]} races won and ${#arenas[@]} arenas finished"
