"""What the track's content (wheel, levels, hazards, finish, environments) shares: its sizes,
colours (rounded to 3 decimals), segment counts, clips and the writer every module of that family
writes through. The mesh parts themselves come from mesh_kit.py."""

from functools import partial

import mesh_kit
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
    return r(mesh_kit.hexc(h))


def mix(a, b, t):
    return [round(a[i] + (b[i] - a[i]) * t, 3) for i in range(3)]

BLACK = hexc("#24252a")

# Turns a part whose axis is y (cylinder, torus) so that it lies along the wheel's axle (x).
AXLE = mesh_kit.along_x()


# ----------------------------------------------------------------------------------------------
# Mesh parts: the shared primitives with this family's low-poly segment counts.

box, cone, torus = mesh_kit.box, mesh_kit.cone, mesh_kit.torus
cyl = partial(mesh_kit.cyl, segments=8)
sphere = partial(mesh_kit.sphere, segments=8, rings=6)
capsule = partial(mesh_kit.capsule, segments=8, rings=3)


def mesh(path, parts):
    return mesh_kit.write_mesh(OUT, path, parts)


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
