"""The icons of the wheels and of the unlockable items, as model sprites under content/Sprites/.

A model sprite names a template object and a view; the engine renders the object's meshes into its
sprite cell the first time the sprite is shown (content/README.md, "Sprites"). The wheels are the
models of the player's wheel (Wheel<Name>), the items the objects shown on their gift boxes
(Item<Name>), so each icon looks like what the player meets in the game.
"""

import kit
from gen_smashable_templates import ITEMS
from gen_wheel import WHEELS

# A three-quarter view of the wheel's face (its axle runs along x) and a view from above the front
# for the items.
WHEEL_VIEW = {"yaw": 62, "pitch": 12, "zoom": 1.0}
ITEM_VIEW = {"yaw": 25, "pitch": 22, "zoom": 0.95}


def generate(out, shared):
    for name, *_ in WHEELS:
        model = {"template": "Prefabs/Player/Wheel", "object": "WheelContainer/Models/" + name, **WHEEL_VIEW}
        out.content("Sprites/Wheel" + name, {"model": model}, kit.dump_indented)
    for item in ["Coin"] + ITEMS:
        model = {"template": "Prefabs/GiftBoxes/GiftBox" + item, "object": item, **ITEM_VIEW}
        out.content("Sprites/Item" + item, {"model": model}, kit.dump_indented)
