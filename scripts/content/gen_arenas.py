"""The smash arenas: short stages the wheel rolls back and forth on against the clock. Run through
the pipeline: python3 scripts/content/build.py

Each arena is a row of ARENAS below: the stage's half length, the objects standing on it at the
start, the objects that grow in as others are smashed (in turn, or at random) and the stretch they
may grow in. The wheel starts in the middle of the stage at z = 0; objects on its left (larger z)
are mirrored so that they meet a wheel rolling towards them the same way as those on its right.
The environment is picked by the game for every arena, so the rows name none.
"""

import math

import track_kit
from gen_levels import road_mesh
from track_kit import ROAD_TILE, ROAD_WIDTH, renderer, write

ARENAS = [
    {   # a fruit stall: soft fruit and sweets, grown in turn
        "half": 9.0, "spawnHalf": 7.0, "random": False,
        "initial": [("Apple", 4.0), ("Mandarin", -3.5), ("Cupcake", 6.5), ("Egg", -6.5)],
        "spawn": ["Apple", "Mandarin", "Egg", "Cupcake", "Marshmallow", "Jelly"],
    },
    {   # a toy box: balls, ducks and cans at random
        "half": 10.0, "spawnHalf": 8.0, "random": True,
        "initial": [("SoccerBall", 3.5), ("RubberDuck", -3.5), ("SodaCan", 7.0), ("PaperCup", -7.0),
                    ("TidePod", 5.5)],
        "spawn": ["SoccerBall", "RubberDuck", "SodaCan", "PaperCup", "TidePod", "AmericanBall", "LightBulb"],
    },
    {   # a kitchen counter on a longer stage: food that bursts, grown in turn
        "half": 12.0, "spawnHalf": 10.0, "random": False,
        "initial": [("Squash", 3.0), ("IceCream", -3.0), ("Honey", 6.0), ("HotDog", -6.0), ("Ketchup", 9.0),
                    ("Eclair", -9.0)],
        "spawn": ["Squash", "IceCream", "HotDog", "Eclair", "Corn", "Salami", "Egg", "Jelly"],
    },
]

# The wheel stops this far inside each end of the road.
END_MARGIN = 1.5


def arena(index, row):
    half = row["half"]
    tiles = int(math.ceil(2 * half / ROAD_TILE))
    up, down = road_mesh(tiles)
    length = tiles * ROAD_TILE
    objects = []
    for k, (name, z) in enumerate(row["initial"]):
        # Objects on the wheel's left face the other way, as the game mirrors the ones it grows there.
        objects.append({"prefab": "Prefabs/Smashables/" + name, "name": "%s_%d" % (name, k),
                        "position": [0, 0, z], "scale": [1, 1, -1] if z > 0 else [1, 1, 1]})
    children = [
        {"prefab": "Prefabs/Player/Wheel", "name": "Wheel"},
        {"name": "Road", "position": [0, 0, length / 2],
         "components": [{"type": "BoxCollider", "size": [ROAD_WIDTH, 0.7, length], "center": [0, -0.35, -length / 2]}],
         "children": [{"name": "Surface", "components": renderer(up, "Environments/RoadUp", False)},
                      {"name": "Sides", "components": renderer(down, "Environments/RoadDown", False)}]},
        {"name": "Smashables", "children": objects},
    ]
    level = {"type": "ArenaLevel", "environment": "City", "player": "Wheel",
             "leftBounds": round(length / 2 - END_MARGIN, 2), "rightBounds": round(-length / 2 + END_MARGIN, 2),
             "initialSmashables": ["Smashables/" + o["name"] for o in objects],
             "spawnData": ["Prefabs/Smashables/" + name for name in row["spawn"]],
             "randomizeSpawnData": row["random"],
             "leftSpawnBound": row["spawnHalf"], "rightSpawnBound": -row["spawnHalf"]}
    write("Prefabs/ArenaLevels/Level%d" % index, {"name": "ArenaLevel%d" % index, "components": [level],
                                                  "children": children})


def generate(out, shared):
    """Writes the arenas and shares their count with the game scene."""
    track_kit.OUT = out
    for index, row in enumerate(ARENAS):
        arena(index, row)
    track_kit.OUT = None
    shared["arena_level_count"] = len(ARENAS)
