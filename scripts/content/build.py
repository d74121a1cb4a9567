#!/usr/bin/env python3
"""Builds every generated file of content/ (and the pages of docs/ that describe it) in one go.

    python3 scripts/content/build.py                  write the generated files, remove stale ones
    python3 scripts/content/build.py --check          fail, listing the files, if anything drifted
    python3 scripts/content/build.py --preview-level N
                                                      a content folder under build/ whose
                                                      LevelPreview scene shows level N
    python3 scripts/content/build.py --level-count    print the number of normal levels
    python3 scripts/content/build.py --race-count     print the number of race levels

The build runs its steps in order into memory, then compares or writes. It records every path it
writes in scripts/content/manifest.json; a path the manifest listed that the build no longer
writes is stale and is removed (--check reports it). A drift is a generated file missing or
different from what the build writes (edited by hand, or its generator changed and was not run),
a stale file still present, or a manifest that does not list what the build writes.
"""

import argparse
import json
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from kit import ROOT, Output  # noqa: E402

# The steps, in order: each is a generator under scripts/content/ with generate(out, shared), which
# hands its files to `out` (see kit.py). Adding a generator is one line.
STEPS = [
    "gen_track",                   # game materials, road surfaces, finish pieces, hazards
    "gen_wheel",                   # the wheel, its models and decorations
    "gen_environments",            # environments
    "gen_levels",                  # the levels (rows of levels.json), the preview scene
    "gen_arenas",                  # the smash arenas
    "gen_smashables",              # smashable art: meshes, materials, effects, sounds, galleries
    "gen_smashable_templates",     # smashable templates, gift boxes (after their art)
    "gen_race_levels",             # the race levels (after the smashable templates)
    "gen_chill",                   # the chill run: level, road piece, pit stops, smash-store cell
    "gen_music",                   # the environments' music loops
    "gen_ui_sounds",               # the interface sounds (taps, coins, keys, chests)
    "gen_scenes",                  # the game scene (after the level counts, the sounds and the music)
    "gen_canvas",                  # the game canvas
    "gen_mystery_box",             # the mystery box: its camera, box, clips and canvas
    "gen_icons",                   # the UI icons (content/Sprites)
    "gen_map",                     # the level map's dots (content/Sprites)
    "gen_model_icons",             # the wheel and item icons rendered from their models
    "gen_showcase",                # the showcase scenes (store video, materials)
    "gen_wash",                    # the wheel-wash bay and its preview scene
]

MANIFEST = "scripts/content/manifest.json"

# Outputs of earlier versions of the generators that nothing writes any more.
KNOWN_ORPHANS = [
    "content/Meshes/Game/Roads/Road10Up.json",
    "content/Meshes/Game/Roads/Road10Down.json",
]

# Only generated folders may be written or cleaned, whatever a manifest says.
OUTPUT_ROOTS = ("content/", "docs/")


# The content sprites the UI's atlas takes: one 2048 x 2048 page of 128-pixel cells (SpriteAtlas::kMaxSide and
# kCell), less the cell of its white texel and the engine's own three sprites.
SPRITE_CAPACITY = (2048 // 128) ** 2 - 1 - 3


def safe_output_path(path):
    norm = os.path.normpath(path).replace(os.sep, "/")
    return norm == path and not os.path.isabs(path) and path.startswith(OUTPUT_ROOTS) and ".." not in path.split("/")


def generate(shared=None):
    """Every generated file: an Output holding path -> text."""
    import importlib

    out = Output()
    shared = dict(shared or {})
    for step in STEPS:
        importlib.import_module(step).generate(out, shared)
    sprites = sum(1 for p in out.files if p.startswith("content/Sprites/"))
    if sprites > SPRITE_CAPACITY:
        raise SystemExit("%d sprites under content/Sprites, but the sprite atlas holds %d: make its cells smaller "
                         "or give it a second page (src/platform/ui/Sprites.cpp)" % (sprites, SPRITE_CAPACITY))
    return out


def manifest_text(paths):
    return json.dumps({"generated": sorted(paths)}, indent=1) + "\n"


def read(path):
    try:
        with open(os.path.join(ROOT, path), encoding="utf-8") as f:
            return f.read()
    except FileNotFoundError:
        return None


def previous_outputs():
    text = read(MANIFEST)
    if text is None:
        return []
    paths = json.loads(text).get("generated", [])
    bad = [p for p in paths if not safe_output_path(p)]
    if bad:
        raise SystemExit("%s lists paths outside the generated folders: %s" % (MANIFEST, ", ".join(bad)))
    return paths


def stale_outputs(files):
    return sorted(p for p in set(previous_outputs()) | set(KNOWN_ORPHANS)
                  if p not in files and os.path.exists(os.path.join(ROOT, p)))


def check(out):
    """The drifted paths, each with what is wrong."""
    problems = []
    for path, text in sorted(out.files.items()):
        on_disk = read(path)
        if on_disk is None:
            problems.append("%s: missing" % path)
        elif on_disk != text:
            problems.append("%s: differs from what the build writes" % path)
    problems += ["%s: stale (no longer generated)" % p for p in stale_outputs(out.files)]
    if read(MANIFEST) != manifest_text(out.files):
        problems.append("%s: does not list what the build writes" % MANIFEST)
    return problems


def write(out):
    stale = stale_outputs(out.files)
    changed = 0
    for path, text in sorted(out.files.items()):
        if read(path) == text:
            continue
        full = os.path.join(ROOT, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write(text)
        changed += 1
    for path in stale:
        os.remove(os.path.join(ROOT, path))
    with open(os.path.join(ROOT, MANIFEST), "w", encoding="utf-8") as f:
        f.write(manifest_text(out.files))
    print("%d generated files, %d changed, %d stale removed" % (len(out.files), changed, len(stale)))
    for path in stale:
        print("removed " + path)


def preview(out, level):
    """A copy of content/ with the build's files in it, under build/ (ignored by git)."""
    target = os.path.join(ROOT, "build", "preview", "content")
    if os.path.isdir(target):
        shutil.rmtree(target)
    shutil.copytree(os.path.join(ROOT, "content"), target)
    for path, text in out.files.items():
        if path.startswith("content/"):
            full = os.path.join(target, path[len("content/"):])
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as f:
                f.write(text)
    print("Level%d in the preview scene:\n  build/release/rollover --content-dir %s --scene LevelPreview"
          % (level, os.path.relpath(target, ROOT)))


def main(argv=None):
    parser = argparse.ArgumentParser(description="Builds the generated content.")
    parser.add_argument("--check", action="store_true", help="fail on any drift instead of writing")
    parser.add_argument("--preview-level", type=int, metavar="N",
                        help="write a content folder under build/ whose preview scene shows level N")
    parser.add_argument("--level-count", action="store_true", help="print the number of normal levels")
    parser.add_argument("--race-count", action="store_true", help="print the number of race levels")
    args = parser.parse_args(argv)
    if args.level_count:
        import gen_levels

        print(gen_levels.level_count())
        return 0
    if args.race_count:
        import gen_race_levels

        print(gen_race_levels.race_count())
        return 0
    if args.preview_level is not None:
        out = generate({"preview_level": args.preview_level})
        preview(out, args.preview_level)
        return 0
    out = generate()
    if args.check:
        problems = check(out)
        if problems:
            print("content drift: run python3 scripts/content/build.py (and edit the generators or their "
                  "data, never the generated files):")
            for p in problems:
                print("  " + p)
            return 1
        print("content up to date: %d generated files" % len(out.files))
        return 0
    write(out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
