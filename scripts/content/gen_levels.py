"""The normal levels and the preview scene. Run through the pipeline: python3 scripts/content/build.py

Each level is a row of scripts/content/levels.json; this module turns a row into the level's
template and road meshes, so adding or changing a level is an edit of that file alone.

World layout (see DESIGN.md §2): the track runs along z, the wheel starts at z = 0 and rolls towards
smaller z ("right"); the road's top is at y = 0 and the wheel's axle at y = WHEEL_RADIUS.
"""

import json
import math
import os
import random

import gen_scale
import track_kit
from gen_track import TEMPOS, hazard
from track_kit import ENVIRONMENTS, ROAD_TILE, ROAD_WIDTH, box, mesh, renderer, write

LEVELS_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "levels.json")


def load_levels(path=LEVELS_FILE):
    """The level table: (rows, object kinds by the level they first appear at). Row n is LevelN."""
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    rows = data["levels"]
    for n, row in enumerate(rows):
        if row.get("level") != n:
            raise ValueError("%s: row %d has \"level\": %r; rows are in level order from 0" % (path, n, row.get("level")))
        if row["environment"] not in ENVIRONMENTS:
            raise ValueError("%s: Level%d: unknown environment %r" % (path, n, row["environment"]))
        for kind in row["hazards"]:
            if kind not in HAZARD_ORDER:
                raise ValueError("%s: Level%d: unknown hazard %r" % (path, n, kind))
        if row["tempo"] not in TEMPOS:
            raise ValueError("%s: Level%d: unknown tempo %r" % (path, n, row["tempo"]))
    return rows, [(k["from"], k["kinds"]) for k in data["objectKinds"]]


def level_count():
    return len(load_levels()[0])


# ----------------------------------------------------------------------------------------------
# Levels


def road_mesh(tiles):
    path = "Meshes/Game/Roads/Road%d" % tiles
    if track_kit.OUT.has_content(path + "Up"):
        return path + "Up", path + "Down"  # another level of the same length wrote it
    top = [box([ROAD_WIDTH, 0.1, ROAD_TILE], [0, -0.05, -ROAD_TILE * (k + 0.5)], [1, 1, 1]) for k in range(tiles)]
    base = [box([ROAD_WIDTH + 0.2, 0.6, ROAD_TILE], [0, -0.4, -ROAD_TILE * (k + 0.5)], [1, 1, 1]) for k in range(tiles)]
    mesh(path + "Up", top)
    mesh(path + "Down", base)
    return path + "Up", path + "Down"


HAZARD_ORDER = ["Pendulum", "Door", "Crusher", "Wall"]

# Worth several hits: placed where the wheel has room to roll back and forth over them.
MULTI_HIT = {"EggCartoon", "SpagettiSponge", "PaperCup", "SodaCan", "Ketchup", "ToothPaste", "Keyboard",
             "RubberChick"}
# Round enough to stand at any angle (the others keep the layout their pieces and ranges expect).
TURNABLE = {"Apple", "Mandarin", "Egg", "Squash", "TidePod", "SoccerBall", "SoccerBall2", "AmericanBall",
            "Cupcake", "Jelly", "Marshmallow", "Honey", "IceCream", "SodaCan", "PaperCup", "Diamond", "LightBulb"}
# Distance kept from a hazard's centre: the wheel (radius 0.9) touches a hazard within about 1.35 of it,
# and smashes an object between 0.8 before it and 0.3 past it, so no smash happens in a hazard's reach.
HAZARD_CLEARANCE = 2.1
TURNS = [0, 30, 45, 60, 90, 120, 135, 225, 240, 270, 300, 315, 330]
# Where objects stand across the road: on the camera's side of the tyre's middle (the camera looks
# across the track from -x), so that the part of an object outside the tyre shows while it
# squashes; on the far side the tyre hides it. The tyre is 0.6 wide.
ACROSS = (-0.42, -0.24)
MULTI_HIT_CLEARANCE = 3.2


def level_smashables(objects, kinds, L, keep_clear):
    """The objects of a level row: its own `picks`, or `count` objects drawn from the kinds that
    have appeared by `kindsUpTo`, the newest kinds most often. Objects stand across the wheel's
    path, between the start and the finish, clear of the hazards, the key and the tutorial stop."""
    rng = random.Random(objects["seed"])  # its own generator, so the rest of the level is unchanged
    pool, newest = [], []
    for first, names in kinds:
        if first <= objects.get("kindsUpTo", 0):
            pool += names
            newest = names
    if "picks" in objects:
        picks = list(objects["picks"])
    else:
        picks = [rng.choice(newest) if rng.random() < 0.4 else rng.choice(pool) for _ in range(objects["count"])]
    near, far = -3.0, -(L - 2.2)  # first object 3 units ahead of the wheel; none close to the finish
    placed, out = [], []
    for name in picks:
        multi = name in MULTI_HIT
        spacing = 2.2 if multi else 1.4
        for _ in range(400):
            z = round(rng.uniform(far, near), 2)
            clear = all(abs(z - hz) >= (max(r, MULTI_HIT_CLEARANCE) if multi and r == HAZARD_CLEARANCE else r)
                        for hz, r in keep_clear)
            if clear and all(abs(z - pz) >= max(spacing, ps) for pz, ps in placed):
                placed.append((z, spacing))
                break
        else:
            continue  # no room left for this one
        x = round(rng.uniform(*ACROSS), 2)
        # Whole-degree turns that read back exactly from the stored rotation.
        rot = [0, rng.choice(TURNS), 0] if name in TURNABLE else [0, 0, 0]
        out.append((z, {"prefab": "Prefabs/Smashables/" + name, "position": [x, 0, z], "rotation": rot}))
    out.sort(key=lambda e: -e[0])
    result = []
    for k, (_, child) in enumerate(out):
        child["name"] = "%s_%d" % (child["prefab"].split("/")[-1], k)
        result.append(child)
    return result


def levels(rows, kinds, gem, hz_meshes):
    for row in rows:
        level(row, kinds, gem, hz_meshes)


def level(row, kinds, gem, hz_meshes):
    """One level template from its row of levels.json."""
    i = row["level"]
    L = float(row["length"])
    env = row["environment"]
    start_road = 8.0
    tiles = int(math.ceil((L + 12 + start_road) / ROAD_TILE))
    up, down = road_mesh(tiles)
    smashables = {"name": "Smashables"}
    children = [
        {"prefab": "Prefabs/Player/Wheel", "name": "Wheel"},
        {"name": "Road", "position": [0, 0, start_road],
         "components": [{"type": "BoxCollider", "size": [ROAD_WIDTH, 0.7, tiles * ROAD_TILE],
                         "center": [0, -0.35, -tiles * ROAD_TILE / 2]}],
         "children": [{"name": "Surface", "components": renderer(up, "Environments/RoadUp", False)},
                      {"name": "Sides", "components": renderer(down, "Environments/RoadDown", False)}]},
        # Smashable objects go here; the free stretches between hazards are left for them.
        smashables,
    ]
    n = len(row["hazards"])
    tempo = row["tempo"]
    # Hazards spread evenly over the middle of the track, with free road before, between and after.
    first, last = -7.0, -(L - 6.0)
    crusher_z = None
    hazard_zs = []
    for k in range(n):
        z = first + (last - first) * ((k + 0.5) / n) if n > 1 else (first + last) / 2
        kind = row["hazards"][k]
        if kind == "Crusher" and crusher_z is None:
            crusher_z = z
        children.append(hazard(kind, tempo, round(z, 2), k, hz_meshes))
        hazard_zs.append(round(z, 2))
    if row["tutorial"]:
        children.append({"name": "TutorialTarget", "tag": "FinishTutorialTarget", "position": [0, 0, -(L - 4.5)],
                         "components": [{"type": "BoxCollider", "isTrigger": True, "size": [ROAD_WIDTH, 2.5, 0.3],
                                         "center": [0, 1.25, 0]}, {"type": "Target"}]})
    if row["key"]:
        kz = -(L * 0.5) if n == 0 else round((first + (last - first) * (0.5 / max(n, 1))) - 2.5, 2)
        if n >= 2:
            kz = round((first + (last - first) * (1.0 / n)) , 2)
        children.append({"prefab": "Prefabs/Roads/Key", "name": "Key", "position": [0, 0, kz]})
    keep_clear = [(z, HAZARD_CLEARANCE) for z in hazard_zs]
    if row["key"]:
        keep_clear.append((kz, 1.0))
    if row["tutorial"]:
        keep_clear.append((-(L - 4.5), 0.8))
    if "scale" in row:
        keep_clear += gen_scale.clearance(row)
    objects = level_smashables(row["objects"], kinds, L, keep_clear)
    if objects:
        smashables["children"] = objects
    children.append({"prefab": "Prefabs/Roads/Finish", "name": "Finish", "tag": "FinishPref", "position": [0, 0, -L]})
    children.append({"name": "Diamonds", "tag": "Diamond", "position": [0, 0, -L - 2.6], "children": [
        {"name": "Gem%d" % k, "position": [x, 0.1, 0], "rotation": [0, 30 * k, 0],
         "components": renderer(gem, "Materials/Game/Gem")} for k, x in enumerate((-1.0, 0.0, 1.0))]})
    if row["cameraTriggers"]:
        # A trigger entered while the wheel stands still (a finger pressing down anew) does
        # nothing; a second one half a swipe further on repeats the same glide.
        cz = round((crusher_z if crusher_z is not None else -L / 2) + 4.0, 2)
        wide = {"type": "CameraTrigger", "forwardOffset": [-6.2, 2.6, 3.6],
                "forwardRotation": [22, 128, 0], "useDefaultForBackwards": True,
                "shouldIgnore": False, "duration": 0.8}
        back = {"type": "CameraTrigger", "forwardOffset": [-4.62, 1.3, 3.0],
                "forwardRotation": [15, 135, 0], "backwardOffset": [-6.2, 2.6, 3.6],
                "backwardRotation": [22, 128, 0], "useDefaultForBackwards": False,
                "shouldIgnore": False, "duration": 0.8}
        for name, z, trigger in (("CameraWide", cz, wide), ("CameraWideAgain", cz - 0.35, wide),
                                 ("CameraBack", cz - 9, back), ("CameraBackAgain", cz - 9.35, back)):
            children.append({"name": name, "position": [0, 0, round(z, 2)],
                             "components": [{"type": "BoxCollider", "isTrigger": True, "size": [ROAD_WIDTH, 3, 0.4],
                                             "center": [0, 1.5, 0]}, dict(trigger)]})
    root = {"name": "Level%d" % i,
            "components": [{"type": "Level", "environment": env, "player": "Wheel",
                            "isBonusLevel": row["bonus"], "leftBounds": 1.5, "rightBounds": round(-L - 3.5, 2)}],
            "children": children}
    if "scale" in row:
        gen_scale.add(row, children, smashables, root["components"][0])
    write("Prefabs/ShortLevels/Level%d" % i, root)


def preview_scene(level):
    write("scenes/LevelPreview", {
        "name": "LevelPreview",
        "settings": {"ambientLight": [0.8, 0.8, 0.8], "skybox": "Materials/Game/Sky", "shadows": True,
                     "shadowPlaneHeight": 0.0},
        "roots": [
            {"name": "Main Camera", "tag": "MainCamera", "position": [-4.62, 2.2, 3.0], "rotation": [15, 135, 0],
             "components": [{"type": "Camera", "fieldOfView": 70, "clearFlags": "Sky", "farClipPlane": 120},
                            {"type": "CameraShaker"}, {"type": "AudioListener"},
                            {"type": "CameraFollow", "smoothspeed": 8}]},
            {"name": "Sun", "rotation": [50, 150, 0], "components": [{"type": "Light", "intensity": 1.05}]},
            {"name": "Unlock Manager", "components": [{"type": "UnlockManager",
                                                       "itemUnlockData": [{"level": 0, "item": "Apple"}]}]},
            {"prefab": "Prefabs/ShortLevels/Level%d" % level, "name": "Level"},
        ]})


def generate(out, shared):
    """Writes the levels and the preview scene and shares the level count. shared["preview_level"]
    picks the level the preview scene shows (0 in the checked-in scene)."""
    track_kit.OUT = out
    rows, kinds = load_levels()
    preview = shared.get("preview_level", 0)
    if not 0 <= preview < len(rows):
        raise SystemExit("no Level%d: the levels are Level0 to Level%d" % (preview, len(rows) - 1))
    levels(rows, kinds, shared["gem"], shared["hazard_meshes"])
    preview_scene(preview)
    track_kit.OUT = None
    shared["level_count"] = len(rows)
