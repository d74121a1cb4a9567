"""The interface sounds, content/Sounds/UI/<Name>.json, as sound descriptors the engine synthesises
(format in content/README.md, "Sounds"), and the game scene's UiSounds object that plays them: one
child per sound, named after it, with an audio source holding its clip.

Tap: a soft, short click for every button. Coin: a bright two-note ting, one per coin reaching the
counter as the coins count up. Key: a small rising jingle when a key is picked up on the road. Chest: a
wooden creak and a sparkle as a chest opens. `python3 scripts/content/build.py` writes them.
"""

from gen_smashables import noise, tone
import kit

RATE = 44100


def sounds():
    return {
        "Tap": (0.07, [
            tone("sine", 1400, 900, 0.35, 0.0005, 0.025, 0.0, 0.02),
            noise("white", 2500, 7000, 0.08, 0.0003, 0.008, 0.0, 0.005, length=0.012, seed=31),
        ]),
        "Coin": (0.22, [
            tone("square", 1976, 1976, 0.12, 0.001, 0.03, 0.3, 0.04, length=0.06),
            tone("sine", 2637, 2637, 0.3, 0.001, 0.06, 0.25, 0.08, start=0.05, length=0.15),
        ]),
        "Key": (0.5, [
            tone("triangle", 1319, 1319, 0.3, 0.002, 0.05, 0.4, 0.06, length=0.1),
            tone("triangle", 1661, 1661, 0.3, 0.002, 0.05, 0.4, 0.06, start=0.08, length=0.1),
            tone("sine", 1976, 1976, 0.3, 0.002, 0.08, 0.4, 0.15, start=0.16, length=0.3),
            noise("white", 6000, 12000, 0.05, 0.005, 0.1, 0.2, 0.1, start=0.1, length=0.35, seed=41),
        ]),
        "Chest": (0.8, [
            tone("saw", 180, 120, 0.18, 0.02, 0.15, 0.5, 0.08, length=0.25),
            noise("pink", 200, 1500, 0.3, 0.002, 0.08, 0.0, 0.05, start=0.22, length=0.1, seed=51),
            tone("sine", 1047, 1047, 0.25, 0.003, 0.1, 0.4, 0.2, start=0.3, length=0.25),
            tone("sine", 1568, 1568, 0.22, 0.003, 0.1, 0.4, 0.25, start=0.4, length=0.35),
        ]),
    }


def scene_root():
    """The game scene's root object holding the sources."""
    return {"name": "UiSounds", "components": [{"type": "UiSounds"}],
            "children": [{"name": name, "components": [
                {"type": "AudioSource", "clip": "Sounds/UI/" + name, "volume": 0.8, "playOnAwake": False}]}
                for name in sounds()]}


def generate(out, shared):
    for name, (duration, layers) in sounds().items():
        out.content("Sounds/UI/" + name, {"duration": duration, "sampleRate": RATE, "layers": layers}, kit.dump_rows)
    shared["ui_sounds_root"] = scene_root()
