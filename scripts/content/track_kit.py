"""The mesh kit of the track's content (wheel, levels, hazards, finish, environments): its
sizes, colours, mesh parts (rounded to 3 decimals as they are made), clips and the writer every
module of that family writes through."""

from kit import r3 as r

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

def hexc(h):
    h = h.lstrip("#")
    return [round(int(h[i:i + 2], 16) / 255.0, 3) for i in (0, 2, 4)]


def mix(a, b, t):
    return [round(a[i] + (b[i] - a[i]) * t, 3) for i in range(3)]

BLACK = hexc("#24252a")

# Turns a part whose axis is y (cylinder, torus) so that it lies along the wheel's axle (x).
AXLE = [0, 0, 90]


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
