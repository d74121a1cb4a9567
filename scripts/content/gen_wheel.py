"""The wheel template: its twenty-four models (tyre and rim meshes from the table below) and
the decorations that ride on or around it, one function each."""

import math

import track_kit
from track_kit import (
    AXLE, BLACK, FEEL, WHEEL_RADIUS, box, capsule, clip, cone, cyl, hexc, keys, mesh, mix, renderer,
    sphere, torus, write,
)

# ----------------------------------------------------------------------------------------------
# Wheels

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



def wheel_meshes(name, tyre, rim, accent, spokes, style, width):
    R = WHEEL_RADIUS
    tyre_c, rim_c, acc_c = hexc(tyre), hexc(rim), hexc(accent)
    t = []
    if style == "balloon":
        t.append(torus(R - 0.26, 0.26, [0, 0, 0], tyre_c, rot=AXLE, segments=28, tube_segments=10))
        t.append(cyl(R - 0.2, width * 0.7, [0, 0, 0], tyre_c, rot=AXLE, segments=24, caps=False))
    else:
        t.append(cyl(R - 0.04, width, [0, 0, 0], tyre_c, rot=AXLE, segments=28))
        t.append(torus(R - 0.08, 0.06, [width / 2 - 0.02, 0, 0], tyre_c, rot=AXLE, segments=28, tube_segments=6))
        t.append(torus(R - 0.08, 0.06, [-width / 2 + 0.02, 0, 0], tyre_c, rot=AXLE, segments=28, tube_segments=6))
    if style in ("treads", "stripe", "flame", "spikes", "rainbow"):
        n = 18
        for i in range(n):
            a = 2 * math.pi * i / n
            y, z = math.sin(a) * (R - 0.02), math.cos(a) * (R - 0.02)
            t.append(box([width * 0.9, 0.2, 0.07], [0, y, z], mix(tyre_c, [0, 0, 0], 0.3),
                         rot=[-math.degrees(a), 0, 0]))
    if style == "stripe":
        for s in (1, -1):
            t.append(torus(R - 0.12, 0.035, [s * (width / 2 + 0.005), 0, 0], acc_c, rot=AXLE, segments=28, tube_segments=6))
    if style == "rainbow":
        for i, c in enumerate(RAINBOW):
            for s in (1, -1):
                t.append(torus(R - 0.1 - i * 0.025, 0.014, [s * (width / 2 + 0.01), 0, 0], hexc(c), rot=AXLE, segments=28, tube_segments=4))
    tire_path = mesh("Meshes/Game/Wheels/" + name + "Tire", t)

    m = []
    disc = R - 0.3
    m.append(cyl(disc, width + 0.02, [0, 0, 0], mix(rim_c, [0, 0, 0], 0.45), rot=AXLE, segments=24))
    m.append(torus(disc, 0.05, [width / 2 + 0.02, 0, 0], rim_c, rot=AXLE, segments=24, tube_segments=6))
    m.append(torus(disc, 0.05, [-width / 2 - 0.02, 0, 0], rim_c, rot=AXLE, segments=24, tube_segments=6))
    for i in range(spokes):
        a = 2 * math.pi * i / spokes
        y, z = math.sin(a) * disc * 0.5, math.cos(a) * disc * 0.5
        m.append(box([width + 0.1, 0.09, disc * 1.0], [0, y, z], rim_c, rot=[-math.degrees(a), 0, 0]))
    m.append(cyl(0.16, width + 0.16, [0, 0, 0], acc_c, rot=AXLE, segments=12))
    m.append(cyl(0.07, width + 0.22, [0, 0, 0], rim_c, rot=AXLE, segments=8))
    if style == "flame":
        for i in range(8):
            a = 2 * math.pi * i / 8
            for s in (1, -1):
                y, z = math.sin(a) * (R - 0.12), math.cos(a) * (R - 0.12)
                m.append(cone(0.08, 0.3, [s * (width / 2 + 0.03), y, z], acc_c, segments=6,
                              rot=[-math.degrees(a) - 60, 0, 0]))
    if style == "spikes":
        for i in range(12):
            a = 2 * math.pi * i / 12
            y, z = math.sin(a) * (R + 0.02), math.cos(a) * (R + 0.02)
            for s in (1, -1):
                m.append(cone(0.05, 0.18, [s * (width / 2 - 0.04), y, z], acc_c, segments=6,
                              rot=[90 - math.degrees(a), 0, 0]))
    if style == "rainbow":
        m.append(sphere(0.2, [width / 2 + 0.08, 0, 0], acc_c, segments=10, rings=6, scale=[0.5, 1, 1]))
        m.append(sphere(0.2, [-width / 2 - 0.08, 0, 0], acc_c, segments=10, rings=6, scale=[0.5, 1, 1]))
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


# Colours shared by the decorations.
R = WHEEL_RADIUS
SKIN, SHIRT, PANTS = hexc("#ffd0a8"), hexc("#ff5b5b"), hexc("#3b5ba9")
GLASS, GREY = hexc("#9fd8ff"), hexc("#5b5f66")


def stickman():
    """A stick rider balancing on top, pedalling."""
    body = mesh("Meshes/Game/Decorations/StickmanBody", [
        capsule(0.09, 0.55, [0, 0.4, 0], SHIRT),
        sphere(0.14, [0, 0.8, 0], SKIN),
        capsule(0.04, 0.4, [0.16, 0.45, 0.05], SKIN, rot=[40, 0, 20]),
        capsule(0.04, 0.4, [-0.16, 0.45, 0.05], SKIN, rot=[40, 0, -20]),
    ])
    leg = mesh("Meshes/Game/Decorations/StickmanLeg", [capsule(0.05, 0.4, [0, -0.17, 0], PANTS)])
    decoration_clip("StickmanPedal", 0.8, [
        {"target": "LegL", "property": "localEulerAngles.x", "interpolation": "smooth",
         "keys": keys([(0, 35), (0.4, -35), (0.8, 35)])},
        {"target": "LegR", "property": "localEulerAngles.x", "interpolation": "smooth",
         "keys": keys([(0, -35), (0.4, 35), (0.8, -35)])},
        {"target": "Body", "property": "localPosition.y", "interpolation": "smooth",
         "keys": keys([(0, 0.3), (0.2, 0.34), (0.4, 0.3), (0.6, 0.34), (0.8, 0.3)])}])
    return {"name": "Stickman", "position": [0, R, 0], "active": False,
            "components": [{"type": "Animator", "states": [{"name": "Pedal", "clip": "Animations/Player/StickmanPedal"}]},
                           {"type": "PlayerDecoration", "coefficent": 0.6, "animator": "Decorations/Stickman"}],
            "children": [
                {"name": "Body", "position": [0, 0.3, 0], "components": renderer(body, "Materials/Game/Vertex")},
                {"name": "LegL", "position": [0.07, 0.32, 0], "components": renderer(leg, "Materials/Game/Vertex")},
                {"name": "LegR", "position": [-0.07, 0.32, 0], "components": renderer(leg, "Materials/Game/Vertex")}]}


def hamster():
    """A hamster running on top of the wheel."""
    fur, pink = hexc("#e8a65a"), hexc("#ff9fb0")
    ham = mesh("Meshes/Game/Decorations/Hamster", [
        sphere(0.24, [0, 0.2, 0], fur, segments=12, rings=8, scale=[1, 0.85, 1.25]),
        sphere(0.16, [0, 0.28, -0.26], fur, segments=10, rings=6),
        sphere(0.06, [0.1, 0.42, -0.26], pink), sphere(0.06, [-0.1, 0.42, -0.26], pink),
        sphere(0.03, [0.06, 0.3, -0.41], BLACK), sphere(0.03, [-0.06, 0.3, -0.41], BLACK),
        sphere(0.12, [0, 0.17, 0.05], hexc("#fff1dc"), segments=8, rings=6, scale=[1.2, 1, 1.4]),
    ])
    decoration_clip("HamsterRun", 0.4, [
        {"target": "Body", "property": "localPosition.y", "interpolation": "smooth",
         "keys": keys([(0, 0.0), (0.2, 0.08), (0.4, 0.0)])},
        {"target": "Body", "property": "localEulerAngles.x", "interpolation": "smooth",
         "keys": keys([(0, 6), (0.2, -6), (0.4, 6)])}])
    return {"name": "Hamster", "position": [0, R, 0], "active": False,
            "components": [{"type": "Animator", "states": [{"name": "Run", "clip": "Animations/Player/HamsterRun"}]},
                           {"type": "PlayerDecoration", "coefficent": 0.8, "animator": "Decorations/Hamster"}],
            "children": [{"name": "Body", "components": renderer(ham, "Materials/Game/Vertex")}]}


def vehicle(name, parts, small_wheel_color, rear_z, clip_name, bob):
    """A vehicle built around the big wheel: it is its front wheel or drum."""
    body_mesh = mesh("Meshes/Game/Decorations/" + name, parts)
    small = mesh("Meshes/Game/Decorations/" + name + "Wheel", [
        cyl(0.32, 0.3, [0, 0, 0], small_wheel_color, rot=AXLE, segments=14),
        cyl(0.16, 0.32, [0, 0, 0], hexc("#d0d0d0"), rot=AXLE, segments=10)])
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


def truck():
    """A red truck whose front wheel the big wheel is."""
    red = hexc("#e53935")
    return vehicle("Truck", [
        box([1.3, 0.9, 1.2], [0, 0.15, 1.25], red),
        box([1.2, 0.5, 0.9], [0, 0.85, 1.15], red),
        box([1.22, 0.34, 0.05], [0, 0.88, 0.7], GLASS),
        box([1.5, 0.6, 1.8], [0, 0.25, 2.75], hexc("#f2f2f2")),
        box([0.4, 0.14, 0.9], [0, -0.15, 0.45], GREY),
        box([0.16, 0.1, 0.06], [0.45, 0.2, 0.64], hexc("#fff3a0")),
        box([0.16, 0.1, 0.06], [-0.45, 0.2, 0.64], hexc("#fff3a0")),
    ], BLACK, 2.9, "TruckDrive", 0.05)


def jeep():
    """A green jeep whose front wheel the big wheel is."""
    green, sand = hexc("#5b8c3a"), hexc("#c9b48a")
    return vehicle("Jeep", [
        box([1.2, 0.5, 1.9], [0, 0.05, 1.6], green),
        box([1.1, 0.05, 0.6], [0, 0.65, 1.15], GLASS, rot=[-20, 0, 0]),
        cyl(0.04, 0.7, [0.5, 0.65, 1.9], GREY), cyl(0.04, 0.7, [-0.5, 0.65, 1.9], GREY),
        box([1.04, 0.06, 0.06], [0, 1.0, 1.9], GREY),
        box([0.45, 0.35, 0.45], [0.25, 0.45, 1.85], sand), box([0.45, 0.35, 0.45], [-0.25, 0.45, 1.85], sand),
        box([0.35, 0.35, 0.2], [0, 0.2, 2.6], BLACK),
    ], BLACK, 2.3, "JeepDrive", 0.08)


def roller():
    """A yellow road roller whose drum the big wheel is."""
    yellow = hexc("#ffc21a")
    return vehicle("Roller", [
        box([0.12, 0.9, 1.1], [0.5, 0.35, 0.35], yellow), box([0.12, 0.9, 1.1], [-0.5, 0.35, 0.35], yellow),
        box([1.3, 0.7, 1.6], [0, 0.2, 1.6], yellow),
        box([1.0, 0.08, 1.0], [0, 1.25, 1.45], yellow),
        cyl(0.03, 0.7, [0.45, 0.9, 1.05], GREY), cyl(0.03, 0.7, [-0.45, 0.9, 1.05], GREY),
        box([0.5, 0.12, 0.5], [0, 0.6, 1.6], BLACK),
        cyl(0.07, 0.5, [0.35, 0.8, 2.1], GREY),
        capsule(0.1, 0.45, [0, 0.85, 1.6], hexc("#ff7a2e")), sphere(0.11, [0, 1.13, 1.6], SKIN),
    ], yellow, 2.1, "RollerDrive", 0.03)


# In the order the wheel's decoration container lists them.
DECORATIONS = [stickman, hamster, truck, jeep, roller]


def decorations():
    return [make() for make in DECORATIONS]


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


def generate(out, shared):
    track_kit.OUT = out
    wheel_template()
    track_kit.OUT = None
