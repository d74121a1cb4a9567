"""Writes the smashable object templates (content/Prefabs/Smashables/<Name>.json), the gift boxes
(content/Prefabs/GiftBoxes/GiftBox<Item>.json) and docs/contact_sheet.md, and gives the game scene
its SoundManager's clip arrays, from the art that gen_smashables.py wrote earlier in the same build
(meshes, materials, the gallery scenes and its pieces table).

Run through the pipeline: python3 scripts/content/build.py

Ranges are signed distances d = object z - wheel z; a wheel rolling right (towards -z) sees d grow
from negative to positive and stands over the object at d = 0. The wheel's radius is 0.9, so it
first touches an object of height h about sqrt(0.81 - (0.9 - h)^2) before it, plus half the
object's depth."""

import math

import mesh_kit
from kit import dump_indented
from mesh_kit import box, cyl, torus

OUT = None  # the build's Output while generate() runs
WHEEL_RADIUS = 0.9

MAT_TOY = "Materials/Smashables/Toy"
MAT_GLOSSY = "Materials/Smashables/Glossy"
MAT_GLASS = "Materials/Smashables/Glass"
MAT_GLOW = "Materials/Smashables/Glow"




def write_json(rel, data):
    OUT.content(rel, data, lambda d: dump_indented(d, 1))


def read_json(rel):
    """A file the art generator wrote earlier in this build."""
    return OUT.content_json(rel)


# ---------------------------------------------------------------------------------------------
# Mesh extents, from the mesh descriptors (a box around every part, turned with the part).

def part_extent(p):
    s = p.get("scale", [1, 1, 1])
    shape = p["shape"]
    if shape == "sphere":
        r = p.get("radius", 0.5)
        e = [r, r, r]
    elif shape == "box":
        e = [x / 2 for x in p.get("size", [1, 1, 1])]
    elif shape in ("cylinder", "cone"):
        r = max(p.get("radius", 0.5), p.get("topRadius", 0))
        e = [r, p.get("height", 1) / 2, r]
    elif shape == "capsule":
        r = p.get("radius", 0.5)
        e = [r, max(p.get("height", 2) / 2, r), r]
    elif shape == "torus":
        r = p.get("radius", 0.5) + p.get("tube", 0.2)
        e = [r, p.get("tube", 0.2), r]
    else:  # plane
        sz = p.get("size", [1, 1])
        e = [sz[0] / 2, 0.0, sz[1] / 2]
    e = [abs(e[i] * s[i]) for i in range(3)]
    rot = p.get("rotation", [0, 0, 0])
    if any(abs(a) > 1e-6 for a in rot):
        # The box around the turned box (z first, then x, then y, as the engine turns).
        m = rotation_matrix(rot)
        e = [sum(abs(m[r][c]) * e[c] for c in range(3)) for r in range(3)]
    return e


def rotation_matrix(deg):
    x, y, z = (math.radians(a) for a in deg)
    rx = [[1, 0, 0], [0, math.cos(x), -math.sin(x)], [0, math.sin(x), math.cos(x)]]
    ry = [[math.cos(y), 0, math.sin(y)], [0, 1, 0], [-math.sin(y), 0, math.cos(y)]]
    rz = [[math.cos(z), -math.sin(z), 0], [math.sin(z), math.cos(z), 0], [0, 0, 1]]

    def mul(a, b):
        return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]
    return mul(ry, mul(rx, rz))


def mesh_bounds(rel):
    """(min, max) corners of a mesh descriptor's parts."""
    parts = read_json(rel)["parts"]
    lo, hi = [1e9] * 3, [-1e9] * 3
    for p in parts:
        c = p.get("position", [0, 0, 0])
        e = part_extent(p)
        for i in range(3):
            lo[i] = min(lo[i], c[i] - e[i])
            hi[i] = max(hi[i], c[i] + e[i])
    return lo, hi


def blend_shape_count(rel):
    return len(read_json(rel).get("blendShapes", []))


def contact(name):
    """How far before the object (in d) the wheel first touches it."""
    lo, hi = mesh_bounds("Meshes/Smashables/" + name)
    h = min(max(hi[1], 0.05), WHEEL_RADIUS)
    reach = math.sqrt(WHEEL_RADIUS ** 2 - (WHEEL_RADIUS - h) ** 2)
    return round(reach + 0.5 * (hi[2] - lo[2]) / 2, 2)


def top(name):
    return mesh_bounds("Meshes/Smashables/" + name)[1][1]


# ---------------------------------------------------------------------------------------------
# The objects: name -> (kind component, family). Item is the object's own name where one exists.

ITEMS = ["Apple", "EggCartoon", "IceBrick", "Lighter", "PaperCup", "SoccerBall", "SodaCan", "SpagettiSponge",
         "TidePod", "LightBulb", "Corn", "Eclair", "Jenga", "Poo", "Salami", "HotDog", "SoccerBall2", "Brick",
         "BathBomb", "IceCream", "Keyboard", "LongBalloon", "Mandarin", "MilkBox", "Octopus", "PiggyBank",
         "RubberChick", "RubberDuck", "RubikCube", "Squash", "ToothPaste", "Train", "Egg", "Spagetti", "Acne",
         "AmericanBall", "Ketchup"]

KINDS = {
    "Apple": "AppleSmashable", "Mandarin": "MandarinSmashable", "Poo": "PooSmashable",
    "Salami": "SalamiSmashable", "Acne": "AcneSmashable", "HotDog": "HotDogSmashable",
    "Eclair": "EclairSmashable", "IceCream": "IceCreamSmashable", "Honey": "HoneySmashable",
    "Epilation": "EpilationSmashable",
    "Squash": "SquashSmashable", "Egg": "EggSmashable", "TidePod": "TidePodSmashable",
    "Jelly": "BlendShapeSmashable", "Cupcake": "BlendShapeSmashable", "Marshmallow": "BlendShapeSmashable",
    "SoccerBall": "SoccerBallSmashable", "SoccerBall2": "SoccerBallSmashable",
    "AmericanBall": "AmericanBallSmashable", "Train": "TrainSmashable", "LongBalloon": "LongBalloonSmashable",
    "Octopus": "OctopusSmashable", "RubberDuck": "RubberDuckSmashable", "LightBulb": "LightBulbSmashable",
    "Lighter": "LighterSmashable", "RubikCube": "RubikCubeSmashable", "Diamond": "DiamondSmashable",
    "PiggyBank": "PiggyBankSmashable", "MilkBox": "MilkBoxSmashable",
    "Corn": "CornSmashable", "Jenga": "JengaSmashable", "Spagetti": "SpagettiSmashable",
    "BathBomb": "BathBombSmashable", "IceBrick": "IceBrickSmashable", "Brick": "IceBrickSmashable",
    "Keyboard": "KeyboardSmashable",
    "EggCartoon": "EggCartoonSmashable", "SpagettiSponge": "SpongeSmashable", "PaperCup": "PaperCupSmashable",
    "SodaCan": "SodaCanSmashable", "Ketchup": "KetchupSmashable", "ToothPaste": "ToothpasteSmashable",
    "RubberChick": "ChickenSmashable",
}

FIXED = {"Apple", "Mandarin", "Poo", "Salami", "Acne"}
ONE_RANGE = {"HotDog", "Eclair", "IceCream", "Honey", "Epilation"}
DATA = {"Squash", "Egg", "TidePod", "Jelly", "Cupcake", "Marshmallow"}
SQUASH_BURST = {"SoccerBall", "SoccerBall2", "AmericanBall", "Train", "LongBalloon", "Octopus", "RubberDuck",
                "RubikCube"}
ANY_BURST = {"LightBulb", "Lighter", "Diamond", "PiggyBank"}
RELEASED = {"Corn", "Jenga", "Spagetti"}
BRICKS = {"IceBrick", "Brick"}
MULTI = {"EggCartoon", "SpagettiSponge", "PaperCup", "SodaCan", "Ketchup", "ToothPaste"}

# Drawn larger than their art, so that what the wheel squashes reads on a phone: the templates
# that hold no collider at all (the wheel's physics never meets them, so the game plays the same to
# the last digit). Each grows by up to DRAWN_SCALE, but no taller than DRAWN_HEIGHT, which keeps it
# under the axle. Their ranges still come from the art's own size: the tyre meets the bigger object
# about a tenth of a unit before its squash begins, two frames at rolling speed.
DRAWN_SCALE = 1.4
DRAWN_HEIGHT = 0.8


def has_collider(obj):
    return (any(c["type"].endswith("Collider") for c in obj.get("components", []))
            or any(has_collider(child) for child in obj.get("children", [])))


def drawn_larger(data, height):
    """The template with its root scaled up as above, unless it holds a collider."""
    scale = round(min(DRAWN_SCALE, DRAWN_HEIGHT / max(height, 0.01)), 2)
    if has_collider(data) or scale <= 1:
        return data
    return dict(name=data.pop("name"), scale=[scale] * 3, **data)


# Effects by object (indices as each kind uses them).
EFFECTS = {
    "Apple": ["JuiceRed"], "Mandarin": ["JuiceOrange"], "Salami": ["JuiceRed"], "Acne": ["JuiceYellow"],
    "Squash": ["JuiceYellow"], "Egg": ["JuiceYellow"], "Jelly": ["JuiceRed"], "Cupcake": ["Crumbs"],
    "Marshmallow": ["JuiceWhite"], "LongBalloon": ["Confetti"], "Octopus": ["JuiceWhite"],
    "RubberDuck": ["Confetti"], "LightBulb": ["GlassShards"], "Lighter": ["Dust", "Crumbs"],
    "PiggyBank": ["GlassShards"], "MilkBox": ["JuiceWhite"], "BathBomb": ["Fizz", "Dust"],
    "SodaCan": ["Fizz", "JuiceBrown"], "Ketchup": ["JuiceRed", "JuiceRed", "JuiceRed"],
    "ToothPaste": ["JuiceWhite", "JuiceWhite", "JuiceWhite"],
}

HP = {"EggCartoon": 3, "SpagettiSponge": 3, "PaperCup": 3, "SodaCan": 3, "Ketchup": 5, "ToothPaste": 5,
      "Keyboard": 6, "IceBrick": 3, "Brick": 3}

# The SoundManager's arrays: every index a kind plays has a clip (arrays repeat a clip where a kind
# plays more indices than there are recordings).
SOUNDS = {
    "plasticSound": ["Plastic0", "Plastic1", "Plastic2", "Plastic1"],
    "woodSound": ["Wood0", "Wood1", "Wood2", "Wood1"],
    "duckSound": ["Duck0", "Duck1", "Duck2"],
    "fruitSound": ["Fruit0", "Fruit1", "Fruit2"],
    "stuckSound": ["Stuck0", "Stuck1", "Stuck2", "Stuck1"],
    "glassSound": ["Glass0", "Glass1", "Glass2"],
    "cartonSound": ["Carton0", "Carton1", "Carton2"],
    "squizySound": ["Squizy0", "Squizy1", "Squizy2", "Squizy0", "Squizy2"],
    "colaSound": ["Cola0", "Cola1", "Cola2"],
    "creamSound": ["Cream0", "Cream1", "Cream2"],
}


def gallery_materials():
    """Object name -> material, as the gallery scenes show them."""
    out = {}
    for n in range(1, 10):
        path = "scenes/SmashableGallery%d" % n
        if not OUT.has_content(path):
            break
        scene = read_json(path)
        for root in scene["roots"]:
            for c in root.get("components", []):
                if c.get("type") == "SkinnedMeshRenderer" and c["sharedMesh"].startswith("Meshes/Smashables/"):
                    out.setdefault(c["sharedMesh"][len("Meshes/Smashables/"):], c["material"])
    return out


PIECES = {}     # object name -> its pieces and exploder, from the art generator
MATERIALS = {}  # object name -> material, from the gallery scenes


def mesh(name):
    return "Meshes/Smashables/" + name


def skinned(rel, material):
    return {"type": "SkinnedMeshRenderer", "sharedMesh": rel, "material": material}


def static_mesh(rel, material):
    return [{"type": "MeshFilter", "mesh": rel}, {"type": "MeshRenderer", "material": material}]


def rng(a, b):
    return {"start": round(a, 3), "end": round(b, 3)}


# How the pieces of each break-apart object fly when it lets them go: speed outwards from the
# object's middle and upwards (units/s), spin (degrees/s), and the share of their height in the
# whole object at which they wait. Soft toys burst after their squash, so their pieces wait at
# the height of the flattened toy instead of standing up again as the whole animal.
LAUNCH_DEFAULT = {"out": 0.8, "up": 1.3, "spin": 300, "height": 1.0}
LAUNCH = {
    "Octopus": {"out": 1.1, "up": 1.2, "height": 0.3},
    "LongBalloon": {"out": 1.1, "up": 1.2, "height": 0.3},
    "RubberDuck": {"out": 1.1, "up": 1.2, "height": 0.3},
    "Keyboard": {"out": 0.9, "up": 1.9},
    "Brick": {"out": 1.1, "up": 1.7},
    "IceBrick": {"out": 1.1, "up": 1.7},
    "Jenga": {"out": 0.6, "up": 0.8, "spin": 180},
    "Spagetti": {"out": 0.8, "up": 0.7, "spin": 200},
    "Corn": {"out": 0.4, "up": 1.1},
}
# Towards the camera, which looks across the track from its -x side: pieces land in view.
LAUNCH_TOWARDS_CAMERA = -0.15
GOLDEN_ANGLE = math.pi * (3 - math.sqrt(5))


def launch(name, pieces):
    """Each piece's (velocity, spin, waiting height): outwards from the pieces' middle, turned a
    little by a golden-angle step so that pieces in a row (a brick, a keyboard) do not all fly
    along the row."""
    cfg = dict(LAUNCH_DEFAULT, **LAUNCH.get(name, {}))
    mid = [sum(p["position"][i] for p in pieces) / len(pieces) for i in (0, 2)]
    out = []
    for k, p in enumerate(pieces):
        a = GOLDEN_ANGLE * k
        dx, dz = p["position"][0] - mid[0], p["position"][2] - mid[1]
        n = math.hypot(dx, dz)
        dx, dz = (dx / n, dz / n) if n > 0.02 else (0.0, 0.0)
        dx, dz = dx + 0.6 * math.cos(a), dz + 0.6 * math.sin(a)
        n = math.hypot(dx, dz)
        v = [cfg["out"] * dx / n + LAUNCH_TOWARDS_CAMERA, cfg["up"], cfg["out"] * dz / n]
        # Tumbling about the horizontal axis across the piece's flight.
        spin = [cfg["spin"] * dz / n, 0.3 * cfg["spin"] * math.sin(a), -cfg["spin"] * dx / n]
        out.append(([round(c, 3) for c in v], [round(c, 1) for c in spin], cfg["height"]))
    return out


def piece_objects(name, material, kinematic=True, mass=0.3, skip=()):
    """The pieces of a break-apart object, each with its mesh, a box collider of its size, a
    rigid body waiting kinematic and the launch it flies off with when freed."""
    kids = []
    pieces = [p for p in PIECES[name]["pieces"] if p["piece"] not in skip]
    for p, (velocity, spin, height) in zip(pieces, launch(name, pieces)):
        lo, hi = mesh_bounds(p["mesh"])
        # A little smaller than the piece, so pieces that touch (a bundle of sticks, a stack of
        # blocks) do not start overlapping and fly apart when they are freed.
        size = [max(0.015, 0.8 * (hi[i] - lo[i])) for i in range(3)]
        centre = [(hi[i] + lo[i]) / 2 for i in range(3)]
        position = list(p["position"])
        if height != 1.0:
            # Lowered, but never with its collider in the road.
            position[1] = round(max(position[1] * height, -(centre[1] - size[1] / 2) + 0.005), 3)
        kids.append({"name": p["piece"], "position": position, "rotation": p["rotation"],
                     "components": static_mesh(p["mesh"], material) + [
                         {"type": "BoxCollider", "size": size, "center": centre},
                         {"type": "Rigidbody", "mass": mass, "isKinematic": kinematic},
                         {"type": "BurstPiece", "velocity": velocity, "spin": spin}]})
    return kids


def exploder_sphere(name):
    e = PIECES[name]["exploder"]
    return {"name": "Exploder", "components": [{"type": "SphereCollider", "center": e["center"], "radius": e["radius"]}]}


def fx_anchor(name, y):
    return {"name": "Fx", "position": [0, round(y, 3), 0]}


def effects_fields(name, anchor="Fx"):
    fx = EFFECTS.get(name, [])
    if not fx:
        return {}
    return {"particles": ["Prefabs/Effects/" + e for e in fx], "particlePos": [anchor] * len(fx)}


def fixed_curve_parts(name, comp, material, s, h):
    """Fills comp; returns the root's further components and the children."""
    comps, children = [], []
    if name in ("Apple", "Mandarin", "Poo"):
        comp["ranges"] = [rng(-s, -0.3 * s), rng(-0.3 * s, 0.05)]
        if name != "Poo":
            comp["ranges"].append(rng(0.05, 0.5))  # the squelch as the wheel rolls off
    elif name == "Salami":
        comp["ranges"] = [rng(-s, -0.2 * s), rng(-0.2 * s, 0.1)]
    else:  # Acne: the spot swells up to the wheel and pops once it is over it
        comp["ranges"] = [rng(-s, -0.05), rng(-0.05, 0.3)]
    comp["particleValue"] = 45 if name in ("Apple", "Mandarin") else 60
    comps = [skinned(mesh(name), material), {"type": "AudioSource"}]
    if name in ("Apple", "Mandarin"):
        lo, hi = mesh_bounds(mesh(name))
        base_y = 0.15 if name == "Apple" else 0.23
        # A trigger, so the wheel is never lifted by it; the kind sinks and then disables it.
        comps.append({"type": "BoxCollider", "isTrigger": True, "size": [hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]],
                      "center": [0, base_y, 0]})
    children.append(fx_anchor(name, h * 0.4))
    return comps, children


def one_range_parts(name, comp, material, s, h):
    """Fills comp; returns the root's further components and the children, or a whole template."""
    comps, children = [], []
    comp["ranges"] = [rng(-s, 0.05)]
    if name == "HotDog":
        return hot_dog(comp, s)
    comps = [skinned(mesh(name), material), {"type": "AudioSource"}]
    if name == "Honey":
        children.append({"name": "Fill", "components": [skinned(mesh("HoneyPieces/Fill"), MAT_TOY)]})
    if name == "Epilation":
        hair = PIECES["Epilation"]["pieces"][0]
        children.append({"name": "Hair", "position": hair["position"],
                         "components": static_mesh(hair["mesh"], MAT_TOY)})
        comp["hair"] = "Hair"
    return comps, children


def data_driven_parts(name, comp, material, s, h):
    """Fills comp; returns the root's further components and the children."""
    comps, children = [], []
    comp["ranges"] = [rng(-s, -0.35 * s), rng(-0.35 * s, 0.05)]
    comp["blendShapeData"] = [{"index": 0, "start": 0, "end": 100}, {"index": 1, "start": 0, "end": 100}]
    comp["particleValue"] = 50
    comps = [skinned(mesh(name), material), {"type": "AudioSource"}]
    if name != "TidePod":
        children.append(fx_anchor(name, h * 0.4))
    return comps, children


def squash_then_burst_parts(name, comp, material, s, h):
    """Fills comp; returns the root's further components and the children."""
    comps, children = [], []
    comp["ranges"] = [rng(-s, -0.3 * s), rng(-0.3 * s, 0.3)]
    if name == "RubikCube":
        lo, hi = mesh_bounds(mesh(name))
        comps.append({"type": "BoxCollider", "isTrigger": True, "size": [hi[i] - lo[i] for i in range(3)],
                      "center": [0, (hi[1] + lo[1]) / 2, 0]})
    comps.append({"type": "AudioSource"})
    pieces = piece_objects(name, material)
    if name != "RubikCube":
        pieces.append(exploder_sphere(name))
    children = [{"name": "Whole", "components": [skinned(mesh(name), material)]},
                {"name": "Pieces", "children": pieces}]
    if name in EFFECTS:
        children.append(fx_anchor(name, h * 0.5))
    return comps, children


def burst_parts(name, comp, material, s, h):
    """Fills comp; returns the root's further components and the children."""
    comps, children = [], []
    comp["ranges"] = [rng(-s - 0.05, 0.3)]
    comps = [{"type": "AudioSource"}] if name != "Diamond" else []
    children = [{"name": "Whole", "components": [skinned(mesh(name), material)]},
                {"name": "Pieces", "children": piece_objects(name, material) + [exploder_sphere(name)]}]
    if name in EFFECTS:
        children.append(fx_anchor(name, h * 0.5))
    return comps, children


def milk_box_parts(name, comp, material, s, h):
    """The milk box is a template of its own shape."""
    return milk_box(comp, s, material, h)


def bath_bomb_parts(name, comp, material, s, h):
    """Fills comp; returns the root's further components and the children."""
    comps, children = [], []
    comp["ranges"] = [rng(-s - 0.05, 0.3)]
    lo, hi = mesh_bounds(mesh(name))
    comps = [{"type": "AudioSource"}]
    children = [{"name": "Bomb", "components": [skinned(mesh(name), material),
                                                {"type": "BoxCollider", "isTrigger": True,
                                                 "size": [hi[i] - lo[i] for i in range(3)],
                                                 "center": [0, (hi[1] + lo[1]) / 2, 0]}]},
                {"name": "Crumbs", "children": piece_objects(name, material)},
                fx_anchor(name, h * 0.5)]
    return comps, children


def released_pieces_parts(name, comp, material, s, h):
    """Fills comp; returns the root's further components and the children."""
    comps, children = [], []
    # The pieces are the object; they are freed a little before the wheel reaches them.
    comp["ranges"] = [rng(-s - 0.15, 0.3)]
    comps = [{"type": "AudioSource"}] if name != "Spagetti" else []
    children = piece_objects(name, material)
    if name == "Jenga":
        lo, hi = mesh_bounds(mesh(name))
        comps.append({"type": "BoxCollider", "isTrigger": True, "size": [hi[i] - lo[i] for i in range(3)],
                      "center": [0, (hi[1] + lo[1]) / 2, 0]})
    if name == "Spagetti":
        e = PIECES[name]["exploder"]
        children.append({"name": "Exploder", "components": [
            {"type": "CapsuleCollider", "center": e["center"], "radius": e["radius"],
             "height": max(2 * e["radius"], 0.3), "direction": 0}]})
    else:
        children.append(exploder_sphere(name))
    return comps, children


def bricks_parts(name, comp, material, s, h):
    """Fills comp; returns the root's further components and the children."""
    comps, children = [], []
    # Piece i breaks on range i; each range opens shortly before the wheel reaches its piece,
    # so the pieces fall apart in front of the wheel as it rolls on (in either direction).
    pieces = PIECES[name]["pieces"]
    ranges, colliders = [], []
    for p in pieces:
        lo, hi = mesh_bounds(p["mesh"])
        reach = math.sqrt(WHEEL_RADIUS ** 2 - (WHEEL_RADIUS - min(hi[1] + p["position"][1], 0.9)) ** 2)
        start = -p["position"][2] - reach - 0.3
        ranges.append(rng(start, start + 0.25))
        colliders.append({"type": "BoxCollider", "isTrigger": True, "size": [hi[i] - lo[i] for i in range(3)],
                          "center": [p["position"][i] + (hi[i] + lo[i]) / 2 for i in range(3)]})
    comp["ranges"] = ranges
    comps = colliders + [{"type": "AudioSource"}]
    children = piece_objects(name, material)
    return comps, children


def keyboard_parts(name, comp, material, s, h):
    """Fills comp; returns the root's further components and the children."""
    comps, children = [], []
    # Going right the wheel opens ranges 0, 1, 2 in turn; coming back, 2, 1, 0.
    comp["ranges"] = [rng(-s - 0.45, -s - 0.2), rng(-s - 0.2, -s + 0.05), rng(-s + 0.05, -s + 0.3)]
    comps = [{"type": "AudioSource"}]
    children = piece_objects(name, material)
    return comps, children


def multi_hit_parts(name, comp, material, s, h):
    """Fills comp; returns the root's further components and the children."""
    comps, children = [], []
    comps = [skinned(mesh(name), material), {"type": "AudioSource"}]
    squash_end = 0.0
    if name == "PaperCup":
        comp["ranges"] = [rng(-s, -0.35 * s), rng(-0.35 * s, squash_end), rng(-0.6, 0.6), rng(0.0, 0.7)]
    else:
        comp["ranges"] = [rng(-s, squash_end), rng(0.0, 0.7), rng(-0.6, 0.6), rng(-s, s)]
    if name in ("SodaCan", "Ketchup", "ToothPaste"):
        lo, hi = mesh_bounds(mesh(name))
        comps.append({"type": "BoxCollider", "isTrigger": True, "size": [hi[i] - lo[i] for i in range(3)],
                      "center": [0, (hi[1] + lo[1]) / 2, 0]})
        children.append(fx_anchor(name, h * 0.6))
    if name == "SodaCan":
        comp.update({"particleValue": 35, "secondParticleValue": 45})
    if name in ("Ketchup", "ToothPaste"):
        comp.update({"particleValue": 30, "secondParticleValue": 70, "ThirdParticleValue": 55})
    return comps, children


def rubber_chick_parts(name, comp, material, s, h):
    """Fills comp; returns the root's further components and the children."""
    comps, children = [], []
    comp["ranges"] = [rng(-s, 0.1), rng(-s, 0.1)]
    comps = [skinned(mesh(name), material), {"type": "AudioSource"}]
    return comps, children


# Which function builds the template of each object, by its kind's rule (first match).
PARTS_BY_KIND = [
    (FIXED, fixed_curve_parts),
    (ONE_RANGE, one_range_parts),
    (DATA, data_driven_parts),
    (SQUASH_BURST, squash_then_burst_parts),
    (ANY_BURST, burst_parts),
    ({"MilkBox"}, milk_box_parts),
    ({"BathBomb"}, bath_bomb_parts),
    (RELEASED, released_pieces_parts),
    (BRICKS, bricks_parts),
    ({"Keyboard"}, keyboard_parts),
    (MULTI, multi_hit_parts),
    ({"RubberChick"}, rubber_chick_parts),
]


def template(name):
    kind = KINDS[name]
    item = name if name in ITEMS else "Coin"
    material = MATERIALS.get(name, MAT_TOY)
    s = contact(name)
    h = top(name)
    comp = {"type": kind, "item": item, "hp": HP.get(name, 1)}
    for names, parts in PARTS_BY_KIND:
        if name in names:
            break
    else:
        raise ValueError(name)
    built = parts(name, comp, material, s, h)
    if isinstance(built, dict):
        data = built  # a template of its own shape
    else:
        comps, children = built
        comp.update(effects_fields(name))
        data = {"name": name, "components": [comp] + comps}
        if children:
            data["children"] = children
    return drawn_larger(data, h)


def hot_dog(comp, s):
    """The bun carries the kind; the sausage beside it has the animator the kind starts, so it
    runs off the road once the bun is squashed."""
    pieces = {p["piece"]: p for p in PIECES["HotDog"]["pieces"]}
    sausage = pieces["Sausage"]
    comp = dict(comp)
    return {"name": "HotDog", "children": [
        {"name": "Bun", "components": [comp, skinned(pieces["Bun"]["mesh"], MAT_TOY), {"type": "AudioSource"}]},
        {"name": "Sausage", "position": sausage["position"], "components": [
            skinned(sausage["mesh"], MAT_TOY),
            {"type": "Animator", "states": [
                {"name": "Idle", "clip": "Animations/Smashables/SausageIdle"},
                {"name": "Run", "clip": "Animations/Smashables/SausageRun", "when": {"SossigeRun": True}}]}]}]}


def sausage_clips():
    y = PIECES["HotDog"]["pieces"][1]["position"][1]
    write_json("Animations/Smashables/SausageIdle", {"duration": 0.1, "loop": False, "curves": [
        {"target": "", "property": "localPosition", "keys": [{"time": 0, "value": [0, y, 0]}]}]})
    write_json("Animations/Smashables/SausageRun", {"duration": 1.2, "loop": False, "curves": [
        {"target": "", "property": "localPosition", "interpolation": "smooth", "keys": [
            {"time": 0, "value": [0, y, 0]}, {"time": 0.25, "value": [0.4, y + 0.35, 0]},
            {"time": 1.2, "value": [3.2, y, 0]}]},
        {"target": "", "property": "localEulerAngles.y", "keys": [
            {"time": 0, "value": 0}, {"time": 0.25, "value": 90}, {"time": 1.2, "value": 90}]}]})


def milk_box(comp, s, material, h):
    comp["ranges"] = [rng(-s, 0.1)]
    comp.update(effects_fields("MilkBox"))
    pieces = {p["piece"]: p for p in PIECES["MilkBox"]["pieces"]}
    lo, hi = mesh_bounds(mesh("MilkBox"))
    cap, flying = pieces["Cap"], pieces["CapFlying"]
    clo, chi = mesh_bounds(flying["mesh"])
    csize = [max(0.02, chi[i] - clo[i]) for i in range(3)]
    return {"name": "MilkBox", "components": [comp, {"type": "AudioSource"}], "children": [
        {"name": "Carton", "components": [skinned(mesh("MilkBox"), material),
                                          {"type": "BoxCollider", "isTrigger": True, "size": [hi[i] - lo[i] for i in range(3)],
                                           "center": [0, (hi[1] + lo[1]) / 2, 0]}]},
        {"name": "Cap", "position": cap["position"], "components": [skinned(cap["mesh"], material)]},
        {"name": "CapFlying", "position": flying["position"], "components": static_mesh(flying["mesh"], material) + [
            {"type": "BoxCollider", "size": csize, "center": [(chi[i] + clo[i]) / 2 for i in range(3)]},
            {"type": "Rigidbody", "mass": 0.2, "isKinematic": True}]},
        # Just under the flying cap: it kicks the freed cap up and away.
        {"name": "Exploder", "position": [flying["position"][0] + 0.04, flying["position"][1] - 0.06, 0],
         "components": [{"type": "SphereCollider", "radius": 0.07}]},
        fx_anchor("MilkBox", h * 0.8)]}


# ---------------------------------------------------------------------------------------------
# Gift boxes: a wrapped box with the object (its whole mesh, scaled down) standing on the lid.

BOX_COLOURS = [[0.93, 0.3, 0.35], [0.3, 0.62, 0.95], [0.45, 0.8, 0.4], [0.95, 0.7, 0.25], [0.7, 0.45, 0.9]]


def gift_meshes():
    for k, c in enumerate(BOX_COLOURS):
        ribbon = [1.0, 0.95, 0.8]
        # The bows keep the loader's torus detail (24 by 12), now written out.
        bow = dict(segments=24, tube_segments=12)
        mesh_kit.write_mesh(OUT, "Meshes/GiftBoxes/Box%d" % k, [
            box([0.6, 0.5, 0.6], [0, 0.25, 0], c),
            box([0.64, 0.08, 0.64], [0, 0.5, 0], [x * 0.85 for x in c]),
            box([0.1, 0.545, 0.62], [0, 0.27, 0], ribbon),
            box([0.62, 0.545, 0.1], [0, 0.27, 0], ribbon),
            torus(0.08, 0.03, [-0.07, 0.56, 0], ribbon, rot=[90, 0, 30], **bow),
            torus(0.08, 0.03, [0.07, 0.56, 0], ribbon, rot=[90, 0, -30], **bow)])
    mesh_kit.write_mesh(OUT, "Meshes/GiftBoxes/Coin", [
        cyl(0.28, 0.07, [0, 0.3, 0], [1.0, 0.78, 0.2], segments=24, rot=[90, 0, 0]),
        cyl(0.2, 0.08, [0, 0.3, 0], [0.95, 0.65, 0.1], segments=24, rot=[90, 0, 0])])


def gift_box(item, k):
    if item == "Coin":
        shown = {"name": "Coin", "position": [0, 0.56, 0],
                 "components": static_mesh("Meshes/GiftBoxes/Coin", MAT_GLOSSY)}
    else:
        lo, hi = mesh_bounds(mesh(item))
        size = max(hi[i] - lo[i] for i in range(3))
        scale = round(min(0.5 / max(size, 0.01), 1.2), 3)
        shown = {"name": item, "position": [0, 0.54, 0], "scale": [scale] * 3,
                 "components": static_mesh(mesh(item), MATERIALS.get(item, MAT_TOY))}
    write_json("Prefabs/GiftBoxes/GiftBox" + item, {
        "name": "GiftBox" + item,
        "components": static_mesh("Meshes/GiftBoxes/Box%d" % (k % len(BOX_COLOURS)), MAT_GLOSSY),
        "children": [shown]})


# ---------------------------------------------------------------------------------------------

def sound_clips():
    """The clip arrays of the game scene's SoundManager, by field."""
    return {k: ["Sounds/Smash/%s" % c for c in v] for k, v in SOUNDS.items()}


def contact_sheet_text(names):
    lines = ["# Contact sheet", "",
             "`docs/contact_sheet.png` shows every smashable template, each as it stands (left)",
             "and after one pass of a wheel rolling right over it (right), six pairs a row, rows from the",
             "back of the picture; `docs/contact_sheet_pass.png` is the same grid taken while the wheels are",
             "just past their objects, with the effects in the air. Both are rendered by the program",
             "`contact_sheet`, built with the game:", "",
             "```", "build/release/contact_sheet docs/contact_sheet.png", "```", ""]
    order = sorted(names)
    for r in range(0, len(order), 6):
        lines.append("- " + ", ".join(order[r:r + 6]))
    return "\n".join(lines) + "\n"


def generate(out, shared):
    """Writes the templates, the gift boxes and docs/contact_sheet.md into out, from the art the
    art generator wrote into the same out (and its pieces table), and shares the sound manager's
    clip arrays."""
    global OUT
    OUT = out
    PIECES.clear()
    PIECES.update(shared["pieces"])
    MATERIALS.clear()
    MATERIALS.update(gallery_materials())
    names = ITEMS + ["Honey", "Epilation", "Diamond", "Jelly", "Cupcake", "Marshmallow"]
    for name in names:
        write_json("Prefabs/Smashables/" + name, template(name))
    sausage_clips()
    gift_meshes()
    for k, item in enumerate(["Coin"] + ITEMS):
        gift_box(item, k)
    out.text("docs/contact_sheet.md", contact_sheet_text(names))
    OUT = None
    shared["sound_clips"] = sound_clips()
