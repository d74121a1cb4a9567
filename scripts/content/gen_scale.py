"""The scale parts of a normal level row: a row of scripts/content/levels.json with a "scale" entry
becomes a level the wheel rolls through by itself, growing while a finger is down. The entry lists
its big objects ("big": kind and z) and its low beams ("beams": z values):

    "scale": {"big": [["Apple", -9.0], ["SodaCan", -20.0]], "beams": [-14.0]}

It may also set the level's own "speed", "scale" and "scaleDuration" (the wheel's pan value a step,
its growth factor and the seconds growing takes), so that each scale level plays differently.
A big object stands raised on a stand, out of reach of the wheel at its own size, so only a grown
wheel flattens it; a low beam spans the road above the wheel at its own size, so a grown wheel hits
it. Run through the pipeline: python3 scripts/content/build.py
"""

import track_kit
from track_kit import box, mesh, renderer

# How much bigger than usual a big object is, and the height its stand lifts it to: the wheel's axle
# is at 0.92 (2.76 grown), and an object is smashed only by a wheel within 1.4 of its height.
BIG_SCALE = 2.2
STAND_HEIGHT = 2.45
# The beam's underside: above the wheel's top (1.84) at its own size, far below a grown one's.
BEAM_BOTTOM = 2.5
BEAM_DEPTH = 0.5

STEEL, YELLOW, BLACK, WOOD = [0.49, 0.51, 0.54], [1.0, 0.76, 0.1], [0.1, 0.1, 0.1], [0.54, 0.35, 0.2]


def meshes():
    if track_kit.OUT.has_content("Meshes/Game/Hazards/LowBeam"):
        return "Meshes/Game/Hazards/LowBeam", "Meshes/Game/Props/BigStand"  # an earlier row wrote them
    beam = mesh("Meshes/Game/Hazards/LowBeam", [
        box([0.3, BEAM_BOTTOM + 0.9, 0.3], [1.9, (BEAM_BOTTOM + 0.9) / 2, 0], STEEL),
        box([0.3, BEAM_BOTTOM + 0.9, 0.3], [-1.9, (BEAM_BOTTOM + 0.9) / 2, 0], STEEL),
        box([4.1, BEAM_DEPTH, 0.4], [0, BEAM_BOTTOM + BEAM_DEPTH / 2, 0], YELLOW),
        box([0.9, BEAM_DEPTH + 0.02, 0.42], [-0.9, BEAM_BOTTOM + BEAM_DEPTH / 2, 0], BLACK),
        box([0.9, BEAM_DEPTH + 0.02, 0.42], [0.9, BEAM_BOTTOM + BEAM_DEPTH / 2, 0], BLACK)])
    # Two posts at the road's edges and a thin bar between them that the object sits on.
    stand = mesh("Meshes/Game/Props/BigStand", [
        box([0.25, STAND_HEIGHT, 0.25], [1.8, STAND_HEIGHT / 2, 0], WOOD),
        box([0.25, STAND_HEIGHT, 0.25], [-1.8, STAND_HEIGHT / 2, 0], WOOD),
        box([3.85, 0.08, 0.2], [0, STAND_HEIGHT - 0.04, 0], WOOD)])
    return beam, stand


def clearance(row):
    """(z, distance) pairs that the level's ordinary objects keep clear of."""
    entry = row["scale"]
    return [(z, 2.5) for z in entry.get("beams", [])] + [(z, 2.5) for _, z in entry.get("big", [])]


def add(row, children, smashables, level_component):
    """Turns the level being built into a scale level: its component, beams and big objects."""
    level_component["type"] = "ScaleLevel"
    entry = row["scale"]
    for field in ("speed", "scale", "scaleDuration"):
        if field in entry:
            level_component[field] = entry[field]
    beam, stand = meshes()
    for k, z in enumerate(entry.get("beams", [])):
        children.append({"name": "LowBeam%d" % k, "tag": "Obstacle", "position": [0, 0, z],
                         "components": renderer(beam, "Materials/Game/Hazard"),
                         "children": [{"name": "Bar", "position": [0, BEAM_BOTTOM + BEAM_DEPTH / 2, 0],
                                       "components": [{"type": "BoxCollider", "isTrigger": True,
                                                       "size": [3.6, BEAM_DEPTH, 0.4]},
                                                      {"type": "Obstacle"}]}]})
    big = smashables.setdefault("children", [])
    for k, (kind, z) in enumerate(entry.get("big", [])):
        children.append({"name": "BigStand%d" % k, "position": [0, 0, z],
                         "components": renderer(stand, "Materials/Game/Props")})
        big.append({"prefab": "Prefabs/Smashables/" + kind, "name": "Big%s_%d" % (kind, k),
                    "position": [0, STAND_HEIGHT, z], "scale": [BIG_SCALE] * 3})
