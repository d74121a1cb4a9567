"""Generates the art of the smashable objects: meshes (with blend shapes and break-apart pieces),
materials, effect templates, synthesised sound descriptors and the gallery scenes that show them.

Run through the pipeline: python3 scripts/content/build.py (which checks the output in --check).

Conventions: mesh space is y up with the object standing on y = 0, long objects lie along x
(across the track, so the wheel rolls over their width). Sizes suit a wheel about 1 unit across.
Piece meshes are centred on their own origin; the pieces table (docs/gallery/pieces.json) gives the local position
(and rotation, where a mesh is reused) of each piece inside its object.
"""

import json
import math

from kit import dump_indented, dump_rows, r4

OUT = None  # the build's Output while generate() runs

# ---------------------------------------------------------------------------------------------
# Writing


def write_json(rel, data, compact_lists=True):
    OUT.content(rel, data, dump_rows if compact_lists else lambda d: dump_indented(d, 2))


# ---------------------------------------------------------------------------------------------
# Colours

def hexc(h, a=1.0):
    h = h.lstrip("#")
    c = [int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4)]
    return c + [a] if a != 1.0 else c


RED = hexc("e8262b")
DARK_RED = hexc("a3161b")
ORANGE = hexc("ff8a1c")
YELLOW = hexc("ffd21f")
LEMON = hexc("fff06a")
GREEN = hexc("4cc24a")
DARK_GREEN = hexc("2e8a33")
LEAF = hexc("5fd14a")
BLUE = hexc("2f7bff")
SKY = hexc("6cc8ff")
NAVY = hexc("1d3b8f")
PURPLE = hexc("8c4bff")
PINK = hexc("ff7fb0")
HOT_PINK = hexc("ff3d8b")
WHITE = hexc("f7f7f2")
CREAM = hexc("fff3d6")
BLACK = hexc("26262b")
GREY = hexc("9aa0a8")
LIGHT_GREY = hexc("d8dbe0")
SILVER = hexc("a9b0bb")
BROWN = hexc("8a5a2b")
DARK_BROWN = hexc("5a3418")
CHOCOLATE = hexc("4a2613")
TAN = hexc("e0b070")
GOLD = hexc("ffc226")
SKIN = hexc("f4c6a2")
BEIGE = hexc("eed9b0")
WOOD = hexc("e2b36b")


def tint(c, k):
    return [min(1.0, x * k) for x in c[:3]] + c[3:]


# ---------------------------------------------------------------------------------------------
# Parts


def _pose(d, pos, rot, scale, color, name):
    if name:
        d = dict(name=name, **d)
    if pos is not None:
        d["position"] = list(pos)
    if rot is not None and any(rot):
        d["rotation"] = list(rot)
    if scale is not None and list(scale) != [1, 1, 1]:
        d["scale"] = list(scale)
    if color is not None:
        d["color"] = list(color)
    return d


def sphere(r, pos, color, seg=16, rings=10, rot=None, scale=None, name=None):
    return _pose({"shape": "sphere", "radius": r, "segments": seg, "rings": rings}, pos, rot, scale, color, name)


def box(size, pos, color, div=1, rot=None, scale=None, name=None):
    d = {"shape": "box", "size": list(size)}
    if div > 1:
        d["divisions"] = div
    return _pose(d, pos, rot, scale, color, name)


def cyl(r, h, pos, color, seg=16, hseg=1, top=None, caps=True, rot=None, scale=None, name=None):
    d = {"shape": "cylinder", "radius": r, "height": h, "segments": seg}
    if hseg > 1:
        d["heightSegments"] = hseg
    if top is not None:
        d["topRadius"] = top
    if not caps:
        d["caps"] = False
    return _pose(d, pos, rot, scale, color, name)


def cone(r, h, pos, color, seg=12, hseg=1, rot=None, scale=None, name=None):
    d = {"shape": "cone", "radius": r, "height": h, "segments": seg}
    if hseg > 1:
        d["heightSegments"] = hseg
    return _pose(d, pos, rot, scale, color, name)


def capsule(r, h, pos, color, seg=14, rings=4, rot=None, scale=None, name=None):
    return _pose({"shape": "capsule", "radius": r, "height": max(h, 2 * r), "segments": seg, "rings": rings},
                 pos, rot, scale, color, name)


def torus(r, tube, pos, color, seg=20, tseg=8, rot=None, scale=None, name=None):
    return _pose({"shape": "torus", "radius": r, "tube": tube, "segments": seg, "tubeSegments": tseg},
                 pos, rot, scale, color, name)


def along_x(rot=None):
    """Rotation that lays a part's y axis along x."""
    return [0, 0, 90]


def up_to(d):
    """Euler angles that turn the local +y axis onto direction d (x then y; z = 0)."""
    x, y, z = d
    n = math.sqrt(x * x + y * y + z * z)
    x, y, z = x / n, y / n, z / n
    theta = math.degrees(math.acos(max(-1.0, min(1.0, y))))
    phi = math.degrees(math.atan2(x, z))
    return [theta, phi, 0]


def icosa_dirs():
    t = (1 + math.sqrt(5)) / 2
    out = []
    for a in (-1, 1):
        for b in (-t, t):
            out += [(0, a, b), (a, b, 0), (b, 0, a)]
    return out


def fib_dirs(n):
    out = []
    g = math.pi * (3 - math.sqrt(5))
    for i in range(n):
        y = 1 - 2 * (i + 0.5) / n
        r = math.sqrt(1 - y * y)
        out.append((math.cos(g * i) * r, y, math.sin(g * i) * r))
    return out


# ---------------------------------------------------------------------------------------------
# Blend-shape steps


def squash(factor=0.15, bulge=0.8, parts=None, base=0.0, axis=None, max_spread=1.55):
    """Flattens to `factor` of the height. The sideways spread that `bulge` asks for is kept
    toy-like: at most max_spread times the width, so a flat object still reads as itself."""
    full = 1.0 / math.sqrt(factor) - 1.0
    spread = 1.0 + bulge * full
    if spread > max_spread:
        bulge = (max_spread - 1.0) / full
    d = {"op": "squash", "factor": factor, "bulge": round(bulge, 3)}
    if base is not None:
        d["base"] = base
    if axis:
        d["axis"] = axis
    if parts is not None:
        d["parts"] = parts
    return d


def dent(center, radius, depth, direction=(0, -1, 0), parts=None):
    d = {"op": "dent", "center": list(center), "radius": radius, "depth": depth, "direction": list(direction)}
    if parts is not None:
        d["parts"] = parts
    return d


def offset(off=(0, 0, 0), rot=None, pivot=None, parts=None):
    d = {"op": "offset", "offset": list(off)}
    if rot:
        d["rotation"] = list(rot)
    if pivot is not None:
        d["pivot"] = list(pivot)
    if parts is not None:
        d["parts"] = parts
    return d


def scale_op(s, pivot=None, parts=None):
    d = {"op": "scale", "scale": list(s)}
    if pivot is not None:
        d["pivot"] = list(pivot)
    if parts is not None:
        d["parts"] = parts
    return d


def twist(degrees, axis="y", parts=None):
    d = {"op": "twist", "axis": axis, "degrees": degrees}
    if parts is not None:
        d["parts"] = parts
    return d


def bend(degrees, axis="y", direction=(1, 0, 0), parts=None):
    d = {"op": "bend", "axis": axis, "degrees": degrees, "direction": list(direction)}
    if parts is not None:
        d["parts"] = parts
    return d


def inflate(amount, parts=None):
    d = {"op": "inflate", "amount": amount}
    if parts is not None:
        d["parts"] = parts
    return d


def rest_of(first, final=0.15):
    """The factor of a second squash shape that, added to a first one of factor `first`, leaves
    `final` of the height (blend shapes add their offsets)."""
    return final + 1.0 - first


def shape(name, *ops):
    return {"name": name, "ops": list(ops)}


# ---------------------------------------------------------------------------------------------
# Registry of what is generated

MESHES = []          # (name, material, gallery weights) of every whole object, in gallery order
EXTRA_MESHES = []    # additional meshes shown with an object: (owner, resource path, material, local pos)
PIECES = {}          # object name -> list of {"piece", "mesh", "position", "rotation"}
WRITTEN = set()

MAT_TOY = "Materials/Smashables/Toy"
MAT_GLOSSY = "Materials/Smashables/Glossy"
MAT_GLASS = "Materials/Smashables/Glass"
MAT_GLOW = "Materials/Smashables/Glow"


def mesh_path(name):
    return "Meshes/Smashables/" + name


def write_mesh(rel_name, parts, shapes=()):
    for p in parts:
        if "position" not in p:
            p["position"] = [0, 0, 0]
    data = {"parts": parts}
    if shapes:
        names = [s["name"] for s in shapes]
        assert len(names) == len(set(names)) and len(names) <= 8, rel_name
        data["blendShapes"] = list(shapes)
    write_json(mesh_path(rel_name), data)
    WRITTEN.add(rel_name)


def obj(name, parts, shapes=(), material=MAT_TOY, weights=None):
    """A whole object. weights: the gallery's squashed pose (default: every shape at 100 for
    data-driven multi-shape meshes is given explicitly; otherwise the last shape at 100)."""
    write_mesh(name, parts, shapes)
    if weights is None:
        weights = [0] * len(shapes)
        if shapes:
            weights[-1] = 100
    MESHES.append((name, material, weights))


def extra(owner, rel_name, parts, shapes=(), material=MAT_TOY, pos=(0, 0, 0), weights=None):
    """A second mesh that belongs with an object (honey inside its jar, a milk carton's cap)."""
    write_mesh(rel_name, parts, shapes)
    if weights is None:
        weights = [100] * len(shapes)
    EXTRA_MESHES.append((owner, rel_name, material, list(pos), weights))


def shift(parts, d):
    out = []
    for p in parts:
        q = dict(p)
        pos = q.get("position", [0, 0, 0])
        q["position"] = [pos[0] - d[0], pos[1] - d[1], pos[2] - d[2]]
        out.append(q)
    return out


def piece(owner, piece_name, parts, centre, shapes=(), mesh=None, rotation=(0, 0, 0)):
    """One piece of a break-apart object. `parts` are in the object's space; the mesh is written
    centred on `centre`, which becomes the piece's local position. `mesh` reuses another piece's
    mesh (written once) for identical pieces."""
    rel = mesh or (owner + "Pieces/" + piece_name)
    if mesh is None:
        write_mesh(rel, shift(parts, centre), shapes)
    PIECES.setdefault(owner, []).append(
        {"piece": piece_name, "mesh": "Meshes/Smashables/" + rel, "position": list(centre), "rotation": list(rotation)})


def centre_of(parts):
    xs = [p["position"] for p in parts]
    return [sum(v[i] for v in xs) / len(xs) for i in range(3)]


def pieces_from(owner, named_groups):
    """Pieces that are groups of the whole's parts, each centred on its parts' mean position."""
    for name, parts in named_groups:
        piece(owner, name, parts, centre_of(parts))


# ---------------------------------------------------------------------------------------------
# The objects. Blend-shape order follows the rule of each object's kind: the fixed-curve and
# multi-hit kinds drive shape 0 only; the data-driven squash kinds drive one shape per range.


def fruit_and_food():
    # Apple: range 0 takes shape 0 to half, range 1 to full.
    apple = [sphere(0.3, [0, 0.29, 0], RED, seg=18, rings=12, scale=[1, 0.92, 1]),
             cyl(0.025, 0.16, [0.01, 0.6, 0], DARK_BROWN, seg=6, rot=[0, 0, -12]),
             sphere(0.09, [0.09, 0.6, 0], LEAF, seg=8, rings=5, scale=[1, 0.3, 0.55], rot=[0, 0, 25]),
             sphere(0.07, [-0.17, 0.4, -0.2], tint(RED, 1.25), seg=8, rings=5, scale=[1, 0.6, 0.4])]
    obj("Apple", apple, [shape("Squash", squash(0.14, 0.75), dent([0, 0.6, 0], 0.35, 0.05))])

    # Mandarin: flatter, orange, a little leaf.
    mand = [sphere(0.23, [0, 0.2, 0], ORANGE, seg=18, rings=12, scale=[1, 0.86, 1]),
            cyl(0.02, 0.05, [0, 0.41, 0], DARK_GREEN, seg=6),
            sphere(0.08, [0.07, 0.42, 0.02], LEAF, seg=8, rings=5, scale=[1, 0.25, 0.5], rot=[0, 30, 15])]
    obj("Mandarin", mand, [shape("Squash", squash(0.16, 0.8), dent([0, 0.42, 0], 0.3, 0.04))])

    # Poo: a soft-serve swirl of three rings and a tip.
    poo = [torus(0.2, 0.1, [0, 0.1, 0], BROWN, seg=18, tseg=8),
           sphere(0.16, [0, 0.1, 0], BROWN, seg=12, rings=6, scale=[1, 0.6, 1]),
           torus(0.14, 0.085, [0, 0.25, 0], tint(BROWN, 1.1), seg=16, tseg=8),
           torus(0.08, 0.07, [0, 0.37, 0], BROWN, seg=14, tseg=8),
           cone(0.08, 0.16, [0, 0.5, 0], tint(BROWN, 1.1), seg=10),
           sphere(0.03, [-0.06, 0.33, -0.14], WHITE, seg=8, rings=5),
           sphere(0.03, [0.06, 0.33, -0.14], WHITE, seg=8, rings=5),
           sphere(0.015, [-0.06, 0.335, -0.168], BLACK, seg=6, rings=4),
           sphere(0.015, [0.06, 0.335, -0.168], BLACK, seg=6, rings=4)]
    obj("Poo", poo, [shape("Squash", squash(0.18, 0.9))])

    # Salami: a fat sausage across the track, a cut end showing the fat speckles, a string tie.
    sal = [capsule(0.14, 0.72, [0, 0.14, 0], DARK_RED, seg=16, rings=4, rot=along_x()),
           cyl(0.125, 0.02, [0.3, 0.14, 0], hexc("e85a66"), seg=16, rot=along_x()),
           torus(0.035, 0.012, [-0.37, 0.14, 0], BEIGE, seg=10, tseg=5, rot=[0, 0, 90]),
           cyl(0.008, 0.08, [-0.42, 0.14, 0], BEIGE, seg=4, rot=along_x())]
    for k, (y, z) in enumerate([(0.06, 0.05), (-0.05, 0.04), (0.0, -0.07), (0.07, -0.04), (-0.06, -0.05)]):
        sal.append(sphere(0.018, [0.311, 0.14 + y, z], CREAM, seg=6, rings=4, scale=[0.4, 1, 1]))
    for k in range(7):
        a = k * 2.4
        sal.append(sphere(0.02, [-0.25 + k * 0.08, 0.14 + 0.13 * math.sin(a), 0.13 * math.cos(a)], CREAM,
                          seg=6, rings=4, scale=[1, 0.5, 1]))
    obj("Salami", sal, [shape("Squash", squash(0.25, 0.9))])

    # Hot dog: bun halves, sausage, a zigzag of mustard. The bun and the sausage are also
    # separate meshes, for a template whose sausage runs off on its own.
    bun = [capsule(0.1, 0.62, [0, 0.1, 0.075], TAN, rot=along_x(), scale=[1, 1, 0.9]),
           capsule(0.1, 0.62, [0, 0.1, -0.075], TAN, rot=along_x(), scale=[1, 1, 0.9]),
           capsule(0.1, 0.6, [0, 0.06, 0], tint(TAN, 0.9), rot=along_x(), scale=[0.7, 1, 1.3])]
    sausage = [capsule(0.065, 0.8, [0, 0.17, 0], hexc("c8432a"), seg=12, rings=4, rot=along_x())]
    mustard = []
    for k in range(6):
        x = -0.25 + k * 0.1
        mustard.append(capsule(0.016, 0.11, [x, 0.238, 0], YELLOW, seg=6, rings=2,
                               rot=[0, 35 if k % 2 else -35, 90]))
    obj("HotDog", bun + sausage + mustard, [shape("Squash", squash(0.22, 0.8))])
    extra("HotDog", "HotDogPieces/Bun", shift(bun, [0, 0, 0]), [shape("Squash", squash(0.22, 0.8))],
          pos=(0, 0, 0))
    write_mesh("HotDogPieces/Sausage", shift(sausage + mustard, [0, 0.17, 0]),
               [shape("Squash", squash(0.35, 0.8, base=-0.065))])
    PIECES["HotDog"] = [
        {"piece": "Bun", "mesh": "Meshes/Smashables/HotDogPieces/Bun", "position": [0, 0, 0], "rotation": [0, 0, 0]},
        {"piece": "Sausage", "mesh": "Meshes/Smashables/HotDogPieces/Sausage", "position": [0, 0.17, 0],
         "rotation": [0, 0, 0]}]

    # Eclair: choux bun, chocolate top; the cream inside is squeezed out of the ends.
    ecl = [capsule(0.1, 0.6, [0, 0.09, 0], GOLD, rot=along_x(), scale=[1, 0.85, 1]),
           capsule(0.095, 0.56, [0, 0.12, 0], CHOCOLATE, rot=along_x(), scale=[0.75, 0.8, 0.95]),
           capsule(0.07, 0.5, [0, 0.09, 0], CREAM, rot=along_x())]
    obj("Eclair", ecl, [shape("Squash", scale_op([1.25, 1, 1.7], pivot=[0, 0.09, 0], parts=[2]),
                              squash(0.2, 0.9))])

    # Ice cream: a waffle cone upside down, two scoops and a cherry.
    ice = [cone(0.13, 0.34, [0, 0.17, 0], TAN, seg=12, rot=[180, 0, 0]),
           torus(0.12, 0.025, [0, 0.34, 0], tint(TAN, 0.85), seg=14, tseg=6),
           sphere(0.14, [0, 0.43, 0], PINK, seg=14, rings=10),
           sphere(0.12, [0, 0.6, 0], CREAM, seg=14, rings=10),
           sphere(0.04, [0, 0.74, 0], RED, seg=8, rings=6)]
    for k in range(4):
        a = k * math.pi / 2 + 0.4
        ice.append(box([0.03, 0.012, 0.012], [0.12 * math.cos(a), 0.55, 0.12 * math.sin(a)], [GREEN, YELLOW, SKY, HOT_PINK][k],
                       rot=[0, math.degrees(a) + 40, 20]))
    obj("IceCream", ice, [shape("Splat", squash(0.12, 1.1))])

    # Corn: a cob across the track, kernels in rings, husk leaves; four chunks break off.
    corn = []
    chunks = []
    for c in range(4):
        x = -0.27 + c * 0.18
        ch = [cyl(0.11, 0.17, [x, 0.12, 0], YELLOW, seg=12, rot=along_x())]
        for k in range(8):
            a = k * math.pi / 4 + (c % 2) * 0.39
            ch.append(sphere(0.03, [x, 0.12 + 0.105 * math.sin(a), 0.105 * math.cos(a)], LEMON, seg=6, rings=4))
        chunks.append(ch)
        corn += ch
    husk = [sphere(0.14, [-0.42, 0.1, 0.06], GREEN, seg=10, rings=6, scale=[1.6, 0.35, 0.6], rot=[0, -20, 10]),
            sphere(0.14, [-0.42, 0.1, -0.06], LEAF, seg=10, rings=6, scale=[1.6, 0.35, 0.6], rot=[0, 20, 10]),
            cyl(0.03, 0.12, [-0.6, 0.1, 0], DARK_GREEN, seg=6, rot=along_x())]
    corn += husk
    obj("Corn", corn, [])
    pieces_from("Corn", [("Chunk%d" % c, ch) for c, ch in enumerate(chunks)] + [("Husk", husk)])

    # Squash (the vegetable): a pear-shaped gourd. Range 0 dents it, range 1 flattens it.
    sq = [sphere(0.2, [0, 0.19, 0], hexc("f2b25c"), seg=16, rings=10, scale=[1, 0.95, 1]),
          cyl(0.1, 0.3, [0, 0.42, 0], hexc("f5c77a"), seg=14, hseg=3, top=0.085),
          sphere(0.085, [0, 0.57, 0], hexc("f5c77a"), seg=12, rings=6),
          cyl(0.02, 0.08, [0, 0.67, 0], DARK_GREEN, seg=6)]
    obj("Squash", sq, [shape("Dent", dent([0, 0.68, 0], 0.4, 0.18), squash(0.8, 0.4)),
                       shape("Flat", squash(rest_of(0.8, 0.22), 0.9))], weights=[100, 100])

    # Egg: cracks first, then flattens into a puddle of white with the yolk on top.
    egg = [sphere(0.16, [0, 0.2, 0], CREAM, seg=16, rings=12, scale=[1, 1.28, 1]),
           sphere(0.09, [0, 0.2, 0], hexc("ffb21a"), seg=12, rings=8)]
    obj("Egg", egg, [shape("Crack", dent([0, 0.41, 0], 0.18, 0.07, parts=[0]), squash(0.85, 0.5, parts=[0])),
                     shape("Splat", squash(rest_of(0.85, 0.1), 1.9, parts=[0], max_spread=1.9), scale_op([1.5, 0.45, 1.5], pivot=[0, 0.2, 0], parts=[1]),
                           offset([0, -0.12, 0], parts=[1]))], weights=[100, 100])

    # Acne: a patch of skin with a red spot and a white head; pressing swells and pops the head.
    acne = [sphere(0.34, [0, 0.041, 0], SKIN, seg=18, rings=10, scale=[1, 0.12, 1]),
            sphere(0.1, [0, 0.1, 0], hexc("ff6b6b"), seg=12, rings=8, scale=[1, 0.75, 1]),
            sphere(0.045, [0, 0.17, 0], hexc("fffbe0"), seg=10, rings=6)]
    obj("Acne", acne, [shape("Squeeze", squash(0.45, 1.3, parts=[1], base=0.04),
                             squash(0.5, 1.8, parts=[2], base=0.04), offset([0, -0.02, 0], parts=[2]))])

    # Honey: a glass jar with a gold lid; the honey inside is its own mesh, squashed with it.
    jar = [cyl(0.19, 0.36, [0, 0.18, 0], [0.95, 0.97, 1, 0.35], seg=18),
           cyl(0.2, 0.06, [0, 0.39, 0], RED, seg=18),
           cyl(0.195, 0.1, [0, 0.18, 0], [1, 1, 1, 0.95], seg=18, caps=False),
           torus(0.2, 0.012, [0, 0.365, 0], WHITE, seg=18, tseg=4),
           cyl(0.05, 0.12, [0, 0.47, 0], WOOD, seg=10),
           sphere(0.06, [0, 0.54, 0], WOOD, seg=10, rings=6, scale=[1, 1.2, 1])]
    sq_jar = [shape("Squash", squash(0.18, 0.75))]
    obj("Honey", jar, sq_jar, material=MAT_GLASS)
    extra("Honey", "HoneyPieces/Fill", [cyl(0.175, 0.3, [0, 0.16, 0], hexc("ffaa10"), seg=18)],
          [shape("Squash", squash(0.18, 0.75))])

    # Epilation: a pad of skin with a pink wax strip that peels back; the hair is its own object.
    epi = [box([0.7, 0.06, 0.5], [0, 0.03, 0], SKIN, div=2),
           box([0.56, 0.02, 0.26], [0, 0.07, 0], HOT_PINK, div=6),
           box([0.08, 0.021, 0.26], [0.3, 0.071, 0], WHITE, div=1)]
    obj("Epilation", epi, [shape("Peel", bend(80, axis="x", direction=(0, 1, 0), parts=[1, 2]),
                                 offset([0, 0.01, 0], parts=[1, 2]))])
    hair = []
    for k in range(12):
        x = -0.25 + (k % 6) * 0.1
        z = -0.2 if k < 6 else 0.2
        hair.append(cyl(0.006, 0.06, [x, 0.09, z], DARK_BROWN, seg=4, rot=[10 * (k % 3 - 1), 0, 15]))
    piece("Epilation", "Hair", hair, [0, 0.09, 0])

    # Tide pod: a soft cushion in three colours. Range 0 presses it, range 1 bursts it flat.
    pod = [sphere(0.2, [0, 0.1, 0], [0.95, 0.97, 1], seg=16, rings=10, scale=[1.2, 0.5, 1]),
           sphere(0.1, [-0.09, 0.17, 0.05], BLUE, seg=12, rings=8, scale=[1, 0.6, 1]),
           sphere(0.09, [0.08, 0.17, 0.07], GREEN, seg=12, rings=8, scale=[1, 0.6, 1]),
           sphere(0.09, [0.0, 0.17, -0.09], ORANGE, seg=12, rings=8, scale=[1.2, 0.6, 1])]
    obj("TidePod", pod, [shape("Press", squash(0.7, 0.6), dent([0, 0.22, 0], 0.25, 0.04)),
                         shape("Burst", squash(rest_of(0.7, 0.3), 1.4))], weights=[100, 100])

    # Extra data-driven objects: jelly, cupcake, marshmallow.
    jelly = [cyl(0.24, 0.36, [0, 0.18, 0], [0.3, 0.9, 0.35], seg=16, hseg=4, top=0.18),
             torus(0.215, 0.02, [0, 0.1, 0], [0.45, 1, 0.5], seg=16, tseg=6),
             torus(0.195, 0.02, [0, 0.22, 0], [0.45, 1, 0.5], seg=16, tseg=6),
             sphere(0.06, [0, 0.41, 0], RED, seg=10, rings=6),
             cyl(0.008, 0.08, [0.02, 0.49, 0], DARK_GREEN, seg=4, rot=[0, 0, -20])]
    obj("Jelly", jelly, [shape("Wobble", twist(25), squash(0.7, 0.6)),
                         shape("Flat", squash(rest_of(0.7, 0.25), 1.1))], weights=[100, 100])

    cup = [cyl(0.17, 0.2, [0, 0.1, 0], SKY, seg=14, top=0.21),
           sphere(0.2, [0, 0.24, 0], PINK, seg=14, rings=8, scale=[1, 0.6, 1]),
           sphere(0.13, [0, 0.34, 0], PINK, seg=12, rings=8, scale=[1, 0.7, 1]),
           cone(0.07, 0.12, [0, 0.45, 0], PINK, seg=10),
           sphere(0.045, [0, 0.53, 0], RED, seg=8, rings=6)]
    for k in range(6):
        a = k * math.pi / 3
        cup.append(box([0.035, 0.01, 0.01], [0.15 * math.cos(a), 0.3, 0.15 * math.sin(a)], [YELLOW, GREEN, BLUE][k % 3],
                       rot=[0, math.degrees(a) + 30, 0]))
    obj("Cupcake", cup, [shape("Squash", squash(0.55, 0.6), dent([0, 0.55, 0], 0.3, 0.08)),
                         shape("Flat", squash(rest_of(0.55, 0.3), 1.0))], weights=[100, 100])

    mallow = [cyl(0.18, 0.28, [0, 0.14, 0], hexc("ffd6e6"), seg=16),
              torus(0.165, 0.02, [0, 0.28, 0], hexc("ffe8f0"), seg=16, tseg=6),
              torus(0.165, 0.02, [0, 0.0, 0], hexc("ffe8f0"), seg=16, tseg=6),
              sphere(0.022, [-0.06, 0.2, -0.17], CHOCOLATE, seg=6, rings=4),
              sphere(0.022, [0.06, 0.2, -0.17], CHOCOLATE, seg=6, rings=4),
              torus(0.03, 0.008, [0, 0.13, -0.175], CHOCOLATE, seg=8, tseg=4, rot=[90, 0, 0], scale=[1, 1, 0.4])]
    obj("Marshmallow", mallow, [shape("Squash", squash(0.6, 0.7)),
                                shape("Flat", squash(rest_of(0.6, 0.3), 1.0))], weights=[100, 100])


def toys_and_goods():
    # Soccer ball: white with black patches; flattens, then pops into shreds.
    ball_r = 0.3

    def ball(name, base, patch_colour, patch_dirs, patch_r, extra_parts=()):
        parts = [sphere(ball_r, [0, ball_r, 0], base, seg=18, rings=12)]
        for d in patch_dirs:
            n = math.sqrt(sum(c * c for c in d))
            u = [c / n for c in d]
            # A flat disc sunk just enough that its rim meets the curve of the ball.
            rc = ball_r - 0.6 * patch_r * patch_r / (2 * ball_r)
            parts.append(sphere(patch_r, [u[0] * rc, ball_r + u[1] * rc, u[2] * rc],
                                patch_colour, seg=8, rings=4, scale=[1, 0.25, 1], rot=up_to(u)))
        parts += list(extra_parts)
        obj(name, parts, [shape("Squash", squash(0.3, 0.85))])
        for k, d in enumerate(fib_dirs(8)):
            centre = [d[0] * ball_r, ball_r + d[1] * ball_r, d[2] * ball_r]
            shred = [sphere(0.13, centre, base, seg=8, rings=4, scale=[1, 0.15, 1], rot=up_to(d)),
                     sphere(0.06, [centre[0] + d[0] * 0.015, centre[1] + d[1] * 0.015, centre[2] + d[2] * 0.015], patch_colour,
                            seg=6, rings=3, scale=[1, 0.15, 1], rot=up_to(d))]
            piece(name, "Shred%d" % k, shred, centre)

    ball("SoccerBall", WHITE, BLACK, icosa_dirs(), 0.085)
    # The second ball: yellow with blue panels on the six axes and a red seam.
    ball("SoccerBall2", YELLOW, BLUE, [(1, 0, 0), (-1, 0, 0), (0, 1, 0), (0, -1, 0), (0, 0, 1), (0, 0, -1)], 0.13,
         [torus(ball_r, 0.012, [0, ball_r, 0], RED, seg=28, tseg=4, rot=[45, 0, 45])])

    # American ball: a brown spheroid across the track with white laces and stripes.
    ab = [sphere(0.17, [0, 0.17, 0], BROWN, seg=18, rings=12, scale=[1.6, 1, 1]),
          box([0.2, 0.012, 0.02], [0, 0.338, 0], WHITE)]
    for k in range(5):
        ab.append(box([0.012, 0.012, 0.06], [-0.08 + k * 0.04, 0.338, 0], WHITE))
    for s in (-1, 1):
        ab.append(torus(0.135, 0.012, [s * 0.18, 0.17, 0], WHITE, seg=18, tseg=4, rot=[0, 0, 90],
                        scale=[1, 1, 1]))
    obj("AmericanBall", ab, [shape("Squash", squash(0.32, 0.8))])
    for k, d in enumerate(fib_dirs(6)):
        centre = [d[0] * 0.25, 0.17 + d[1] * 0.16, d[2] * 0.16]
        piece("AmericanBall", "Shred%d" % k,
              [sphere(0.12, centre, BROWN, seg=8, rings=4, scale=[1.3, 0.15, 1], rot=up_to(d))], centre)
    piece("AmericanBall", "Laces", ab[1:7], [0, 0.338, 0])

    # Train: a toy steam engine across the track.
    tr_base = [box([0.7, 0.08, 0.3], [0, 0.12, 0], BLUE)]
    tr_boiler = [cyl(0.12, 0.4, [-0.12, 0.28, 0], RED, seg=14, rot=along_x()),
                 cyl(0.125, 0.02, [-0.2, 0.28, 0], GOLD, seg=14, rot=along_x()),
                 cyl(0.125, 0.02, [-0.05, 0.28, 0], GOLD, seg=14, rot=along_x())]
    tr_cab = [box([0.22, 0.3, 0.3], [0.22, 0.31, 0], YELLOW),
              box([0.28, 0.04, 0.34], [0.22, 0.48, 0], RED),
              box([0.1, 0.1, 0.01], [0.22, 0.36, -0.151], SKY)]
    tr_chimney = [cyl(0.045, 0.14, [-0.24, 0.46, 0], BLACK, seg=10, top=0.06)]
    tr_front = [cone(0.12, 0.14, [-0.39, 0.1, 0], GREY, seg=4, rot=[0, 45, 90], scale=[1, 1, 1])]
    obj_parts = tr_base + tr_boiler + tr_cab + tr_chimney + tr_front
    wheels = []
    for k, x in enumerate((-0.22, 0.0, 0.22)):
        for s in (-1, 1):
            w = [cyl(0.08, 0.04, [x, 0.08, s * 0.16], RED if k != 1 else GOLD, seg=14, rot=[90, 0, 0]),
                 cyl(0.03, 0.045, [x, 0.08, s * 0.16], LIGHT_GREY, seg=8, rot=[90, 0, 0])]
            wheels.append(w)
    train = obj_parts + [p for w in wheels for p in w]
    obj("Train", train, [shape("Squash", squash(0.3, 0.5), dent([0.22, 0.5, 0], 0.3, 0.06))])
    pieces_from("Train", [("Base", tr_base + tr_front), ("Boiler", tr_boiler), ("Cab", tr_cab), ("Chimney", tr_chimney)] +
                [("Wheel%d" % k, w) for k, w in enumerate(wheels)])

    # Balloon dog: long balloons twisted into a dog.
    c = HOT_PINK
    dog_body = [capsule(0.075, 0.4, [0, 0.33, 0], c, rot=along_x())]
    dog_legs = []
    for x in (-0.16, 0.16):
        for z in (-0.08, 0.08):
            dog_legs.append([capsule(0.06, 0.28, [x, 0.16, z], c, rot=[z * 120, 0, -x * 40])])
    dog_neck = [capsule(0.065, 0.24, [-0.25, 0.46, 0], c, rot=[0, 0, 40])]
    dog_head = [capsule(0.07, 0.22, [-0.36, 0.55, 0], c, rot=[0, 0, 80]),
                capsule(0.055, 0.16, [-0.31, 0.65, -0.05], c, rot=[0, 0, -20]),
                capsule(0.055, 0.16, [-0.31, 0.65, 0.05], c, rot=[0, 0, -20])]
    dog_tail = [capsule(0.055, 0.18, [0.27, 0.43, 0], c, rot=[0, 0, -30]),
                sphere(0.02, [0.31, 0.52, 0], tint(c, 0.8), seg=6, rings=4)]
    dog = dog_body + [p for l in dog_legs for p in l] + dog_neck + dog_head + dog_tail
    obj("LongBalloon", dog, [shape("Squash", squash(0.22, 0.9))])
    for k, d in enumerate(fib_dirs(6)):
        centre = [d[0] * 0.3, 0.35 + d[1] * 0.15, d[2] * 0.12]
        piece("LongBalloon", "Shred%d" % k, [sphere(0.07, centre, c, seg=8, rings=4, scale=[1.4, 0.2, 1], rot=up_to(d))],
              centre)
    piece("LongBalloon", "Knot", [sphere(0.025, [0.31, 0.52, 0], tint(c, 0.8), seg=6, rings=4)], [0.31, 0.52, 0])

    # Octopus: a round head with big eyes and eight legs curling on the ground.
    oc = PURPLE
    head = [sphere(0.2, [0, 0.32, 0], oc, seg=16, rings=10, scale=[1, 1.1, 1]),
            sphere(0.06, [-0.07, 0.3, -0.17], WHITE, seg=10, rings=6),
            sphere(0.06, [0.07, 0.3, -0.17], WHITE, seg=10, rings=6),
            sphere(0.03, [-0.07, 0.3, -0.225], BLACK, seg=8, rings=4),
            sphere(0.03, [0.07, 0.3, -0.225], BLACK, seg=8, rings=4),
            sphere(0.05, [0.12, 0.43, -0.1], tint(oc, 1.25), seg=6, rings=4, scale=[1, 0.5, 1])]
    legs = []
    for k in range(8):
        a = k * math.pi / 4 + math.pi / 8
        x, z = math.cos(a), math.sin(a)
        legs.append([capsule(0.045, 0.3, [x * 0.22, 0.06, z * 0.22], tint(oc, 0.9), seg=10, rings=3,
                             rot=[0, -math.degrees(a), 75])])
    obj("Octopus", head + [p for l in legs for p in l], [shape("Squash", squash(0.2, 0.9, max_spread=1.3))])
    piece("Octopus", "Head", head, [0, 0.32, 0])
    for k, l in enumerate(legs):
        piece("Octopus", "Leg%d" % k, l, l[0]["position"])

    # Rubber duck: the bath toy; pops into yellow shreds, the beak stays whole.
    duck_body = [sphere(0.22, [0, 0.19, 0], YELLOW, seg=16, rings=10, scale=[1.25, 0.85, 1]),
                 cone(0.08, 0.12, [0.27, 0.26, 0], YELLOW, seg=10, rot=[0, 0, -60])]
    duck_head = [sphere(0.14, [-0.14, 0.42, 0], YELLOW, seg=14, rings=10)]
    duck_face = [sphere(0.07, [-0.28, 0.41, 0], ORANGE, seg=10, rings=6, scale=[1.2, 0.45, 1]),
                 sphere(0.025, [-0.22, 0.47, -0.1], BLACK, seg=6, rings=4),
                 sphere(0.025, [-0.22, 0.47, 0.1], BLACK, seg=6, rings=4),
                 sphere(0.07, [0.03, 0.25, -0.19], tint(YELLOW, 0.93), seg=8, rings=5, scale=[1.4, 0.7, 0.4]),
                 sphere(0.07, [0.03, 0.25, 0.19], tint(YELLOW, 0.93), seg=8, rings=5, scale=[1.4, 0.7, 0.4])]
    obj("RubberDuck", duck_body + duck_head + duck_face, [shape("Squash", squash(0.25, 0.85, max_spread=1.35))])
    for k, d in enumerate(fib_dirs(7)):
        centre = [d[0] * 0.25, 0.25 + d[1] * 0.18, d[2] * 0.2]
        piece("RubberDuck", "Shred%d" % k, [sphere(0.1, centre, YELLOW, seg=8, rings=4, scale=[1.2, 0.18, 1], rot=up_to(d))],
              centre)
    piece("RubberDuck", "Beak", duck_face[:1], [-0.28, 0.41, 0])

    # Rubber chicken: long neck, floppy comb, thin legs, lying ready to squeak.
    ch = [capsule(0.12, 0.5, [0.05, 0.14, 0], LEMON, rot=along_x(), scale=[1, 1, 1.1]),
          capsule(0.05, 0.32, [-0.27, 0.24, 0], LEMON, seg=10, rot=[0, 0, 60]),
          sphere(0.08, [-0.38, 0.33, 0], LEMON, seg=12, rings=8),
          cone(0.035, 0.1, [-0.47, 0.32, 0], ORANGE, seg=8, rot=[0, 0, 90]),
          sphere(0.05, [-0.37, 0.42, 0], RED, seg=8, rings=5, scale=[1.4, 0.8, 0.4]),
          sphere(0.035, [-0.44, 0.26, 0], RED, seg=6, rings=4, scale=[0.6, 1.2, 0.4]),
          sphere(0.018, [-0.41, 0.36, -0.06], BLACK, seg=6, rings=4),
          sphere(0.018, [-0.41, 0.36, 0.06], BLACK, seg=6, rings=4),
          cone(0.09, 0.14, [0.36, 0.18, 0], LEMON, seg=10, rot=[0, 0, -80]),
          cyl(0.02, 0.16, [0.1, 0.05, -0.07], ORANGE, seg=6, rot=[0, 0, 70]),
          cyl(0.02, 0.16, [0.1, 0.05, 0.07], ORANGE, seg=6, rot=[0, 0, 70])]
    obj("RubberChick", ch, [shape("Squash", squash(0.25, 0.85))])

    # Rubik cube: 27 cubies with coloured stickers; flattens a little, then falls apart.
    size = 0.14
    faces = {(1, 0, 0): RED, (-1, 0, 0): ORANGE, (0, 1, 0): WHITE, (0, -1, 0): YELLOW, (0, 0, 1): GREEN,
             (0, 0, -1): BLUE}
    rubik = []
    cubies = []
    for i in (-1, 0, 1):
        for j in (-1, 0, 1):
            for k in (-1, 0, 1):
                c = [i * size, 1.5 * size + j * size, k * size]
                cub = [box([size * 0.96] * 3, c, BLACK)]
                for n, col in faces.items():
                    if (n[0] and n[0] == i) or (n[1] and n[1] == j) or (n[2] and n[2] == k):
                        sz = [size * 0.8 if not n[a] else 0.01 for a in range(3)]
                        cub.append(box(sz, [c[a] + n[a] * size * 0.485 for a in range(3)], col))
                cubies.append(((i, j, k), c, cub))
                rubik += cub
    obj("RubikCube", rubik, [shape("Squash", squash(0.45, 0.6))])
    for (i, j, k), c, cub in cubies:
        piece("RubikCube", "Cubie%d%d%d" % (i + 1, j + 1, k + 1), cub, c)

    # Keyboard: across the track, three rows of keys over a base in three strips. Groups 0-2 are
    # the key rows from +z to -z, groups 3-5 the base strips from -z to +z (the order the wheel
    # meets them coming back).
    kb_rows = []
    for r, z in enumerate((0.1, 0.0, -0.1)):
        row = []
        for k in range(10):
            x = -0.405 + k * 0.09
            row.append(box([0.075, 0.03, 0.075], [x, 0.075, z], LIGHT_GREY if (k + r) % 5 else SKY))
        kb_rows.append(row)
    kb_rows[2] = kb_rows[2][:3] + [box([0.33, 0.03, 0.075], [0, 0.075, -0.1], LIGHT_GREY)] + kb_rows[2][7:]
    kb_base = [[box([0.96, 0.06, 0.1], [0, 0.03, z], BLACK if s != 1 else tint(BLACK, 1.2))]
               for s, z in enumerate((-0.1, 0.0, 0.1))]
    kb_base[2].append(box([0.96, 0.02, 0.04], [0, 0.05, 0.15], tint(BLACK, 1.3)))
    kb_base[0].append(box([0.96, 0.06, 0.04], [0, 0.03, -0.17], BLACK))
    kb = [p for g in kb_rows + kb_base for p in g]
    obj("Keyboard", kb, [])
    pieces_from("Keyboard", [("Group%d" % n, g) for n, g in enumerate(kb_rows + kb_base)])

    # Lighter: a translucent-looking plastic body, metal hood, flint wheel and button.
    lt_body = [box([0.2, 0.42, 0.09], [0, 0.21, 0], hexc("ff3a5c"), div=1),
               box([0.16, 0.3, 0.092], [0, 0.2, 0], hexc("ff6b85"))]
    lt_hood = [box([0.2, 0.1, 0.095], [0, 0.47, 0], SILVER),
               box([0.012, 0.07, 0.096], [-0.05, 0.47, 0], GREY), box([0.012, 0.07, 0.096], [0.05, 0.47, 0], GREY)]
    lt_wheel = [cyl(0.03, 0.05, [0.04, 0.54, 0], GREY, seg=10, rot=[90, 0, 0])]
    lt_button = [box([0.07, 0.03, 0.07], [-0.05, 0.53, 0], BLACK)]
    obj("Lighter", lt_body + lt_hood + lt_wheel + lt_button, [])
    pieces_from("Lighter", [("Body", lt_body), ("Hood", lt_hood), ("Wheel", lt_wheel), ("Button", lt_button)])

    # Light bulb: a glowing glass bulb on a screw base; shatters into shards.
    bulb_glass = [sphere(0.2, [0, 0.45, 0], [1, 0.93, 0.55, 0.6], seg=16, rings=12),
                  cyl(0.09, 0.12, [0, 0.25, 0], [1, 0.93, 0.55, 0.6], seg=14, top=0.15)]
    bulb_base = [cyl(0.085, 0.16, [0, 0.1, 0], SILVER, seg=14),
                 torus(0.087, 0.012, [0, 0.07, 0], GREY, seg=14, tseg=4),
                 torus(0.087, 0.012, [0, 0.12, 0], GREY, seg=14, tseg=4),
                 cyl(0.04, 0.03, [0, 0.015, 0], BLACK, seg=10),
                 torus(0.05, 0.008, [0, 0.45, 0], hexc("ffae00"), seg=12, tseg=4, rot=[90, 0, 0]),
                 cyl(0.006, 0.2, [-0.04, 0.33, 0], GREY, seg=4), cyl(0.006, 0.2, [0.04, 0.33, 0], GREY, seg=4)]
    obj("LightBulb", bulb_glass + bulb_base, [], material=MAT_GLOW)
    piece("LightBulb", "Base", bulb_base, [0, 0.1, 0])
    for k, d in enumerate(fib_dirs(8)):
        if d[1] < -0.7:
            continue
        centre = [d[0] * 0.19, 0.45 + d[1] * 0.19, d[2] * 0.19]
        piece("LightBulb", "Shard%d" % k, [cone(0.06, 0.02, centre, [1, 0.98, 0.85, 0.5], seg=3, rot=up_to(d))], centre)

    # Diamond: a faceted gem standing on its point.
    dia_crown = [cyl(0.26, 0.1, [0, 0.47, 0], [0.6, 0.93, 1, 0.7], seg=8, top=0.17)]
    dia_pav = [cone(0.26, 0.42, [0, 0.21, 0], [0.45, 0.85, 1, 0.7], seg=8, rot=[180, 0, 0])]
    obj("Diamond", dia_crown + dia_pav, [], material=MAT_GLASS)
    piece("Diamond", "Crown", dia_crown, [0, 0.47, 0])
    for k in range(4):
        a = k * 90 + 45
        cx, cz = 0.1 * math.cos(math.radians(a)), 0.1 * math.sin(math.radians(a))
        piece("Diamond", "Shard%d" % k,
              [cone(0.14, 0.4, [cx, 0.22, cz], [0.45, 0.85, 1, 0.7], seg=3, rot=[180, -a, 0])], [cx, 0.22, cz])

    # Piggy bank: pink ceramic pig with a coin slot; shatters into chunks and coins.
    pg = PINK
    pig_body = [sphere(0.24, [0, 0.3, 0], pg, seg=16, rings=10, scale=[1.3, 1, 1])]
    pig_snout = [cyl(0.08, 0.06, [-0.33, 0.3, 0], tint(pg, 1.1), seg=12, rot=[0, 0, 90]),
                 sphere(0.015, [-0.363, 0.31, -0.03], DARK_RED, seg=6, rings=4),
                 sphere(0.015, [-0.363, 0.31, 0.03], DARK_RED, seg=6, rings=4),
                 sphere(0.025, [-0.22, 0.4, -0.15], BLACK, seg=6, rings=4),
                 sphere(0.025, [-0.22, 0.4, 0.15], BLACK, seg=6, rings=4)]
    pig_ears = [cone(0.06, 0.1, [-0.16, 0.53, -0.1], tint(pg, 0.9), seg=6, rot=[-20, 0, 20]),
                cone(0.06, 0.1, [-0.16, 0.53, 0.1], tint(pg, 0.9), seg=6, rot=[20, 0, 20])]
    pig_legs = [[cyl(0.05, 0.1, [x, 0.05, z], tint(pg, 0.9), seg=10)] for x in (-0.15, 0.15) for z in (-0.11, 0.11)]
    pig_tail = [torus(0.03, 0.01, [0.32, 0.35, 0], tint(pg, 0.9), seg=10, tseg=4, rot=[0, 0, 90])]
    pig_slot = [box([0.12, 0.01, 0.025], [0.02, 0.545, 0], BLACK)]
    obj("PiggyBank", pig_body + pig_snout + pig_ears + [p for l in pig_legs for p in l] + pig_tail + pig_slot, [],
        material=MAT_GLOSSY)
    for k, d in enumerate(fib_dirs(6)):
        centre = [d[0] * 0.28, 0.3 + d[1] * 0.2, d[2] * 0.2]
        piece("PiggyBank", "Chunk%d" % k,
              [sphere(0.15, centre, pg, seg=8, rings=4, scale=[1.1, 0.3, 1], rot=up_to(d))], centre)
    pieces_from("PiggyBank", [("Snout", pig_snout), ("Ears", pig_ears), ("Tail", pig_tail)] +
                [("Leg%d" % k, l) for k, l in enumerate(pig_legs)])
    for k in range(3):
        c = [-0.08 + k * 0.08, 0.28, 0.0]
        piece("PiggyBank", "Coin%d" % k, [cyl(0.06, 0.015, c, GOLD, seg=12, rot=[90, 0, 0])], c)

    # Bath bomb: a fizzy ball with a mould seam and sprinkles; flattens and crumbles.
    bb = [sphere(0.2, [0, 0.2, 0], hexc("c89bff"), seg=16, rings=12),
          torus(0.2, 0.012, [0, 0.2, 0], hexc("f0e0ff"), seg=24, tseg=4)]
    for k, d in enumerate(fib_dirs(14)):
        if d[1] < -0.3:
            continue
        bb.append(sphere(0.018, [d[0] * 0.2, 0.2 + d[1] * 0.2, d[2] * 0.2], [HOT_PINK, YELLOW, SKY, GREEN][k % 4],
                         seg=6, rings=3))
    obj("BathBomb", bb, [shape("Flat", squash(0.15, 1.2, max_spread=1.45))])
    for k, d in enumerate(fib_dirs(6)):
        centre = [d[0] * 0.17, 0.1 + abs(d[1]) * 0.1, d[2] * 0.17]
        piece("BathBomb", "Crumb%d" % k,
              [sphere(0.08, centre, [hexc("c89bff"), hexc("b07ff7"), hexc("f0e0ff")][k % 3], seg=8, rings=5,
                      scale=[1, 0.6, 1], rot=[k * 20, k * 50, 0])], centre)

    # Jenga: a tower of nine layers of three blocks; every block is the same mesh.
    bw, bh, bl = 0.1, 0.06, 0.3
    blocks = []
    for layer in range(9):
        for n in (-1, 0, 1):
            y = bh / 2 + layer * bh
            shade = tint(WOOD, 0.9 + 0.1 * ((layer * 3 + n) % 3) / 2)
            if layer % 2 == 0:
                blocks.append((box([bw * 0.97, bh * 0.97, bl], [n * bw, y, 0], shade), [n * bw, y, 0], [0, 0, 0]))
            else:
                blocks.append((box([bl, bh * 0.97, bw * 0.97], [0, y, n * bw], shade), [0, y, n * bw], [0, 90, 0]))
    obj("Jenga", [b[0] for b in blocks], [])
    write_mesh("JengaPieces/Block", [box([bw * 0.97, bh * 0.97, bl], [0, 0, 0], WOOD)])
    for k, (_, c, rot) in enumerate(blocks):
        piece("Jenga", "Block%d" % k, None, c, mesh="JengaPieces/Block", rotation=rot)

    # Spaghetti: a bundle of dry sticks across the track, held by a paper band; the sticks are
    # one reused mesh.
    sticks = []
    for k in range(19):
        a = k * 2.4
        rr = 0.055 * math.sqrt((k + 0.5) / 19)
        c = [((k * 37) % 7 - 3) * 0.01, 0.07 + rr * math.sin(a), rr * math.cos(a)]
        sticks.append((cyl(0.012, 0.9, c, hexc("f2d27a"), seg=5, rot=along_x()), c))
    band = [cyl(0.075, 0.16, [0, 0.07, 0], BLUE, seg=14, rot=along_x()),
            cyl(0.076, 0.04, [0, 0.07, 0], WHITE, seg=14, rot=along_x())]
    obj("Spagetti", [s[0] for s in sticks] + band, [])
    write_mesh("SpagettiPieces/Stick", [cyl(0.012, 0.9, [0, 0, 0], hexc("f2d27a"), seg=5, rot=along_x())])
    for k, (_, c) in enumerate(sticks):
        piece("Spagetti", "Stick%d" % k, None, c, mesh="SpagettiPieces/Stick")
    piece("Spagetti", "Band", band, [0, 0.07, 0])

    # Brick: a red clay brick with holes, breaking into three pieces along the track.
    bricks = []
    for k, z in enumerate((0.1, 0.0, -0.1)):
        col = tint(hexc("c2452d"), 0.92 + 0.06 * k)
        part = [box([0.5, 0.18, 0.098], [0, 0.09, z], col)]
        part.append(cyl(0.03, 0.005, [-0.14 + 0.14 * k, 0.1805, z], tint(col, 0.6), seg=10))
        bricks.append(part)
    obj("Brick", [p for b in bricks for p in b], [])
    pieces_from("Brick", [("Piece%d" % k, b) for k, b in enumerate(bricks)])

    # Ice brick: a clear block of ice in three pieces along the track (range i breaks piece i).
    ices = []
    for k, z in enumerate((0.16, 0.0, -0.16)):
        ices.append([box([0.6, 0.34, 0.155], [0, 0.17, z], [0.55, 0.82, 1, 0.6]),
                     box([0.4, 0.2, 0.08], [0.02 * (k - 1), 0.17, z], [0.95, 0.99, 1, 0.35])])
    obj("IceBrick", [p for b in ices for p in b], [], material=MAT_GLASS)
    pieces_from("IceBrick", [("Piece%d" % k, b) for k, b in enumerate(ices)])


def containers():
    # Egg carton: grey pulp tray of six eggs; first squash half-flat, rocking takes it flat.
    ec = [box([0.64, 0.12, 0.42], [0, 0.06, 0], hexc("a9b7c4"), div=3)]
    for i in range(3):
        for j in (-1, 1):
            ec.append(sphere(0.085, [-0.2 + i * 0.2, 0.16, j * 0.1], hexc("fff4e0") if (i + j) % 2 else hexc("e8b987"),
                             seg=12, rings=8, scale=[1, 1.25, 1]))
    ec.append(box([0.64, 0.03, 0.04], [0, 0.13, 0], hexc("8fa0b0")))
    obj("EggCartoon", ec, [shape("Squash", squash(0.25, 0.9), dent([0, 0.3, 0], 0.5, 0.03))])

    # Sponge: yellow foam with a green scouring layer.
    sp = [box([0.5, 0.18, 0.32], [0, 0.09, 0], YELLOW, div=4),
          box([0.5, 0.06, 0.32], [0, 0.21, 0], GREEN, div=4)]
    for k in range(5):
        sp.append(sphere(0.02, [-0.18 + k * 0.09, 0.1, -0.161], tint(YELLOW, 0.8), seg=6, rings=4, scale=[1, 1, 0.3]))
    obj("SpagettiSponge", sp, [shape("Squash", squash(0.35, 0.55), dent([0, 0.25, 0], 0.35, 0.05))])

    # Paper cup: white with a red band, wider at the top; crushes with a twist.
    pc = [cyl(0.15, 0.42, [0, 0.21, 0], WHITE, seg=16, hseg=3, top=0.2),
          cyl(0.18, 0.12, [0, 0.24, 0], RED, seg=16, top=0.195, caps=False),
          torus(0.2, 0.012, [0, 0.42, 0], WHITE, seg=16, tseg=4),
          cyl(0.19, 0.01, [0, 0.41, 0], hexc("6b3b1a"), seg=16)]
    obj("PaperCup", pc, [shape("Crush", twist(30), squash(0.12, 0.85, max_spread=1.3))])

    # Soda can: red can with silver ends and a white wave band.
    sc = [cyl(0.15, 0.4, [0, 0.22, 0], RED, seg=16, hseg=3),
          cyl(0.13, 0.02, [0, 0.01, 0], SILVER, seg=16, top=0.15),
          cyl(0.15, 0.03, [0, 0.435, 0], SILVER, seg=16, top=0.12),
          cyl(0.152, 0.06, [0, 0.25, 0], WHITE, seg=16, caps=False),
          box([0.06, 0.008, 0.03], [0.03, 0.454, 0], GREY)]
    obj("SodaCan", sc, [shape("Crush", twist(40), squash(0.18, 0.7))])

    # Ketchup: the red squeeze bottle with a white cap and label.
    kp = [cyl(0.13, 0.36, [0, 0.18, 0], RED, seg=16, hseg=3),
          sphere(0.13, [0, 0.36, 0], RED, seg=16, rings=8, scale=[1, 0.55, 1]),
          cyl(0.06, 0.08, [0, 0.46, 0], WHITE, seg=12),
          cone(0.035, 0.06, [0, 0.53, 0], WHITE, seg=10),
          cyl(0.132, 0.14, [0, 0.18, 0], WHITE, seg=16, caps=False),
          sphere(0.045, [0, 0.2, -0.125], LEAF, seg=8, rings=5, scale=[1, 1, 0.3])]
    obj("Ketchup", kp, [shape("Squash", squash(0.2, 0.95))])

    # Toothpaste: a tube across the track, crimped end, blue stripe and red cap.
    tp = [cyl(0.1, 0.45, [0, 0.1, 0], WHITE, seg=14, hseg=4, top=0.07, rot=[0, 0, -90], scale=[1, 1, 0.85]),
          box([0.05, 0.03, 0.2], [0.25, 0.1, 0], WHITE),
          cyl(0.102, 0.08, [-0.07, 0.1, 0], BLUE, seg=14, caps=False, rot=[0, 0, -90], scale=[1, 1, 0.85]),
          cyl(0.05, 0.06, [-0.25, 0.1, 0], RED, seg=12, rot=[0, 0, 90]),
          cyl(0.06, 0.04, [-0.3, 0.1, 0], RED, seg=12, rot=[0, 0, 90])]
    obj("ToothPaste", tp, [shape("Squash", squash(0.25, 0.85))])

    # Milk box: a gable-topped carton; its cap is a second mesh that follows the squash, and a
    # loose copy of the cap is the one that flies off.
    body_h = 0.42
    mb = [box([0.3, body_h, 0.3], [0, body_h / 2, 0], WHITE, div=2),
          box([0.302, 0.14, 0.302], [0, 0.16, 0], BLUE),
          box([0.212, 0.212, 0.3], [0, body_h, 0], WHITE, rot=[0, 0, 45]),
          box([0.02, 0.04, 0.3], [0, body_h + 0.15, 0], LIGHT_GREY),
          sphere(0.05, [0, 0.16, -0.152], YELLOW, seg=8, rings=5, scale=[1, 1, 0.2])]
    f = 0.3
    obj("MilkBox", mb, [shape("Squash", squash(f, 0.7))])
    # The cap stands on the left slope of the gable, square to it.
    cap_x = -0.084
    cap_y = body_h + 0.1
    cap = [cyl(0.05, 0.05, [0, 0, 0], RED, seg=12, rot=[0, 0, 45])]
    write_mesh("MilkBoxPieces/Cap", cap, [shape("Squash", offset([0, (f - 1) * cap_y, 0]))])
    write_mesh("MilkBoxPieces/CapFlying", cap)
    EXTRA_MESHES.append(("MilkBox", "MilkBoxPieces/Cap", MAT_TOY, [cap_x, cap_y, 0], [100]))
    PIECES["MilkBox"] = [
        {"piece": "Cap", "mesh": "Meshes/Smashables/MilkBoxPieces/Cap", "position": [cap_x, cap_y, 0], "rotation": [0, 0, 0]},
        {"piece": "CapFlying", "mesh": "Meshes/Smashables/MilkBoxPieces/CapFlying", "position": [cap_x, cap_y, 0],
         "rotation": [0, 0, 0]}]


# ---------------------------------------------------------------------------------------------
# Materials, effects, sounds


def materials():
    write_json("Materials/Smashables/Toy", {"shader": "Standard", "color": [1, 1, 1],
                                           "floats": {"_Shine": 0.35, "_Rim": 0.3}}, compact_lists=False)
    write_json("Materials/Smashables/Glossy", {"shader": "Standard", "color": [1, 1, 1],
                                              "floats": {"_Shine": 0.9, "_Rim": 0.45}}, compact_lists=False)
    write_json("Materials/Smashables/Glass", {"shader": "Transparent", "color": [1, 1, 1, 1],
                                             "floats": {"_Shine": 1.0, "_Rim": 0.8}}, compact_lists=False)
    write_json("Materials/Smashables/Glow", {"shader": "Transparent", "color": [1, 1, 1, 1],
                                            "floats": {"_Shine": 0.9, "_Rim": 0.6},
                                            "colors": {"_Glow": [0.25, 0.2, 0.05]}}, compact_lists=False)
    write_json("Materials/Smashables/Splat", {"shader": "Decal", "color": [1, 1, 1],
                                             "mainTexture": {"generate": "splat", "size": 128, "color": [1, 1, 1, 1],
                                                             "seed": 3, "wrap": "clamp"}}, compact_lists=False)
    write_json("Materials/Smashables/Flakes", {"shader": "Particles", "color": [1, 1, 1],
                                              "mainTexture": {"generate": "solid", "size": 4, "color": [1, 1, 1, 1]}},
               compact_lists=False)


JUICES = {"Red": RED, "Orange": ORANGE, "Yellow": YELLOW, "Green": GREEN, "Brown": BROWN, "White": WHITE}


def particle(fields):
    d = {"type": "ParticleSystem", "loop": False, "playOnAwake": True, "emissionRate": 0}
    d.update(fields)
    return d


def effect(name, children, root_components=()):
    data = {"name": name, "components": list(root_components), "children": children}
    OUT.content("Prefabs/Effects/" + name, data, lambda d: dump_indented(d, 2))


def effects():
    up = [-90, 0, 0]
    for name, c in JUICES.items():
        light = tint(c, 1.25)
        effect("Juice" + name, [
            {"name": "Splash", "rotation": up, "components": [particle({
                "duration": 0.6, "bursts": [{"time": 0, "count": 36}], "startColor": c, "randomColor": True,
                "startColor2": light, "shapeAngle": 55, "startSpeed": 3.2, "startLifetime": 0.8, "startSize": 0.11,
                "variation": 0.45, "gravityModifier": 1.2, "maxParticles": 60, "endSizeScale": 0.4,
                "simulationSpace": "World"})]},
            {"name": "Drops", "rotation": up, "components": [particle({
                "duration": 0.6, "bursts": [{"time": 0.05, "count": 14}], "startColor": c, "shapeAngle": 25,
                "startSpeed": 4.5, "startLifetime": 0.9, "startSize": 0.06, "variation": 0.3, "gravityModifier": 1.5,
                "maxParticles": 20, "simulationSpace": "World"})]}],
            [{"type": "DecalSpawner", "material": "Materials/Smashables/Splat", "color": c + [0.9] if len(c) == 3 else c,
              "size": [0.9, 0.9, 0.6], "radius": 1.2, "randomRotation": True}])
    effect("Confetti", [{"name": "Burst", "rotation": up, "components": [particle({
        "duration": 1.5, "bursts": [{"time": 0, "count": 70}], "startColor": HOT_PINK, "randomColor": True,
        "startColor2": SKY, "shapeAngle": 45, "startSpeed": 4, "startLifetime": 1.6, "startSize": 0.07, "variation": 0.5,
        "gravityModifier": 0.35, "maxParticles": 90, "material": "Materials/Smashables/Flakes",
        "simulationSpace": "World"})]},
        {"name": "Burst2", "rotation": up, "components": [particle({
            "duration": 1.5, "bursts": [{"time": 0, "count": 40}], "startColor": YELLOW, "randomColor": True,
            "startColor2": GREEN, "shapeAngle": 50, "startSpeed": 3.5, "startLifetime": 1.6, "startSize": 0.07,
            "variation": 0.5, "gravityModifier": 0.35, "maxParticles": 50, "material": "Materials/Smashables/Flakes",
            "simulationSpace": "World"})]}])
    effect("GlassShards", [{"name": "Shards", "rotation": up, "components": [particle({
        "duration": 1.0, "bursts": [{"time": 0, "count": 45}], "startColor": [0.85, 0.95, 1, 0.9], "randomColor": True,
        "startColor2": [1, 1, 1, 0.7], "shapeAngle": 70, "startSpeed": 3.5, "startLifetime": 1.0, "startSize": 0.06,
        "variation": 0.5, "gravityModifier": 1.6, "maxParticles": 60, "material": "Materials/Smashables/Flakes",
        "simulationSpace": "World"})]},
        {"name": "Sparkle", "rotation": up, "components": [particle({
            "duration": 0.5, "bursts": [{"time": 0, "count": 12}], "startColor": [1, 1, 1, 1], "shapeAngle": 80,
            "startSpeed": 1.5, "startLifetime": 0.4, "startSize": 0.14, "variation": 0.3, "gravityModifier": 0,
            "maxParticles": 16, "colorOverLifetime": True, "lifetimeStartColor": [1, 1, 1, 1],
            "lifetimeEndColor": [1, 1, 1, 0], "simulationSpace": "World"})]}])
    effect("Fizz", [{"name": "Bubbles", "rotation": up, "components": [particle({
        "duration": 1.2, "bursts": [{"time": 0, "count": 30}, {"time": 0.3, "count": 20}, {"time": 0.6, "count": 15}],
        "startColor": [0.8, 0.93, 1, 0.85], "randomColor": True, "startColor2": [1, 0.85, 0.95, 0.85], "shapeAngle": 30,
        "shapeRadius": 0.12, "startSpeed": 1.6, "startLifetime": 1.1, "startSize": 0.07, "variation": 0.5,
        "gravityModifier": -0.15, "maxParticles": 80, "colorOverLifetime": True,
        "lifetimeStartColor": [1, 1, 1, 1], "lifetimeEndColor": [1, 1, 1, 0], "simulationSpace": "World"})]},
        {"name": "Spray", "rotation": up, "components": [particle({
            "duration": 0.6, "bursts": [{"time": 0, "count": 25}], "startColor": [0.95, 0.98, 1, 0.9],
            "shapeAngle": 20, "startSpeed": 4.5, "startLifetime": 0.6, "startSize": 0.05, "variation": 0.4,
            "gravityModifier": 1, "maxParticles": 30, "simulationSpace": "World"})]}])
    effect("Dust", [{"name": "Puff", "rotation": up, "components": [particle({
        "duration": 1.0, "bursts": [{"time": 0, "count": 24}], "startColor": [0.93, 0.88, 0.8, 0.8], "randomColor": True,
        "startColor2": [0.8, 0.74, 0.66, 0.7], "shapeAngle": 80, "shapeRadius": 0.2, "startSpeed": 1.2,
        "startLifetime": 0.9, "startSize": 0.22, "variation": 0.4, "gravityModifier": -0.05, "maxParticles": 30,
        "endSizeScale": 2.2, "colorOverLifetime": True, "lifetimeStartColor": [1, 1, 1, 1],
        "lifetimeEndColor": [1, 1, 1, 0], "simulationSpace": "World"})]}])
    effect("Crumbs", [{"name": "Crumbs", "rotation": up, "components": [particle({
        "duration": 0.8, "bursts": [{"time": 0, "count": 30}], "startColor": TAN, "randomColor": True,
        "startColor2": BROWN, "shapeAngle": 60, "startSpeed": 2.6, "startLifetime": 0.8, "startSize": 0.05,
        "variation": 0.5, "gravityModifier": 1.4, "maxParticles": 40, "material": "Materials/Smashables/Flakes",
        "simulationSpace": "World"})]}])


def tone(wave, f0, f1, gain, a, d, s, r, start=0.0, length=None):
    layer = {"type": "tone", "wave": wave, "frequency": f0, "endFrequency": f1, "gain": gain,
             "envelope": {"attack": a, "decay": d, "sustain": s, "release": r}}
    if start:
        layer["start"] = start
    if length is not None:
        layer["length"] = length
    return layer


def noise(color, low, high, gain, a, d, s, r, start=0.0, length=None, seed=None):
    layer = {"type": "noise", "color": color, "low": low, "high": high, "gain": gain,
             "envelope": {"attack": a, "decay": d, "sustain": s, "release": r}}
    if start:
        layer["start"] = start
    if length is not None:
        layer["length"] = length
    if seed is not None:
        layer["seed"] = seed
    return layer


def sound(name, duration, layers):
    write_json("Sounds/Smash/" + name, {"duration": duration, "sampleRate": 44100, "layers": layers},
               compact_lists=True)


def sounds():
    # Three variants of each family, apart in pitch and length so repeats do not sound identical.
    for n, k in enumerate((1.0, 1.18, 0.86)):
        # Plastic: a hollow knock with a click on top.
        sound("Plastic%d" % n, 0.16, [tone("triangle", 620 * k, 430 * k, 0.7, 0.001, 0.05, 0.1, 0.06),
                                      tone("sine", 1240 * k, 900 * k, 0.25, 0.001, 0.03, 0.0, 0.03),
                                      noise("white", 1500, 5000, 0.25, 0.0005, 0.015, 0.0, 0.01, length=0.03, seed=n + 1)])
        # Wood: a dry, low tock.
        sound("Wood%d" % n, 0.2, [tone("sine", 240 * k, 180 * k, 0.75, 0.001, 0.07, 0.05, 0.08),
                                  tone("triangle", 720 * k, 560 * k, 0.2, 0.001, 0.03, 0.0, 0.03),
                                  noise("pink", 300, 2200, 0.35, 0.0005, 0.03, 0.0, 0.02, length=0.05, seed=n + 11)])
        # Duck: a rubber squeak that rises, then falls.
        sound("Duck%d" % n, 0.34, [tone("square", 900 * k, 1500 * k, 0.35, 0.01, 0.05, 0.8, 0.03, length=0.16),
                                   tone("square", 1500 * k, 800 * k, 0.35, 0.005, 0.05, 0.7, 0.06, start=0.15, length=0.18),
                                   noise("white", 2000, 6000, 0.08, 0.01, 0.1, 0.3, 0.05, seed=n + 21)])
        # Fruit: a wet squish with a low gloop.
        sound("Fruit%d" % n, 0.32, [noise("pink", 200, 1800 * k, 0.6, 0.005, 0.12, 0.2, 0.12, seed=n + 31),
                                    tone("sine", 190 * k, 70 * k, 0.55, 0.004, 0.12, 0.2, 0.1),
                                    noise("white", 2500, 7000, 0.12, 0.001, 0.04, 0.0, 0.02, start=0.04, length=0.06,
                                          seed=n + 41)])
        # Stuck: a pop with a thump (balls, toys bursting).
        sound("Stuck%d" % n, 0.26, [noise("white", 600, 8000, 0.75, 0.0005, 0.035, 0.0, 0.03, length=0.06, seed=n + 51),
                                    tone("sine", 210 * k, 55 * k, 0.7, 0.001, 0.12, 0.1, 0.08),
                                    noise("pink", 100, 900, 0.3, 0.002, 0.1, 0.1, 0.08, seed=n + 61)])
        # Glass: bright shatter, ringing partials over a hiss.
        sound("Glass%d" % n, 0.7, [noise("white", 3000, 14000, 0.55, 0.0005, 0.12, 0.15, 0.25, seed=n + 71),
                                   tone("sine", 2600 * k, 2550 * k, 0.28, 0.001, 0.25, 0.1, 0.25),
                                   tone("sine", 3900 * k, 3850 * k, 0.2, 0.001, 0.2, 0.1, 0.2, start=0.03),
                                   tone("sine", 5300 * k, 5250 * k, 0.16, 0.001, 0.15, 0.05, 0.2, start=0.07),
                                   tone("triangle", 1800 * k, 1700 * k, 0.15, 0.001, 0.1, 0.0, 0.1, start=0.12)])
        # Carton: a papery crumple, several short crackles.
        crackles = [noise("pink", 500, 4000, 0.5, 0.001, 0.03, 0.1, 0.03, start=t, length=0.05, seed=n * 7 + i + 81)
                    for i, t in enumerate((0.0, 0.06, 0.11, 0.19))]
        sound("Carton%d" % n, 0.3, crackles + [tone("sine", 150 * k, 110 * k, 0.3, 0.002, 0.1, 0.1, 0.08)])
        # Squizy: a squelch with a sliding low buzz.
        sound("Squizy%d" % n, 0.38, [noise("pink", 150, 1300 * k, 0.55, 0.01, 0.15, 0.35, 0.12, seed=n + 91),
                                     tone("saw", 320 * k, 120 * k, 0.22, 0.01, 0.15, 0.3, 0.1),
                                     tone("sine", 160 * k, 90 * k, 0.4, 0.005, 0.15, 0.2, 0.1)])
        # Cola: a hiss of fizz after a can pop.
        sound("Cola%d" % n, 0.9, [noise("white", 600, 9000, 0.6, 0.0005, 0.03, 0.0, 0.02, length=0.04, seed=n + 101),
                                  noise("white", 4000 * k, 13000, 0.35, 0.02, 0.3, 0.5, 0.4, start=0.03, seed=n + 111),
                                  tone("sine", 300 * k, 120 * k, 0.35, 0.001, 0.06, 0.0, 0.04)])
        # Cream: a soft, slow squish.
        sound("Cream%d" % n, 0.42, [noise("pink", 90, 700 * k, 0.6, 0.04, 0.2, 0.4, 0.15, seed=n + 121),
                                    tone("sine", 130 * k, 85 * k, 0.35, 0.03, 0.2, 0.3, 0.12)])


# ---------------------------------------------------------------------------------------------
# Gallery


def gallery():
    write_json("Meshes/Gallery/Floor", {"parts": [{"shape": "box", "size": [40, 1, 40], "position": [0, -0.5, 0],
                                                    "color": [0.45, 0.56, 0.7]}]})
    extras = {}
    for owner, rel, mat, pos, w in EXTRA_MESHES:
        extras.setdefault(owner, []).append((rel, mat, pos, w))

    def renderer(rel, mat, weights):
        c = {"type": "SkinnedMeshRenderer", "sharedMesh": "Meshes/Smashables/" + rel, "material": mat}
        if weights and any(weights):
            c["blendShapeWeights"] = weights
        return c

    def entry(name, mat, weights, pos, squashed):
        o = {"name": name + ("Squashed" if squashed else ""), "position": pos,
             "components": [renderer(name, mat, weights if squashed else [])]}
        kids = []
        for rel, m, p, w in extras.get(name, []):
            if rel.endswith("Bun"):
                continue  # the whole hot dog already shows its bun
            kids.append({"name": rel.split("/")[-1], "position": p, "components": [renderer(rel, m, w if squashed else [])]})
        if kids:
            o["children"] = kids
        return o

    def pieces_entry(name, pos):
        kids = []
        for p in PIECES[name]:
            if p["piece"] == "CapFlying":
                continue
            spread = 1.15 if name in ("Jenga", "Spagetti", "RubikCube", "Keyboard") else 1.6
            x, y, z = p["position"]
            kids.append({"name": p["piece"], "position": [x * spread, y, z * spread],
                         "rotation": p["rotation"],
                         "components": [{"type": "SkinnedMeshRenderer", "sharedMesh": p["mesh"],
                                         "material": MAT_GLASS if name in ("IceBrick", "Diamond", "LightBulb") else MAT_TOY}]})
        return {"name": name + "Pieces", "position": pos, "children": kids}

    def camera(width, depth, pitch=38.0, fov=34.0, aspect=4.0 / 3.0):
        """A camera looking down at `pitch` degrees at the middle of a width x depth grid, far
        enough back that the grid fills the 4:3 picture."""
        half_h = math.radians(fov) / 2
        half_w = math.atan(math.tan(half_h) * aspect)
        dist = max((width + 0.8) / 2 / math.tan(half_w), (depth * math.sin(math.radians(pitch)) + 0.8) / 2 / math.tan(half_h))
        dist *= 1.12  # the near row is drawn larger; leave it room
        p = math.radians(pitch)
        return [0, 0.35 + dist * math.sin(p), -dist * math.cos(p)], [pitch, 0, 0], fov

    def scene(title, roots, cam_pos, cam_rot, fov):
        base = [
            {"name": "Main Camera", "tag": "MainCamera", "position": cam_pos, "rotation": cam_rot,
             "components": [{"type": "Camera", "fieldOfView": fov, "clearFlags": "SolidColor",
                             "backgroundColor": [0.86, 0.92, 1.0]}]},
            {"name": "Sun", "rotation": [50, -30, 0], "components": [{"type": "Light", "intensity": 0.95}]},
            {"name": "Floor", "components": [{"type": "MeshFilter", "mesh": "Meshes/Gallery/Floor"},
                                             {"type": "MeshRenderer", "material": MAT_TOY, "castShadows": False}]}]
        data = {"name": title, "settings": {"ambientLight": [0.5, 0.52, 0.6], "shadows": True, "shadowPlaneHeight": 0.0},
                "roots": base + roots}
        write_json("scenes/" + title, data)

    # Pages 1 and 2: each object as it stands (left) and squashed (right), five pairs a row.
    cols, rows_per_page, cell_w, cell_d = 3, 4, 2.9, 1.8
    page_count = (len(MESHES) + cols * rows_per_page - 1) // (cols * rows_per_page)
    per_page = (len(MESHES) + page_count - 1) // page_count  # pages about equally full
    pages = [MESHES[k:k + per_page] for k in range(0, len(MESHES), per_page)]
    for n, items in enumerate(pages):
        roots = []
        rows = (len(items) + cols - 1) // cols
        for k, (name, mat, weights) in enumerate(items):
            r, c = divmod(k, cols)
            x = (c - (cols - 1) / 2) * cell_w
            z = ((rows - 1) / 2 - r) * cell_d
            roots.append(entry(name, mat, weights, [x - 0.7, 0, z], False))
            roots.append(entry(name, mat, weights, [x + 0.7, 0, z], True))
        scene("SmashableGallery%d" % (n + 1), roots, *camera(cols * cell_w, rows_per_page * cell_d))

    # Page 3: the break-apart pieces, spread out a little so each piece can be seen.
    names = list(PIECES.keys())
    cols3, cw, cd = 6, 2.0, 1.9
    rows3 = (len(names) + cols3 - 1) // cols3
    roots = []
    for k, name in enumerate(names):
        r, c = divmod(k, cols3)
        roots.append(pieces_entry(name, [(c - (cols3 - 1) / 2) * cw, 0, ((rows3 - 1) / 2 - r) * cd]))
    scene("SmashableGallery%d" % (len(pages) + 1), roots, *camera(cols3 * cw, rows3 * cd))

    # Where each gallery object stands, for a reader of the pictures.
    last = len(pages) + 1
    lines = ["# Smashable gallery", "",
             "The art of the smashable objects is generated by `scripts/content/gen_smashables.py` (meshes under",
             "`content/Meshes/Smashables`, materials under `content/Materials/Smashables`, effects under",
             "`content/Prefabs/Effects`, sounds under `content/Sounds/Smash`, and the scenes SmashableGallery1-%d)." % last,
             "These pictures are rendered from those scenes:", "",
             "```",
             "python3 scripts/content/build.py",
             "for n in $(seq 1 %d); do" % last,
             "  build/release/rollover --headless --scene SmashableGallery$n --frames 3 --size 1600x1200 \\",
             "    --screenshot docs/gallery/SmashableGallery$n.png",
             "done",
             "```", "",
             "Blend shapes follow the kind that drives them: shape 0 is the whole squash for the fixed-curve,",
             "multi-hit and squash-before-burst objects (weight 50 reads as half flat); the data-driven objects",
             "(Squash, Egg, TidePod, Jelly, Cupcake, Marshmallow) have a first shape for range 0 and a second",
             "for range 1 that add up to the flat object when both are at 100. `pieces.json` gives each",
             "break-apart object's pieces (mesh, local position, rotation for reused meshes) and a starting",
             "sphere for its exploder collider.", ""]
    for n, items in enumerate(pages):
        lines.append("Page %d, rows from the back, left to right (each: as it stands | squashed):" % (n + 1))
        for r in range(0, len(items), cols):
            lines.append("- " + ", ".join(i[0] for i in items[r:r + cols]))
        lines.append("")
    lines.append("Last page, pieces spread out (x1.6 apart across the floor; x1.15 for the jenga, spaghetti, rubik cube and keyboard):")
    for r in range(0, len(names), cols3):
        lines.append("- " + ", ".join(names[r:r + cols3]))
    lines.append("")
    return lines


def exploder_for(pieces):
    """A starting point for the exploder collider of a break-apart object: a sphere at the middle
    of its pieces that reaches most of them, so freed pieces are pushed apart."""
    centres = [p["position"] for p in pieces]
    c = [sum(v[i] for v in centres) / len(centres) for i in range(3)]
    reach = max(math.sqrt(sum((v[i] - c[i]) ** 2 for i in range(3))) for v in centres)
    return {"center": c, "radius": max(0.1, 0.8 * reach)}


def pieces_table():
    """Object name -> {"pieces": [...], "exploder": {...}} as docs/gallery/pieces.json holds it,
    floats rounded the same way; the templates are built from this."""
    # Objects whose second mesh is not a break-apart piece but shares the object's squash.
    PIECES.setdefault("Honey", [{"piece": "Fill", "mesh": "Meshes/Smashables/HoneyPieces/Fill", "position": [0, 0, 0],
                                 "rotation": [0, 0, 0]}])
    table = {}
    for name, entry in PIECES.items():
        table[name] = {"pieces": r4(entry)}
        if name not in ("HotDog", "Honey", "MilkBox", "Epilation") and len(entry) > 1:
            table[name]["exploder"] = r4(exploder_for(entry))
    return table


def pieces_text(table):
    lines = ["{"]
    names = list(table.keys())
    for n, name in enumerate(names):
        entry = table[name]["pieces"]
        lines.append('  "%s": {' % name)
        lines.append('    "pieces": [')
        for k, p in enumerate(entry):
            lines.append("      " + json.dumps(p) + ("," if k + 1 < len(entry) else ""))
        tail = "    ]"
        if "exploder" in table[name]:
            tail += ',\n    "exploder": ' + json.dumps(table[name]["exploder"])
        lines.append(tail)
        lines.append("  }" + ("," if n + 1 < len(names) else ""))
    lines.append("}")
    return "\n".join(lines) + "\n"


def generate(out, shared):
    """Writes this family's files into out and shares the pieces table with the templates."""
    global OUT
    OUT = out
    MESHES.clear()
    EXTRA_MESHES.clear()
    PIECES.clear()
    WRITTEN.clear()
    materials()
    fruit_and_food()
    toys_and_goods()
    containers()
    effects()
    sounds()
    lines = gallery()
    table = pieces_table()
    out.text("docs/gallery/pieces.json", pieces_text(table))
    out.text("docs/gallery/README.md", "\n".join(lines))
    OUT = None
    shared["pieces"] = table
