"""The mystery box's own little scene, content/Prefabs/MysteryBox/MysteryBox.json: the camera that
films it, a wrapped box on a pedestal before a turning sunburst (all on the box's layer, which only
that camera draws), the box's idle and opening clips, its sound, and its canvas (the panel laid out
by gen_canvas.mystery_box_panel). The game scene places it as the root "MysteryBox".

The revealed gift appears where its gift-box template stands, the origin, so the box stands there
too and the camera looks at it from the -z side.
"""

import math

import gen_canvas
import mesh_kit
from kit import dump_indented
from mesh_kit import box, cone, cyl, hexc, sphere, torus

# The layer of everything the box's camera films (the game's camera leaves it out).
LAYER = 8
MAT = "Materials/Smashables/Glossy"
MAT_BACKDROP = "Materials/MysteryBox/Backdrop"
BACKGROUND = "#6d5dfc"
RAY = "#8f83ff"

OUT = None


def write(rel, data):
    OUT.content(rel, data, lambda d: dump_indented(d, 1))


def meshes():
    purple, ribbon, lid = hexc("#ff4f9a"), hexc("#ffd23f"), hexc("#ff75b0")
    mesh_kit.write_mesh(OUT, "Meshes/MysteryBox/Body", [
        box([1.2, 0.95, 1.2], [0, 0.475, 0], purple),
        box([0.22, 0.96, 1.22], [0, 0.475, 0], ribbon),
        box([1.22, 0.96, 0.22], [0, 0.475, 0], ribbon)])
    bow = dict(segments=20, tube_segments=10)
    mesh_kit.write_mesh(OUT, "Meshes/MysteryBox/Lid", [
        box([1.34, 0.26, 1.34], [0, 0.13, 0], lid),
        box([0.24, 0.27, 1.36], [0, 0.13, 0], ribbon),
        box([1.36, 0.27, 0.24], [0, 0.13, 0], ribbon),
        torus(0.17, 0.06, [-0.16, 0.36, 0], ribbon, rot=[90, 0, 30], **bow),
        torus(0.17, 0.06, [0.16, 0.36, 0], ribbon, rot=[90, 0, -30], **bow),
        sphere(0.09, [0, 0.3, 0], ribbon, segments=12, rings=8)])
    mesh_kit.write_mesh(OUT, "Meshes/MysteryBox/Pedestal", [
        cyl(1.5, 0.3, [0, -0.15, 0], hexc("#fff8ec"), segments=40),
        torus(1.5, 0.06, [0, -0.02, 0], hexc("#ffd23f"), segments=40, tube_segments=8)])
    # Sixteen flat wedges from the centre outward, every other one drawn: the sunburst.
    length = 26.0
    rays = []
    for i in range(0, 16, 2):
        a = i * 360.0 / 16
        d = [math.cos(math.radians(a)), math.sin(math.radians(a))]
        rays.append(cone(length * 0.2, length, [d[0] * length / 2, d[1] * length / 2, 0], hexc(RAY),
                         segments=4, rot=[0, 0, a + 90], scale=[1, 1, 0.01]))
    mesh_kit.write_mesh(OUT, "Meshes/MysteryBox/Backdrop", rays)
    OUT.content(MAT_BACKDROP, {"shader": "Unlit", "color": [1, 1, 1]}, lambda d: dump_indented(d, 1))


def clip(rel, duration, curves, loop):
    write(rel, {"duration": duration, "loop": loop, "curves": curves})
    return rel


def keys(pairs):
    return [{"time": t, "value": v} for t, v in pairs]


def clips():
    idle = clip("Animations/MysteryBox/Idle", 1.6, [
        {"target": "", "property": "localScale", "interpolation": "smooth",
         "keys": keys([(0, [1, 1, 1]), (0.4, [1.05, 0.94, 1.05]), (0.8, [1, 1, 1]), (1.6, [1, 1, 1])])},
        {"target": "", "property": "localEulerAngles.z", "interpolation": "smooth",
         "keys": keys([(0, 0), (0.8, 0), (1.0, 4), (1.2, -4), (1.4, 3), (1.6, 0)])},
        {"target": "Body", "property": "localScale", "keys": keys([(0, [1, 1, 1])])},
        {"target": "Lid", "property": "localPosition", "keys": keys([(0, [0, 0.95, 0])])},
        {"target": "Lid", "property": "localEulerAngles", "keys": keys([(0, [0, 0, 0])])},
        {"target": "Lid", "property": "localScale", "keys": keys([(0, [1, 1, 1])])},
        {"target": "Burst", "property": "active", "keys": keys([(0, False)])}], loop=True)
    # A squash, a stretch that throws the lid up and away, then the walls fold flat around the gift.
    opening = clip("Animations/MysteryBox/Open", 1.2, [
        {"target": "", "property": "localEulerAngles.z", "keys": keys([(0, 0)])},
        {"target": "", "property": "localScale", "interpolation": "smooth",
         "keys": keys([(0, [1, 1, 1]), (0.18, [1.18, 0.78, 1.18]), (0.32, [0.9, 1.2, 0.9]), (0.46, [1, 1, 1])])},
        {"target": "Lid", "property": "localPosition", "interpolation": "smooth",
         "keys": keys([(0, [0, 0.95, 0]), (0.3, [0, 0.95, 0]), (0.6, [0.6, 2.8, 0.8]), (1.0, [1.6, 3.4, 3.5])])},
        {"target": "Lid", "property": "localEulerAngles",
         "keys": keys([(0, [0, 0, 0]), (0.3, [0, 0, 0]), (1.0, [-60, 20, -140])])},
        {"target": "Lid", "property": "localScale", "interpolation": "smooth",
         "keys": keys([(0, [1, 1, 1]), (0.7, [1, 1, 1]), (1.0, [0, 0, 0])])},
        {"target": "Body", "property": "localScale", "interpolation": "smooth",
         "keys": keys([(0, [1, 1, 1]), (0.36, [1, 1, 1]), (0.62, [1.25, 0.02, 1.25]), (1.2, [1.25, 0.02, 1.25])])},
        {"target": "Burst", "property": "active", "keys": keys([(0, False), (0.34, True)])}], loop=False)
    spin = clip("Animations/MysteryBox/BackdropSpin", 40, [
        {"target": "", "property": "localEulerAngles.z", "keys": keys([(0, 0), (40, 360)])}], loop=True)
    return idle, opening, spin


def renderer(mesh, material, shadows=True):
    c = [{"type": "MeshFilter", "mesh": mesh}, {"type": "MeshRenderer", "material": material}]
    if not shadows:
        c[1]["castShadows"] = False
    return c


def layered(node):
    node["layer"] = LAYER
    return node


def rig():
    idle, opening, spin = clips()
    burst = {"type": "ParticleSystem", "loop": False, "duration": 1.5, "playOnAwake": True, "emissionRate": 0,
             "bursts": [{"time": 0, "count": 70}], "shapeAngle": 55, "startSpeed": 5, "startLifetime": 1.2,
             "startSize": 0.1, "variation": 0.5, "gravityModifier": 0.7, "startColor": [1, 0.85, 0.25],
             "randomColor": True, "startColor2": [1, 0.45, 0.75], "colorOverLifetime": True}
    box_node = layered({"name": "Box", "active": False, "components": [
        {"type": "Animator", "states": [{"name": "Idle", "clip": idle},
                                        {"name": "Open", "clip": opening, "when": {"Open": True}}]}],
        "children": [
            layered({"name": "Body", "components": renderer("Meshes/MysteryBox/Body", MAT)}),
            layered({"name": "Lid", "position": [0, 0.95, 0], "components": renderer("Meshes/MysteryBox/Lid", MAT)}),
            layered({"name": "Burst", "active": False, "position": [0, 0.9, 0], "rotation": [-90, 0, 0],
                     "components": [burst]})]})
    stage = layered({"name": "Stage", "components": renderer("Meshes/MysteryBox/Pedestal", MAT, shadows=False),
                     "children": [layered({"name": "Backdrop", "position": [0, 1.2, 10],
                                           "components": renderer("Meshes/MysteryBox/Backdrop", MAT_BACKDROP, False) + [
                                               {"type": "Animator", "states": [{"name": "Spin", "clip": spin}]}]})]})
    camera = {"name": "MysteryBoxCamera", "active": False, "position": [0, 2.45, -6.4], "rotation": [15, 0, 0],
              "components": [{"type": "Camera", "fieldOfView": 44, "depth": 1, "cullingMask": 1 << LAYER,
                              "clearFlags": "SolidColor", "backgroundColor": BACKGROUND}]}
    canvas = gen_canvas.localize({"name": "MysteryBoxCanvas", "active": False,
                                  "components": [{"type": "Canvas", "sortOrder": 5}],
                                  "children": [gen_canvas.mystery_box_panel()]})
    return {"name": "MysteryBox", "components": [
        {"type": "MysteryBoxPanel"},
        {"type": "AudioSource", "clip": "Sounds/MysteryBox/Open", "playOnAwake": False}],
        "children": [camera, box_node, stage, canvas]}


def sound():
    write("Sounds/MysteryBox/Open", {"duration": 0.9, "layers": [
        {"type": "noise", "color": "white", "low": 300, "high": 2500, "gain": 0.35, "start": 0, "length": 0.12,
         "envelope": {"attack": 0.002, "decay": 0.08, "sustain": 0.1, "release": 0.03}},
        {"type": "tone", "wave": "triangle", "frequency": 520, "endFrequency": 1040, "gain": 0.5, "start": 0.05,
         "length": 0.35, "envelope": {"attack": 0.01, "decay": 0.1, "sustain": 0.5, "release": 0.2}},
        {"type": "tone", "wave": "sine", "frequency": 1568, "gain": 0.3, "start": 0.35, "length": 0.5,
         "envelope": {"attack": 0.005, "decay": 0.15, "sustain": 0.3, "release": 0.3}},
        {"type": "tone", "wave": "sine", "frequency": 2093, "gain": 0.25, "start": 0.45, "length": 0.45,
         "envelope": {"attack": 0.005, "decay": 0.15, "sustain": 0.3, "release": 0.25}}]})


def generate(out, shared):
    global OUT
    OUT = out
    meshes()
    sound()
    write("Prefabs/MysteryBox/MysteryBox", rig())
    OUT = None
