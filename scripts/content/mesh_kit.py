"""The mesh parts every art family builds from (track, wheel, environments, smashables), and the
one writer of mesh files.

A primitive returns one part: a dict in the mesh format of content/README.md. Segment counts have
no default here; each family states its own (track_kit.py, smashable_art.py). A rotation of all
zeros and a scale of [1, 1, 1] are left out, as the loader's defaults. Floats are kept as
computed and rounded once, to 4 decimals, when the mesh is written; the writer also puts every
part's keys in one order, so a part changed after it was made is written like any other.
"""

from kit import dump_rows

# The order of a part's keys in a mesh file: the name, the shape and its fields, the pose, the
# colour. Keys not listed here (none today) follow in the order they were added.
PART_KEYS = ["name", "shape", "radius", "tube", "height", "size", "segments", "rings", "tubeSegments",
             "heightSegments", "divisions", "topRadius", "caps", "position", "rotation", "scale", "color"]

MAX_BLEND_SHAPES = 8  # the loader's limit


def hexc(h, a=1.0):
    """A colour from "rrggbb" (a leading # allowed), with alpha only when it is not 1."""
    h = h.lstrip("#")
    c = [int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4)]
    return c + [a] if a != 1.0 else c


def along_x():
    """The rotation that lays a part's y axis (a cylinder's, a torus's) along x."""
    return [0, 0, 90]


# ---------------------------------------------------------------------------------------------
# Primitives


def _part(shape, fields, pos, color, rot, scale, name):
    d = {"name": name} if name else {}
    d["shape"] = shape
    d.update(fields)
    d["position"] = [0, 0, 0] if pos is None else list(pos)
    if rot is not None and any(rot):
        d["rotation"] = list(rot)
    if scale is not None and list(scale) != [1, 1, 1]:
        d["scale"] = list(scale)
    if color is not None:
        d["color"] = list(color)
    return d


def sphere(radius, pos, color, *, segments, rings, rot=None, scale=None, name=None):
    return _part("sphere", {"radius": radius, "segments": segments, "rings": rings}, pos, color, rot, scale, name)


def box(size, pos, color, *, divisions=1, rot=None, scale=None, name=None):
    fields = {"size": list(size)}
    if divisions > 1:
        fields["divisions"] = divisions
    return _part("box", fields, pos, color, rot, scale, name)


def cyl(radius, height, pos, color, *, segments, height_segments=1, top=None, caps=True, rot=None, scale=None,
        name=None):
    """A cylinder along y, centred on pos; `top` is the top's radius when it differs."""
    fields = {"radius": radius, "height": height, "segments": segments}
    if height_segments > 1:
        fields["heightSegments"] = height_segments
    if top is not None:
        fields["topRadius"] = top
    if not caps:
        fields["caps"] = False
    return _part("cylinder", fields, pos, color, rot, scale, name)


def cone(radius, height, pos, color, *, segments, height_segments=1, rot=None, scale=None, name=None):
    fields = {"radius": radius, "height": height, "segments": segments}
    if height_segments > 1:
        fields["heightSegments"] = height_segments
    return _part("cone", fields, pos, color, rot, scale, name)


def capsule(radius, height, pos, color, *, segments, rings, rot=None, scale=None, name=None):
    """A capsule along y; `height` includes the tips and is raised to 2 radius if shorter."""
    fields = {"radius": radius, "height": max(height, 2 * radius), "segments": segments, "rings": rings}
    return _part("capsule", fields, pos, color, rot, scale, name)


def torus(radius, tube, pos, color, *, segments, tube_segments, rot=None, scale=None, name=None):
    """A torus in the xz plane; `radius` reaches the tube's middle."""
    fields = {"radius": radius, "tube": tube, "segments": segments, "tubeSegments": tube_segments}
    return _part("torus", fields, pos, color, rot, scale, name)


# ---------------------------------------------------------------------------------------------
# Writing


def ordered(part):
    """The part with its keys in PART_KEYS order and a position, [0, 0, 0] if it has none."""
    part = dict(part)
    part.setdefault("position", [0, 0, 0])
    rank = {k: n for n, k in enumerate(PART_KEYS)}
    return {k: part[k] for k in sorted(part, key=lambda k: rank.get(k, len(PART_KEYS)))}


def write_mesh(out, rel, parts, shapes=()):
    """Writes the mesh content/<rel>.json through the build's Output; returns rel."""
    data = {"parts": [ordered(p) for p in parts]}
    if shapes:
        names = [s["name"] for s in shapes]
        if len(names) != len(set(names)) or len(names) > MAX_BLEND_SHAPES:
            raise ValueError("%s: blend shape names must be unique, at most %d" % (rel, MAX_BLEND_SHAPES))
        data["blendShapes"] = list(shapes)
    return out.content(rel, data, dump_rows)
