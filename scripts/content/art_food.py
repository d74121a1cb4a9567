"""Smashable art: fruit and food, one function per object (meshes, blend shapes, pieces).

The order of OBJECTS is the order of the gallery pages."""

import math

from smashable_art import (
    BEIGE,
    BLACK,
    BLUE,
    BROWN,
    CHOCOLATE,
    CREAM,
    DARK_BROWN,
    DARK_GREEN,
    DARK_RED,
    GOLD,
    GREEN,
    HOT_PINK,
    LEAF,
    LEMON,
    MAT_GLASS,
    ORANGE,
    PIECES,
    PINK,
    RED,
    SKIN,
    SKY,
    TAN,
    WHITE,
    WOOD,
    YELLOW,
    along_x,
    bend,
    box,
    capsule,
    cone,
    cyl,
    dent,
    extra,
    hexc,
    obj,
    offset,
    piece,
    pieces_from,
    rest_of,
    scale_op,
    shape,
    shift,
    sphere,
    squash,
    tint,
    torus,
    twist,
    write_mesh,
)


def apple():
    # Apple: range 0 takes shape 0 to half, range 1 to full.
    apple = [sphere(0.3, [0, 0.29, 0], RED, segments=18, rings=12, scale=[1, 0.92, 1]),
             cyl(0.025, 0.16, [0.01, 0.6, 0], DARK_BROWN, segments=6, rot=[0, 0, -12]),
             sphere(0.09, [0.09, 0.6, 0], LEAF, segments=8, rings=5, scale=[1, 0.3, 0.55], rot=[0, 0, 25]),
             sphere(0.07, [-0.17, 0.4, -0.2], tint(RED, 1.25), segments=8, rings=5, scale=[1, 0.6, 0.4])]
    obj("Apple", apple, [shape("Squash", squash(0.14, 0.75), dent([0, 0.6, 0], 0.35, 0.05))])


def mandarin():
    # Mandarin: flatter, orange, a little leaf.
    mand = [sphere(0.23, [0, 0.2, 0], ORANGE, segments=18, rings=12, scale=[1, 0.86, 1]),
            cyl(0.02, 0.05, [0, 0.41, 0], DARK_GREEN, segments=6),
            sphere(0.08, [0.07, 0.42, 0.02], LEAF, segments=8, rings=5, scale=[1, 0.25, 0.5], rot=[0, 30, 15])]
    obj("Mandarin", mand, [shape("Squash", squash(0.16, 0.8), dent([0, 0.42, 0], 0.3, 0.04))])


def poo():
    # Poo: a soft-serve swirl of three rings and a tip.
    poo = [torus(0.2, 0.1, [0, 0.1, 0], BROWN, segments=18, tube_segments=8),
           sphere(0.16, [0, 0.1, 0], BROWN, segments=12, rings=6, scale=[1, 0.6, 1]),
           torus(0.14, 0.085, [0, 0.25, 0], tint(BROWN, 1.1), segments=16, tube_segments=8),
           torus(0.08, 0.07, [0, 0.37, 0], BROWN, segments=14, tube_segments=8),
           cone(0.08, 0.16, [0, 0.5, 0], tint(BROWN, 1.1), segments=10),
           sphere(0.03, [-0.06, 0.33, -0.14], WHITE, segments=8, rings=5),
           sphere(0.03, [0.06, 0.33, -0.14], WHITE, segments=8, rings=5),
           sphere(0.015, [-0.06, 0.335, -0.168], BLACK, segments=6, rings=4),
           sphere(0.015, [0.06, 0.335, -0.168], BLACK, segments=6, rings=4)]
    obj("Poo", poo, [shape("Squash", squash(0.18, 0.9))])


def salami():
    # Salami: a fat sausage across the track, a cut end showing the fat speckles, a string tie.
    sal = [capsule(0.14, 0.72, [0, 0.14, 0], DARK_RED, segments=16, rings=4, rot=along_x()),
           cyl(0.125, 0.02, [0.3, 0.14, 0], hexc("e85a66"), segments=16, rot=along_x()),
           torus(0.035, 0.012, [-0.37, 0.14, 0], BEIGE, segments=10, tube_segments=5, rot=[0, 0, 90]),
           cyl(0.008, 0.08, [-0.42, 0.14, 0], BEIGE, segments=4, rot=along_x())]
    for k, (y, z) in enumerate([(0.06, 0.05), (-0.05, 0.04), (0.0, -0.07), (0.07, -0.04), (-0.06, -0.05)]):
        sal.append(sphere(0.018, [0.311, 0.14 + y, z], CREAM, segments=6, rings=4, scale=[0.4, 1, 1]))
    for k in range(7):
        a = k * 2.4
        sal.append(sphere(0.02, [-0.25 + k * 0.08, 0.14 + 0.13 * math.sin(a), 0.13 * math.cos(a)], CREAM,
                          segments=6, rings=4, scale=[1, 0.5, 1]))
    obj("Salami", sal, [shape("Squash", squash(0.25, 0.9))])


def hot_dog():
    # Hot dog: bun halves, sausage, a zigzag of mustard. The bun and the sausage are also
    # separate meshes, for a template whose sausage runs off on its own.
    bun = [capsule(0.1, 0.62, [0, 0.1, 0.075], TAN, rot=along_x(), scale=[1, 1, 0.9]),
           capsule(0.1, 0.62, [0, 0.1, -0.075], TAN, rot=along_x(), scale=[1, 1, 0.9]),
           capsule(0.1, 0.6, [0, 0.06, 0], tint(TAN, 0.9), rot=along_x(), scale=[0.7, 1, 1.3])]
    sausage = [capsule(0.065, 0.8, [0, 0.17, 0], hexc("c8432a"), segments=12, rings=4, rot=along_x())]
    mustard = []
    for k in range(6):
        x = -0.25 + k * 0.1
        mustard.append(capsule(0.016, 0.11, [x, 0.238, 0], YELLOW, segments=6, rings=2,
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


def eclair():
    # Eclair: choux bun, chocolate top; the cream inside is squeezed out of the ends.
    ecl = [capsule(0.1, 0.6, [0, 0.09, 0], GOLD, rot=along_x(), scale=[1, 0.85, 1]),
           capsule(0.095, 0.56, [0, 0.12, 0], CHOCOLATE, rot=along_x(), scale=[0.75, 0.8, 0.95]),
           capsule(0.07, 0.5, [0, 0.09, 0], CREAM, rot=along_x())]
    obj("Eclair", ecl, [shape("Squash", scale_op([1.25, 1, 1.7], pivot=[0, 0.09, 0], parts=[2]),
                              squash(0.2, 0.9))])


def ice_cream():
    # Ice cream: a waffle cone upside down, two scoops and a cherry.
    ice = [cone(0.13, 0.34, [0, 0.17, 0], TAN, segments=12, rot=[180, 0, 0]),
           torus(0.12, 0.025, [0, 0.34, 0], tint(TAN, 0.85), segments=14, tube_segments=6),
           sphere(0.14, [0, 0.43, 0], PINK, segments=14, rings=10),
           sphere(0.12, [0, 0.6, 0], CREAM, segments=14, rings=10),
           sphere(0.04, [0, 0.74, 0], RED, segments=8, rings=6)]
    for k in range(4):
        a = k * math.pi / 2 + 0.4
        ice.append(box([0.03, 0.012, 0.012], [0.12 * math.cos(a), 0.55, 0.12 * math.sin(a)], [GREEN, YELLOW, SKY, HOT_PINK][k],
                       rot=[0, math.degrees(a) + 40, 20]))
    obj("IceCream", ice, [shape("Splat", squash(0.12, 1.1))])


def corn():
    # Corn: a cob across the track, kernels in rings, husk leaves; four chunks break off.
    corn = []
    chunks = []
    for c in range(4):
        x = -0.27 + c * 0.18
        ch = [cyl(0.11, 0.17, [x, 0.12, 0], YELLOW, segments=12, rot=along_x())]
        for k in range(8):
            a = k * math.pi / 4 + (c % 2) * 0.39
            ch.append(sphere(0.03, [x, 0.12 + 0.105 * math.sin(a), 0.105 * math.cos(a)], LEMON, segments=6, rings=4))
        chunks.append(ch)
        corn += ch
    husk = [sphere(0.14, [-0.42, 0.1, 0.06], GREEN, segments=10, rings=6, scale=[1.6, 0.35, 0.6], rot=[0, -20, 10]),
            sphere(0.14, [-0.42, 0.1, -0.06], LEAF, segments=10, rings=6, scale=[1.6, 0.35, 0.6], rot=[0, 20, 10]),
            cyl(0.03, 0.12, [-0.6, 0.1, 0], DARK_GREEN, segments=6, rot=along_x())]
    corn += husk
    obj("Corn", corn, [])
    pieces_from("Corn", [("Chunk%d" % c, ch) for c, ch in enumerate(chunks)] + [("Husk", husk)])


def squash_gourd():
    # Squash (the vegetable): a pear-shaped gourd. Range 0 dents it, range 1 flattens it.
    sq = [sphere(0.2, [0, 0.19, 0], hexc("f2b25c"), segments=16, rings=10, scale=[1, 0.95, 1]),
          cyl(0.1, 0.3, [0, 0.42, 0], hexc("f5c77a"), segments=14, height_segments=3, top=0.085),
          sphere(0.085, [0, 0.57, 0], hexc("f5c77a"), segments=12, rings=6),
          cyl(0.02, 0.08, [0, 0.67, 0], DARK_GREEN, segments=6)]
    obj("Squash", sq, [shape("Dent", dent([0, 0.68, 0], 0.4, 0.18), squash(0.8, 0.4)),
                       shape("Flat", squash(rest_of(0.8, 0.22), 0.9))], weights=[100, 100])


def egg():
    # Egg: cracks first, then flattens into a puddle of white with the yolk on top.
    egg = [sphere(0.16, [0, 0.2, 0], CREAM, segments=16, rings=12, scale=[1, 1.28, 1]),
           sphere(0.09, [0, 0.2, 0], hexc("ffb21a"), segments=12, rings=8)]
    obj("Egg", egg, [shape("Crack", dent([0, 0.41, 0], 0.18, 0.07, parts=[0]), squash(0.85, 0.5, parts=[0])),
                     shape("Splat", squash(rest_of(0.85, 0.1), 1.9, parts=[0], max_spread=1.9), scale_op([1.5, 0.45, 1.5], pivot=[0, 0.2, 0], parts=[1]),
                           offset([0, -0.12, 0], parts=[1]))], weights=[100, 100])


def acne():
    # Acne: a patch of skin with a red spot and a white head; pressing swells and pops the head.
    acne = [sphere(0.34, [0, 0.041, 0], SKIN, segments=18, rings=10, scale=[1, 0.12, 1]),
            sphere(0.1, [0, 0.1, 0], hexc("ff6b6b"), segments=12, rings=8, scale=[1, 0.75, 1]),
            sphere(0.045, [0, 0.17, 0], hexc("fffbe0"), segments=10, rings=6)]
    obj("Acne", acne, [shape("Squeeze", squash(0.45, 1.3, parts=[1], base=0.04),
                             squash(0.5, 1.8, parts=[2], base=0.04), offset([0, -0.02, 0], parts=[2]))])


def honey():
    # Honey: a glass jar with a gold lid; the honey inside is its own mesh, squashed with it.
    jar = [cyl(0.19, 0.36, [0, 0.18, 0], [0.95, 0.97, 1, 0.35], segments=18),
           cyl(0.2, 0.06, [0, 0.39, 0], RED, segments=18),
           cyl(0.195, 0.1, [0, 0.18, 0], [1, 1, 1, 0.95], segments=18, caps=False),
           torus(0.2, 0.012, [0, 0.365, 0], WHITE, segments=18, tube_segments=4),
           cyl(0.05, 0.12, [0, 0.47, 0], WOOD, segments=10),
           sphere(0.06, [0, 0.54, 0], WOOD, segments=10, rings=6, scale=[1, 1.2, 1])]
    sq_jar = [shape("Squash", squash(0.18, 0.75))]
    obj("Honey", jar, sq_jar, material=MAT_GLASS)
    extra("Honey", "HoneyPieces/Fill", [cyl(0.175, 0.3, [0, 0.16, 0], hexc("ffaa10"), segments=18)],
          [shape("Squash", squash(0.18, 0.75))])


def epilation():
    # Epilation: a pad of skin with a pink wax strip that peels back; the hair is its own object.
    epi = [box([0.7, 0.06, 0.5], [0, 0.03, 0], SKIN, divisions=2),
           box([0.56, 0.02, 0.26], [0, 0.07, 0], HOT_PINK, divisions=6),
           box([0.08, 0.021, 0.26], [0.3, 0.071, 0], WHITE, divisions=1)]
    obj("Epilation", epi, [shape("Peel", bend(80, axis="x", direction=(0, 1, 0), parts=[1, 2]),
                                 offset([0, 0.01, 0], parts=[1, 2]))])
    hair = []
    for k in range(12):
        x = -0.25 + (k % 6) * 0.1
        z = -0.2 if k < 6 else 0.2
        hair.append(cyl(0.006, 0.06, [x, 0.09, z], DARK_BROWN, segments=4, rot=[10 * (k % 3 - 1), 0, 15]))
    piece("Epilation", "Hair", hair, [0, 0.09, 0])


def tide_pod():
    # Tide pod: a soft cushion in three colours. Range 0 presses it, range 1 bursts it flat.
    pod = [sphere(0.2, [0, 0.1, 0], [0.95, 0.97, 1], segments=16, rings=10, scale=[1.2, 0.5, 1]),
           sphere(0.1, [-0.09, 0.17, 0.05], BLUE, segments=12, rings=8, scale=[1, 0.6, 1]),
           sphere(0.09, [0.08, 0.17, 0.07], GREEN, segments=12, rings=8, scale=[1, 0.6, 1]),
           sphere(0.09, [0.0, 0.17, -0.09], ORANGE, segments=12, rings=8, scale=[1.2, 0.6, 1])]
    obj("TidePod", pod, [shape("Press", squash(0.7, 0.6), dent([0, 0.22, 0], 0.25, 0.04)),
                         shape("Burst", squash(rest_of(0.7, 0.3), 1.4))], weights=[100, 100])


def jelly():
    # Jelly: a wobbling dessert; range 0 wobbles it, range 1 flattens it.
    jelly = [cyl(0.24, 0.36, [0, 0.18, 0], [0.3, 0.9, 0.35], segments=16, height_segments=4, top=0.18),
             torus(0.215, 0.02, [0, 0.1, 0], [0.45, 1, 0.5], segments=16, tube_segments=6),
             torus(0.195, 0.02, [0, 0.22, 0], [0.45, 1, 0.5], segments=16, tube_segments=6),
             sphere(0.06, [0, 0.41, 0], RED, segments=10, rings=6),
             cyl(0.008, 0.08, [0.02, 0.49, 0], DARK_GREEN, segments=4, rot=[0, 0, -20])]
    obj("Jelly", jelly, [shape("Wobble", twist(25), squash(0.7, 0.6)),
                         shape("Flat", squash(rest_of(0.7, 0.25), 1.1))], weights=[100, 100])


def cupcake():
    # Cupcake: a frosted cake in a paper case with sprinkles.
    cup = [cyl(0.17, 0.2, [0, 0.1, 0], SKY, segments=14, top=0.21),
           sphere(0.2, [0, 0.24, 0], PINK, segments=14, rings=8, scale=[1, 0.6, 1]),
           sphere(0.13, [0, 0.34, 0], PINK, segments=12, rings=8, scale=[1, 0.7, 1]),
           cone(0.07, 0.12, [0, 0.45, 0], PINK, segments=10),
           sphere(0.045, [0, 0.53, 0], RED, segments=8, rings=6)]
    for k in range(6):
        a = k * math.pi / 3
        cup.append(box([0.035, 0.01, 0.01], [0.15 * math.cos(a), 0.3, 0.15 * math.sin(a)], [YELLOW, GREEN, BLUE][k % 3],
                       rot=[0, math.degrees(a) + 30, 0]))
    obj("Cupcake", cup, [shape("Squash", squash(0.55, 0.6), dent([0, 0.55, 0], 0.3, 0.08)),
                         shape("Flat", squash(rest_of(0.55, 0.3), 1.0))], weights=[100, 100])


def marshmallow():
    # Marshmallow: a soft pink cylinder with a chocolate face.
    mallow = [cyl(0.18, 0.28, [0, 0.14, 0], hexc("ffd6e6"), segments=16),
              torus(0.165, 0.02, [0, 0.28, 0], hexc("ffe8f0"), segments=16, tube_segments=6),
              torus(0.165, 0.02, [0, 0.0, 0], hexc("ffe8f0"), segments=16, tube_segments=6),
              sphere(0.022, [-0.06, 0.2, -0.17], CHOCOLATE, segments=6, rings=4),
              sphere(0.022, [0.06, 0.2, -0.17], CHOCOLATE, segments=6, rings=4),
              torus(0.03, 0.008, [0, 0.13, -0.175], CHOCOLATE, segments=8, tube_segments=4, rot=[90, 0, 0], scale=[1, 1, 0.4])]
    obj("Marshmallow", mallow, [shape("Squash", squash(0.6, 0.7)),
                                shape("Flat", squash(rest_of(0.6, 0.3), 1.0))], weights=[100, 100])


OBJECTS = [
    apple,
    mandarin,
    poo,
    salami,
    hot_dog,
    eclair,
    ice_cream,
    corn,
    squash_gourd,
    egg,
    acne,
    honey,
    epilation,
    tide_pod,
    jelly,
    cupcake,
    marshmallow,
]
