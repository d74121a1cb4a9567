"""The wheel, the normal levels, the finish pieces, the environments and the road materials.
Run through the pipeline: python3 scripts/content/build.py

Each level is a row of scripts/content/levels.json; this module turns a row into the level's
template and road meshes, so adding or changing a level is an edit of that file alone.

World layout (see DESIGN.md §2): the track runs along z, the wheel starts at z = 0 and rolls towards
smaller z ("right"); the road's top is at y = 0 and the wheel's axle at y = WHEEL_RADIUS.
"""

import json
import math
import os
import random

from kit import r3 as r

LEVELS_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "levels.json")

# One pan value rolls the wheel 0.6 degrees and moves it 1/100.8 units: a wheel of this radius
# rolls without slipping.
WHEEL_RADIUS = 0.9
WHEEL_WIDTH = 0.6
ROAD_WIDTH = 3.0
ROAD_TILE = 4.0

# Steering feel, set on the wheel's horizontal recognizer.
FEEL = {"speed": 3.0, "dragSpeed": 2.0, "damping": 0.6, "velocityLimit": 1.2}

ENVIRONMENTS = ["City", "Jungle", "Western", "Snow", "Desert", "Japan", "Farm", "Badlands",
                "Village", "Temple", "Chill"]

OUT = None  # the build's Output while generate() runs


def write(path, data):
    OUT.content(path, data)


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


def hexc(h):
    h = h.lstrip("#")
    return [round(int(h[i:i + 2], 16) / 255.0, 3) for i in (0, 2, 4)]


def mix(a, b, t):
    return [round(a[i] + (b[i] - a[i]) * t, 3) for i in range(3)]


# ----------------------------------------------------------------------------------------------
# Mesh parts

def box(size, pos, color, rot=None, **kw):
    p = {"shape": "box", "size": r(size), "position": r(pos), "color": color}
    if rot:
        p["rotation"] = r(rot)
    p.update(kw)
    return p


def cyl(radius, height, pos, color, rot=None, segments=8, top=None, caps=True):
    p = {"shape": "cylinder", "radius": r(radius), "height": r(height), "segments": segments,
         "position": r(pos), "color": color}
    if top is not None:
        p["topRadius"] = r(top)
    if not caps:
        p["caps"] = False
    if rot:
        p["rotation"] = r(rot)
    return p


def cone(radius, height, pos, color, segments=8, rot=None):
    p = {"shape": "cone", "radius": r(radius), "height": r(height), "segments": segments,
         "position": r(pos), "color": color}
    if rot:
        p["rotation"] = r(rot)
    return p


def sphere(radius, pos, color, segments=8, rings=6, scale=None):
    p = {"shape": "sphere", "radius": r(radius), "segments": segments, "rings": rings,
         "position": r(pos), "color": color}
    if scale:
        p["scale"] = r(scale)
    return p


def torus(radius, tube, pos, color, rot=None, segments=24, tube_segments=8):
    p = {"shape": "torus", "radius": r(radius), "tube": r(tube), "segments": segments,
         "tubeSegments": tube_segments, "position": r(pos), "color": color}
    if rot:
        p["rotation"] = r(rot)
    return p


def capsule(radius, height, pos, color, rot=None, segments=8):
    p = {"shape": "capsule", "radius": r(radius), "height": r(height), "segments": segments,
         "rings": 3, "position": r(pos), "color": color}
    if rot:
        p["rotation"] = r(rot)
    return p


def mesh(path, parts):
    write(path, {"parts": parts})
    return path


def renderer(mesh_path, material, shadows=True):
    c = [{"type": "MeshFilter", "mesh": mesh_path}, {"type": "MeshRenderer", "material": material}]
    if not shadows:
        c[1]["castShadows"] = False
    return c


def clip(path, duration, curves, loop=True):
    write(path, {"duration": r(duration), "loop": loop, "curves": curves})
    return path


def keys(pairs):
    return [{"time": r(t), "value": r(v)} for t, v in pairs]


# ----------------------------------------------------------------------------------------------
# Materials

def materials():
    write("Materials/Game/Vertex", {"shader": "Standard", "color": [1, 1, 1], "floats": {"_Shine": 0.25}})
    write("Materials/Game/Props", {"shader": "Standard", "color": [1, 1, 1],
                                   "floats": {"_Shine": 0.15, "_Rim": 0.2}})
    write("Materials/Game/Ground", {"shader": "Standard", "color": [1, 1, 1],
                                    "floats": {"_Shine": 0.05, "_Rim": 0.1}})
    write("Materials/Game/Wheel", {"shader": "Standard", "color": [1, 1, 1],
                                   "floats": {"_Shine": 0.5, "_Rim": 0.35}})
    write("Materials/Game/WheelBright", {"shader": "Standard", "color": [1, 1, 1],
                                         "floats": {"_Shine": 0.8, "_Rim": 0.6},
                                         "colors": {"_Glow": [0.08, 0.08, 0.08]}})
    write("Materials/Game/WheelGlow", {"shader": "Standard", "color": [1, 1, 1],
                                       "floats": {"_Shine": 1.0, "_Rim": 0.9},
                                       "colors": {"_Glow": [0.22, 0.18, 0.1]}})
    write("Materials/Game/Hazard", {"shader": "Standard", "color": [1, 1, 1],
                                    "floats": {"_Shine": 0.45, "_Rim": 0.3}})
    write("Materials/Game/FinishCube", {"shader": "Standard", "color": [1, 1, 1],
                                        "floats": {"_Shine": 0.4}})
    write("Materials/Game/Gold", {"shader": "Standard", "color": [1, 0.82, 0.2],
                                  "floats": {"_Shine": 1.0, "_Rim": 0.7},
                                  "colors": {"_Glow": [0.18, 0.12, 0.0]}})
    write("Materials/Game/Gem", {"shader": "Standard", "color": [1, 1, 1],
                                 "floats": {"_Shine": 1.0, "_Rim": 0.8},
                                 "colors": {"_Glow": [0.1, 0.12, 0.2]}})
    write("Materials/Game/Confetti", {"shader": "Particles", "color": [1, 1, 1]})
    write("Materials/Game/Sky", {"shader": "Sky", "colors": {"_TopColor": [0.33, 0.6, 0.95],
                                                             "_HorizonColor": [0.85, 0.93, 1.0],
                                                             "_BottomColor": [0.75, 0.82, 0.9]},
                                 "floats": {"_Falloff": 0.7}})


# Road surfaces: Up is the driving surface, Down the sides and the underside.
ROADS = {
    "Road":     (("#4a4d55", "#5a5e68"), ("#8c8f96", "#7b7e86")),
    "City":     (("#44474f", "#575b64"), ("#a3a7ad", "#8d9198")),
    "Jungle":   (("#7a5634", "#8d6842"), ("#4f3a24", "#5e4630")),
    "Western":  (("#b9844e", "#a8733f"), ("#7a5230", "#6b4628")),
    "Snow":     (("#dfeaf5", "#c8d9ec"), ("#9fb6cf", "#8ea7c4")),
    "Desert":   (("#e3c48a", "#d4b071"), ("#b48e55", "#a27e47")),
    "Japan":    (("#8f8a86", "#a39d98"), ("#c24f45", "#ae4038")),
    "Farm":     (("#8e6b45", "#a07b52"), ("#5d7a3a", "#4f6a30")),
    "Badlands": (("#6e4a3c", "#7d5646"), ("#7a3d29", "#6a3422")),
    "Village":  (("#9b968c", "#b4aea2"), ("#7b766d", "#6a655d")),
    "Temple":   (("#d8c9a6", "#c4b38c"), ("#a8977a", "#96866a")),
    "Chill":    (("#f0dcae", "#e6cc96"), ("#3fb4c9", "#2fa0b6")),
}


def road_materials():
    for name, (up, down) in ROADS.items():
        kind = "checker" if name in ("Village", "Temple", "Japan") else "noise"
        for side, cols in (("Up", up), ("Down", down)):
            tex = {"generate": kind, "size": 64, "colors": [hexc(cols[0]) + [1], hexc(cols[1]) + [1]]}
            if kind == "checker":
                tex["cells"] = 4
            else:
                tex["scale"] = 6
                tex["seed"] = 3 if side == "Up" else 5
            write("Environments/" + name + side, {"shader": "Standard", "color": [1, 1, 1],
                                                  "mainTexture": tex,
                                                  "floats": {"_Shine": 0.1, "_Rim": 0.15}})


# ----------------------------------------------------------------------------------------------
# Wheels

BLACK = hexc("#24252a")

# name: tyre colour, rim colour, accent, spokes, tyre style, width, material tier
WHEELS = [
    ("RareA", "#26272c", "#b8bcc4", "#7d8189", 5, "block", 0.60),
    ("RareB", "#2b2b30", "#d9534f", "#f0f0f0", 6, "treads", 0.62),
    ("RareC", "#2a2c33", "#3a78d8", "#f0f0f0", 4, "block", 0.58),
    ("RareD", "#303030", "#e8e8e8", "#222222", 8, "treads", 0.60),
    ("RareE", "#2a2a2a", "#4caf50", "#e0e0e0", 3, "balloon", 0.64),
    ("RareF", "#332b24", "#f2b233", "#6b4a1e", 6, "block", 0.60),
    ("RareG", "#26272c", "#222222", "#c0c4cc", 10, "treads", 0.62),
    ("RareH", "#2d2d34", "#8e5bd0", "#f0f0f0", 5, "balloon", 0.60),
    ("RareI", "#2b2b2b", "#ff7a2e", "#333333", 7, "block", 0.56),
    ("EpicA", "#1f2a44", "#2ed3ff", "#ffffff", 6, "stripe", 0.62),
    ("EpicB", "#3a1030", "#ff3fa4", "#ffe14d", 5, "treads", 0.62),
    ("EpicC", "#0f3320", "#3dff7a", "#111111", 8, "stripe", 0.64),
    ("EpicD", "#402000", "#ffb300", "#ff4d00", 4, "balloon", 0.66),
    ("EpicE", "#101010", "#ffffff", "#ff2030", 12, "stripe", 0.60),
    ("EpicF", "#281a4a", "#a66bff", "#4de1ff", 6, "treads", 0.62),
    ("LegendA", "#141414", "#ffd21a", "#ff3300", 6, "flame", 0.64),
    ("LegendB", "#0b1e3a", "#5ce1ff", "#ffffff", 8, "spikes", 0.62),
    ("LegendC", "#3a0b0b", "#ff2f2f", "#ffd21a", 5, "flame", 0.66),
    ("LegendD", "#102a10", "#7bff4d", "#fffb4d", 10, "spikes", 0.62),
    ("LegendE", "#24113a", "#ff4dd2", "#4dfff3", 7, "rainbow", 0.64),
    ("LegendF", "#111111", "#e0e0e0", "#ffd21a", 12, "spikes", 0.60),
    ("LegendG", "#2a1a05", "#ff9a1a", "#fff3b0", 6, "rainbow", 0.66),
    ("LegendH", "#05202a", "#1affc6", "#ff4d8d", 9, "flame", 0.62),
    ("LegendI", "#1a1a1a", "#ffffff", "#ff1a1a", 16, "rainbow", 0.64),
]

RAINBOW = ["#ff3b30", "#ff9500", "#ffcc00", "#34c759", "#0a84ff", "#5e5ce6", "#bf5af2"]

# Turns a part whose axis is y (cylinder, torus) so that it lies along the wheel's axle (x).
AXLE = [0, 0, 90]


def wheel_meshes(name, tyre, rim, accent, spokes, style, width):
    R = WHEEL_RADIUS
    tyre_c, rim_c, acc_c = hexc(tyre), hexc(rim), hexc(accent)
    t = []
    if style == "balloon":
        t.append(torus(R - 0.26, 0.26, [0, 0, 0], tyre_c, AXLE, 28, 10))
        t.append(cyl(R - 0.2, width * 0.7, [0, 0, 0], tyre_c, AXLE, 24, caps=False))
    else:
        t.append(cyl(R - 0.04, width, [0, 0, 0], tyre_c, AXLE, 28))
        t.append(torus(R - 0.08, 0.06, [width / 2 - 0.02, 0, 0], tyre_c, AXLE, 28, 6))
        t.append(torus(R - 0.08, 0.06, [-width / 2 + 0.02, 0, 0], tyre_c, AXLE, 28, 6))
    if style in ("treads", "stripe", "flame", "spikes", "rainbow"):
        n = 18
        for i in range(n):
            a = 2 * math.pi * i / n
            y, z = math.sin(a) * (R - 0.02), math.cos(a) * (R - 0.02)
            t.append(box([width * 0.9, 0.2, 0.07], [0, y, z], mix(tyre_c, [0, 0, 0], 0.3),
                         [-math.degrees(a), 0, 0]))
    if style == "stripe":
        for s in (1, -1):
            t.append(torus(R - 0.12, 0.035, [s * (width / 2 + 0.005), 0, 0], acc_c, AXLE, 28, 6))
    if style == "rainbow":
        for i, c in enumerate(RAINBOW):
            for s in (1, -1):
                t.append(torus(R - 0.1 - i * 0.025, 0.014, [s * (width / 2 + 0.01), 0, 0], hexc(c), AXLE, 28, 4))
    tire_path = mesh("Meshes/Game/Wheels/" + name + "Tire", t)

    m = []
    disc = R - 0.3
    m.append(cyl(disc, width + 0.02, [0, 0, 0], mix(rim_c, [0, 0, 0], 0.45), AXLE, 24))
    m.append(torus(disc, 0.05, [width / 2 + 0.02, 0, 0], rim_c, AXLE, 24, 6))
    m.append(torus(disc, 0.05, [-width / 2 - 0.02, 0, 0], rim_c, AXLE, 24, 6))
    for i in range(spokes):
        a = 2 * math.pi * i / spokes
        y, z = math.sin(a) * disc * 0.5, math.cos(a) * disc * 0.5
        m.append(box([width + 0.1, 0.09, disc * 1.0], [0, y, z], rim_c, [-math.degrees(a), 0, 0]))
    m.append(cyl(0.16, width + 0.16, [0, 0, 0], acc_c, AXLE, 12))
    m.append(cyl(0.07, width + 0.22, [0, 0, 0], rim_c, AXLE, 8))
    if style == "flame":
        for i in range(8):
            a = 2 * math.pi * i / 8
            for s in (1, -1):
                y, z = math.sin(a) * (R - 0.12), math.cos(a) * (R - 0.12)
                m.append(cone(0.08, 0.3, [s * (width / 2 + 0.03), y, z], acc_c, 6,
                              [-math.degrees(a) - 60, 0, 0]))
    if style == "spikes":
        for i in range(12):
            a = 2 * math.pi * i / 12
            y, z = math.sin(a) * (R + 0.02), math.cos(a) * (R + 0.02)
            for s in (1, -1):
                m.append(cone(0.05, 0.18, [s * (width / 2 - 0.04), y, z], acc_c, 6,
                              [90 - math.degrees(a), 0, 0]))
    if style == "rainbow":
        m.append(sphere(0.2, [width / 2 + 0.08, 0, 0], acc_c, 10, 6, [0.5, 1, 1]))
        m.append(sphere(0.2, [-width / 2 - 0.08, 0, 0], acc_c, 10, 6, [0.5, 1, 1]))
    rim_path = mesh("Meshes/Game/Wheels/" + name + "Rim", m)
    return tire_path, rim_path


def wheel_material(name):
    if name.startswith("Legend"):
        return "Materials/Game/WheelGlow"
    if name.startswith("Epic"):
        return "Materials/Game/WheelBright"
    return "Materials/Game/Wheel"


# ----------------------------------------------------------------------------------------------
# Decorations

def decoration_clip(name, duration, curves):
    return clip("Animations/Player/" + name, duration, curves)


def decorations():
    R = WHEEL_RADIUS
    skin, shirt, pants = hexc("#ffd0a8"), hexc("#ff5b5b"), hexc("#3b5ba9")
    out = []

    # A stick rider balancing on top, pedalling.
    body = mesh("Meshes/Game/Decorations/StickmanBody", [
        capsule(0.09, 0.55, [0, 0.4, 0], shirt),
        sphere(0.14, [0, 0.8, 0], skin),
        capsule(0.04, 0.4, [0.16, 0.45, 0.05], skin, [40, 0, 20]),
        capsule(0.04, 0.4, [-0.16, 0.45, 0.05], skin, [40, 0, -20]),
    ])
    leg = mesh("Meshes/Game/Decorations/StickmanLeg", [capsule(0.05, 0.4, [0, -0.17, 0], pants)])
    decoration_clip("StickmanPedal", 0.8, [
        {"target": "LegL", "property": "localEulerAngles.x", "interpolation": "smooth",
         "keys": keys([(0, 35), (0.4, -35), (0.8, 35)])},
        {"target": "LegR", "property": "localEulerAngles.x", "interpolation": "smooth",
         "keys": keys([(0, -35), (0.4, 35), (0.8, -35)])},
        {"target": "Body", "property": "localPosition.y", "interpolation": "smooth",
         "keys": keys([(0, 0.3), (0.2, 0.34), (0.4, 0.3), (0.6, 0.34), (0.8, 0.3)])}])
    out.append({"name": "Stickman", "position": [0, R, 0], "active": False,
                "components": [{"type": "Animator", "states": [{"name": "Pedal", "clip": "Animations/Player/StickmanPedal"}]},
                               {"type": "PlayerDecoration", "coefficent": 0.6, "animator": "Decorations/Stickman"}],
                "children": [
                    {"name": "Body", "position": [0, 0.3, 0], "components": renderer(body, "Materials/Game/Vertex")},
                    {"name": "LegL", "position": [0.07, 0.32, 0], "components": renderer(leg, "Materials/Game/Vertex")},
                    {"name": "LegR", "position": [-0.07, 0.32, 0], "components": renderer(leg, "Materials/Game/Vertex")}]})

    # A hamster running on top of the wheel.
    fur, pink = hexc("#e8a65a"), hexc("#ff9fb0")
    ham = mesh("Meshes/Game/Decorations/Hamster", [
        sphere(0.24, [0, 0.2, 0], fur, 12, 8, [1, 0.85, 1.25]),
        sphere(0.16, [0, 0.28, -0.26], fur, 10, 6),
        sphere(0.06, [0.1, 0.42, -0.26], pink), sphere(0.06, [-0.1, 0.42, -0.26], pink),
        sphere(0.03, [0.06, 0.3, -0.41], BLACK), sphere(0.03, [-0.06, 0.3, -0.41], BLACK),
        sphere(0.12, [0, 0.17, 0.05], hexc("#fff1dc"), 8, 6, [1.2, 1, 1.4]),
    ])
    decoration_clip("HamsterRun", 0.4, [
        {"target": "Body", "property": "localPosition.y", "interpolation": "smooth",
         "keys": keys([(0, 0.0), (0.2, 0.08), (0.4, 0.0)])},
        {"target": "Body", "property": "localEulerAngles.x", "interpolation": "smooth",
         "keys": keys([(0, 6), (0.2, -6), (0.4, 6)])}])
    out.append({"name": "Hamster", "position": [0, R, 0], "active": False,
                "components": [{"type": "Animator", "states": [{"name": "Run", "clip": "Animations/Player/HamsterRun"}]},
                               {"type": "PlayerDecoration", "coefficent": 0.8, "animator": "Decorations/Hamster"}],
                "children": [{"name": "Body", "components": renderer(ham, "Materials/Game/Vertex")}]})

    # Vehicles built around the big wheel: it is their front wheel or drum.
    def vehicle(name, parts, small_wheel_color, rear_z, clip_name, bob):
        body_mesh = mesh("Meshes/Game/Decorations/" + name, parts)
        small = mesh("Meshes/Game/Decorations/" + name + "Wheel", [
            cyl(0.32, 0.3, [0, 0, 0], small_wheel_color, AXLE, 14),
            cyl(0.16, 0.32, [0, 0, 0], hexc("#d0d0d0"), AXLE, 10)])
        decoration_clip(clip_name, 0.6, [
            {"target": "Body", "property": "localPosition.y", "interpolation": "smooth",
             "keys": keys([(0, 0), (0.3, bob), (0.6, 0)])},
            {"target": "RearL", "property": "localEulerAngles.x", "keys": keys([(0, 0), (0.3, 180), (0.6, 359)])},
            {"target": "RearR", "property": "localEulerAngles.x", "keys": keys([(0, 0), (0.3, 180), (0.6, 359)])}])
        return {"name": name, "active": False,
                "components": [{"type": "Animator", "states": [{"name": "Drive", "clip": "Animations/Player/" + clip_name}]},
                               {"type": "PlayerDecoration", "coefficent": 0.5, "animator": "Decorations/" + name}],
                "children": [
                    {"name": "Body", "components": renderer(body_mesh, "Materials/Game/Vertex")},
                    {"name": "RearL", "position": [0.75, -R + 0.32, rear_z], "components": renderer(small, "Materials/Game/Vertex")},
                    {"name": "RearR", "position": [-0.75, -R + 0.32, rear_z], "components": renderer(small, "Materials/Game/Vertex")}]}

    red, glass, grey = hexc("#e53935"), hexc("#9fd8ff"), hexc("#5b5f66")
    out.append(vehicle("Truck", [
        box([1.3, 0.9, 1.2], [0, 0.15, 1.25], red),
        box([1.2, 0.5, 0.9], [0, 0.85, 1.15], red),
        box([1.22, 0.34, 0.05], [0, 0.88, 0.7], glass),
        box([1.5, 0.6, 1.8], [0, 0.25, 2.75], hexc("#f2f2f2")),
        box([0.4, 0.14, 0.9], [0, -0.15, 0.45], grey),
        box([0.16, 0.1, 0.06], [0.45, 0.2, 0.64], hexc("#fff3a0")),
        box([0.16, 0.1, 0.06], [-0.45, 0.2, 0.64], hexc("#fff3a0")),
    ], BLACK, 2.9, "TruckDrive", 0.05))
    green, sand = hexc("#5b8c3a"), hexc("#c9b48a")
    out.append(vehicle("Jeep", [
        box([1.2, 0.5, 1.9], [0, 0.05, 1.6], green),
        box([1.1, 0.05, 0.6], [0, 0.65, 1.15], glass, [-20, 0, 0]),
        cyl(0.04, 0.7, [0.5, 0.65, 1.9], grey), cyl(0.04, 0.7, [-0.5, 0.65, 1.9], grey),
        box([1.04, 0.06, 0.06], [0, 1.0, 1.9], grey),
        box([0.45, 0.35, 0.45], [0.25, 0.45, 1.85], sand), box([0.45, 0.35, 0.45], [-0.25, 0.45, 1.85], sand),
        box([0.35, 0.35, 0.2], [0, 0.2, 2.6], BLACK),
    ], BLACK, 2.3, "JeepDrive", 0.08))
    yellow = hexc("#ffc21a")
    out.append(vehicle("Roller", [
        box([0.12, 0.9, 1.1], [0.5, 0.35, 0.35], yellow), box([0.12, 0.9, 1.1], [-0.5, 0.35, 0.35], yellow),
        box([1.3, 0.7, 1.6], [0, 0.2, 1.6], yellow),
        box([1.0, 0.08, 1.0], [0, 1.25, 1.45], yellow),
        cyl(0.03, 0.7, [0.45, 0.9, 1.05], grey), cyl(0.03, 0.7, [-0.45, 0.9, 1.05], grey),
        box([0.5, 0.12, 0.5], [0, 0.6, 1.6], BLACK),
        cyl(0.07, 0.5, [0.35, 0.8, 2.1], grey),
        capsule(0.1, 0.45, [0, 0.85, 1.6], hexc("#ff7a2e")), sphere(0.11, [0, 1.13, 1.6], skin),
    ], yellow, 2.1, "RollerDrive", 0.03))
    return out


def wheel_template():
    models = []
    meshes = []
    for i, (name, tyre, rim, accent, spokes, style, width) in enumerate(WHEELS):
        tire_path, rim_path = wheel_meshes(name, tyre, rim, accent, spokes, style, width)
        meshes.append({"tire": tire_path, "rim": rim_path})
        mat = wheel_material(name)
        models.append({"name": name, "active": i == 0, "children": [
            {"name": "Tire", "components": renderer(tire_path, "Materials/Game/Wheel") + [{"type": "DecalReceiver"}]},
            {"name": "Rim", "components": renderer(rim_path, mat)}]})
    write("Prefabs/Player/Wheel", {
        "name": "Wheel", "tag": "Player", "position": [0, WHEEL_RADIUS + 0.02, 0],
        "components": [
            # Heavy; until the first touch it may only settle onto the road.
            {"type": "Rigidbody", "mass": 6,
             "constraints": ["FreezePositionX", "FreezePositionZ", "FreezeRotation"]},
            {"type": "SphereCollider", "radius": WHEEL_RADIUS},
            dict({"type": "PanGestureRecognizer", "direction": "horizontal"}, **FEEL),
            {"type": "Player", "wheelContainer": "WheelContainer", "tire": "WheelContainer/Models/RareA/Tire",
             "wheelMeshes": meshes, "decorationContainer": "Decorations"},
        ],
        "children": [
            {"name": "WheelContainer", "children": [{"name": "Models", "children": models}]},
            {"name": "Decorations", "children": decorations()},
        ]})


# ----------------------------------------------------------------------------------------------
# Finish, key, truck, confetti

def finish_pieces():
    write("Prefabs/Roads/Confetti", {
        "name": "Confetti", "rotation": [-90, 0, 0],
        "components": [{"type": "ParticleSystem", "material": "Materials/Game/Confetti", "loop": False,
                        "duration": 1, "playOnAwake": True, "emissionRate": 0,
                        "bursts": [{"time": 0, "count": 45}], "shapeAngle": 35, "startSpeed": 6,
                        "startLifetime": 1.4, "startSize": 0.14, "variation": 0.5, "gravityModifier": 1,
                        "randomColor": True, "startColor": "#ffd21a", "startColor2": "#ff4d8d",
                        "colorOverLifetime": True, "maxParticles": 60}]})

    tile = mesh("Meshes/Game/Roads/FinishTile", [box([0.9, 0.1, 0.5], [0, 0.05, 0], [1, 1, 1])])
    white, check = hexc("#f4f4f4"), hexc("#202020")
    arch_parts = [
        cyl(0.12, 3.6, [1.75, 1.8, 0], white, segments=10), cyl(0.12, 3.6, [-1.75, 1.8, 0], white, segments=10),
        sphere(0.2, [1.75, 3.65, 0], hexc("#ffd21a")), sphere(0.2, [-1.75, 3.65, 0], hexc("#ffd21a")),
    ]
    for i in range(10):
        for j in range(2):
            arch_parts.append(box([0.35, 0.3, 0.12], [-1.575 + i * 0.35, 3.0 + j * 0.3, 0],
                                  white if (i + j) % 2 == 0 else check))
    for i in range(6):
        for j in range(2):
            arch_parts.append(box([0.5, 0.02, 0.35], [-1.25 + i * 0.5, 0.01, -0.2 + j * 0.35],
                                  white if (i + j) % 2 == 0 else check))
    arch = mesh("Meshes/Game/Roads/FinishArch", arch_parts)
    clip("Animations/Levels/FinishCubeIdle", 1, [
        {"target": "", "property": "localScale", "keys": keys([(0, [1, 1, 1])])}], loop=False)
    clip("Animations/Levels/FinishCubePop", 0.35, [
        {"target": "", "property": "localScale", "interpolation": "smooth",
         "keys": keys([(0, [1, 1, 1]), (0.15, [1.25, 3.0, 1.25]), (0.35, [1.1, 1.6, 1.1])])}], loop=False)

    colors = ["#ff4d8d", "#ffd21a", "#2ed3ff"]

    def finish_children():
        kids = [
            {"name": "FinishTarget", "tag": "FinishTarget",
             "components": [{"type": "BoxCollider", "isTrigger": True, "size": [ROAD_WIDTH, 2.5, 0.3], "center": [0, 1.25, 0]},
                            {"type": "Target"}]},
            {"name": "Arch", "components": renderer(arch, "Materials/Game/Vertex")},
            {"name": "ConfettiLeft", "position": [1.75, 3.7, 0]},
            {"name": "ConfettiRight", "position": [-1.75, 3.7, 0]},
        ]
        for i in range(3):
            kids.append({"name": "Cube%d" % i, "position": [0, 0, -0.7 - i * 0.7],
                         "components": renderer(tile, "Materials/Game/FinishCube") + [
                             {"type": "BoxCollider", "isTrigger": True, "size": [0.9, 0.5, 0.5], "center": [0, 0.25, 0]},
                             {"type": "Animator", "states": [
                                 {"name": "Idle", "clip": "Animations/Levels/FinishCubeIdle"},
                                 {"name": "CubeScale", "clip": "Animations/Levels/FinishCubePop", "when": {"CubeScale": True}}]},
                             {"type": "FinishTrigger", "confettiParticle": "Prefabs/Roads/Confetti",
                              "confettiPos": None, "hlColor": colors[i]}]})
        return kids

    def wire_confetti(kids, prefix=""):
        # confettiPos is a path from the template root.
        for i, k in enumerate(kids):
            for c in k.get("components", []):
                if c["type"] == "FinishTrigger":
                    c["confettiPos"] = prefix + ("ConfettiLeft" if i % 2 == 0 else "ConfettiRight")
                    c["hlColor"] = hexc(c["hlColor"])
        return kids

    write("Prefabs/Roads/Finish", {"name": "Finish", "children": wire_confetti(finish_children())})

    # The truck that carries the wheel away in the tap-and-hold finish. The wheel stops on its low
    # bed at the level's right bound; the truck then shuts the ramp and drives off a little way.
    blue, glass, grey = hexc("#1e6fd9"), hexc("#9fd8ff"), hexc("#4a4d55")
    truck_body = mesh("Meshes/Game/Roads/Truck", [
        box([2.6, 0.12, 4.2], [0, 0.12, -2.2], grey),
        box([0.12, 0.6, 4.2], [1.25, 0.45, -2.2], blue), box([0.12, 0.6, 4.2], [-1.25, 0.45, -2.2], blue),
        box([2.6, 2.2, 1.8], [0, 1.3, -5.3], blue), box([2.4, 0.9, 0.06], [0, 1.8, -4.38], glass),
        box([2.7, 0.3, 1.9], [0, 0.3, -5.3], hexc("#222222")),
        box([0.3, 0.2, 0.06], [0.9, 0.9, -6.21], hexc("#fff3a0")), box([0.3, 0.2, 0.06], [-0.9, 0.9, -6.21], hexc("#fff3a0")),
    ] + [cyl(0.45, 0.35, [s * 1.3, 0.45, z], BLACK, AXLE, 12) for s in (1, -1) for z in (-1.0, -3.3, -5.3)])
    ramp = mesh("Meshes/Game/Roads/TruckRamp", [box([2.4, 0.08, 1.6], [0, 0, 0.8], hexc("#8d9198"))])
    clip("Animations/Levels/TruckWait", 1, [
        {"target": "Ramp", "property": "localEulerAngles.x", "keys": keys([(0, 8)])}], loop=False)
    clip("Animations/Levels/TruckAnim", 2.0, [
        {"target": "Ramp", "property": "localEulerAngles.x", "interpolation": "smooth",
         "keys": keys([(0, 8), (0.5, -88)])},
        {"target": "", "property": "localPosition.z", "interpolation": "smooth",
         "keys": keys([(0, 0), (0.5, 0), (2.0, -6)])},
        {"target": "", "property": "localPosition.y", "interpolation": "smooth",
         "keys": keys([(0, 0), (0.6, 0.06), (0.8, 0), (1.0, 0.04), (1.2, 0)])}], loop=False)
    kids = wire_confetti(finish_children())
    kids.append({"name": "Truck", "position": [0, 0, -2.6],
                 "components": renderer(truck_body, "Materials/Game/Vertex") + [
                     {"type": "Animator", "states": [
                         {"name": "Wait", "clip": "Animations/Levels/TruckWait"},
                         {"name": "TruckAnim", "clip": "Animations/Levels/TruckAnim", "when": {"TruckAnim": True}}]}],
                 "children": [{"name": "Ramp", "position": [0, 0.1, 0], "components": renderer(ramp, "Materials/Game/Vertex")}]})
    # The truck's animator is the first one in the instance: it goes before the cubes.
    kids.sort(key=lambda k: 0 if k["name"] == "Truck" else 1)
    write("Prefabs/Roads/finishPref2", {"name": "finishPref2", "children": kids})

    key = mesh("Meshes/Game/Roads/Key", [
        torus(0.22, 0.07, [0, 0.45, 0], [1, 1, 1], [90, 0, 0], 18, 6),
        cyl(0.06, 0.6, [0, -0.05, 0], [1, 1, 1], segments=8),
        box([0.18, 0.08, 0.1], [0.09, -0.2, 0], [1, 1, 1]),
        box([0.14, 0.08, 0.1], [0.07, -0.33, 0], [1, 1, 1]),
    ])
    clip("Animations/Levels/KeySpin", 2.0, [
        {"target": "", "property": "localEulerAngles.y", "keys": keys([(0, 0), (1.0, 180), (2.0, 359)])},
        {"target": "", "property": "localPosition.y", "interpolation": "smooth",
         "keys": keys([(0, 1.2), (1.0, 1.4), (2.0, 1.2)])}])
    clip("Animations/Levels/KeyCollect", 1.2, [
        {"target": "", "property": "localPosition.y", "interpolation": "smooth", "keys": keys([(0, 1.3), (1.2, 3.5)])},
        {"target": "", "property": "localEulerAngles.y", "keys": keys([(0, 0), (1.2, 720)])},
        {"target": "", "property": "localScale", "interpolation": "smooth",
         "keys": keys([(0, [1, 1, 1]), (0.4, [1.6, 1.6, 1.6]), (1.2, [0.01, 0.01, 0.01])])}], loop=False)
    write("Prefabs/Roads/Key", {
        "name": "Key", "tag": "KeyTarget",
        "components": [{"type": "BoxCollider", "isTrigger": True, "size": [ROAD_WIDTH, 2.2, 0.6], "center": [0, 1.1, 0]},
                       {"type": "Target"}],
        "children": [{"name": "KeyModel", "position": [0, 1.2, 0],
                      "components": renderer(key, "Materials/Game/Gold") + [
                          {"type": "Animator", "states": [
                              {"name": "Spin", "clip": "Animations/Levels/KeySpin"},
                              {"name": "KeyAnim", "clip": "Animations/Levels/KeyCollect", "when": {"KeyAnim": True}}]}]}]})

    gem = mesh("Meshes/Game/Roads/Diamond", [
        cone(0.25, 0.25, [0, 0.125, 0], hexc("#7fe8ff"), 6, [180, 0, 0]),
        cyl(0.25, 0.08, [0, 0.29, 0], hexc("#b8f4ff"), segments=6, top=0.17),
    ])
    return gem


# ----------------------------------------------------------------------------------------------
# Hazards: each opens and closes the way on a loop. Clip durations fall as the levels go on.

def hazard_meshes():
    steel, red, yellow, wood = hexc("#7d8189"), hexc("#e53935"), hexc("#ffc21a"), hexc("#8a5a34")
    meshes = {}
    meshes["GateFrame"] = mesh("Meshes/Game/Hazards/GateFrame", [
        box([0.3, 5.0, 0.3], [1.9, 2.5, 0], steel), box([0.3, 5.0, 0.3], [-1.9, 2.5, 0], steel),
        box([4.1, 0.35, 0.4], [0, 5.0, 0], yellow),
        box([0.5, 0.1, 0.5], [1.9, 0.05, 0], BLACK), box([0.5, 0.1, 0.5], [-1.9, 0.05, 0], BLACK)])
    meshes["Hammer"] = mesh("Meshes/Game/Hazards/Hammer", [
        cyl(0.08, 3.3, [0, -1.65, 0], steel, segments=8),
        cyl(0.45, 1.1, [0, -3.6, 0], red, [0, 0, 90], 14),
        cyl(0.47, 0.12, [0.5, -3.6, 0], yellow, [0, 0, 90], 14),
        cyl(0.47, 0.12, [-0.5, -3.6, 0], yellow, [0, 0, 90], 14),
        sphere(0.15, [0, 0, 0], yellow)])
    meshes["CrusherFrame"] = mesh("Meshes/Game/Hazards/CrusherFrame", [
        box([0.4, 4.6, 0.6], [1.85, 2.3, 0], steel), box([0.4, 4.6, 0.6], [-1.85, 2.3, 0], steel),
        box([4.1, 0.4, 0.8], [0, 4.7, 0], steel)]
        + [box([0.42, 0.3, 0.62], [s * 1.85, 0.4 + i * 0.9, 0], yellow if i % 2 == 0 else BLACK)
           for s in (1, -1) for i in range(5)])
    meshes["CrusherBlock"] = mesh("Meshes/Game/Hazards/CrusherBlock", [
        box([3.2, 1.6, 1.0], [0, 0, 0], red), box([3.25, 0.2, 1.05], [0, -0.7, 0], yellow),
        box([0.5, 0.3, 0.3], [0, 0.95, 0], steel)])
    meshes["DoorFrame"] = mesh("Meshes/Game/Hazards/DoorFrame", [
        box([0.3, 2.8, 0.5], [1.75, 1.4, 0], wood), box([0.3, 2.8, 0.5], [-1.75, 1.4, 0], wood),
        box([3.8, 0.35, 0.55], [0, 2.9, 0], wood),
        box([3.8, 0.06, 0.12], [0, 2.68, -0.25], steel)])
    meshes["DoorPanel"] = mesh("Meshes/Game/Hazards/DoorPanel", [
        box([1.6, 2.5, 0.25], [0, 1.25, 0], hexc("#3a78d8")),
        box([1.3, 0.12, 0.27], [0, 0.5, 0], yellow), box([1.3, 0.12, 0.27], [0, 2.0, 0], yellow),
        box([0.12, 1.5, 0.27], [0, 1.25, 0], yellow)])
    meshes["Wall"] = mesh("Meshes/Game/Hazards/Wall", [
        box([3.0, 1.4, 0.5], [0, 0, 0], hexc("#ff7a2e"))]
        + [box([0.5, 0.3, 0.52], [-1.25 + i * 0.5, 0.45, 0], BLACK if i % 2 else yellow) for i in range(6)])
    meshes["WallSlot"] = mesh("Meshes/Game/Hazards/WallSlot", [
        box([3.1, 0.03, 0.6], [0, 0.015, 0], BLACK),
        box([0.3, 0.7, 0.3], [1.75, 0.35, 0], yellow), box([0.3, 0.7, 0.3], [-1.75, 0.35, 0], yellow)])
    return meshes


TEMPOS = {"Slow": 3.2, "Mid": 2.6, "Fast": 2.0}


def hazard_clips():
    for tempo, T in TEMPOS.items():
        clip("Animations/Levels/Pendulum" + tempo, T, [
            {"target": "", "property": "localEulerAngles.z", "interpolation": "smooth",
             "keys": keys([(0, 68), (T / 2, -68), (T, 68)])}])
        clip("Animations/Levels/Crusher" + tempo, T, [
            {"target": "", "property": "localPosition.y",
             "keys": keys([(0, 3.4), (0.45 * T, 3.4), (0.55 * T, 0.85), (0.75 * T, 0.85), (T, 3.4)])}])
        for side, s in (("Left", 1), ("Right", -1)):
            clip("Animations/Levels/Door" + side + tempo, T, [
                {"target": "", "property": "localPosition.x", "interpolation": "smooth",
                 "keys": keys([(0, s * 2.4), (0.35 * T, s * 2.4), (0.5 * T, s * 0.8), (0.7 * T, s * 0.8),
                               (0.85 * T, s * 2.4), (T, s * 2.4)])}])
        clip("Animations/Levels/Wall" + tempo, T, [
            {"target": "", "property": "localPosition.y", "interpolation": "smooth",
             "keys": keys([(0, -0.8), (0.4 * T, -0.8), (0.55 * T, 0.7), (0.8 * T, 0.7), (T, -0.8)])}])


def animator(state, clip_path):
    return {"type": "Animator", "states": [{"name": state, "clip": clip_path}]}


def hazard(kind, tempo, z, index, meshes):
    name = "%s%d" % (kind, index)
    if kind == "Pendulum":
        return {"name": name, "tag": "Obstacle", "position": [0, 0, z],
                "components": renderer(meshes["GateFrame"], "Materials/Game/Hazard"),
                "children": [{"name": "Hammer", "position": [0, 4.9, 0],
                              "components": renderer(meshes["Hammer"], "Materials/Game/Hazard") + [
                                  animator("Swing", "Animations/Levels/Pendulum" + tempo),
                                  {"type": "BoxCollider", "isTrigger": True, "size": [1.1, 0.9, 0.9], "center": [0, -3.6, 0]},
                                  {"type": "Obstacle"}]}]}
    if kind == "Crusher":
        return {"name": name, "position": [0, 0, z],
                "components": renderer(meshes["CrusherFrame"], "Materials/Game/Hazard"),
                "children": [{"name": "Block", "position": [0, 3.4, 0],
                              "components": renderer(meshes["CrusherBlock"], "Materials/Game/Hazard") + [
                                  animator("Crush", "Animations/Levels/Crusher" + tempo),
                                  {"type": "BoxCollider", "isTrigger": True, "size": [3.0, 1.6, 0.9]},
                                  {"type": "Obstacle"}]}]}
    if kind == "Door":
        doors = []
        for side, s in (("Left", 1), ("Right", -1)):
            doors.append({"name": "Door" + side, "position": [s * 2.4, 0, 0],
                          "components": renderer(meshes["DoorPanel"], "Materials/Game/Hazard") + [
                              animator("Slide", "Animations/Levels/Door" + side + tempo),
                              {"type": "BoxCollider", "isTrigger": True, "size": [1.6, 2.5, 0.3], "center": [0, 1.25, 0]},
                              {"type": "Obstacle"}]})
        return {"name": name, "tag": "Obstacle", "position": [0, 0, z],
                "components": renderer(meshes["DoorFrame"], "Materials/Game/Hazard"), "children": doors}
    if kind == "Wall":
        return {"name": name, "position": [0, 0, z],
                "components": renderer(meshes["WallSlot"], "Materials/Game/Hazard"),
                "children": [{"name": "Wall", "position": [0, -0.8, 0],
                              "components": renderer(meshes["Wall"], "Materials/Game/Hazard") + [
                                  animator("Rise", "Animations/Levels/Wall" + tempo),
                                  {"type": "BoxCollider", "isTrigger": True, "size": [3.0, 1.4, 0.5]},
                                  {"type": "Obstacle"}]}]}
    raise ValueError(kind)


# ----------------------------------------------------------------------------------------------
# Environments: a ground and one props mesh on each side of the track, so a few draw calls each.

ENV_Z = (14.0, -78.0)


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
        p.append(sphere(0.75 * h, [x, 1.6 * h, z], leaves, 8, 5))
        p.append(sphere(0.5 * h, [x + 0.35 * h, 2.1 * h, z - 0.1], mix(leaves, [1, 1, 1], 0.12), 7, 5))
    elif kind == "pine":
        for i in range(3):
            p.append(cone((0.9 - i * 0.22) * h, 1.0 * h, [x, (1.3 + i * 0.6) * h, z], leaves, 7))
    elif kind == "palm":
        p = [cyl(0.12 * h, 2.6 * h, [x, 1.3 * h, z], trunk, segments=6, top=0.08 * h)]
        for i in range(6):
            a = 360 * i / 6
            dx, dz = math.cos(math.radians(a)) * 0.7 * h, math.sin(math.radians(a)) * 0.7 * h
            p.append(box([1.5 * h, 0.06, 0.35 * h], [x + dx, 2.5 * h, z + dz], leaves, [0, -a, -20]))
    return p


def env_props(name, rng):
    parts = []
    P = parts.extend
    c = hexc
    if name == "City":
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
                   sphere(0.14, [s * 1.7, 2.2, z], c("#fff3a0"), 6, 4)])
    elif name == "Jungle":
        for x, z, s in scatter(rng, 2.2, 0.8, 2.6, 9.0):
            P(tree(x, z, c("#6b4a2a"), c(rng.choice(["#2e8b3a", "#3fa34d", "#1f7a30", "#58b84a"])),
                   rng.uniform(0.9, 1.6), rng.choice(["round", "round", "palm"])))
            if rng.random() < 0.5:
                P([sphere(rng.uniform(0.4, 0.7), [x * 0.8, -0.2, z + 1], c("#2f9a40"), 7, 4, [1.4, 0.7, 1])])
            if rng.random() < 0.15:
                P([sphere(0.12, [x * 0.9, 0.1, z + 0.5], c("#ff4d8d"), 6, 4)])
    elif name == "Western":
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
                P([sphere(rng.uniform(0.4, 0.9), [x, -0.4, z], c("#a0714a"), 6, 4, [1.3, 0.8, 1.1])])
        for z in range(int(ENV_Z[0]), int(ENV_Z[1]), -3):
            for s in (1, -1):
                P([box([0.1, 0.9, 0.1], [s * 2.1, -0.25, z], c("#8a5a34")),
                   box([0.06, 0.1, 3.0], [s * 2.1, 0.05, z - 1.5], c("#8a5a34"))])
    elif name == "Snow":
        for x, z, s in scatter(rng, 3.0, 1.0, 2.8, 9.0):
            if rng.random() < 0.3:
                P([sphere(0.5, [x, -0.3, z], c("#ffffff"), 10, 6), sphere(0.36, [x, 0.4, z], c("#ffffff"), 10, 6),
                   sphere(0.25, [x, 0.92, z], c("#ffffff"), 8, 6), cone(0.06, 0.3, [x - s * 0.25, 0.92, z], c("#ff7a1a"), 6, [0, 0, s * 90]),
                   cyl(0.2, 0.3, [x, 1.22, z], c("#202020"), segments=8)])
            else:
                h = rng.uniform(1.0, 1.8)
                P(tree(x, z, c("#5a3d25"), c(rng.choice(["#2f6b4a", "#3f7f5a", "#255e40"])), h, "pine"))
                P([cone(0.45 * h, 0.4 * h, [x, 2.65 * h, z], c("#ffffff"), 7)])
            if rng.random() < 0.4:
                P([sphere(rng.uniform(0.6, 1.2), [x * 1.2, -0.6, z + 1], c("#f4f8ff"), 8, 4, [1.6, 0.5, 1.2])])
    elif name == "Desert":
        for x, z, s in scatter(rng, 4.5, 1.5, 4.0, 14.0):
            roll = rng.random()
            if roll < 0.5:
                rad = rng.uniform(2, 4)
                P([sphere(rad, [x, -0.7, z], c(rng.choice(["#e8c88a", "#dcb774", "#f0d49c"])), 10, 5, [1.6, 0.35, 1.0])])
            elif roll < 0.8:
                P(tree(x, z, c("#8a6a44"), c("#4f9a3a"), rng.uniform(1.0, 1.4), "palm"))
            else:
                P([cone(3.0, 3.0, [x + s * 4, 0.8, z], c("#d9b26a"), 4, [0, 45, 0])])
    elif name == "Japan":
        for i, (x, z, s) in enumerate(scatter(rng, 6.0, 1.0, 4.0, 9.0)):
            if i % 3 == 0:
                base = c("#c24f45")
                for k in range(3):
                    y = -0.7 + k * 1.4
                    P([box([2.0 - k * 0.4, 1.1, 2.0 - k * 0.4], [x + s * 1.3, y + 0.55, z], c("#f3e6d0")),
                       box([3.0 - k * 0.5, 0.2, 3.0 - k * 0.5], [x + s * 1.3, y + 1.2, z], c("#3a3f4a"))])
                P([cone(0.3, 0.9, [x + s * 1.3, 3.8, z], base, 6)])
            elif i % 3 == 1:
                P(tree(x, z, c("#5a3d3a"), c(rng.choice(["#ffb7d0", "#ff9ec0", "#ffd0e0"])), rng.uniform(0.9, 1.3)))
            else:
                red = c("#d9413a")
                P([cyl(0.12, 2.6, [x + 0.9, 0.6, z], red, segments=8), cyl(0.12, 2.6, [x - 0.9, 0.6, z], red, segments=8),
                   box([2.6, 0.2, 0.3], [x, 1.95, z], c("#202020")), box([2.2, 0.15, 0.22], [x, 1.55, z], red)])
    elif name == "Farm":
        for i, (x, z, s) in enumerate(scatter(rng, 5.0, 1.0, 4.0, 10.0)):
            if i % 4 == 0:
                red = c("#c9352f")
                P([box([3.0, 2.2, 3.6], [x + s * 1.5, 0.4, z], red),
                   box([3.2, 0.2, 2.6], [x + s * 1.5, 1.9, z + 0.9], c("#5a4a44"), [45, 0, 0]),
                   box([3.2, 0.2, 2.6], [x + s * 1.5, 1.9, z - 0.9], c("#5a4a44"), [-45, 0, 0]),
                   box([1.2, 1.4, 0.06], [x + s * 1.5, 0.0, z - 1.82], c("#ffffff"))])
            elif i % 4 == 1:
                P([cyl(0.8, 4.0, [x + s * 1.0, 1.3, z], c("#c8ccd2"), segments=10), sphere(0.8, [x + s * 1.0, 3.3, z], c("#9aa0a8"), 10, 5)])
            else:
                for k in range(rng.randint(1, 3)):
                    P([cyl(0.45, 0.8, [x + k * 0.9 * s, -0.25, z], c("#e8c35a"), [0, 0, 90], 10)])
        for z in range(int(ENV_Z[0]), int(ENV_Z[1]), -2):
            for s in (1, -1):
                P([box([0.1, 0.7, 0.1], [s * 2.2, -0.35, z], c("#f2efe8")),
                   box([0.05, 0.1, 2.0], [s * 2.2, -0.1, z - 1], c("#f2efe8"))])
    elif name == "Badlands":
        for x, z, s in scatter(rng, 5.0, 2.0, 4.0, 16.0):
            if rng.random() < 0.45:
                h, w = rng.uniform(2.5, 7), rng.uniform(2.5, 5)
                col = c(rng.choice(["#b8613f", "#a4502f", "#c9744f"]))
                P([cyl(w, h, [x + s * w * 0.5, h / 2 - 0.7, z], col, segments=7, top=w * 0.8),
                   cyl(w * 0.8, 0.3, [x + s * w * 0.5, h - 0.55, z], mix(col, [1, 1, 1], 0.2), segments=7)])
            else:
                P([sphere(rng.uniform(0.5, 1.3), [x, -0.5, z], c("#8a4a33"), 5, 4, [1.2, 0.8, 1.0])])
    elif name == "Village":
        roofs = ["#c9352f", "#3a6fb0", "#5a8a3a", "#8a5a34"]
        for i, (x, z, s) in enumerate(scatter(rng, 4.5, 0.8, 3.6, 8.0)):
            if i % 3 != 2:
                w, d, h = 2.4, 2.4, rng.uniform(1.6, 2.4)
                P([box([w, h, d], [x + s * 1.2, h / 2 - 0.7, z], c(rng.choice(["#f4ead6", "#e8dcc0", "#fff4e0"]))),
                   cone(2.0, 1.5, [x + s * 1.2, h + 0.05, z], c(rng.choice(roofs)), 4, [0, 45, 0]),
                   box([0.6, 1.0, 0.06], [x + s * 0.02, -0.2, z], c("#6b4a2a")),
                   box([0.5, 0.5, 0.06], [x + s * 1.2, h * 0.55 - 0.7, z - d / 2 - 0.02], c("#9fd8ff"))])
            else:
                P(tree(x, z, c("#6b4a2a"), c("#4f9a3a"), rng.uniform(0.9, 1.3)))
    elif name == "Temple":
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
                    P([box([0.8, 0.5, 0.8], [x * 1.8, -0.45, z + 2], stone, [0, rng.uniform(0, 90), 8])])
        for x, z, s in scatter(rng, 12.0, 2.0, 7.0, 10.0):
            P([box([4, 0.5, 4], [x + s * 2, -0.45, z], c("#c9b88e")), box([3, 0.5, 3], [x + s * 2, 0.05, z], c("#d8c9a6")),
               box([2, 2.0, 2], [x + s * 2, 1.3, z], c("#e8dcc0")), cone(1.6, 1.2, [x + s * 2, 2.9, z], c("#c24f45"), 4, [0, 45, 0])])
    elif name == "Chill":
        for x, z, s in scatter(rng, 3.5, 1.0, 3.0, 7.0):
            P(tree(x, z, c("#9a7a4a"), c("#3fbf5a"), rng.uniform(1.0, 1.5), "palm"))
            if rng.random() < 0.3:
                P([cyl(0.06, 1.8, [x * 0.8, 0.2, z + 1], c("#ffffff"), segments=6),
                   cone(1.0, 0.5, [x * 0.8, 1.2, z + 1], c(rng.choice(["#ff5b5b", "#ffd21a", "#2ed3ff"])), 8)])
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
        if name == "Chill":
            ground_parts.append(box([40, 0.2, length], [-34, -0.85, (ENV_Z[0] + ENV_Z[1]) / 2], hexc("#3fb4c9")))
        ground = mesh("Meshes/Game/Environments/%sGround" % name, ground_parts)
        props = env_props(name, rng)
        right = [p for p in props if p["position"][0] < 0]
        left = [p for p in props if p["position"][0] >= 0]
        children = [{"name": "Ground", "components": renderer(ground, "Materials/Game/Ground", False)}]
        for side, ps in (("PropsRight", right), ("PropsLeft", left)):
            if ps:
                m = mesh("Meshes/Game/Environments/%s%s" % (name, side), ps)
                children.append({"name": side, "components": renderer(m, "Materials/Game/Props")})
        write("Environments/%sEnvironment" % name, {"name": name + "Environment", "children": children})


# ----------------------------------------------------------------------------------------------
# Levels


def road_mesh(tiles):
    path = "Meshes/Game/Roads/Road%d" % tiles
    if OUT.has_content(path + "Up"):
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
        x = round(rng.uniform(-0.4, 0.4), 2)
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
    """Writes this family's files into out and shares the level count. shared["preview_level"]
    picks the level the preview scene shows (0 in the checked-in scene)."""
    global OUT
    OUT = out
    rows, kinds = load_levels()
    materials()
    road_materials()
    wheel_template()
    gem = finish_pieces()
    hazard_clips()
    hz = hazard_meshes()
    environments()
    levels(rows, kinds, gem, hz)
    preview_scene(shared.get("preview_level", 0))
    OUT = None
    shared["level_count"] = len(rows)
