"""Generates the art of the smashable objects: meshes (with blend shapes and break-apart pieces),
materials, effect templates, synthesised sound descriptors and the gallery scenes that show them.
The objects are in art_food.py, art_toys.py and art_containers.py (one function each), their kit in
smashable_art.py; this module holds the materials, effects, sounds and gallery.

Run through the pipeline: python3 scripts/content/build.py (which checks the output in --check).
"""

import json
import math

import art_containers
import art_food
import art_toys
import mesh_kit
import smashable_art
from kit import r4
from smashable_art import (
    BROWN,
    EXTRA_MESHES,
    GREEN,
    HOT_PINK,
    MAT_GLASS,
    MAT_TOY,
    MESHES,
    ORANGE,
    PIECES,
    RED,
    SKY,
    TAN,
    WHITE,
    WRITTEN,
    YELLOW,
    tint,
    write_json,
)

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
    write_json("Prefabs/Effects/" + name, data, compact_lists=False)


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
    mesh_kit.write_mesh(smashable_art.OUT, "Meshes/Gallery/Floor", [mesh_kit.box([40, 1, 40], [0, -0.5, 0], [0.45, 0.56, 0.7])])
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
    smashable_art.OUT = out
    MESHES.clear()
    EXTRA_MESHES.clear()
    PIECES.clear()
    WRITTEN.clear()
    materials()
    for make in art_food.OBJECTS + art_toys.OBJECTS + art_containers.OBJECTS:
        make()
    effects()
    sounds()
    lines = gallery()
    table = pieces_table()
    out.text("docs/gallery/pieces.json", pieces_text(table))
    out.text("docs/gallery/README.md", "\n".join(lines))
    smashable_art.OUT = None
    shared["pieces"] = table
