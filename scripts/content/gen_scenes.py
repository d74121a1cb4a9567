"""The game scene. Its layout is hand-written in scripts/content/scenes/Game.json; the pipeline
adds what comes from other data: the game manager's level counts (the rows of levels.json, the race
templates), the sound manager's clip arrays (the smashable sounds), its audio source with the sound
of a failed level, written here too, the music player with the environments' loops and the
interface sounds' object. Edit the
layout there, never the output."""

import json
import os

from gen_smashables import noise, tone
from kit import dump_rows, dump_scene
from track_kit import ENVIRONMENTS

LAYOUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "scenes", "Game.json")


def component(scene, root_name, type_name):
    for root in scene["roots"]:
        if root.get("name") == root_name:
            for c in root.get("components", []):
                if c.get("type") == type_name:
                    return c
    raise ValueError("%s: no %s component on a root named %s" % (LAYOUT, type_name, root_name))


def insert_after(d, after, key, value):
    """d with key set to value, placed right after the key `after` (fields keep a stable order)."""
    out = {}
    for k, v in d.items():
        if k != key:
            out[k] = v
        if k == after:
            out[key] = value
    if key not in out:
        out[key] = value
    d.clear()
    d.update(out)


# A hazard hit: a crunching thud, then a falling two-note "uh-oh" so the failure is heard as one.
FAIL_SOUND = "Sounds/Game/Fail"


def fail_sound():
    return {"duration": 1.0, "sampleRate": 44100, "layers": [
        tone("sine", 150, 45, 0.9, 0.001, 0.18, 0.0, 0.1),
        noise("pink", 120, 2600, 0.55, 0.0005, 0.12, 0.0, 0.08, length=0.2, seed=7),
        tone("triangle", 392, 370, 0.32, 0.01, 0.05, 0.8, 0.05, start=0.22, length=0.22),
        tone("triangle", 330, 262, 0.34, 0.01, 0.1, 0.7, 0.25, start=0.46, length=0.5),
    ]}


def generate(out, shared):
    with open(LAYOUT, encoding="utf-8") as f:
        scene = json.load(f)
    game = component(scene, "GameManager", "GameManager")
    insert_after(game, "unlockManager", "levelCount", shared["level_count"])
    game["raceLevelCount"] = shared["race_level_count"]
    game["arenaLevelCount"] = shared["arena_level_count"]
    component(scene, "SoundManager", "SoundManager").update(shared["sound_clips"])
    out.content(FAIL_SOUND, fail_sound(), dump_rows)
    for root in scene["roots"]:
        if root.get("name") == "SoundManager":
            root["components"].append({"type": "AudioSource", "clip": FAIL_SOUND, "playOnAwake": False})
    # The music of each environment, in Environment order from City.
    scene["roots"].append({"name": "Music", "components": [
        {"type": "MusicPlayer", "tracks": [shared["music"][name] for name in ENVIRONMENTS]}]})
    scene["roots"].append(shared["ui_sounds_root"])
    out.content("scenes/Game", scene, dump_scene)
