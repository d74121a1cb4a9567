"""Smashable art: containers, one function per object (meshes, blend shapes, pieces).

The order of OBJECTS is the order of the gallery pages."""


from smashable_art import (
    BLUE,
    EXTRA_MESHES,
    GREEN,
    GREY,
    LEAF,
    LIGHT_GREY,
    MAT_TOY,
    PIECES,
    RED,
    SILVER,
    WHITE,
    YELLOW,
    box,
    cone,
    cyl,
    dent,
    hexc,
    obj,
    offset,
    shape,
    sphere,
    squash,
    tint,
    torus,
    twist,
    write_mesh,
)


def egg_carton():
    # Egg carton: grey pulp tray of six eggs; first squash half-flat, rocking takes it flat.
    ec = [box([0.64, 0.12, 0.42], [0, 0.06, 0], hexc("a9b7c4"), divisions=3)]
    for i in range(3):
        for j in (-1, 1):
            ec.append(sphere(0.085, [-0.2 + i * 0.2, 0.16, j * 0.1], hexc("fff4e0") if (i + j) % 2 else hexc("e8b987"),
                             segments=12, rings=8, scale=[1, 1.25, 1]))
    ec.append(box([0.64, 0.03, 0.04], [0, 0.13, 0], hexc("8fa0b0")))
    obj("EggCartoon", ec, [shape("Squash", squash(0.25, 0.9), dent([0, 0.3, 0], 0.5, 0.03))])


def sponge():
    # Sponge: yellow foam with a green scouring layer.
    sp = [box([0.5, 0.18, 0.32], [0, 0.09, 0], YELLOW, divisions=4),
          box([0.5, 0.06, 0.32], [0, 0.21, 0], GREEN, divisions=4)]
    for k in range(5):
        sp.append(sphere(0.02, [-0.18 + k * 0.09, 0.1, -0.161], tint(YELLOW, 0.8), segments=6, rings=4, scale=[1, 1, 0.3]))
    obj("SpagettiSponge", sp, [shape("Squash", squash(0.35, 0.55), dent([0, 0.25, 0], 0.35, 0.05))])


def paper_cup():
    # Paper cup: white with a red band, wider at the top; crushes with a twist.
    pc = [cyl(0.15, 0.42, [0, 0.21, 0], WHITE, segments=16, height_segments=3, top=0.2),
          cyl(0.18, 0.12, [0, 0.24, 0], RED, segments=16, top=0.195, caps=False),
          torus(0.2, 0.012, [0, 0.42, 0], WHITE, segments=16, tube_segments=4),
          cyl(0.19, 0.01, [0, 0.41, 0], hexc("6b3b1a"), segments=16)]
    obj("PaperCup", pc, [shape("Crush", twist(30), squash(0.12, 0.85, max_spread=1.3))])


def soda_can():
    # Soda can: red can with silver ends and a white wave band.
    sc = [cyl(0.15, 0.4, [0, 0.22, 0], RED, segments=16, height_segments=3),
          cyl(0.13, 0.02, [0, 0.01, 0], SILVER, segments=16, top=0.15),
          cyl(0.15, 0.03, [0, 0.435, 0], SILVER, segments=16, top=0.12),
          cyl(0.152, 0.06, [0, 0.25, 0], WHITE, segments=16, caps=False),
          box([0.06, 0.008, 0.03], [0.03, 0.454, 0], GREY)]
    obj("SodaCan", sc, [shape("Crush", twist(40), squash(0.18, 0.7))])


def ketchup():
    # Ketchup: the red squeeze bottle with a white cap and label.
    kp = [cyl(0.13, 0.36, [0, 0.18, 0], RED, segments=16, height_segments=3),
          sphere(0.13, [0, 0.36, 0], RED, segments=16, rings=8, scale=[1, 0.55, 1]),
          cyl(0.06, 0.08, [0, 0.46, 0], WHITE, segments=12),
          cone(0.035, 0.06, [0, 0.53, 0], WHITE, segments=10),
          cyl(0.132, 0.14, [0, 0.18, 0], WHITE, segments=16, caps=False),
          sphere(0.045, [0, 0.2, -0.125], LEAF, segments=8, rings=5, scale=[1, 1, 0.3])]
    obj("Ketchup", kp, [shape("Squash", squash(0.2, 0.95))])


def toothpaste():
    # Toothpaste: a tube across the track, crimped end, blue stripe and red cap.
    tp = [cyl(0.1, 0.45, [0, 0.1, 0], WHITE, segments=14, height_segments=4, top=0.07, rot=[0, 0, -90], scale=[1, 1, 0.85]),
          box([0.05, 0.03, 0.2], [0.25, 0.1, 0], WHITE),
          cyl(0.102, 0.08, [-0.07, 0.1, 0], BLUE, segments=14, caps=False, rot=[0, 0, -90], scale=[1, 1, 0.85]),
          cyl(0.05, 0.06, [-0.25, 0.1, 0], RED, segments=12, rot=[0, 0, 90]),
          cyl(0.06, 0.04, [-0.3, 0.1, 0], RED, segments=12, rot=[0, 0, 90])]
    obj("ToothPaste", tp, [shape("Squash", squash(0.25, 0.85))])


def milk_box():
    # Milk box: a gable-topped carton; its cap is a second mesh that follows the squash, and a
    # loose copy of the cap is the one that flies off.
    body_h = 0.42
    mb = [box([0.3, body_h, 0.3], [0, body_h / 2, 0], WHITE, divisions=2),
          box([0.302, 0.14, 0.302], [0, 0.16, 0], BLUE),
          box([0.212, 0.212, 0.3], [0, body_h, 0], WHITE, rot=[0, 0, 45]),
          box([0.02, 0.04, 0.3], [0, body_h + 0.15, 0], LIGHT_GREY),
          sphere(0.05, [0, 0.16, -0.152], YELLOW, segments=8, rings=5, scale=[1, 1, 0.2])]
    f = 0.3
    obj("MilkBox", mb, [shape("Squash", squash(f, 0.7))])
    # The cap stands on the left slope of the gable, square to it.
    cap_x = -0.084
    cap_y = body_h + 0.1
    cap = [cyl(0.05, 0.05, [0, 0, 0], RED, segments=12, rot=[0, 0, 45])]
    write_mesh("MilkBoxPieces/Cap", cap, [shape("Squash", offset([0, (f - 1) * cap_y, 0]))])
    write_mesh("MilkBoxPieces/CapFlying", cap)
    EXTRA_MESHES.append(("MilkBox", "MilkBoxPieces/Cap", MAT_TOY, [cap_x, cap_y, 0], [100]))
    PIECES["MilkBox"] = [
        {"piece": "Cap", "mesh": "Meshes/Smashables/MilkBoxPieces/Cap", "position": [cap_x, cap_y, 0], "rotation": [0, 0, 0]},
        {"piece": "CapFlying", "mesh": "Meshes/Smashables/MilkBoxPieces/CapFlying", "position": [cap_x, cap_y, 0],
         "rotation": [0, 0, 0]}]


OBJECTS = [
    egg_carton,
    sponge,
    paper_cup,
    soda_can,
    ketchup,
    toothpaste,
    milk_box,
]
