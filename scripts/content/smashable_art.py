"""The smashable art's own kit: its colours, its capsules' segment counts, blend-shape steps, the
registries the gallery and the templates read, and the writers of meshes and pieces. The mesh
parts come from mesh_kit.py; the objects themselves are in art_food.py, art_toys.py and
art_containers.py, one function each.

Conventions: mesh space is y up with the object standing on y = 0, long objects lie along x
(across the track, so the wheel rolls over their width). Sizes suit a wheel about 1 unit across.
Piece meshes are centred on their own origin; the pieces table (docs/gallery/pieces.json) gives the
local position (and rotation, where a mesh is reused) of each piece inside its object.
"""

import math
from functools import partial

import mesh_kit
from kit import dump_indented, dump_rows
from mesh_kit import along_x, hexc  # noqa: F401 (the art modules import along_x from here)

OUT = None  # the build's Output while generate() runs

# ---------------------------------------------------------------------------------------------
# Writing


def write_json(rel, data, compact_lists=True):
    OUT.content(rel, data, dump_rows if compact_lists else lambda d: dump_indented(d, 2))


# ---------------------------------------------------------------------------------------------
# Colours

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
# Parts: the shared primitives (mesh_kit.py); every round part here states its segment counts,
# except capsules, which default to this family's 14 sides and 4 rings.

box, cone, cyl, sphere, torus = mesh_kit.box, mesh_kit.cone, mesh_kit.cyl, mesh_kit.sphere, mesh_kit.torus
capsule = partial(mesh_kit.capsule, segments=14, rings=4)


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
    mesh_kit.write_mesh(OUT, mesh_path(rel_name), parts, shapes)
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
