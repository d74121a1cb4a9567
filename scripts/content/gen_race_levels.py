"""The race levels Prefabs/RaceLevels/Level<N>. Run through the pipeline: python3 scripts/content/build.py

A race puts the player's wheel (x = 0) beside the computer's wheel (x = AI_X), each on its own lane
(the computer's longer, see ai_lane_length): separate roads or one wide road shared by both. Hazards stand only in the
player's lane (they react to the player alone, so the computer's wheel never needs to dodge them);
both lanes carry objects, those in the computer's lane with playerType AI so that its wheel
flattens them. Each lane ends in a finish arch: the player's tagged as in a normal level, the
computer's with its target tagged "AIFinishTarget". The level picks its own environment at random.

Runs after the smashable templates, whose component names the AI lane's overrides need.
"""

import json
import math
import random

import track_kit
from gen_levels import HAZARD_CLEARANCE, road_mesh
from gen_track import TEMPOS, hazard
from track_kit import ROAD_TILE, ROAD_WIDTH, box, mesh, renderer, write

AI_X = 3.6        # the computer's lane, beyond the player's as the race camera sees it
START_ROAD = 8.0  # road behind the start line
WHEEL_Y = 0.92    # the wheel template's height above the road

# How long the computer's lane is. A player racing flat out (quick flicks over the screen) rolls
# about PLAYER_RATE units a second (somewhat more when each release flings the wheel on), a little
# slower than the computer's fastest (speed 12: 12 / 100.8 units a step, 50 steps a second), and
# must also wait at each hazard for it to open, about HAZARD_WAIT of its period. The computer's lane
# is as long as the computer's fastest wheel rolls in the time such a player needs, times AI_MARGIN:
# a player racing well mostly beats it, a slow or hesitant one does not.
PLAYER_RATE = 5.0
AI_RATE = 12 / 100.8 * 50
HAZARD_WAIT = 0.6
AI_MARGIN = 1.06

# One row per race template. `shared`: one wide road for both lanes; `aiLook`: the computer's rider
# decoration (index into the wheel's decorations, -1 none); `hazards` with `tempo` as in levels.json;
# `objects`: the kinds, drawn with `seed`, `count` per lane.
RACES = [
    {"name": "Side by side", "length": 32.0, "shared": False, "aiLook": 0,
     "hazards": ["Door"], "tempo": "Mid",
     "objects": {"seed": 9100, "count": 6, "kinds": ["Apple", "Mandarin", "Egg", "Squash"]}},
    {"name": "Wide road", "length": 36.0, "shared": True, "aiLook": 2,
     "hazards": ["Pendulum", "Wall"], "tempo": "Fast",
     "objects": {"seed": 9101, "count": 8, "kinds": ["SoccerBall", "SodaCan", "RubberDuck", "Cupcake"]}},
    {"name": "Sprint", "length": 44.0, "shared": False, "aiLook": 4,
     "hazards": [], "tempo": "Mid",
     "objects": {"seed": 9102, "count": 12, "kinds": ["Jelly", "Marshmallow", "Honey", "IceCream", "Corn"]}},
    {"name": "Gauntlet", "length": 40.0, "shared": True, "aiLook": 1,
     "hazards": ["Crusher", "Door", "Pendulum"], "tempo": "Fast",
     "objects": {"seed": 9103, "count": 7, "kinds": ["Brick", "IceBrick", "Jenga", "RubikCube", "Train"]}},
]


def ai_lane_length(row):
    """The computer's lane: as far as its fastest wheel rolls while a good player finishes."""
    player_seconds = row["length"] / PLAYER_RATE + len(row["hazards"]) * HAZARD_WAIT * TEMPOS[row["tempo"]]
    return round(AI_RATE * player_seconds * AI_MARGIN, 2)


def race_count():
    return len(RACES)


def smashable_type(out, kind):
    """The component name of the smashable on a smashable template's root."""
    for c in out.content_json("Prefabs/Smashables/" + kind)["components"]:
        if c["type"].endswith("Smashable") or c["type"] == "Smashable":
            return c["type"]
    raise ValueError("Prefabs/Smashables/%s: no smashable component on its root" % kind)


def lane_objects(out, row, keep_clear, lane_x, player_type, rng, length=None):
    """Objects across one lane between the start and its finish, clear of the hazards."""
    L = length or row["length"]
    placed, out_children = [], []
    for k in range(row["objects"]["count"]):
        kind = rng.choice(row["objects"]["kinds"])
        for _ in range(400):
            z = round(rng.uniform(-(L - 2.5), -3.0), 2)
            if all(abs(z - hz) >= r for hz, r in keep_clear) and all(abs(z - pz) >= 1.6 for pz in placed):
                placed.append(z)
                break
        else:
            continue
        child = {"prefab": "Prefabs/Smashables/" + kind, "name": "%s_%s%d" % (kind, player_type, k),
                 "position": [round(lane_x + rng.uniform(-0.3, 0.3), 2), 0, z]}
        if player_type == "AI":
            child["overrides"] = {"": {"components": {smashable_type(out, kind): {"playerType": "AI"}}}}
        out_children.append(child)
    out_children.sort(key=lambda c: -c["position"][2])
    return out_children


def road(name, x, width, tiles):
    up, down = road_mesh(tiles) if width == ROAD_WIDTH else wide_road_mesh(tiles, width)
    return {"name": name, "position": [x, 0, START_ROAD],
            "components": [{"type": "BoxCollider", "size": [width, 0.7, tiles * ROAD_TILE],
                            "center": [0, -0.35, -tiles * ROAD_TILE / 2]}],
            "children": [{"name": "Surface", "components": renderer(up, "Environments/RoadUp", False)},
                         {"name": "Sides", "components": renderer(down, "Environments/RoadDown", False)}]}


def wide_road_mesh(tiles, width):
    path = "Meshes/Game/Roads/WideRoad%d" % tiles
    if not track_kit.OUT.has_content(path + "Up"):
        mesh(path + "Up", [box([width, 0.1, ROAD_TILE], [0, -0.05, -ROAD_TILE * (k + 0.5)], [1, 1, 1])
                           for k in range(tiles)])
        mesh(path + "Down", [box([width + 0.2, 0.6, ROAD_TILE], [0, -0.4, -ROAD_TILE * (k + 0.5)], [1, 1, 1])
                             for k in range(tiles)])
    return path + "Up", path + "Down"


DECORATIONS = ["Stickman", "Hamster", "Truck", "Jeep", "Roller"]


def ai_overrides(look):
    overrides = {"": {"components": {"Player": {"fields": {"type": "AI"}},
                                     "PanGestureRecognizer": {"enabled": False}}}}
    if look >= 0:
        overrides["Decorations/" + DECORATIONS[look]] = {"active": True}
    return overrides


def race(out, i, row, hz_meshes):
    L = row["length"]
    ai_end = ai_lane_length(row)
    tiles = int(math.ceil((ai_end + 12 + START_ROAD) / ROAD_TILE))
    if row["shared"]:
        width = AI_X + ROAD_WIDTH
        roads = [road("Road", AI_X / 2, width, tiles)]
    else:
        roads = [road("Road", 0, ROAD_WIDTH, tiles), road("AIRoad", AI_X, ROAD_WIDTH, tiles)]
    children = [
        {"prefab": "Prefabs/Player/Wheel", "name": "Wheel"},
        # The wheel template with the computer's type and tag, deaf to touches.
        {"prefab": "Prefabs/Player/Wheel", "name": "AIWheel", "tag": "AIPlayer",
         "position": [AI_X, WHEEL_Y, 0],
         "overrides": ai_overrides(row["aiLook"])},
    ] + roads
    n = len(row["hazards"])
    first, last = -7.0, -(L - 6.0)
    keep_clear = []
    for k, kind in enumerate(row["hazards"]):
        z = round(first + (last - first) * ((k + 0.5) / n) if n > 1 else (first + last) / 2, 2)
        children.append(hazard(kind, row["tempo"], z, k, hz_meshes))
        keep_clear.append((z, HAZARD_CLEARANCE))
    rng = random.Random(row["objects"]["seed"])
    children.append({"name": "Smashables", "children": lane_objects(out, row, keep_clear, 0, "Player", rng)})
    # The computer's lane has no hazards, only its objects.
    children.append({"name": "AISmashables", "children": lane_objects(out, row, [], AI_X, "AI", rng, ai_end)})
    children.append({"prefab": "Prefabs/Roads/Finish", "name": "Finish", "tag": "FinishPref", "position": [0, 0, -L]})
    children.append({"prefab": "Prefabs/Roads/Finish", "name": "AIFinish", "position": [AI_X, 0, -ai_end],
                     "overrides": {"FinishTarget": {"tag": "AIFinishTarget"}}})
    root = {"name": "Level%d" % i,
            "components": [{"type": "RaceLevel", "environment": "City", "player": "Wheel", "ai": "AIWheel",
                            "leftBounds": 1.5, "rightBounds": round(-ai_end - 3.5, 2)}],
            "children": children}
    write("Prefabs/RaceLevels/Level%d" % i, root)


def generate(out, shared):
    """Writes the race templates and shares their count (the game scene's raceLevelCount)."""
    track_kit.OUT = out
    for i, row in enumerate(RACES):
        race(out, i, row, shared["hazard_meshes"])
    track_kit.OUT = None
    shared["race_level_count"] = len(RACES)
