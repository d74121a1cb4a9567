"""The game's UI icons (coin, key, chest and the chest panel's two tiles, lock, star, gear, speaker,
hand, globe, motion, video) as sprite files under content/Sprites/.

A sprite file is a stack of shapes in the sprite's own square (-1 to 1, y up) that the engine
rasterises into its sprite atlas; the format is described in content/README.md ("Sprites").
`python3 scripts/content/build.py` writes them.
"""

import kit

GOLD, GOLD_DARK, GOLD_LIGHT = "#ffc81e", "#d98e04", "#ffe27a"
BROWN, BROWN_DARK, BROWN_LID = "#9a5b2b", "#6b3a17", "#b86e36"
STEEL, STEEL_DARK = "#b8c4d6", "#6d7a8f"
WHITE, INK = "#ffffff", "#3a3550"


def circle(center, radius, **extra):
    return dict(shape="circle", center=center, radius=radius, **extra)


def box(center, half, radius=0, **extra):
    node = dict(shape="box", center=center, half=half, **extra)
    if radius:
        node["radius"] = radius
    return node


def segment(start, end, radius):
    return dict(shape="segment", **{"from": start, "to": end}, radius=radius)


def layer(shape, color=None, hole=False):
    out = dict(shape)
    if hole:
        out["hole"] = True
    else:
        out["color"] = color
    return out


def coin():
    return {"layers": [
        layer(circle([0, 0], 0.94), GOLD_DARK),
        layer(circle([0, 0], 0.80), GOLD),
        layer(circle([0, 0], 0.62, outline=0.04), GOLD_LIGHT),
        layer({"shape": "star", "center": [0, -0.03], "outer": 0.42, "inner": 0.18}, GOLD_DARK),
    ]}


def key():
    return {"layers": [
        layer(circle([-0.48, 0.0], 0.34, outline=0.13), GOLD),
        layer(box([0.28, 0.0], [0.50, 0.11], 0.04), GOLD),
        layer(box([0.58, -0.22], [0.08, 0.16], 0.03), GOLD),
        layer(box([0.30, -0.18], [0.07, 0.12], 0.03), GOLD),
        layer(circle([-0.48, 0.0], 0.14), hole=True),
    ]}


def chest():
    return {"layers": [
        layer(box([0, -0.2], [0.9, 0.55], 0.12), BROWN_DARK),
        layer(box([0, -0.2], [0.8, 0.46], 0.08), BROWN),
        layer(box([0, 0.5], [0.9, 0.28], 0.22), BROWN_DARK),
        layer(box([0, 0.5], [0.8, 0.2], 0.16), BROWN_LID),
        layer(box([0, 0.22], [0.9, 0.06]), GOLD),
        layer(box([0, 0.1], [0.16, 0.2], 0.05), GOLD),
        layer(circle([0, 0.12], 0.06), BROWN_DARK),
    ]}


def chest_tile():
    """Background of a closed chest in the chest panel: a bright violet tile."""
    return {"layers": [
        layer(box([0, 0], [0.96, 0.96], 0.24), "#4b2fb0"),
        layer(box([0, 0.04], [0.88, 0.86], 0.18), "#7c5cff"),
        layer(box([0, 0.52], [0.74, 0.26], 0.16), "#9a83ff"),
        layer(circle([-0.66, 0.66], 0.07), "#d9ceff"),
        layer(circle([0.7, -0.7], 0.05), "#d9ceff"),
    ]}


def chest_open():
    """Background of an opened chest: a golden tile with a glow above the chest, whose lid stands open
    with coins inside; what it held is drawn over the upper half."""
    lid = {"shape": "polygon", "points": [[-0.66, -0.3], [0.66, -0.3], [0.52, 0.0], [-0.52, 0.0]]}
    return {"layers": [
        layer(box([0, 0], [0.96, 0.96], 0.24), "#f29e0c"),
        layer(box([0, 0.04], [0.88, 0.86], 0.18), "#ffe08a"),
        layer(circle([0, 0.3], 0.62), "#fff3c4"),
        layer(dict(lid, grow=0.05), BROWN_DARK),
        layer(lid, BROWN_LID),
        layer(circle([-0.24, -0.3], 0.13), GOLD_DARK),
        layer(circle([0.2, -0.28], 0.13), GOLD),
        layer(circle([-0.02, -0.26], 0.12), GOLD_LIGHT),
        layer(box([0, -0.6], [0.68, 0.3], 0.1), BROWN_DARK),
        layer(box([0, -0.6], [0.6, 0.23], 0.06), BROWN),
        layer(box([0, -0.46], [0.68, 0.05]), GOLD),
        layer(box([0, -0.56], [0.1, 0.12], 0.04), GOLD),
    ]}


def video():
    """A screen with a play mark, for the offers paid with a rewarded video."""
    return {"layers": [
        layer(box([0, 0], [0.9, 0.68], 0.2), WHITE),
        layer({"shape": "polygon", "points": [[-0.24, 0.36], [0.4, 0], [-0.24, -0.36]]}, hole=True),
    ]}


def lock():
    shackle = {"shape": "union", "of": [
        {"shape": "intersection", "of": [
            circle([0, 0.12], 0.42, outline=0.1),
            {"shape": "halfPlane", "normal": [0, 1], "offset": 0.12},
        ]},
        segment([-0.42, 0.12], [-0.42, -0.2], 0.1),
        segment([0.42, 0.12], [0.42, -0.2], 0.1),
    ]}
    keyhole = {"shape": "union", "of": [circle([0, -0.28], 0.12), box([0, -0.5], [0.05, 0.18])]}
    return {"layers": [
        layer(shackle, STEEL_DARK),
        layer(box([0, -0.38], [0.72, 0.55], 0.14), GOLD),
        layer(box([0, -0.38], [0.62, 0.45], 0.09), GOLD_LIGHT),
        layer(keyhole, BROWN_DARK),
    ]}


def star():
    points = {"shape": "star", "center": [0, -0.04], "outer": 0.92, "inner": 0.40}
    return {"layers": [
        layer(dict(points, grow=0.04), "#ff9d00"),
        layer(dict(points, grow=-0.07), "#ffd83a"),
    ]}


def gear():
    teeth = {"shape": "gear", "teeth": 8, "outer": 0.92, "inner": 0.74, "toothCosine": 0.2}
    return {"layers": [
        layer({"shape": "difference", "of": [teeth, circle([0, 0], 0.3)]}, STEEL_DARK),
        layer({"shape": "difference", "of": [circle([0, 0], 0.64), circle([0, 0], 0.36)]}, STEEL),
    ]}


def speaker():
    def wave(radius, start):
        return {"shape": "intersection", "of": [
            circle([-0.05, 0], radius, outline=0.07),
            {"shape": "halfPlane", "normal": [1, 0], "offset": start},
        ]}
    return {"layers": [
        layer(box([-0.6, 0], [0.2, 0.26], 0.05), WHITE),
        layer({"shape": "polygon", "points": [[-0.5, 0.26], [-0.05, 0.66], [-0.05, -0.66], [-0.5, -0.26]]},
              WHITE),
        layer(wave(0.42, 0.12), WHITE),
        layer(wave(0.74, 0.2), WHITE),
    ]}


def globe():
    """A globe of meridians and parallels, for the language choice."""
    def lens(radius):
        return {"shape": "intersection", "of": [circle([-0.5, 0], radius), circle([0.5, 0], radius)]}
    return {"layers": [
        layer(circle([0, 0], 0.86, outline=0.08), WHITE),
        layer({"shape": "difference", "of": [lens(0.9), lens(0.8)]}, WHITE),
        layer(segment([-0.84, 0], [0.84, 0], 0.045), WHITE),
        layer(segment([0, -0.84], [0, 0.84], 0.045), WHITE),
        layer(segment([-0.7, 0.42], [0.7, 0.42], 0.04), WHITE),
        layer(segment([-0.7, -0.42], [0.7, -0.42], 0.04), WHITE),
    ]}


def motion():
    """A ball with speed lines behind it, for the motion setting."""
    return {"layers": [
        layer(circle([0.32, 0], 0.44), WHITE),
        layer(segment([-0.86, 0.34], [-0.28, 0.34], 0.075), WHITE),
        layer(segment([-0.96, 0], [-0.2, 0], 0.075), WHITE),
        layer(segment([-0.86, -0.34], [-0.28, -0.34], 0.075), WHITE),
    ]}


def hand():
    """A hand pointing up with its index finger, for gesture hints: white with a dark outline."""
    shape = {"shape": "union", "of": [
        segment([-0.12, -0.1], [-0.12, 0.7], 0.15),
        box([0.1, -0.4], [0.4, 0.36], 0.2),
        segment([-0.3, -0.35], [-0.58, -0.05], 0.12),
    ]}
    return {"layers": [layer(dict(shape, grow=0.08), INK), layer(shape, WHITE)]}


ICONS = {"Coin": coin, "Key": key, "Chest": chest, "ChestTile": chest_tile, "ChestOpen": chest_open,
         "Video": video, "Lock": lock,
         "Star": star, "Gear": gear, "Speaker": speaker, "Hand": hand,
         "Globe": globe, "Motion": motion}


def generate(out, shared):
    for name, make in ICONS.items():
        out.content("Sprites/" + name, make(), kit.dump_layers)
