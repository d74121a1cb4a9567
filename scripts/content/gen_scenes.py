"""The game scene. Its layout is hand-written in scripts/content/scenes/Game.json; the pipeline
adds what comes from other data: the game manager's level count (the rows of levels.json) and the
sound manager's clip arrays (the smashable sounds). Edit the layout there, never the output."""

import json
import os

from kit import dump_scene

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


def generate(out, shared):
    with open(LAYOUT, encoding="utf-8") as f:
        scene = json.load(f)
    insert_after(component(scene, "GameManager", "GameManager"), "unlockManager", "levelCount", shared["level_count"])
    component(scene, "GameManager", "GameManager")["arenaLevelCount"] = shared["arena_level_count"]
    component(scene, "SoundManager", "SoundManager").update(shared["sound_clips"])
    out.content("scenes/Game", scene, dump_scene)
