"""Background music: one short loop per environment, content/Sounds/Music/<Environment>.json, as
sound descriptors the engine synthesises (format in content/README.md, "Sounds").

Each loop is four bars of a chord progression in the environment's own key, tempo and timbre: a
plucked bass on the beats, a soft pad per bar, a little seeded melody on the eighth notes, and a
light kick, snare and hat. Every note ends a few milliseconds before the loop does, so the loop
repeats without a click. `python3 scripts/content/build.py` writes them.
"""

import random

import kit

BARS, BEATS = 4, 4
RATE = 44100
TAIL = 0.006  # seconds of silence at the loop's end

MAJOR = [0, 2, 4, 5, 7, 9, 11]
MINOR = [0, 2, 3, 5, 7, 8, 10]
DORIAN = [0, 2, 3, 5, 7, 9, 10]
MIXOLYDIAN = [0, 2, 4, 5, 7, 9, 10]
# The environments' moods: (root as a MIDI note, scale, beats per minute, progression as scale degrees
# from 0, melody wave, melody density 0..1, seed).
SONGS = {
    "City": (60, MAJOR, 116, [0, 5, 3, 4], "square", 0.55, 1),
    "Jungle": (57, DORIAN, 108, [0, 3, 0, 4], "triangle", 0.6, 2),
    "Western": (55, MIXOLYDIAN, 104, [0, 3, 6, 0], "saw", 0.45, 3),
    "Snow": (64, MAJOR, 100, [0, 4, 5, 3], "sine", 0.4, 4),
    "Desert": (62, MINOR, 104, [0, 6, 5, 6], "triangle", 0.5, 5),
    "Japan": (62, [0, 2, 3, 7, 8, 10, 12], 100, [0, 3, 4, 0], "sine", 0.45, 6),
    "Farm": (60, MAJOR, 120, [0, 3, 4, 0], "square", 0.6, 7),
    "Badlands": (52, MINOR, 112, [0, 5, 6, 4], "saw", 0.5, 8),
    "Village": (65, MAJOR, 108, [0, 1, 3, 4], "triangle", 0.5, 9),
    "Temple": (57, MINOR, 100, [0, 5, 2, 4], "sine", 0.4, 10),
    "Chill": (58, MAJOR, 100, [0, 5, 1, 4], "sine", 0.3, 11),
}


def hz(midi):
    return round(440.0 * 2 ** ((midi - 69) / 12.0), 3)


def note(scale, root, degree, octave=0):
    """The MIDI note of a scale degree (may run past the scale into the next octaves)."""
    steps = len(scale)
    return root + 12 * (octave + degree // steps) + scale[degree % steps]


def layer(kind, start, length, gain, a, d, s, r, **extra):
    out = {"type": kind, **extra, "gain": round(gain, 4), "start": round(start, 4), "length": round(length, 4),
           "envelope": {"attack": a, "decay": d, "sustain": s, "release": r}}
    if out["start"] == 0:
        del out["start"]
    return out


def song(name):
    root, scale, bpm, progression, lead_wave, density, seed = SONGS[name]
    rng = random.Random(seed)
    beat = 60.0 / bpm
    duration = round(BARS * BEATS * beat, 4)
    end = duration - TAIL
    layers = []

    def clip(start, length):
        return min(length, end - start)

    for bar, degree in enumerate(progression):
        bar_start = bar * BEATS * beat
        chord = [note(scale, root, degree + k, -1) for k in (0, 2, 4)]
        # A soft pad holding the bar's chord.
        for n in chord:
            layers.append(layer("tone", bar_start, clip(bar_start, BEATS * beat - 0.02), 0.045, 0.12, 0.3, 0.7, 0.35,
                                wave="sine", frequency=hz(n + 12)))
        # A plucked bass on each beat, the fifth on the third.
        for b in range(BEATS):
            t = bar_start + b * beat
            bass = chord[0] - 12 if b != 2 else chord[2] - 24
            layers.append(layer("tone", t, clip(t, beat * 0.85), 0.2, 0.004, 0.18, 0.35, 0.08,
                                wave="triangle", frequency=hz(bass)))
        # Drums: kick on 1 and 3, snare on 2 and 4, a hat on every off-beat.
        for b in range(BEATS):
            t = bar_start + b * beat
            if b % 2 == 0:
                layers.append(layer("tone", t, clip(t, 0.16), 0.32, 0.001, 0.12, 0.0, 0.03,
                                    wave="sine", frequency=130, endFrequency=48))
            else:
                layers.append(layer("noise", t, clip(t, 0.12), 0.09, 0.001, 0.07, 0.0, 0.03,
                                    color="white", low=1200, high=6000, seed=seed * 100 + bar * 10 + b))
            th = t + beat / 2
            layers.append(layer("noise", th, clip(th, 0.035), 0.035, 0.0005, 0.02, 0.0, 0.01,
                                color="white", low=7000, high=14000, seed=seed * 100 + bar * 10 + b + 5))
        # A melody on the eighth notes, mostly chord tones, resting now and then.
        for step in range(BEATS * 2):
            if rng.random() > density and step % 4 != 0:
                continue
            t = bar_start + step * beat / 2
            offset = rng.choice([0, 2, 4, 0, 2, 4, 1, 3, 5, 7])
            n = note(scale, root, degree + offset, 1 if offset < 7 else 0)
            length = beat / 2 * (2 if rng.random() < 0.25 else 1) * 0.9
            layers.append(layer("tone", t, clip(t, length), 0.07, 0.006, 0.12, 0.5, 0.06,
                                wave=lead_wave, frequency=hz(n)))
    return {"duration": duration, "sampleRate": RATE, "layers": layers}


def generate(out, shared):
    for name in SONGS:
        out.content("Sounds/Music/" + name, song(name), kit.dump_rows)
    shared["music"] = {name: "Sounds/Music/" + name for name in SONGS}
