"""Smashable art: toys and goods, one function per object (meshes, blend shapes, pieces).

The order of OBJECTS is the order of the gallery pages."""

import math

from smashable_art import (
    BLACK,
    BLUE,
    BROWN,
    DARK_RED,
    GOLD,
    GREEN,
    GREY,
    HOT_PINK,
    LEMON,
    LIGHT_GREY,
    MAT_GLASS,
    MAT_GLOSSY,
    MAT_GLOW,
    ORANGE,
    PINK,
    PURPLE,
    RED,
    SILVER,
    SKY,
    WHITE,
    WOOD,
    YELLOW,
    along_x,
    box,
    capsule,
    cone,
    cyl,
    dent,
    fib_dirs,
    hexc,
    icosa_dirs,
    obj,
    piece,
    pieces_from,
    shape,
    sphere,
    squash,
    tint,
    torus,
    up_to,
    write_mesh,
)


BALL_RADIUS = 0.3


def ball(name, base, patch_colour, patch_dirs, patch_r, extra_parts=()):
    """A ball with round patches; flattens, then pops into eight shreds."""
    ball_r = BALL_RADIUS
    parts = [sphere(ball_r, [0, ball_r, 0], base, segments=18, rings=12)]
    for d in patch_dirs:
        n = math.sqrt(sum(c * c for c in d))
        u = [c / n for c in d]
        # A flat disc sunk just enough that its rim meets the curve of the ball.
        rc = ball_r - 0.6 * patch_r * patch_r / (2 * ball_r)
        parts.append(sphere(patch_r, [u[0] * rc, ball_r + u[1] * rc, u[2] * rc],
                            patch_colour, segments=8, rings=4, scale=[1, 0.25, 1], rot=up_to(u)))
    parts += list(extra_parts)
    obj(name, parts, [shape("Squash", squash(0.3, 0.85))])
    for k, d in enumerate(fib_dirs(8)):
        centre = [d[0] * ball_r, ball_r + d[1] * ball_r, d[2] * ball_r]
        shred = [sphere(0.13, centre, base, segments=8, rings=4, scale=[1, 0.15, 1], rot=up_to(d)),
                 sphere(0.06, [centre[0] + d[0] * 0.015, centre[1] + d[1] * 0.015, centre[2] + d[2] * 0.015], patch_colour,
                        segments=6, rings=3, scale=[1, 0.15, 1], rot=up_to(d))]
        piece(name, "Shred%d" % k, shred, centre)


def soccer_ball():
    # Soccer ball: white with black patches; flattens, then pops into shreds.
    ball("SoccerBall", WHITE, BLACK, icosa_dirs(), 0.085)


def soccer_ball2():
    # The second ball: yellow with blue panels on the six axes and a red seam.
    ball("SoccerBall2", YELLOW, BLUE, [(1, 0, 0), (-1, 0, 0), (0, 1, 0), (0, -1, 0), (0, 0, 1), (0, 0, -1)], 0.13,
         [torus(BALL_RADIUS, 0.012, [0, BALL_RADIUS, 0], RED, segments=28, tube_segments=4, rot=[45, 0, 45])])


def american_ball():
    # American ball: a brown spheroid across the track with white laces and stripes.
    ab = [sphere(0.17, [0, 0.17, 0], BROWN, segments=18, rings=12, scale=[1.6, 1, 1]),
          box([0.2, 0.012, 0.02], [0, 0.338, 0], WHITE)]
    for k in range(5):
        ab.append(box([0.012, 0.012, 0.06], [-0.08 + k * 0.04, 0.338, 0], WHITE))
    for s in (-1, 1):
        ab.append(torus(0.135, 0.012, [s * 0.18, 0.17, 0], WHITE, segments=18, tube_segments=4, rot=[0, 0, 90],
                        scale=[1, 1, 1]))
    obj("AmericanBall", ab, [shape("Squash", squash(0.32, 0.8))])
    for k, d in enumerate(fib_dirs(6)):
        centre = [d[0] * 0.25, 0.17 + d[1] * 0.16, d[2] * 0.16]
        piece("AmericanBall", "Shred%d" % k,
              [sphere(0.12, centre, BROWN, segments=8, rings=4, scale=[1.3, 0.15, 1], rot=up_to(d))], centre)
    piece("AmericanBall", "Laces", ab[1:7], [0, 0.338, 0])


def train():
    # Train: a toy steam engine across the track.
    tr_base = [box([0.7, 0.08, 0.3], [0, 0.12, 0], BLUE)]
    tr_boiler = [cyl(0.12, 0.4, [-0.12, 0.28, 0], RED, segments=14, rot=along_x()),
                 cyl(0.125, 0.02, [-0.2, 0.28, 0], GOLD, segments=14, rot=along_x()),
                 cyl(0.125, 0.02, [-0.05, 0.28, 0], GOLD, segments=14, rot=along_x())]
    tr_cab = [box([0.22, 0.3, 0.3], [0.22, 0.31, 0], YELLOW),
              box([0.28, 0.04, 0.34], [0.22, 0.48, 0], RED),
              box([0.1, 0.1, 0.01], [0.22, 0.36, -0.151], SKY)]
    tr_chimney = [cyl(0.045, 0.14, [-0.24, 0.46, 0], BLACK, segments=10, top=0.06)]
    tr_front = [cone(0.12, 0.14, [-0.39, 0.1, 0], GREY, segments=4, rot=[0, 45, 90], scale=[1, 1, 1])]
    obj_parts = tr_base + tr_boiler + tr_cab + tr_chimney + tr_front
    wheels = []
    for k, x in enumerate((-0.22, 0.0, 0.22)):
        for s in (-1, 1):
            w = [cyl(0.08, 0.04, [x, 0.08, s * 0.16], RED if k != 1 else GOLD, segments=14, rot=[90, 0, 0]),
                 cyl(0.03, 0.045, [x, 0.08, s * 0.16], LIGHT_GREY, segments=8, rot=[90, 0, 0])]
            wheels.append(w)
    train = obj_parts + [p for w in wheels for p in w]
    obj("Train", train, [shape("Squash", squash(0.3, 0.5), dent([0.22, 0.5, 0], 0.3, 0.06))])
    pieces_from("Train", [("Base", tr_base + tr_front), ("Boiler", tr_boiler), ("Cab", tr_cab), ("Chimney", tr_chimney)] +
                [("Wheel%d" % k, w) for k, w in enumerate(wheels)])


def balloon_dog():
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
                sphere(0.02, [0.31, 0.52, 0], tint(c, 0.8), segments=6, rings=4)]
    dog = dog_body + [p for l in dog_legs for p in l] + dog_neck + dog_head + dog_tail
    obj("LongBalloon", dog, [shape("Squash", squash(0.22, 0.9))])
    for k, d in enumerate(fib_dirs(6)):
        centre = [d[0] * 0.3, 0.35 + d[1] * 0.15, d[2] * 0.12]
        piece("LongBalloon", "Shred%d" % k, [sphere(0.07, centre, c, segments=8, rings=4, scale=[1.4, 0.2, 1], rot=up_to(d))],
              centre)
    piece("LongBalloon", "Knot", [sphere(0.025, [0.31, 0.52, 0], tint(c, 0.8), segments=6, rings=4)], [0.31, 0.52, 0])


def octopus():
    # Octopus: a round head with big eyes and eight legs curling on the ground.
    oc = PURPLE
    head = [sphere(0.2, [0, 0.32, 0], oc, segments=16, rings=10, scale=[1, 1.1, 1]),
            sphere(0.06, [-0.07, 0.3, -0.17], WHITE, segments=10, rings=6),
            sphere(0.06, [0.07, 0.3, -0.17], WHITE, segments=10, rings=6),
            sphere(0.03, [-0.07, 0.3, -0.225], BLACK, segments=8, rings=4),
            sphere(0.03, [0.07, 0.3, -0.225], BLACK, segments=8, rings=4),
            sphere(0.05, [0.12, 0.43, -0.1], tint(oc, 1.25), segments=6, rings=4, scale=[1, 0.5, 1])]
    legs = []
    for k in range(8):
        a = k * math.pi / 4 + math.pi / 8
        x, z = math.cos(a), math.sin(a)
        legs.append([capsule(0.045, 0.3, [x * 0.22, 0.06, z * 0.22], tint(oc, 0.9), segments=10, rings=3,
                             rot=[0, -math.degrees(a), 75])])
    obj("Octopus", head + [p for l in legs for p in l], [shape("Squash", squash(0.2, 0.9, max_spread=1.3))])
    piece("Octopus", "Head", head, [0, 0.32, 0])
    for k, l in enumerate(legs):
        piece("Octopus", "Leg%d" % k, l, l[0]["position"])


def rubber_duck():
    # Rubber duck: the bath toy; pops into yellow shreds, the beak stays whole.
    duck_body = [sphere(0.22, [0, 0.19, 0], YELLOW, segments=16, rings=10, scale=[1.25, 0.85, 1]),
                 cone(0.08, 0.12, [0.27, 0.26, 0], YELLOW, segments=10, rot=[0, 0, -60])]
    duck_head = [sphere(0.14, [-0.14, 0.42, 0], YELLOW, segments=14, rings=10)]
    duck_face = [sphere(0.07, [-0.28, 0.41, 0], ORANGE, segments=10, rings=6, scale=[1.2, 0.45, 1]),
                 sphere(0.025, [-0.22, 0.47, -0.1], BLACK, segments=6, rings=4),
                 sphere(0.025, [-0.22, 0.47, 0.1], BLACK, segments=6, rings=4),
                 sphere(0.07, [0.03, 0.25, -0.19], tint(YELLOW, 0.93), segments=8, rings=5, scale=[1.4, 0.7, 0.4]),
                 sphere(0.07, [0.03, 0.25, 0.19], tint(YELLOW, 0.93), segments=8, rings=5, scale=[1.4, 0.7, 0.4])]
    obj("RubberDuck", duck_body + duck_head + duck_face, [shape("Squash", squash(0.25, 0.85, max_spread=1.35))])
    for k, d in enumerate(fib_dirs(7)):
        centre = [d[0] * 0.25, 0.25 + d[1] * 0.18, d[2] * 0.2]
        piece("RubberDuck", "Shred%d" % k, [sphere(0.1, centre, YELLOW, segments=8, rings=4, scale=[1.2, 0.18, 1], rot=up_to(d))],
              centre)
    piece("RubberDuck", "Beak", duck_face[:1], [-0.28, 0.41, 0])


def rubber_chicken():
    # Rubber chicken: long neck, floppy comb, thin legs, lying ready to squeak.
    ch = [capsule(0.12, 0.5, [0.05, 0.14, 0], LEMON, rot=along_x(), scale=[1, 1, 1.1]),
          capsule(0.05, 0.32, [-0.27, 0.24, 0], LEMON, segments=10, rot=[0, 0, 60]),
          sphere(0.08, [-0.38, 0.33, 0], LEMON, segments=12, rings=8),
          cone(0.035, 0.1, [-0.47, 0.32, 0], ORANGE, segments=8, rot=[0, 0, 90]),
          sphere(0.05, [-0.37, 0.42, 0], RED, segments=8, rings=5, scale=[1.4, 0.8, 0.4]),
          sphere(0.035, [-0.44, 0.26, 0], RED, segments=6, rings=4, scale=[0.6, 1.2, 0.4]),
          sphere(0.018, [-0.41, 0.36, -0.06], BLACK, segments=6, rings=4),
          sphere(0.018, [-0.41, 0.36, 0.06], BLACK, segments=6, rings=4),
          cone(0.09, 0.14, [0.36, 0.18, 0], LEMON, segments=10, rot=[0, 0, -80]),
          cyl(0.02, 0.16, [0.1, 0.05, -0.07], ORANGE, segments=6, rot=[0, 0, 70]),
          cyl(0.02, 0.16, [0.1, 0.05, 0.07], ORANGE, segments=6, rot=[0, 0, 70])]
    obj("RubberChick", ch, [shape("Squash", squash(0.25, 0.85))])


def rubik_cube():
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


def keyboard():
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


def lighter():
    # Lighter: a translucent-looking plastic body, metal hood, flint wheel and button.
    lt_body = [box([0.2, 0.42, 0.09], [0, 0.21, 0], hexc("ff3a5c"), divisions=1),
               box([0.16, 0.3, 0.092], [0, 0.2, 0], hexc("ff6b85"))]
    lt_hood = [box([0.2, 0.1, 0.095], [0, 0.47, 0], SILVER),
               box([0.012, 0.07, 0.096], [-0.05, 0.47, 0], GREY), box([0.012, 0.07, 0.096], [0.05, 0.47, 0], GREY)]
    lt_wheel = [cyl(0.03, 0.05, [0.04, 0.54, 0], GREY, segments=10, rot=[90, 0, 0])]
    lt_button = [box([0.07, 0.03, 0.07], [-0.05, 0.53, 0], BLACK)]
    obj("Lighter", lt_body + lt_hood + lt_wheel + lt_button, [])
    pieces_from("Lighter", [("Body", lt_body), ("Hood", lt_hood), ("Wheel", lt_wheel), ("Button", lt_button)])


def light_bulb():
    # Light bulb: a glowing glass bulb on a screw base; shatters into shards.
    bulb_glass = [sphere(0.2, [0, 0.45, 0], [1, 0.93, 0.55, 0.6], segments=16, rings=12),
                  cyl(0.09, 0.12, [0, 0.25, 0], [1, 0.93, 0.55, 0.6], segments=14, top=0.15)]
    bulb_base = [cyl(0.085, 0.16, [0, 0.1, 0], SILVER, segments=14),
                 torus(0.087, 0.012, [0, 0.07, 0], GREY, segments=14, tube_segments=4),
                 torus(0.087, 0.012, [0, 0.12, 0], GREY, segments=14, tube_segments=4),
                 cyl(0.04, 0.03, [0, 0.015, 0], BLACK, segments=10),
                 torus(0.05, 0.008, [0, 0.45, 0], hexc("ffae00"), segments=12, tube_segments=4, rot=[90, 0, 0]),
                 cyl(0.006, 0.2, [-0.04, 0.33, 0], GREY, segments=4), cyl(0.006, 0.2, [0.04, 0.33, 0], GREY, segments=4)]
    obj("LightBulb", bulb_glass + bulb_base, [], material=MAT_GLOW)
    piece("LightBulb", "Base", bulb_base, [0, 0.1, 0])
    for k, d in enumerate(fib_dirs(8)):
        if d[1] < -0.7:
            continue
        centre = [d[0] * 0.19, 0.45 + d[1] * 0.19, d[2] * 0.19]
        piece("LightBulb", "Shard%d" % k, [cone(0.06, 0.02, centre, [1, 0.98, 0.85, 0.5], segments=3, rot=up_to(d))], centre)


def diamond():
    # Diamond: a faceted gem standing on its point.
    dia_crown = [cyl(0.26, 0.1, [0, 0.47, 0], [0.6, 0.93, 1, 0.7], segments=8, top=0.17)]
    dia_pav = [cone(0.26, 0.42, [0, 0.21, 0], [0.45, 0.85, 1, 0.7], segments=8, rot=[180, 0, 0])]
    obj("Diamond", dia_crown + dia_pav, [], material=MAT_GLASS)
    piece("Diamond", "Crown", dia_crown, [0, 0.47, 0])
    for k in range(4):
        a = k * 90 + 45
        cx, cz = 0.1 * math.cos(math.radians(a)), 0.1 * math.sin(math.radians(a))
        piece("Diamond", "Shard%d" % k,
              [cone(0.14, 0.4, [cx, 0.22, cz], [0.45, 0.85, 1, 0.7], segments=3, rot=[180, -a, 0])], [cx, 0.22, cz])


def piggy_bank():
    # Piggy bank: pink ceramic pig with a coin slot; shatters into chunks and coins.
    pg = PINK
    pig_body = [sphere(0.24, [0, 0.3, 0], pg, segments=16, rings=10, scale=[1.3, 1, 1])]
    pig_snout = [cyl(0.08, 0.06, [-0.33, 0.3, 0], tint(pg, 1.1), segments=12, rot=[0, 0, 90]),
                 sphere(0.015, [-0.363, 0.31, -0.03], DARK_RED, segments=6, rings=4),
                 sphere(0.015, [-0.363, 0.31, 0.03], DARK_RED, segments=6, rings=4),
                 sphere(0.025, [-0.22, 0.4, -0.15], BLACK, segments=6, rings=4),
                 sphere(0.025, [-0.22, 0.4, 0.15], BLACK, segments=6, rings=4)]
    pig_ears = [cone(0.06, 0.1, [-0.16, 0.53, -0.1], tint(pg, 0.9), segments=6, rot=[-20, 0, 20]),
                cone(0.06, 0.1, [-0.16, 0.53, 0.1], tint(pg, 0.9), segments=6, rot=[20, 0, 20])]
    pig_legs = [[cyl(0.05, 0.1, [x, 0.05, z], tint(pg, 0.9), segments=10)] for x in (-0.15, 0.15) for z in (-0.11, 0.11)]
    pig_tail = [torus(0.03, 0.01, [0.32, 0.35, 0], tint(pg, 0.9), segments=10, tube_segments=4, rot=[0, 0, 90])]
    pig_slot = [box([0.12, 0.01, 0.025], [0.02, 0.545, 0], BLACK)]
    obj("PiggyBank", pig_body + pig_snout + pig_ears + [p for l in pig_legs for p in l] + pig_tail + pig_slot, [],
        material=MAT_GLOSSY)
    for k, d in enumerate(fib_dirs(6)):
        centre = [d[0] * 0.28, 0.3 + d[1] * 0.2, d[2] * 0.2]
        piece("PiggyBank", "Chunk%d" % k,
              [sphere(0.15, centre, pg, segments=8, rings=4, scale=[1.1, 0.3, 1], rot=up_to(d))], centre)
    pieces_from("PiggyBank", [("Snout", pig_snout), ("Ears", pig_ears), ("Tail", pig_tail)] +
                [("Leg%d" % k, l) for k, l in enumerate(pig_legs)])
    for k in range(3):
        c = [-0.08 + k * 0.08, 0.28, 0.0]
        piece("PiggyBank", "Coin%d" % k, [cyl(0.06, 0.015, c, GOLD, segments=12, rot=[90, 0, 0])], c)


def bath_bomb():
    # Bath bomb: a fizzy ball with a mould seam and sprinkles; flattens and crumbles.
    bb = [sphere(0.2, [0, 0.2, 0], hexc("c89bff"), segments=16, rings=12),
          torus(0.2, 0.012, [0, 0.2, 0], hexc("f0e0ff"), segments=24, tube_segments=4)]
    for k, d in enumerate(fib_dirs(14)):
        if d[1] < -0.3:
            continue
        bb.append(sphere(0.018, [d[0] * 0.2, 0.2 + d[1] * 0.2, d[2] * 0.2], [HOT_PINK, YELLOW, SKY, GREEN][k % 4],
                         segments=6, rings=3))
    obj("BathBomb", bb, [shape("Flat", squash(0.15, 1.2, max_spread=1.45))])
    for k, d in enumerate(fib_dirs(6)):
        centre = [d[0] * 0.17, 0.1 + abs(d[1]) * 0.1, d[2] * 0.17]
        piece("BathBomb", "Crumb%d" % k,
              [sphere(0.08, centre, [hexc("c89bff"), hexc("b07ff7"), hexc("f0e0ff")][k % 3], segments=8, rings=5,
                      scale=[1, 0.6, 1], rot=[k * 20, k * 50, 0])], centre)


def jenga():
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


def spaghetti():
    # Spaghetti: a bundle of dry sticks across the track, held by a paper band; the sticks are
    # one reused mesh.
    sticks = []
    for k in range(19):
        a = k * 2.4
        rr = 0.055 * math.sqrt((k + 0.5) / 19)
        c = [((k * 37) % 7 - 3) * 0.01, 0.07 + rr * math.sin(a), rr * math.cos(a)]
        sticks.append((cyl(0.012, 0.9, c, hexc("f2d27a"), segments=5, rot=along_x()), c))
    band = [cyl(0.075, 0.16, [0, 0.07, 0], BLUE, segments=14, rot=along_x()),
            cyl(0.076, 0.04, [0, 0.07, 0], WHITE, segments=14, rot=along_x())]
    obj("Spagetti", [s[0] for s in sticks] + band, [])
    write_mesh("SpagettiPieces/Stick", [cyl(0.012, 0.9, [0, 0, 0], hexc("f2d27a"), segments=5, rot=along_x())])
    for k, (_, c) in enumerate(sticks):
        piece("Spagetti", "Stick%d" % k, None, c, mesh="SpagettiPieces/Stick")
    piece("Spagetti", "Band", band, [0, 0.07, 0])


def brick():
    # Brick: a red clay brick with holes, breaking into three pieces along the track.
    bricks = []
    for k, z in enumerate((0.1, 0.0, -0.1)):
        col = tint(hexc("c2452d"), 0.92 + 0.06 * k)
        part = [box([0.5, 0.18, 0.098], [0, 0.09, z], col)]
        part.append(cyl(0.03, 0.005, [-0.14 + 0.14 * k, 0.1805, z], tint(col, 0.6), segments=10))
        bricks.append(part)
    obj("Brick", [p for b in bricks for p in b], [])
    pieces_from("Brick", [("Piece%d" % k, b) for k, b in enumerate(bricks)])


def ice_brick():
    # Ice brick: a clear block of ice in three pieces along the track (range i breaks piece i).
    ices = []
    for k, z in enumerate((0.16, 0.0, -0.16)):
        ices.append([box([0.6, 0.34, 0.155], [0, 0.17, z], [0.55, 0.82, 1, 0.6]),
                     box([0.4, 0.2, 0.08], [0.02 * (k - 1), 0.17, z], [0.95, 0.99, 1, 0.35])])
    obj("IceBrick", [p for b in ices for p in b], [], material=MAT_GLASS)
    pieces_from("IceBrick", [("Piece%d" % k, b) for k, b in enumerate(ices)])


OBJECTS = [
    soccer_ball,
    soccer_ball2,
    american_ball,
    train,
    balloon_dog,
    octopus,
    rubber_duck,
    rubber_chicken,
    rubik_cube,
    keyboard,
    lighter,
    light_bulb,
    diamond,
    piggy_bank,
    bath_bomb,
    jenga,
    spaghetti,
    brick,
    ice_brick,
]
