"""The chill run: its level template Prefabs/ChillLevels/Level0, the road piece its sections are
made of, the three pit stops and the smash store's cell. Run through the pipeline:
python3 scripts/content/build.py

A road piece is 21 long and centred on its origin; it carries its own strip of beach (sand, palms
and sunshades beyond the road, then the sea), so the scenery keeps up with an endless
run. A pit stop is a small open-fronted building 24 long over the road, centred on its origin: the
camera looks in from the -x side. Its trigger ("PitStopTarget") stands just before its entry, where
the wheel halts while the door slides up. Each kind has its own colours and roof sign: the wheel
store a tyre, the smash store a burst star, the wheel wash soap bubbles and spinning brushes (its
arch has no door: the wash needs no opening animation).

Runs after the wheel (nested in the wheel store's display stand) and the smashable templates.
"""

import math
import random

import track_kit
from gen_environments import tree
from track_kit import AXLE, ROAD_WIDTH, box, clip, cone, cyl, hexc, keys, mesh, renderer, sphere, torus, write

ROAD_LENGTH = 21.0     # ChillLevel.singleRoadLength
PIT_STOP_LENGTH = 24.0  # ChillLevel.pitStopLength
WHEEL_START = 6.0       # the wheel's z on the initial road

# The smash store's items, in store order, each a smashable template with its model-rendered icon:
# the objects the first levels unlock, so a player who reaches the chill run soon has a choice. At
# most eight, so the grid's columns of three fit the reference width (see the menu manager).
SMASH_STORE_ITEMS = ["Apple", "SodaCan", "Egg", "SoccerBall", "PaperCup", "EggCartoon", "TidePod", "LightBulb"]

KINDS = {
    # kind: wall colour, trim colour
    "WheelStore": ("#5aa9e6", "#ffffff"),
    "SmashStore": ("#ff6b6b", "#ffd23f"),
    "WheelWash": ("#4dd4c6", "#ffffff"),
}


def road_piece():
    L = ROAD_LENGTH
    rng = random.Random(4100)
    up = mesh("Meshes/Game/Chill/RoadUp", [box([ROAD_WIDTH, 0.1, L], [0, -0.05, 0], [1, 1, 1])])
    down = mesh("Meshes/Game/Chill/RoadDown", [box([ROAD_WIDTH + 0.2, 0.6, L], [0, -0.4, 0], [1, 1, 1])])
    # Sand from behind the camera to the palms, then the sea out to the horizon; a little above the
    # chill environment's own ground, which lies under the first sections.
    ground = [box([38, 0.2, L + 0.05], [-5, -0.76, 0], hexc("#e6c88e")),
              box([60, 0.2, L + 0.05], [44, -0.8, 0], hexc("#2fa7c4"))]
    props = []
    for k in range(3):
        z = L / 2 - 3.5 - k * 7 + rng.uniform(-1, 1)
        props += tree(rng.uniform(4.5, 7.5), z, hexc("#9a7a4a"), hexc("#3fbf5a"), rng.uniform(1.1, 1.5), "palm")
        if k != 1:
            x, z2 = rng.uniform(9, 12), z - 3
            props += [cyl(0.06, 1.8, [x, 0.1, z2], hexc("#ffffff"), segments=6),
                      cone(1.0, 0.5, [x, 1.1, z2], hexc(["#ff5b5b", "#ffd21a", "#2ed3ff"][k % 3]), segments=8)]
    ground_mesh = mesh("Meshes/Game/Chill/RoadGround", ground)
    props_mesh = mesh("Meshes/Game/Chill/RoadProps", props)
    write("Prefabs/ChillLevels/Road", {
        "name": "Road",
        "components": [{"type": "BoxCollider", "size": [ROAD_WIDTH, 0.7, L], "center": [0, -0.35, 0]}],
        "children": [{"name": "Surface", "components": renderer(up, "Environments/RoadUp", False)},
                     {"name": "Sides", "components": renderer(down, "Environments/RoadDown", False)},
                     {"name": "Ground", "components": renderer(ground_mesh, "Materials/Game/Ground", False)},
                     {"name": "Props", "components": renderer(props_mesh, "Materials/Game/Props")}]})


def building(kind):
    """The walls, roof and sign of a pit stop: open towards -x (the camera), entry at +z."""
    wall, trim = (hexc(c) for c in KINDS[kind])
    half = PIT_STOP_LENGTH / 2
    grey, dark = hexc("#e9ecf1"), hexc("#3a3f4b")
    parts = [
        box([0.4, 4.4, PIT_STOP_LENGTH], [5.2, 2.2, 0], wall),                       # back wall
        box([7.6, 0.4, PIT_STOP_LENGTH + 0.6], [1.6, 4.6, 0], trim),                  # roof
        box([7.8, 0.25, PIT_STOP_LENGTH + 0.8], [1.6, 4.9, 0], wall),
        box([0.5, 4.4, 0.5], [-2.2, 2.2, half - 0.25], grey),                         # front pillars
        box([0.5, 4.4, 0.5], [-2.2, 2.2, -half + 0.25], grey),
        box([0.4, 4.4, 2.6], [3.9, 2.2, half - 0.2], wall, rot=[0, 90, 0]),           # entry wall beside the road
        box([0.6, 1.2, PIT_STOP_LENGTH], [5.0, 0.6, 0], dark),                        # skirting
        box([4.2, 0.5, 0.5], [0, 3.85, half - 0.25], trim),                           # door lintel
        box([0.5, 3.6, 0.5], [-1.85, 1.8, half - 0.25], trim),                        # door posts
        box([0.5, 3.6, 0.5], [1.85, 1.8, half - 0.25], trim),
        box([4.2, 0.5, 0.5], [0, 3.85, -half + 0.25], trim),                          # exit arch
        box([0.5, 3.6, 0.5], [-1.85, 1.8, -half + 0.25], trim),
        box([0.5, 3.6, 0.5], [1.85, 1.8, -half + 0.25], trim),
        box([0.1, 1.6, 10], [5.0, 2.6, 0], hexc("#ffffff")),                          # sign board on the back wall
    ]
    sign = {
        "WheelStore": [torus(1.2, 0.45, [4.6, 2.6, 0], hexc("#2b2d42"), rot=AXLE, segments=20, tube_segments=8),
                       cyl(0.7, 0.3, [4.6, 2.6, 0], hexc("#c0c6d0"), rot=AXLE, segments=14)],
        "SmashStore": [cone(0.5, 1.6, [4.7, 2.6 + 0.9 * math.cos(math.radians(a)), 0.9 * math.sin(math.radians(a))],
                            hexc("#ffd23f"), segments=5, rot=[a, 0, 0]) for a in range(0, 360, 45)]
                      + [sphere(0.8, [4.7, 2.6, 0], hexc("#ff9f1c"), segments=10, rings=6)],
        "WheelWash": [sphere(r, [4.7, 2.6 + dy, dz], hexc("#bdf4ff"), segments=10, rings=6)
                      for r, dy, dz in [(0.9, 0, 0), (0.55, 0.7, 1.5), (0.45, -0.5, -1.6), (0.35, 0.8, -1.2)]],
    }[kind]
    # The sign sits above the roof too, facing the road.
    roof_sign = [box([0.3, 1.6, 6], [4.4, 5.9, 0], wall), box([0.32, 1.2, 5.4], [4.2, 5.9, 0], hexc("#ffffff"))]
    return mesh("Meshes/Game/Chill/%sBuilding" % kind, parts + sign + roof_sign)


def door():
    """A garage door hanging from its top edge, which swings up under the roof to open."""
    d = mesh("Meshes/Game/Chill/Door", [
        box([3.4, 3.5, 0.2], [0, -1.75, 0], hexc("#f7f3e8")),
        *[box([3.45, 0.08, 0.24], [0, -0.45 - i * 0.6, 0], hexc("#c8c1ae")) for i in range(6)]])
    clip("Animations/Levels/ChillDoorClosed", 1, [
        {"target": "", "property": "localEulerAngles.x", "keys": keys([(0, 0)])}], loop=False)
    clip("Animations/Levels/ChillDoorOpen", 1.0, [
        {"target": "", "property": "localEulerAngles.x", "interpolation": "smooth", "keys": keys([(0, 0), (1.0, 88)])}],
        loop=False)
    return d


def target(z):
    return {"name": "Target", "tag": "PitStopTarget", "position": [0, 0, z],
            "components": [{"type": "BoxCollider", "isTrigger": True, "size": [ROAD_WIDTH, 2.2, 0.6],
                            "center": [0, 1.1, 0]},
                           {"type": "Target"}]}


# The wheel on a stand: the wheel template, deaf to touches and kept out of physics and targets.
DISPLAY_WHEEL = {"prefab": "Prefabs/Player/Wheel", "name": "DisplayWheel", "tag": "Untagged",
                 "position": [0, 1.3, 0], "rotation": [0, 90, 0],
                 "overrides": {"": {"components": {"Rigidbody": {"isKinematic": True},
                                                   "SphereCollider": {"enabled": False},
                                                   "PanGestureRecognizer": {"enabled": False}}}}}


def animated(name, position, mesh_path, rest, started=None, children=None):
    """A part with its mesh and an animator: the `rest` clip, then `started` once "Start" is set."""
    states = [{"name": rest.rsplit("/", 1)[1], "clip": rest}]
    if started:
        states.append({"name": started.rsplit("/", 1)[1], "clip": started, "when": {"Start": True}})
    node = {"name": name, "position": position,
            "components": renderer(mesh_path, "Materials/Game/Vertex") + [{"type": "Animator", "states": states}]}
    if children:
        node["children"] = children
    return node


def pit_stop(kind, door_mesh):
    half = PIT_STOP_LENGTH / 2
    body = building(kind)
    children = [{"name": "Building", "components": renderer(body, "Materials/Game/Vertex")},
                target(half + 1.2)]
    pit = {"target": "Target"}
    if kind != "WheelWash":
        children.append(animated("Door", [0, 3.6, half - 0.2], door_mesh, "Animations/Levels/ChillDoorClosed",
                                 "Animations/Levels/ChillDoorOpen"))
        pit["doorAnimator"] = "Door"
    if kind == "WheelStore":
        stand = mesh("Meshes/Game/Chill/Stand", [
            cyl(1.4, 0.3, [0, 0.15, 0], hexc("#ffd23f"), segments=16),
            cyl(0.25, 0.4, [0, 0.5, 0], hexc("#c0c6d0"), segments=8)])
        clip("Animations/Levels/ChillStandIdle", 1, [
            {"target": "", "property": "localPosition.y", "keys": keys([(0, 0)])}], loop=False)
        clip("Animations/Levels/ChillStandShow", 4.0, [
            {"target": "", "property": "localPosition.y", "interpolation": "smooth", "keys": keys([(0, 0), (1.0, 0.8)])},
            {"target": "", "property": "localEulerAngles.y", "keys": keys([(0, 0), (2.0, 180), (4.0, 359)])}])
        # Out in front of the shop, beside the road where the wheel halts: in full view of the camera.
        children.append(animated("Stand", [3.4, 0, half + 3.5], stand, "Animations/Levels/ChillStandIdle",
                                 "Animations/Levels/ChillStandShow", [DISPLAY_WHEEL]))
        pit["wheelAnimator"] = "Stand"
        pit["player"] = "Stand/DisplayWheel"
    if kind == "WheelWash":
        brush = mesh("Meshes/Game/Chill/Brush", [
            cyl(0.7, 3.2, [0, 1.9, 0], hexc("#2d6cdf"), segments=10),
            cyl(0.15, 3.8, [0, 1.9, 0], hexc("#c0c6d0"), segments=6)])
        clip("Animations/Levels/ChillBrushSpin", 1.0, [
            {"target": "", "property": "localEulerAngles.y", "keys": keys([(0, 0), (0.5, 180), (1.0, 359)])}])
        for i, (x, z) in enumerate([(2.6, 4.0), (2.6, -1.0), (2.6, -6.0)]):
            children.append(animated("Brush%d" % i, [x, 0, z], brush, "Animations/Levels/ChillBrushSpin"))
    write("Prefabs/ChillLevels/" + kind, {"name": kind, "components": [pit_component(kind, pit)], "children": children})


def pit_component(kind, pit):
    """The PitStop component: its kind under "fields" (the entry's own "type" names the component)."""
    return {"type": "PitStop", "fields": {"type": kind}, **pit}


def level():
    items = [{"template": "Prefabs/Smashables/" + name, "thumbnail": "Item" + name} for name in SMASH_STORE_ITEMS]
    write("Prefabs/ChillLevels/Level0", {
        "name": "Level0",
        "components": [{"type": "ChillLevel", "environment": "Chill", "player": "Wheel", "initialRoad": "InitialRoad",
                        "leftBounds": ROAD_LENGTH / 2 - 1, "rightBounds": -ROAD_LENGTH / 2,
                        "wheelStoreTemplate": "Prefabs/ChillLevels/WheelStore",
                        "smashStoreTemplate": "Prefabs/ChillLevels/SmashStore",
                        "wheelWashTemplate": "Prefabs/ChillLevels/WheelWash",
                        "roadTemplate": "Prefabs/ChillLevels/Road",
                        "smashStoreItems": items}],
        "children": [{"prefab": "Prefabs/Player/Wheel", "name": "Wheel", "position": [0, 0.92, WHEEL_START]},
                     {"prefab": "Prefabs/ChillLevels/Road", "name": "InitialRoad"}]})


def generate(out, shared):
    track_kit.OUT = out
    road_piece()
    door_mesh = door()
    for kind in KINDS:
        pit_stop(kind, door_mesh)
    level()
    track_kit.OUT = None
