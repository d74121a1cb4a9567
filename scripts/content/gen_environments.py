"""The environments: a ground and one props mesh on each side of the track (so a few draw
calls each), the props of each environment from its own function."""

import math
import random

import track_kit
from track_kit import ENVIRONMENTS, ROAD_WIDTH, box, capsule, cone, cyl, hexc, mesh, mix, renderer, sphere, write

ENV_Z = (14.0, -78.0)
GROUND_TOP = -0.7
# The near verge: the ground between the road's camera-side edge and the camera, which fills the
# lower part of the screen. Its props stay below the road's top (y = 0) so that no sight line from
# the camera down to anything on the road can pass through them.
VERGE_X = (-ROAD_WIDTH / 2 - 0.05, -5.0)
# Its props run from the environment's start to past the longest race's finish.
VERGE_Z = (ENV_Z[0], -60.0)
# Environments whose own frames have few triangles get a sparser verge (a longer step between props).
VERGE_STEP = {"City": 1.5, "Badlands": 1.2}


def scatter(rng, step, jitter, near, far):
    """Positions along the track on both sides: (x, z, side)."""
    out = []
    z = ENV_Z[0]
    while z > ENV_Z[1]:
        for side in (1, -1):
            # The camera stands on the -x side: props there keep behind it, out of the way.
            x = side * rng.uniform(near, far) if side > 0 else -rng.uniform(near + 5.5, far + 6)
            out.append((x, z + rng.uniform(-jitter, jitter), side))
        z -= step * rng.uniform(0.7, 1.3)
    return out


def tree(x, z, trunk, leaves, h=1.0, kind="round"):
    p = [cyl(0.15 * h, 1.2 * h, [x, 0.6 * h, z], trunk, segments=6)]
    if kind == "round":
        p.append(sphere(0.75 * h, [x, 1.6 * h, z], leaves, segments=8, rings=5))
        p.append(sphere(0.5 * h, [x + 0.35 * h, 2.1 * h, z - 0.1], mix(leaves, [1, 1, 1], 0.12), segments=7, rings=5))
    elif kind == "pine":
        for i in range(3):
            p.append(cone((0.9 - i * 0.22) * h, 1.0 * h, [x, (1.3 + i * 0.6) * h, z], leaves, segments=7))
    elif kind == "palm":
        p = [cyl(0.12 * h, 2.6 * h, [x, 1.3 * h, z], trunk, segments=6, top=0.08 * h)]
        for i in range(6):
            a = 360 * i / 6
            dx, dz = math.cos(math.radians(a)) * 0.7 * h, math.sin(math.radians(a)) * 0.7 * h
            p.append(box([1.5 * h, 0.06, 0.35 * h], [x + dx, 2.5 * h, z + dz], leaves, rot=[0, -a, -20]))
    return p


def city_props(rng, P):
    c = hexc
    cols = ["#e0e4ea", "#9fb3c8", "#f2c77a", "#d98c7a", "#8fa3b8", "#c8d0da", "#7a8aa0"]
    for x, z, s in scatter(rng, 4.5, 0.6, 4.0, 6.5):
        w, d, h = rng.uniform(2.2, 3.2), rng.uniform(2.5, 3.5), rng.uniform(3, 11)
        col = c(rng.choice(cols))
        P([box([w, h, d], [x + s * w / 2, h / 2 - 0.7, z], col)])
        for k in range(int(h // 1.6)):
            P([box([w + 0.04, 0.35, d * 0.8], [x + s * w / 2, 0.6 + k * 1.6 - 0.7 + 0.6, z], c("#3d5a7a"))])
        P([box([w * 0.6, 0.3, d * 0.6], [x + s * w / 2, h - 0.55, z], mix(col, [0, 0, 0], 0.2))])
    for z in range(int(ENV_Z[0]), int(ENV_Z[1]), -7):
        for s in (1,):
            P([cyl(0.06, 3.0, [s * 2.2, 0.8, z], c("#505660"), segments=6),
               box([0.7, 0.12, 0.25], [s * 1.95, 2.3, z], c("#505660")),
               sphere(0.14, [s * 1.7, 2.2, z], c("#fff3a0"), segments=6, rings=4)])


def jungle_props(rng, P):
    c = hexc
    for x, z, s in scatter(rng, 2.2, 0.8, 2.6, 9.0):
        P(tree(x, z, c("#6b4a2a"), c(rng.choice(["#2e8b3a", "#3fa34d", "#1f7a30", "#58b84a"])),
               rng.uniform(0.9, 1.6), rng.choice(["round", "round", "palm"])))
        if rng.random() < 0.5:
            P([sphere(rng.uniform(0.4, 0.7), [x * 0.8, -0.2, z + 1], c("#2f9a40"), segments=7, rings=4, scale=[1.4, 0.7, 1])])
        if rng.random() < 0.15:
            P([sphere(0.12, [x * 0.9, 0.1, z + 0.5], c("#ff4d8d"), segments=6, rings=4)])


def western_props(rng, P):
    c = hexc
    for x, z, s in scatter(rng, 4.0, 1.0, 3.0, 9.0):
        roll = rng.random()
        if roll < 0.45:
            g = c("#4f9a4a")
            h = rng.uniform(1.4, 2.4)
            P([capsule(0.25, h, [x, h / 2 - 0.7, z], g),
               capsule(0.14, 0.9, [x + 0.4, h * 0.35, z], g), capsule(0.14, 0.8, [x - 0.4, h * 0.45, z], g)])
        elif roll < 0.7:
            w, h = rng.uniform(2.5, 3.5), rng.uniform(2.2, 3.2)
            col = c(rng.choice(["#b5794a", "#9c6438", "#c98e5a"]))
            P([box([w, h, 3], [x + s * 1.5, h / 2 - 0.7, z], col),
               box([w + 0.2, 0.8, 0.2], [x + s * 1.5, h - 0.3, z - 1.55 * 0], mix(col, [1, 1, 1], 0.2)),
               box([0.8, 1.2, 0.06], [x + s * 0.05, 0.0, z], c("#4a2f1a"))])
        else:
            P([sphere(rng.uniform(0.4, 0.9), [x, -0.4, z], c("#a0714a"), segments=6, rings=4, scale=[1.3, 0.8, 1.1])])
    for z in range(int(ENV_Z[0]), int(ENV_Z[1]), -3):
        for s in (1, -1):
            P([box([0.1, 0.9, 0.1], [s * 2.1, -0.25, z], c("#8a5a34")),
               box([0.06, 0.1, 3.0], [s * 2.1, 0.05, z - 1.5], c("#8a5a34"))])


def snow_props(rng, P):
    c = hexc
    for x, z, s in scatter(rng, 3.0, 1.0, 2.8, 9.0):
        if rng.random() < 0.3:
            P([sphere(0.5, [x, -0.3, z], c("#ffffff"), segments=10, rings=6), sphere(0.36, [x, 0.4, z], c("#ffffff"), segments=10, rings=6),
               sphere(0.25, [x, 0.92, z], c("#ffffff"), segments=8, rings=6), cone(0.06, 0.3, [x - s * 0.25, 0.92, z], c("#ff7a1a"), segments=6, rot=[0, 0, s * 90]),
               cyl(0.2, 0.3, [x, 1.22, z], c("#202020"), segments=8)])
        else:
            h = rng.uniform(1.0, 1.8)
            P(tree(x, z, c("#5a3d25"), c(rng.choice(["#2f6b4a", "#3f7f5a", "#255e40"])), h, "pine"))
            P([cone(0.45 * h, 0.4 * h, [x, 2.65 * h, z], c("#ffffff"), segments=7)])
        if rng.random() < 0.4:
            P([sphere(rng.uniform(0.6, 1.2), [x * 1.2, -0.6, z + 1], c("#f4f8ff"), segments=8, rings=4, scale=[1.6, 0.5, 1.2])])


def desert_props(rng, P):
    c = hexc
    for x, z, s in scatter(rng, 4.5, 1.5, 4.0, 14.0):
        roll = rng.random()
        if roll < 0.5:
            rad = rng.uniform(2, 4)
            P([sphere(rad, [x, -0.7, z], c(rng.choice(["#e8c88a", "#dcb774", "#f0d49c"])), segments=10, rings=5, scale=[1.6, 0.35, 1.0])])
        elif roll < 0.8:
            P(tree(x, z, c("#8a6a44"), c("#4f9a3a"), rng.uniform(1.0, 1.4), "palm"))
        else:
            P([cone(3.0, 3.0, [x + s * 4, 0.8, z], c("#d9b26a"), segments=4, rot=[0, 45, 0])])


def japan_props(rng, P):
    c = hexc
    for i, (x, z, s) in enumerate(scatter(rng, 6.0, 1.0, 4.0, 9.0)):
        if i % 3 == 0:
            base = c("#c24f45")
            for k in range(3):
                y = -0.7 + k * 1.4
                P([box([2.0 - k * 0.4, 1.1, 2.0 - k * 0.4], [x + s * 1.3, y + 0.55, z], c("#f3e6d0")),
                   box([3.0 - k * 0.5, 0.2, 3.0 - k * 0.5], [x + s * 1.3, y + 1.2, z], c("#3a3f4a"))])
            P([cone(0.3, 0.9, [x + s * 1.3, 3.8, z], base, segments=6)])
        elif i % 3 == 1:
            P(tree(x, z, c("#5a3d3a"), c(rng.choice(["#ffb7d0", "#ff9ec0", "#ffd0e0"])), rng.uniform(0.9, 1.3)))
        else:
            red = c("#d9413a")
            P([cyl(0.12, 2.6, [x + 0.9, 0.6, z], red, segments=8), cyl(0.12, 2.6, [x - 0.9, 0.6, z], red, segments=8),
               box([2.6, 0.2, 0.3], [x, 1.95, z], c("#202020")), box([2.2, 0.15, 0.22], [x, 1.55, z], red)])


def farm_props(rng, P):
    c = hexc
    for i, (x, z, s) in enumerate(scatter(rng, 5.0, 1.0, 4.0, 10.0)):
        if i % 4 == 0:
            red = c("#c9352f")
            P([box([3.0, 2.2, 3.6], [x + s * 1.5, 0.4, z], red),
               box([3.2, 0.2, 2.6], [x + s * 1.5, 1.9, z + 0.9], c("#5a4a44"), rot=[45, 0, 0]),
               box([3.2, 0.2, 2.6], [x + s * 1.5, 1.9, z - 0.9], c("#5a4a44"), rot=[-45, 0, 0]),
               box([1.2, 1.4, 0.06], [x + s * 1.5, 0.0, z - 1.82], c("#ffffff"))])
        elif i % 4 == 1:
            P([cyl(0.8, 4.0, [x + s * 1.0, 1.3, z], c("#c8ccd2"), segments=10), sphere(0.8, [x + s * 1.0, 3.3, z], c("#9aa0a8"), segments=10, rings=5)])
        else:
            for k in range(rng.randint(1, 3)):
                P([cyl(0.45, 0.8, [x + k * 0.9 * s, -0.25, z], c("#e8c35a"), rot=[0, 0, 90], segments=10)])
    for z in range(int(ENV_Z[0]), int(ENV_Z[1]), -2):
        for s in (1, -1):
            P([box([0.1, 0.7, 0.1], [s * 2.2, -0.35, z], c("#f2efe8")),
               box([0.05, 0.1, 2.0], [s * 2.2, -0.1, z - 1], c("#f2efe8"))])


def badlands_props(rng, P):
    c = hexc
    for x, z, s in scatter(rng, 5.0, 2.0, 4.0, 16.0):
        if rng.random() < 0.45:
            h, w = rng.uniform(2.5, 7), rng.uniform(2.5, 5)
            col = c(rng.choice(["#b8613f", "#a4502f", "#c9744f"]))
            P([cyl(w, h, [x + s * w * 0.5, h / 2 - 0.7, z], col, segments=7, top=w * 0.8),
               cyl(w * 0.8, 0.3, [x + s * w * 0.5, h - 0.55, z], mix(col, [1, 1, 1], 0.2), segments=7)])
        else:
            P([sphere(rng.uniform(0.5, 1.3), [x, -0.5, z], c("#8a4a33"), segments=5, rings=4, scale=[1.2, 0.8, 1.0])])


def village_props(rng, P):
    c = hexc
    roofs = ["#c9352f", "#3a6fb0", "#5a8a3a", "#8a5a34"]
    for i, (x, z, s) in enumerate(scatter(rng, 4.5, 0.8, 3.6, 8.0)):
        if i % 3 != 2:
            w, d, h = 2.4, 2.4, rng.uniform(1.6, 2.4)
            P([box([w, h, d], [x + s * 1.2, h / 2 - 0.7, z], c(rng.choice(["#f4ead6", "#e8dcc0", "#fff4e0"]))),
               cone(2.0, 1.5, [x + s * 1.2, h + 0.05, z], c(rng.choice(roofs)), segments=4, rot=[0, 45, 0]),
               box([0.6, 1.0, 0.06], [x + s * 0.02, -0.2, z], c("#6b4a2a")),
               box([0.5, 0.5, 0.06], [x + s * 1.2, h * 0.55 - 0.7, z - d / 2 - 0.02], c("#9fd8ff"))])
        else:
            P(tree(x, z, c("#6b4a2a"), c("#4f9a3a"), rng.uniform(0.9, 1.3)))


def temple_props(rng, P):
    c = hexc
    for z in range(int(ENV_Z[0]), int(ENV_Z[1]), -4):
        for s in (1, -1):
            x = rng.uniform(2.6, 3.2) if s > 0 else -rng.uniform(7.5, 8.5)
            broken = rng.random() < 0.25
            h = rng.uniform(1.2, 2.0) if broken else 4.0
            stone = c(rng.choice(["#e8dcc0", "#d8c9a6", "#f0e6d0"]))
            P([box([1.0, 0.4, 1.0], [x, -0.5, z], mix(stone, [0, 0, 0], 0.1)),
               cyl(0.35, h, [x, h / 2 - 0.3, z], stone, segments=10)])
            if not broken:
                P([box([1.0, 0.35, 1.0], [x, 3.85, z], mix(stone, [0, 0, 0], 0.1))])
            if rng.random() < 0.3:
                P([box([0.8, 0.5, 0.8], [x * 1.8, -0.45, z + 2], stone, rot=[0, rng.uniform(0, 90), 8])])
    for x, z, s in scatter(rng, 12.0, 2.0, 7.0, 10.0):
        P([box([4, 0.5, 4], [x + s * 2, -0.45, z], c("#c9b88e")), box([3, 0.5, 3], [x + s * 2, 0.05, z], c("#d8c9a6")),
           box([2, 2.0, 2], [x + s * 2, 1.3, z], c("#e8dcc0")), cone(1.6, 1.2, [x + s * 2, 2.9, z], c("#c24f45"), segments=4, rot=[0, 45, 0])])


def chill_props(rng, P):
    c = hexc
    for x, z, s in scatter(rng, 3.5, 1.0, 3.0, 7.0):
        P(tree(x, z, c("#9a7a4a"), c("#3fbf5a"), rng.uniform(1.0, 1.5), "palm"))
        if rng.random() < 0.3:
            P([cyl(0.06, 1.8, [x * 0.8, 0.2, z + 1], c("#ffffff"), segments=6),
               cone(1.0, 0.5, [x * 0.8, 1.2, z + 1], c(rng.choice(["#ff5b5b", "#ffd21a", "#2ed3ff"])), segments=8)])


# Each environment's verge: its strip's colour, its kerb's colour, and the low props along it as
# (kind, colour, weight).
VERGES = {
    "City": ("#7b8088", "#c8ccd2", [("bollard", "#3d4450", 1), ("planter", "#5f9a4a", 2), ("pebble", "#8d9198", 2)]),
    "Jungle": ("#2f7a30", "#6b4a2a", [("fern", "#3fa34d", 4), ("flower", "#ff4d8d", 2), ("pebble", "#7d7a70", 1)]),
    "Western": ("#c39258", "#8a5a34", [("rock", "#a0714a", 3), ("fern", "#8fa34a", 2), ("cactus", "#4f9a4a", 1)]),
    "Snow": ("#dde8f5", "#ffffff", [("mound", "#f4f8ff", 3), ("fern", "#2f6b4a", 2), ("pebble", "#8ea7c4", 1)]),
    "Desert": ("#dcb774", "#c9a462", [("rock", "#c9a462", 3), ("fern", "#a8a04a", 1), ("mound", "#f0d49c", 2)]),
    "Japan": ("#7fb060", "#8f8a86", [("fern", "#5f9a3a", 3), ("flower", "#ffb7d0", 3), ("pebble", "#a39d98", 2)]),
    "Farm": ("#6aac40", "#8e6b45", [("fern", "#8ccf5a", 4), ("flower", "#ffd21a", 2), ("flower", "#ffffff", 2)]),
    "Badlands": ("#a85d40", "#7a3d29", [("rock", "#8a4a33", 4), ("pebble", "#c9744f", 2), ("fern", "#9a8a4a", 1)]),
    "Village": ("#74b050", "#b4aea2", [("fern", "#5a9a3a", 3), ("flower", "#ff5b5b", 2), ("flower", "#7a9cff", 2)]),
    "Temple": ("#a89064", "#d8c9a6", [("stone", "#e8dcc0", 3), ("fern", "#7a9a4a", 2), ("pebble", "#c4b38c", 2)]),
    "Chill": ("#e6cc96", "#ffffff", [("shell", "#ffd0e0", 2), ("pebble", "#ffffff", 2), ("fern", "#3fbf5a", 1)]),
}


def verge_prop(kind, x, z, col, rng):
    """One low prop of the verge standing on the ground at (x, z); its top stays under the road's."""
    g = GROUND_TOP
    if kind == "fern":
        h = rng.uniform(0.35, 0.6)
        return [cone(0.08, h, [x + dx, g + h / 2, z + dz], mix(col, [0, 0, 0], k * 0.12), segments=3,
                     rot=[dz * 60, 0, -dx * 60])
                for k, (dx, dz) in enumerate([(0.05, 0), (-0.05, 0.05)])]
    if kind == "flower":
        h = rng.uniform(0.35, 0.55)
        return [cyl(0.02, h, [x, g + h / 2, z], hexc("#3f8a3a"), segments=3, caps=False),
                sphere(0.09, [x, g + h, z], col, segments=4, rings=2)]
    if kind in ("pebble", "rock", "mound", "stone"):
        rad = {"pebble": (0.1, 0.2), "rock": (0.25, 0.45), "mound": (0.35, 0.6), "stone": (0.18, 0.3)}[kind]
        rad = rng.uniform(*rad)
        x = min(x, VERGE_X[0] - 0.25 - rad * 1.3)  # clear of the kerb
        if kind == "stone":
            return [box([rad * 2, rad * 1.2, rad * 1.6], [x, g + rad * 0.6, z], col, rot=[0, rng.uniform(0, 90), 6])]
        return [sphere(rad, [x, g, z], col, segments=5, rings=2, scale=[1.3, min(0.8, 0.6 / rad), 1.0],
                       rot=[0, rng.uniform(0, 90), 0])]
    if kind == "cactus":
        return [capsule(0.1, 0.55, [x, g + 0.27, z], col, segments=5, rings=2)]
    if kind == "bollard":
        return [cyl(0.07, 0.5, [x, g + 0.25, z], col, segments=4), sphere(0.08, [x, g + 0.5, z], hexc("#ffd21a"), segments=4, rings=2)]
    if kind == "planter":
        return [box([0.4, 0.2, 0.4], [x, g + 0.1, z], hexc("#8d9198")),
                sphere(0.2, [x, g + 0.25, z], col, segments=5, rings=2, scale=[1, 0.7, 1])]
    if kind == "shell":
        return [cone(0.12, 0.1, [x, g + 0.05, z], col, segments=5)]
    raise ValueError(kind)


def verge(name, rng):
    """The near verge's props: a kerb along the road's base and low props scattered across the strip,
    denser near the road."""
    _, kerb, kinds = VERGES[name]
    length = ENV_Z[0] - ENV_Z[1]
    parts = [box([0.22, 0.22, length], [VERGE_X[0] - 0.11, GROUND_TOP + 0.11, (ENV_Z[0] + ENV_Z[1]) / 2], hexc(kerb))]
    weights = [w for _, _, w in kinds]
    step = VERGE_STEP.get(name, 1.0)
    z = VERGE_Z[0]
    while z > VERGE_Z[1]:
        kind, col, _ = rng.choices(kinds, weights)[0]
        x = VERGE_X[0] - 0.3 - (VERGE_X[0] - 0.3 - (VERGE_X[1] + 1.2)) * rng.random() ** 1.4
        parts.extend(verge_prop(kind, x, z + rng.uniform(-0.2, 0.2), hexc(col), rng))
        z -= rng.uniform(0.45, 0.85) * step
    return parts


PROPS = {
    "City": city_props,
    "Jungle": jungle_props,
    "Western": western_props,
    "Snow": snow_props,
    "Desert": desert_props,
    "Japan": japan_props,
    "Farm": farm_props,
    "Badlands": badlands_props,
    "Village": village_props,
    "Temple": temple_props,
    "Chill": chill_props,
}


def env_props(name, rng):
    parts = []
    PROPS[name](rng, parts.extend)
    return parts


GROUNDS = {
    "City": "#8ea08a", "Jungle": "#3f8a3a", "Western": "#d2a46c", "Snow": "#eef4fb", "Desert": "#e8c88a",
    "Japan": "#9cc77a", "Farm": "#7cbf4f", "Badlands": "#b86a4a", "Village": "#86c060", "Temple": "#b89f70",
    "Chill": "#f0dcae",
}


def environments():
    for i, name in enumerate(ENVIRONMENTS):
        rng = random.Random(1000 + i)
        g = hexc(GROUNDS[name])
        length = ENV_Z[0] - ENV_Z[1] + 30
        ground_parts = [box([60, 0.2, length], [0, -0.8, (ENV_Z[0] + ENV_Z[1]) / 2], g)]
        # The verge's strip lies just above the ground, from the road's edge toward the camera,
        # darkened as the light brightens flat ground.
        ground_parts.append(box([VERGE_X[0] - VERGE_X[1], 0.02, length],
                                [(VERGE_X[0] + VERGE_X[1]) / 2, GROUND_TOP + 0.01, (ENV_Z[0] + ENV_Z[1]) / 2],
                                mix(hexc(VERGES[name][0]), [0, 0, 0], 0.3)))
        if name == "Chill":
            ground_parts.append(box([40, 0.2, length], [-34, -0.85, (ENV_Z[0] + ENV_Z[1]) / 2], hexc("#3fb4c9")))
        ground = mesh("Meshes/Game/Environments/%sGround" % name, ground_parts)
        props = env_props(name, rng) + verge(name, random.Random(2000 + i))
        right = [p for p in props if p["position"][0] < 0]
        left = [p for p in props if p["position"][0] >= 0]
        children = [{"name": "Ground", "components": renderer(ground, "Materials/Game/Ground", False)}]
        for side, ps in (("PropsRight", right), ("PropsLeft", left)):
            if ps:
                m = mesh("Meshes/Game/Environments/%s%s" % (name, side), ps)
                children.append({"name": side, "components": renderer(m, "Materials/Game/Props")})
        write("Environments/%sEnvironment" % name, {"name": name + "Environment", "children": children})


def generate(out, shared):
    track_kit.OUT = out
    environments()
    track_kit.OUT = None
