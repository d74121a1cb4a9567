#!/usr/bin/env bash
# Runs the libFuzzer targets of fuzz/ (built by the fuzz preset into build/fuzz), each seeded from the
# shipped content and growing its own corpus in build/fuzz/corpus/<target>, all at once under nice.
#   scripts/fuzz.sh                     every target for 10 minutes
#   scripts/fuzz.sh --minutes 30 prefs  only prefs, for 30 minutes
#   scripts/fuzz.sh --seconds 5         every target for 5 seconds (CI's smoke run)
# A crash, a hang (over 10 s on one input) or running out of memory (2 GB) leaves the input in
# build/fuzz/findings/<target>/ and makes the exit status 1. Each target's log is in build/fuzz/logs/.
# FUZZ_JOBS targets run at the same time (default: all of them); FUZZ_NO_BUILD=1 skips the build.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=600
targets=()
while [[ $# -gt 0 ]]; do
  case "$1" in
    --minutes) seconds=$((${2:?--minutes needs a number} * 60)); shift 2 ;;
    --seconds) seconds="${2:?--seconds needs a number}"; shift 2 ;;
    -*) echo "fuzz.sh: unknown option $1" >&2; exit 2 ;;
    *) targets+=("$1"); shift ;;
  esac
done
all=(template scene prefs remote_config input_script localization mesh material sound ad_script)
[[ ${#targets[@]} -gt 0 ]] || targets=("${all[@]}")

if [[ "${FUZZ_NO_BUILD:-}" != 1 ]]; then
  scripts/deps.sh
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz >/dev/null
fi

out=build/fuzz
# from DIR FOLDER... PATTERN: copies the content files matching PATTERN below the folders into DIR,
# each named by its path (Prefabs_ShortLevels_Level0.json), since names repeat across folders.
from() {
  local dir="$1" pattern="${*: -1}"
  find "${@:2:$#-2}" -name "$pattern" -print0 | while IFS= read -r -d '' f; do
    local name="${f#content/}"
    cp "$f" "$dir/${name//\//_}"
  done
}
# seed TARGET: fills the target's seed folder from the shipped content (or a few lines of its own).
seed() {
  local dir="$out/seeds/$1"
  rm -rf "$dir" && mkdir -p "$dir"
  case "$1" in
    template) from "$dir" content/Prefabs content/Environments '*.json' ;;
    scene) from "$dir" content/scenes '*.json' ;;
    remote_config) from "$dir" content/config '*.json' ;;
    localization) from "$dir" content/localization '*.txt' ;;
    mesh) from "$dir" content/Meshes '*.json' ;;
    material) from "$dir" content/Materials '*.json' ;;
    sound) from "$dir" content/Sounds '*.json' ;;
    prefs)
      printf '%s\n' '{"format": 1, "int": {"CurrentLevelIndex_v1.6": 3, "Coins_lowBits": 120},' \
        ' "float": {"Volume": 0.5, "Odd": "NaN"}, "string": {"Language": "Japanese",' \
        ' "UnlockedItems": "AQEAAAACAAAA"}}' >"$dir/prefs.json"
      echo '{"format": 1}' >"$dir/empty.json" ;;
    input_script)
      printf '%s\n' '{"frame": 30, "pointer": "down", "x": 270, "y": 300}' \
        '{"frame": 31, "pointer": "move", "x": 300, "y": 300}' '{"frame": 40, "pointer": "up"}' \
        '{"frame": 50, "touch": "began", "finger": 1, "x": 10, "y": 20}' '{"frame": 60, "scroll": 1}' \
        '{"frame": 90, "tap": "MainMenuPanel/ShopButton"}' '{"frame": 120, "focus": false}' >"$dir/script.jsonl" ;;
    ad_script)
      echo '{"rewarded": ["finished", "skipped", "failed_to_load", "failed_to_play", {"late": 8}, "twice", "never"]}' \
        >"$dir/ad_script.json" ;;
    *) echo "fuzz.sh: no target $1 (the targets: ${all[*]})" >&2; exit 2 ;;
  esac
}

# run TARGET: one fuzzing session; its verdict is the last line of its log.
run() {
  local name="$1" corpus="$out/corpus/$1" findings="$out/findings/$1/"
  mkdir -p "$corpus" "$findings"
  local status=0
  nice -n 10 "$out/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -dict=fuzz/json.dict -print_final_stats=1 -artifact_prefix="$findings" "$corpus" "$out/seeds/$name" \
    >"$out/logs/$name.log" 2>&1 || status=$?
  local runs
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$out/logs/$name.log" | tail -n 1)
  if [[ $status -eq 0 ]]; then
    echo "$name: nothing found in ${runs:-?} runs, corpus $(ls "$corpus" | wc -l) inputs"
  else
    echo "$name: FOUND (exit $status): $(grep -m1 -E '^==[0-9]+==|SUMMARY|ERROR: libFuzzer' "$out/logs/$name.log"); input in $findings"
  fi
  return "$status"
}

mkdir -p "$out/logs"
for t in "${targets[@]}"; do seed "$t"; done
jobs="${FUZZ_JOBS:-${#targets[@]}}"
export -f run
export out seconds
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run "$1"' _ {} && exit 0
echo "fuzz.sh: a target found a fault (see above)"
exit 1
