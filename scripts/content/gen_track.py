"""The track's own pieces: the game materials and road surfaces, the finish pieces (finish,
tap-and-hold truck finish, key, confetti, diamonds) and the hazards with their clips. Shares the
diamond mesh and the hazard meshes with the levels."""

import track_kit
from track_kit import (
    AXLE, BLACK, ROAD_WIDTH, box, clip, cone, cyl, hexc, keys, mesh, renderer, sphere, torus, write,
)

# ----------------------------------------------------------------------------------------------
# Materials

def materials():
    write("Materials/Game/Vertex", {"shader": "Standard", "color": [1, 1, 1], "floats": {"_Shine": 0.25}})
    write("Materials/Game/Props", {"shader": "Standard", "color": [1, 1, 1],
                                   "floats": {"_Shine": 0.15, "_Rim": 0.2}})
    write("Materials/Game/Ground", {"shader": "Standard", "color": [1, 1, 1],
                                    "floats": {"_Shine": 0.05, "_Rim": 0.1}})
    write("Materials/Game/Wheel", {"shader": "Standard", "color": [1, 1, 1],
                                   "floats": {"_Shine": 0.5, "_Rim": 0.35}})
    write("Materials/Game/WheelBright", {"shader": "Standard", "color": [1, 1, 1],
                                         "floats": {"_Shine": 0.8, "_Rim": 0.6},
                                         "colors": {"_Glow": [0.08, 0.08, 0.08]}})
    write("Materials/Game/WheelGlow", {"shader": "Standard", "color": [1, 1, 1],
                                       "floats": {"_Shine": 1.0, "_Rim": 0.9},
                                       "colors": {"_Glow": [0.22, 0.18, 0.1]}})
    write("Materials/Game/Hazard", {"shader": "Standard", "color": [1, 1, 1],
                                    "floats": {"_Shine": 0.45, "_Rim": 0.3}})
    write("Materials/Game/FinishCube", {"shader": "Standard", "color": [1, 1, 1],
                                        "floats": {"_Shine": 0.4}})
    write("Materials/Game/Gold", {"shader": "Standard", "color": [1, 0.82, 0.2],
                                  "floats": {"_Shine": 1.0, "_Rim": 0.7},
                                  "colors": {"_Glow": [0.18, 0.12, 0.0]}})
    write("Materials/Game/Gem", {"shader": "Standard", "color": [1, 1, 1],
                                 "floats": {"_Shine": 1.0, "_Rim": 0.8},
                                 "colors": {"_Glow": [0.1, 0.12, 0.2]}})
    write("Materials/Game/Confetti", {"shader": "Particles", "color": [1, 1, 1]})
    write("Materials/Game/Sky", {"shader": "Sky", "colors": {"_TopColor": [0.33, 0.6, 0.95],
                                                             "_HorizonColor": [0.85, 0.93, 1.0],
                                                             "_BottomColor": [0.75, 0.82, 0.9]},
                                 "floats": {"_Falloff": 0.7}})


# Road surfaces: Up is the driving surface, Down the sides and the underside.
ROADS = {
    "Road":     (("#4a4d55", "#5a5e68"), ("#8c8f96", "#7b7e86")),
    "City":     (("#44474f", "#575b64"), ("#a3a7ad", "#8d9198")),
    "Jungle":   (("#7a5634", "#8d6842"), ("#4f3a24", "#5e4630")),
    "Western":  (("#b9844e", "#a8733f"), ("#7a5230", "#6b4628")),
    "Snow":     (("#dfeaf5", "#c8d9ec"), ("#9fb6cf", "#8ea7c4")),
    "Desert":   (("#e3c48a", "#d4b071"), ("#b48e55", "#a27e47")),
    "Japan":    (("#8f8a86", "#a39d98"), ("#c24f45", "#ae4038")),
    "Farm":     (("#8e6b45", "#a07b52"), ("#5d7a3a", "#4f6a30")),
    "Badlands": (("#6e4a3c", "#7d5646"), ("#7a3d29", "#6a3422")),
    "Village":  (("#9b968c", "#b4aea2"), ("#7b766d", "#6a655d")),
    "Temple":   (("#d8c9a6", "#c4b38c"), ("#a8977a", "#96866a")),
    "Chill":    (("#f0dcae", "#e6cc96"), ("#3fb4c9", "#2fa0b6")),
}


def road_materials():
    for name, (up, down) in ROADS.items():
        kind = "checker" if name in ("Village", "Temple", "Japan") else "noise"
        for side, cols in (("Up", up), ("Down", down)):
            tex = {"generate": kind, "size": 64, "colors": [hexc(cols[0]) + [1], hexc(cols[1]) + [1]]}
            if kind == "checker":
                tex["cells"] = 4
            else:
                tex["scale"] = 6
                tex["seed"] = 3 if side == "Up" else 5
            write("Environments/" + name + side, {"shader": "Standard", "color": [1, 1, 1],
                                                  "mainTexture": tex,
                                                  "floats": {"_Shine": 0.1, "_Rim": 0.15}})


# ----------------------------------------------------------------------------------------------
# Finish, key, truck, confetti

def confetti():
    write("Prefabs/Roads/Confetti", {
        "name": "Confetti", "rotation": [-90, 0, 0],
        "components": [{"type": "ParticleSystem", "material": "Materials/Game/Confetti", "loop": False,
                        "duration": 1, "playOnAwake": True, "emissionRate": 0,
                        "bursts": [{"time": 0, "count": 45}], "shapeAngle": 35, "startSpeed": 6,
                        "startLifetime": 1.4, "startSize": 0.14, "variation": 0.5, "gravityModifier": 1,
                        "randomColor": True, "startColor": "#ffd21a", "startColor2": "#ff4d8d",
                        "colorOverLifetime": True, "maxParticles": 60}]})


def finish_meshes():
    """The finish line's tile and arch meshes and its cubes' clips."""
    tile = mesh("Meshes/Game/Roads/FinishTile", [box([0.9, 0.1, 0.5], [0, 0.05, 0], [1, 1, 1])])
    white, check = hexc("#f4f4f4"), hexc("#202020")
    arch_parts = [
        cyl(0.12, 3.6, [1.75, 1.8, 0], white, segments=10), cyl(0.12, 3.6, [-1.75, 1.8, 0], white, segments=10),
        sphere(0.2, [1.75, 3.65, 0], hexc("#ffd21a")), sphere(0.2, [-1.75, 3.65, 0], hexc("#ffd21a")),
    ]
    for i in range(10):
        for j in range(2):
            arch_parts.append(box([0.35, 0.3, 0.12], [-1.575 + i * 0.35, 3.0 + j * 0.3, 0],
                                  white if (i + j) % 2 == 0 else check))
    for i in range(6):
        for j in range(2):
            arch_parts.append(box([0.5, 0.02, 0.35], [-1.25 + i * 0.5, 0.01, -0.2 + j * 0.35],
                                  white if (i + j) % 2 == 0 else check))
    arch = mesh("Meshes/Game/Roads/FinishArch", arch_parts)
    clip("Animations/Levels/FinishCubeIdle", 1, [
        {"target": "", "property": "localScale", "keys": keys([(0, [1, 1, 1])])}], loop=False)
    clip("Animations/Levels/FinishCubePop", 0.35, [
        {"target": "", "property": "localScale", "interpolation": "smooth",
         "keys": keys([(0, [1, 1, 1]), (0.15, [1.25, 3.0, 1.25]), (0.35, [1.1, 1.6, 1.1])])}], loop=False)
    return tile, arch


colors = ["#ff4d8d", "#ffd21a", "#2ed3ff"]


def finish_children(tile, arch):
    """The finish line: its target, arch, confetti anchors and three cubes that pop."""
    kids = [
        {"name": "FinishTarget", "tag": "FinishTarget",
         "components": [{"type": "BoxCollider", "isTrigger": True, "size": [ROAD_WIDTH, 2.5, 0.3], "center": [0, 1.25, 0]},
                        {"type": "Target"}]},
        {"name": "Arch", "components": renderer(arch, "Materials/Game/Vertex")},
        {"name": "ConfettiLeft", "position": [1.75, 3.7, 0]},
        {"name": "ConfettiRight", "position": [-1.75, 3.7, 0]},
    ]
    for i in range(3):
        kids.append({"name": "Cube%d" % i, "position": [0, 0, -0.7 - i * 0.7],
                     "components": renderer(tile, "Materials/Game/FinishCube") + [
                         {"type": "BoxCollider", "isTrigger": True, "size": [0.9, 0.5, 0.5], "center": [0, 0.25, 0]},
                         {"type": "Animator", "states": [
                             {"name": "Idle", "clip": "Animations/Levels/FinishCubeIdle"},
                             {"name": "CubeScale", "clip": "Animations/Levels/FinishCubePop", "when": {"CubeScale": True}}]},
                         {"type": "FinishTrigger", "confettiParticle": "Prefabs/Roads/Confetti",
                          "confettiPos": None, "hlColor": colors[i]}]})
    return kids


def wire_confetti(kids, prefix=""):
    # confettiPos is a path from the template root.
    for i, k in enumerate(kids):
        for c in k.get("components", []):
            if c["type"] == "FinishTrigger":
                c["confettiPos"] = prefix + ("ConfettiLeft" if i % 2 == 0 else "ConfettiRight")
                c["hlColor"] = hexc(c["hlColor"])
    return kids


def finish(tile, arch):
    write("Prefabs/Roads/Finish", {"name": "Finish", "children": wire_confetti(finish_children(tile, arch))})


def truck_finish(tile, arch):
    """The finish of tap-and-hold levels: the finish line and the truck."""
    # The truck carries the wheel away in the tap-and-hold finish. The wheel stops on its low
    # bed at the level's right bound; the truck then shuts the ramp and drives off a little way.
    blue, glass, grey = hexc("#1e6fd9"), hexc("#9fd8ff"), hexc("#4a4d55")
    truck_body = mesh("Meshes/Game/Roads/Truck", [
        box([2.6, 0.12, 4.2], [0, 0.12, -2.2], grey),
        box([0.12, 0.6, 4.2], [1.25, 0.45, -2.2], blue), box([0.12, 0.6, 4.2], [-1.25, 0.45, -2.2], blue),
        box([2.6, 2.2, 1.8], [0, 1.3, -5.3], blue), box([2.4, 0.9, 0.06], [0, 1.8, -4.38], glass),
        box([2.7, 0.3, 1.9], [0, 0.3, -5.3], hexc("#222222")),
        box([0.3, 0.2, 0.06], [0.9, 0.9, -6.21], hexc("#fff3a0")), box([0.3, 0.2, 0.06], [-0.9, 0.9, -6.21], hexc("#fff3a0")),
    ] + [cyl(0.45, 0.35, [s * 1.3, 0.45, z], BLACK, rot=AXLE, segments=12) for s in (1, -1) for z in (-1.0, -3.3, -5.3)])
    ramp = mesh("Meshes/Game/Roads/TruckRamp", [box([2.4, 0.08, 1.6], [0, 0, 0.8], hexc("#8d9198"))])
    clip("Animations/Levels/TruckWait", 1, [
        {"target": "Ramp", "property": "localEulerAngles.x", "keys": keys([(0, 8)])}], loop=False)
    clip("Animations/Levels/TruckAnim", 2.0, [
        {"target": "Ramp", "property": "localEulerAngles.x", "interpolation": "smooth",
         "keys": keys([(0, 8), (0.5, -88)])},
        {"target": "", "property": "localPosition.z", "interpolation": "smooth",
         "keys": keys([(0, 0), (0.5, 0), (2.0, -6)])},
        {"target": "", "property": "localPosition.y", "interpolation": "smooth",
         "keys": keys([(0, 0), (0.6, 0.06), (0.8, 0), (1.0, 0.04), (1.2, 0)])}], loop=False)
    kids = wire_confetti(finish_children(tile, arch))
    kids.append({"name": "Truck", "position": [0, 0, -2.6],
                 "components": renderer(truck_body, "Materials/Game/Vertex") + [
                     {"type": "Animator", "states": [
                         {"name": "Wait", "clip": "Animations/Levels/TruckWait"},
                         {"name": "TruckAnim", "clip": "Animations/Levels/TruckAnim", "when": {"TruckAnim": True}}]}],
                 "children": [{"name": "Ramp", "position": [0, 0.1, 0], "components": renderer(ramp, "Materials/Game/Vertex")}]})
    # The truck's animator is the first one in the instance: it goes before the cubes.
    kids.sort(key=lambda k: 0 if k["name"] == "Truck" else 1)
    write("Prefabs/Roads/finishPref2", {"name": "finishPref2", "children": kids})


def key():
    """The key on a track: collected by rolling through it."""
    key = mesh("Meshes/Game/Roads/Key", [
        torus(0.22, 0.07, [0, 0.45, 0], [1, 1, 1], rot=[90, 0, 0], segments=18, tube_segments=6),
        cyl(0.06, 0.6, [0, -0.05, 0], [1, 1, 1], segments=8),
        box([0.18, 0.08, 0.1], [0.09, -0.2, 0], [1, 1, 1]),
        box([0.14, 0.08, 0.1], [0.07, -0.33, 0], [1, 1, 1]),
    ])
    clip("Animations/Levels/KeySpin", 2.0, [
        {"target": "", "property": "localEulerAngles.y", "keys": keys([(0, 0), (1.0, 180), (2.0, 359)])},
        {"target": "", "property": "localPosition.y", "interpolation": "smooth",
         "keys": keys([(0, 1.2), (1.0, 1.4), (2.0, 1.2)])}])
    clip("Animations/Levels/KeyCollect", 1.2, [
        {"target": "", "property": "localPosition.y", "interpolation": "smooth", "keys": keys([(0, 1.3), (1.2, 3.5)])},
        {"target": "", "property": "localEulerAngles.y", "keys": keys([(0, 0), (1.2, 720)])},
        {"target": "", "property": "localScale", "interpolation": "smooth",
         "keys": keys([(0, [1, 1, 1]), (0.4, [1.6, 1.6, 1.6]), (1.2, [0.01, 0.01, 0.01])])}], loop=False)
    write("Prefabs/Roads/Key", {
        "name": "Key", "tag": "KeyTarget",
        "components": [{"type": "BoxCollider", "isTrigger": True, "size": [ROAD_WIDTH, 2.2, 0.6], "center": [0, 1.1, 0]},
                       {"type": "Target"}],
        "children": [{"name": "KeyModel", "position": [0, 1.2, 0],
                      "components": renderer(key, "Materials/Game/Gold") + [
                          {"type": "Animator", "states": [
                              {"name": "Spin", "clip": "Animations/Levels/KeySpin"},
                              {"name": "KeyAnim", "clip": "Animations/Levels/KeyCollect", "when": {"KeyAnim": True}}]}]}]})


def diamond():
    """The gem mesh of the diamonds behind the finish."""
    gem = mesh("Meshes/Game/Roads/Diamond", [
        cone(0.25, 0.25, [0, 0.125, 0], hexc("#7fe8ff"), segments=6, rot=[180, 0, 0]),
        cyl(0.25, 0.08, [0, 0.29, 0], hexc("#b8f4ff"), segments=6, top=0.17),
    ])
    return gem


def finish_pieces():
    """Writes the finish pieces; returns the diamond mesh the levels use."""
    confetti()
    tile, arch = finish_meshes()
    finish(tile, arch)
    truck_finish(tile, arch)
    key()
    return diamond()


# ----------------------------------------------------------------------------------------------
# Hazards: each opens and closes the way on a loop. Clip durations fall as the levels go on.

def hazard_meshes():
    steel, red, yellow, wood = hexc("#7d8189"), hexc("#e53935"), hexc("#ffc21a"), hexc("#8a5a34")
    meshes = {}
    meshes["GateFrame"] = mesh("Meshes/Game/Hazards/GateFrame", [
        box([0.3, 5.0, 0.3], [1.9, 2.5, 0], steel), box([0.3, 5.0, 0.3], [-1.9, 2.5, 0], steel),
        box([4.1, 0.35, 0.4], [0, 5.0, 0], yellow),
        box([0.5, 0.1, 0.5], [1.9, 0.05, 0], BLACK), box([0.5, 0.1, 0.5], [-1.9, 0.05, 0], BLACK)])
    meshes["Hammer"] = mesh("Meshes/Game/Hazards/Hammer", [
        cyl(0.08, 3.3, [0, -1.65, 0], steel, segments=8),
        cyl(0.45, 1.1, [0, -3.6, 0], red, rot=[0, 0, 90], segments=14),
        cyl(0.47, 0.12, [0.5, -3.6, 0], yellow, rot=[0, 0, 90], segments=14),
        cyl(0.47, 0.12, [-0.5, -3.6, 0], yellow, rot=[0, 0, 90], segments=14),
        sphere(0.15, [0, 0, 0], yellow)])
    meshes["CrusherFrame"] = mesh("Meshes/Game/Hazards/CrusherFrame", [
        box([0.4, 4.6, 0.6], [1.85, 2.3, 0], steel), box([0.4, 4.6, 0.6], [-1.85, 2.3, 0], steel),
        box([4.1, 0.4, 0.8], [0, 4.7, 0], steel)]
        + [box([0.42, 0.3, 0.62], [s * 1.85, 0.4 + i * 0.9, 0], yellow if i % 2 == 0 else BLACK)
           for s in (1, -1) for i in range(5)])
    meshes["CrusherBlock"] = mesh("Meshes/Game/Hazards/CrusherBlock", [
        box([3.2, 1.6, 1.0], [0, 0, 0], red), box([3.25, 0.2, 1.05], [0, -0.7, 0], yellow),
        box([0.5, 0.3, 0.3], [0, 0.95, 0], steel)])
    meshes["DoorFrame"] = mesh("Meshes/Game/Hazards/DoorFrame", [
        box([0.3, 2.8, 0.5], [1.75, 1.4, 0], wood), box([0.3, 2.8, 0.5], [-1.75, 1.4, 0], wood),
        box([3.8, 0.35, 0.55], [0, 2.9, 0], wood),
        box([3.8, 0.06, 0.12], [0, 2.68, -0.25], steel)])
    meshes["DoorPanel"] = mesh("Meshes/Game/Hazards/DoorPanel", [
        box([1.6, 2.5, 0.25], [0, 1.25, 0], hexc("#3a78d8")),
        box([1.3, 0.12, 0.27], [0, 0.5, 0], yellow), box([1.3, 0.12, 0.27], [0, 2.0, 0], yellow),
        box([0.12, 1.5, 0.27], [0, 1.25, 0], yellow)])
    meshes["Wall"] = mesh("Meshes/Game/Hazards/Wall", [
        box([3.0, 1.4, 0.5], [0, 0, 0], hexc("#ff7a2e"))]
        + [box([0.5, 0.3, 0.52], [-1.25 + i * 0.5, 0.45, 0], BLACK if i % 2 else yellow) for i in range(6)])
    meshes["WallSlot"] = mesh("Meshes/Game/Hazards/WallSlot", [
        box([3.1, 0.03, 0.6], [0, 0.015, 0], BLACK),
        box([0.3, 0.7, 0.3], [1.75, 0.35, 0], yellow), box([0.3, 0.7, 0.3], [-1.75, 0.35, 0], yellow)])
    return meshes


TEMPOS = {"Slow": 3.2, "Mid": 2.6, "Fast": 2.0}


def hazard_clips():
    for tempo, T in TEMPOS.items():
        clip("Animations/Levels/Pendulum" + tempo, T, [
            {"target": "", "property": "localEulerAngles.z", "interpolation": "smooth",
             "keys": keys([(0, 68), (T / 2, -68), (T, 68)])}])
        clip("Animations/Levels/Crusher" + tempo, T, [
            {"target": "", "property": "localPosition.y",
             "keys": keys([(0, 3.4), (0.45 * T, 3.4), (0.55 * T, 0.85), (0.75 * T, 0.85), (T, 3.4)])}])
        for side, s in (("Left", 1), ("Right", -1)):
            clip("Animations/Levels/Door" + side + tempo, T, [
                {"target": "", "property": "localPosition.x", "interpolation": "smooth",
                 "keys": keys([(0, s * 2.4), (0.35 * T, s * 2.4), (0.5 * T, s * 0.8), (0.7 * T, s * 0.8),
                               (0.85 * T, s * 2.4), (T, s * 2.4)])}])
        clip("Animations/Levels/Wall" + tempo, T, [
            {"target": "", "property": "localPosition.y", "interpolation": "smooth",
             "keys": keys([(0, -0.8), (0.4 * T, -0.8), (0.55 * T, 0.7), (0.8 * T, 0.7), (T, -0.8)])}])


def animator(state, clip_path):
    return {"type": "Animator", "states": [{"name": state, "clip": clip_path}]}


def pendulum(name, tempo, z, meshes):
    return {"name": name, "tag": "Obstacle", "position": [0, 0, z],
            "components": renderer(meshes["GateFrame"], "Materials/Game/Hazard"),
            "children": [{"name": "Hammer", "position": [0, 4.9, 0],
                          "components": renderer(meshes["Hammer"], "Materials/Game/Hazard") + [
                              animator("Swing", "Animations/Levels/Pendulum" + tempo),
                              {"type": "BoxCollider", "isTrigger": True, "size": [1.1, 0.9, 0.9], "center": [0, -3.6, 0]},
                              {"type": "Obstacle"}]}]}


def crusher(name, tempo, z, meshes):
    return {"name": name, "position": [0, 0, z],
            "components": renderer(meshes["CrusherFrame"], "Materials/Game/Hazard"),
            "children": [{"name": "Block", "position": [0, 3.4, 0],
                          "components": renderer(meshes["CrusherBlock"], "Materials/Game/Hazard") + [
                              animator("Crush", "Animations/Levels/Crusher" + tempo),
                              {"type": "BoxCollider", "isTrigger": True, "size": [3.0, 1.6, 0.9]},
                              {"type": "Obstacle"}]}]}


def door(name, tempo, z, meshes):
    doors = []
    for side, s in (("Left", 1), ("Right", -1)):
        doors.append({"name": "Door" + side, "position": [s * 2.4, 0, 0],
                      "components": renderer(meshes["DoorPanel"], "Materials/Game/Hazard") + [
                          animator("Slide", "Animations/Levels/Door" + side + tempo),
                          {"type": "BoxCollider", "isTrigger": True, "size": [1.6, 2.5, 0.3], "center": [0, 1.25, 0]},
                          {"type": "Obstacle"}]})
    return {"name": name, "tag": "Obstacle", "position": [0, 0, z],
            "components": renderer(meshes["DoorFrame"], "Materials/Game/Hazard"), "children": doors}


def wall(name, tempo, z, meshes):
    return {"name": name, "position": [0, 0, z],
            "components": renderer(meshes["WallSlot"], "Materials/Game/Hazard"),
            "children": [{"name": "Wall", "position": [0, -0.8, 0],
                          "components": renderer(meshes["Wall"], "Materials/Game/Hazard") + [
                              animator("Rise", "Animations/Levels/Wall" + tempo),
                              {"type": "BoxCollider", "isTrigger": True, "size": [3.0, 1.4, 0.5]},
                              {"type": "Obstacle"}]}]}


HAZARDS = {"Pendulum": pendulum, "Crusher": crusher, "Door": door, "Wall": wall}


def hazard(kind, tempo, z, index, meshes):
    """Hazard number index of a level, of the given kind and tempo, at z on the track."""
    return HAZARDS[kind]("%s%d" % (kind, index), tempo, z, meshes)


def generate(out, shared):
    track_kit.OUT = out
    materials()
    road_materials()
    shared["gem"] = finish_pieces()
    hazard_clips()
    shared["hazard_meshes"] = hazard_meshes()
    track_kit.OUT = None
