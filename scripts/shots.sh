#!/usr/bin/env bash
# Screenshots of the menus in several languages, for looking at shaping, direction, glyphs and fit:
# the main menu, the success panel, the map, the chest, the mystery box and the shop, each as
# <screen>_<language>.png in the output folder.
#   scripts/shots.sh OUT_DIR [Language...]     (default: English German Turkish Russian Japanese
#                                               Chinese Korean Arabic Hebrew)
# SHOTS_SIZE=1280x720 takes them in another window size. The bot plays from a fresh store in each
# language; its trace says on which frame each panel first shows, and a second run stops there.
# Uses the release build (build/release/rollover), built first unless SHOTS_NO_BUILD=1.
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:?usage: scripts/shots.sh OUT_DIR [Language...]}"
shift
languages=("$@")
if [[ ${#languages[@]} -eq 0 ]]; then
  languages=(English German Turkish Russian Japanese Chinese Korean Arabic Hebrew)
fi
size="${SHOTS_SIZE:-540x960}"
if [[ "${SHOTS_NO_BUILD:-}" != 1 ]]; then
  scripts/deps.sh
  cmake --preset release >/dev/null
  cmake --build --preset release >/dev/null
fi
game=build/release/rollover
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# A fresh data folder holding only the language.
fresh() {
  rm -rf "$work/data" && mkdir -p "$work/data"
  printf '{"format": 1, "int": {}, "float": {}, "string": {"Language": "%s"}}\n' "$1" >"$work/data/prefs.json"
}

# The frame on which a panel first shows in the bot's trace, plus a delay; empty if it never shows.
first_shown() {
  python3 - "$work/trace.jsonl" "$1" "$2" <<'EOF'
import json, sys
trace, panel, delay = sys.argv[1], sys.argv[2], int(sys.argv[3])
for line in open(trace):
    j = json.loads(line)
    if j.get("event") == "panel" and j.get("panel") == panel and j.get("shown"):
        print(j["frame"] + delay)
        break
EOF
}

echo '{"frame": 60, "tap": "MainMenuPanel/ShopButton"}' >"$work/shop.jsonl"

for lang in "${languages[@]}"; do
  fresh "$lang"
  "$game" --headless --size "$size" --frames 90 --data-dir "$work/data" --screenshot "$out/main_menu_$lang.png"
  fresh "$lang"
  "$game" --headless --size "$size" --frames 100 --data-dir "$work/data" --input "$work/shop.jsonl" \
    --screenshot "$out/shop_$lang.png"
  fresh "$lang"
  "$game" --headless --size "$size" --bot --frames 20000 --data-dir "$work/data" --trace "$work/trace.jsonl" >/dev/null
  # Late enough for each panel's entrance, before the bot taps on.
  for shot in success:SuccessPanel:28 mystery_box:MysteryBoxPanel:20 map:MapPanel:28 chest:ChestPanel:20; do
    IFS=: read -r screen panel delay <<<"$shot"
    frame="$(first_shown "$panel" "$delay")"
    if [[ -z "$frame" ]]; then
      echo "$lang: the bot never reached $panel" >&2
      continue
    fi
    fresh "$lang"
    "$game" --headless --size "$size" --bot --frames "$frame" --data-dir "$work/data" \
      --screenshot "$out/${screen}_$lang.png" >/dev/null
  done
  echo "$lang: done"
done
