"""The level map's dots as sprite files under content/Sprites/: MapLevelItem<N> for a played level of
environment N (1 City ... 11 Chill, the game's Environment numbers), MapLevelItemEmpty for a level
not played yet, each also in a Large form (MapLevelItemLarge<N>, MapLevelItemLargeEmpty) with a gold
rim, and MapPin, the marker over the level to play next.

A played dot is a disc in its environment's colour with that environment's emblem in white; the
format of the files is described in content/README.md ("Sprites"). `python3 scripts/content/build.py`
writes them.
"""

import gen_levels
import kit
from gen_icons import box, circle, layer, segment
from track_kit import ENVIRONMENTS  # in the game's order: their numbers are their positions from 1

COLOURS = {
    "City": "#4f7cff", "Jungle": "#27ae60", "Western": "#ff8a2a", "Snow": "#56ccf2", "Desert": "#f2b33d",
    "Japan": "#ff5d8f", "Farm": "#e74c3c", "Badlands": "#a0522d", "Village": "#16b3a3", "Temple": "#9b51e0",
    "Chill": "#2d3a8c",
}
WHITE, INK = "#ffffff", "#2b2d42"
GOLD, GOLD_DARK = "#ffc81e", "#c77d00"


def shade(colour, factor):
    """The colour with each channel scaled by factor (below 1 darker, above 1 towards white)."""
    rgb = [int(colour[i:i + 2], 16) for i in (1, 3, 5)]
    if factor <= 1:
        out = [round(c * factor) for c in rgb]
    else:
        out = [round(c + (255 - c) * (factor - 1)) for c in rgb]
    return "#" + "".join("%02x" % min(255, max(0, c)) for c in out)


def polygon(points):
    return {"shape": "polygon", "points": points}


# Emblems, drawn in white inside a radius of about 0.55.

def city():
    return [polygon([[-0.5, -0.42], [0.5, -0.42], [0.5, -0.3], [-0.5, -0.3]]),
            box([-0.3, -0.1], [0.13, 0.28], 0.03), box([0.0, 0.04], [0.14, 0.42], 0.03),
            box([0.3, -0.16], [0.12, 0.22], 0.03)]


def jungle():
    return [box([0, -0.3], [0.08, 0.2], 0.03),
            {"shape": "union", "of": [circle([-0.22, 0.04], 0.24), circle([0.22, 0.04], 0.24),
                                      circle([0, 0.26], 0.28)]}]


def western():
    return [segment([0, -0.45], [0, 0.42], 0.13),
            segment([-0.32, -0.02], [0, -0.02], 0.09), segment([-0.32, -0.02], [-0.32, 0.24], 0.09),
            segment([0.3, 0.1], [0, 0.1], 0.09), segment([0.3, 0.1], [0.3, 0.34], 0.09)]


def snow():
    arms = [segment([-0.5, 0], [0.5, 0], 0.06),
            segment([-0.25, -0.433], [0.25, 0.433], 0.06),
            segment([-0.25, 0.433], [0.25, -0.433], 0.06)]
    return arms + [circle([0, 0], 0.13)]


def desert():
    return [polygon([[-0.55, -0.36], [0.45, -0.36], [-0.05, 0.34]]), circle([0.32, 0.32], 0.15)]


def japan():
    return [box([0, 0.36], [0.52, 0.07], 0.05), box([0, 0.16], [0.4, 0.05]),
            segment([-0.27, 0.3], [-0.3, -0.45], 0.07), segment([0.27, 0.3], [0.3, -0.45], 0.07)]


def farm():
    barn = polygon([[-0.42, -0.42], [0.42, -0.42], [0.42, 0.08], [0, 0.42], [-0.42, 0.08]])
    door = box([0, -0.2], [0.15, 0.22])
    return [{"shape": "difference", "of": [barn, door]},
            segment([-0.12, -0.38], [0.12, -0.02], 0.035), segment([0.12, -0.38], [-0.12, -0.02], 0.035)]


def badlands():
    return [polygon([[-0.58, -0.38], [0.18, -0.38], [0.02, 0.2], [-0.42, 0.2]]),
            polygon([[0.1, -0.38], [0.58, -0.38], [0.46, -0.02], [0.24, -0.02]]),
            box([-0.2, 0.24], [0.26, 0.05], 0.02)]


def village():
    house = {"shape": "union", "of": [box([0, -0.16], [0.36, 0.28]),
                                      polygon([[-0.5, 0.1], [0.5, 0.1], [0, 0.5]]),
                                      box([0.26, 0.32], [0.07, 0.14])]}
    return [{"shape": "difference", "of": [house, box([-0.14, -0.26], [0.1, 0.18], 0.03),
                                           box([0.16, -0.02], [0.09, 0.09])]}]


def temple():
    return [polygon([[-0.52, 0.22], [0.52, 0.22], [0, 0.5]]), box([0, 0.15], [0.48, 0.05]),
            box([-0.3, -0.12], [0.07, 0.22]), box([0, -0.12], [0.07, 0.22]), box([0.3, -0.12], [0.07, 0.22]),
            box([0, -0.4], [0.5, 0.06], 0.02)]


def chill():
    moon = {"shape": "difference", "of": [circle([-0.08, 0.04], 0.42), circle([0.12, 0.18], 0.36)]}
    return [moon, {"shape": "star", "center": [0.3, -0.22], "outer": 0.2, "inner": 0.08}]


EMBLEMS = {"City": city, "Jungle": jungle, "Western": western, "Snow": snow, "Desert": desert,
           "Japan": japan, "Farm": farm, "Badlands": badlands, "Village": village, "Temple": temple,
           "Chill": chill}


def rim(large):
    """The edge of a dot: a dark outline, and for a large dot a gold rim inside it. Returns the layers
    and the radius left for the face."""
    if not large:
        return [layer(circle([0, 0], 0.96), INK)], 0.86
    return [layer(circle([0, 0], 0.96), GOLD_DARK), layer(circle([0, 0], 0.88), GOLD),
            layer({"shape": "star", "center": [0, 0.8], "outer": 0.2, "inner": 0.09}, WHITE)], 0.74


def shine(radius):
    # A lighter cap over the top of the face gives the dot a rounded, toy-like look.
    return {"shape": "intersection", "of": [circle([0, 0], radius), circle([0, radius * 0.5], radius * 0.62)]}


def played_dot(environment, large):
    colour = COLOURS[environment]
    layers, face = rim(large)
    layers += [layer(circle([0, 0], face), colour), layer(shine(face), shade(colour, 1.18))]
    scale = face / 0.86
    for shape in EMBLEMS[environment]():
        layers.append(layer(scaled(shape, scale), WHITE))
    return {"layers": layers}


def empty_dot(large):
    layers, face = rim(large)
    layers += [layer(circle([0, 0], face), "#eef1f8"), layer(shine(face), WHITE),
               layer(circle([0, 0], face * 0.34), "#c5cbe0")]
    return {"layers": layers}


def scaled(shape, s):
    """The shape shrunk about the centre by s (its points, centres, sizes and radii)."""
    out = {}
    for k, v in shape.items():
        if k in ("center", "from", "to", "half"):
            out[k] = [round(x * s, 4) for x in v]
        elif k == "points":
            out[k] = [[round(x * s, 4), round(y * s, 4)] for x, y in v]
        elif k in ("radius", "outer", "inner"):
            out[k] = round(v * s, 4)
        elif k == "of":
            out[k] = [scaled(o, s) for o in v]
        else:
            out[k] = v
    return out


def pin():
    """The marker over the next level: an orange drop pointing down, with a white centre."""
    drop = {"shape": "union", "of": [circle([0, 0.28], 0.56), polygon([[-0.48, 0.0], [0.48, 0.0], [0, -0.92]])]}
    return {"layers": [layer(dict(drop, grow=0.06), INK), layer(drop, "#ff9f1c"),
                       layer(circle([0, 0.28], 0.24), WHITE)]}


def sprites():
    out = {"MapPin": pin()}
    for large in (False, True):
        prefix = "MapLevelItem" + ("Large" if large else "")
        out[prefix + "Empty"] = empty_dot(large)
        for number, environment in enumerate(ENVIRONMENTS, 1):
            out[prefix + str(number)] = played_dot(environment, large)
    return out


def dot_environments(count):
    """The environment of each of the map's first `count` levels: the level table's, in order, and
    past its end the table again, as the game picks among the same levels from then on."""
    rows, _ = gen_levels.load_levels()
    return [rows[i % len(rows)]["environment"] for i in range(count)]


PIN_BOB = "Animations/UI/MapPinBob"


def pin_bob():
    """The pin over the next level hops gently, squashing a little where it lands."""
    return {"duration": 1.0, "loop": True, "curves": [
        {"target": "Pin", "property": "localPosition.y", "interpolation": "smooth",
         "keys": [{"time": 0, "value": 0}, {"time": 0.5, "value": 14}, {"time": 1.0, "value": 0}]},
        {"target": "Pin", "property": "localScale", "interpolation": "smooth",
         "keys": [{"time": 0, "value": [1.08, 0.92, 1]}, {"time": 0.15, "value": [1, 1, 1]},
                  {"time": 0.85, "value": [1, 1, 1]}, {"time": 1.0, "value": [1.08, 0.92, 1]}]}]}


def generate(out, shared):
    for name, sprite in sprites().items():
        out.content("Sprites/" + name, sprite, kit.dump_layers)
    out.content(PIN_BOB, pin_bob(), kit.dump_fitted)
