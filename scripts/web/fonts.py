#!/usr/bin/env python3
"""Picks the font files the web build packs, so that the browser draws every text of the game with
the same font the desktop's fontconfig gives it, and writes them with a list for the game's font code.

The desktop takes its UI font by family ("DejaVu Sans") and each character that font lacks from the
first font of fontconfig's sans-serif order that has it. This script asks fontconfig the same
questions on the build machine for every character the game can show (the localization tables,
the texts in the content, the non-ASCII characters in the C++ sources) and keeps exactly the fonts
that answer one: listed in fontconfig's order, the first listed font with a character is the one
the desktop uses. Fonts above --max-kb are cut down (fontTools' pyftsubset) to the characters that
font is used for, plus ASCII.

  scripts/web/fonts.py --out build/web/fonts    writes fonts.json and the font files there

fonts.json: {"fonts": [{"family", "file", "index", "source", "sourceIndex"}, ...]}, the UI font first;
"file" is relative to the list, "source"/"sourceIndex" say what it was taken from.
"""
import argparse
import json
import os
import pathlib
import shutil
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
UI_FAMILY = "DejaVu Sans"  # FontRequest's default family
FALLBACK_PATTERN = "sans-serif"  # what the font code asks fontconfig for a missing character
# fontconfig sorts by the language of the environment too; the build's answer must not depend on it.
FC_ENV = dict(os.environ, LC_ALL="C.UTF-8", LANG="C.UTF-8", LANGUAGE="", FC_LANG="")


def fail(message):
    sys.exit(f"fonts.py: error: {message}")


def fc(*args):
    try:
        return subprocess.run(["fc-match", *args], check=True, capture_output=True, text=True,
                              env=FC_ENV).stdout
    except (OSError, subprocess.CalledProcessError) as e:
        fail(f"fc-match {' '.join(args)} failed: {e}")


def parse_charset(text):
    """fontconfig's charset text ("20-7e a0 ...") as a set of code points."""
    out = set()
    for part in text.split():
        low, _, high = part.partition("-")
        out.update(range(int(low, 16), int(high or low, 16) + 1))
    return out


def sorted_fonts(pattern):
    """fontconfig's fonts for `pattern`, closest first: (file, index, family, charset)."""
    fmt = "%{file}\\t%{index}\\t%{family[0]}\\t%{charset}\\n"
    fonts = []
    for line in fc("-s", "-f", fmt, pattern).splitlines():
        file, index, family, charset = (line.split("\t") + ["", "", "", ""])[:4]
        if file:
            fonts.append((file, int(index or 0), family, parse_charset(charset)))
    return fonts


def game_characters():
    """Every character the game's texts can hold."""
    chars = set(range(0x20, 0x7F))
    for path in sorted((ROOT / "content" / "localization").glob("*.txt")):
        chars.update(map(ord, path.read_text(encoding="utf-8")))

    def strings(value):
        if isinstance(value, str):
            yield value
        elif isinstance(value, dict):
            for k, v in value.items():
                yield k
                yield from strings(v)
        elif isinstance(value, list):
            for v in value:
                yield from strings(v)

    for path in sorted((ROOT / "content").rglob("*.json")):
        try:
            data = json.loads(path.read_text(encoding="utf-8"))
        except ValueError as e:
            fail(f"{path} is not JSON: {e}")
        for s in strings(data):
            chars.update(map(ord, s))
    for path in sorted((ROOT / "src").rglob("*.[ch]*")):
        chars.update(c for c in map(ord, path.read_text(encoding="utf-8", errors="ignore")) if c > 0x7F)
    # Controls and marks no font draws (line breaks, bidi marks, the byte order mark).
    return {c for c in chars if c >= 0x20 and c not in (0x7F, 0xFEFF) and not 0x200B <= c <= 0x200F
            and not 0x202A <= c <= 0x202E and not 0x2066 <= c <= 0x2069}


def pick(chars):
    """The UI font and the fallbacks the game would use, in fontconfig's order, each with the
    characters it is used for."""
    ui = sorted_fonts(UI_FAMILY)
    if not ui:
        fail(f"fontconfig finds no font for {UI_FAMILY!r}; run scripts/deps.sh")
    ui_font = ui[0]
    fallbacks = [f for f in sorted_fonts(FALLBACK_PATTERN) if (f[0], f[1]) != (ui_font[0], ui_font[1])]
    used = {(ui_font[0], ui_font[1]): {c for c in chars if c in ui_font[3]}}
    missing = []
    for c in sorted(chars - ui_font[3]):
        font = next((f for f in fallbacks if c in f[3]), None)
        if font is None:
            missing.append(c)
            continue
        used.setdefault((font[0], font[1]), set()).add(c)
    order = [ui_font] + [f for f in fallbacks if (f[0], f[1]) in used]
    return [(f, used[(f[0], f[1])]) for f in order], missing


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", required=True, type=pathlib.Path)
    parser.add_argument("--max-kb", type=int, default=1024,
                        help="subset fonts bigger than this to the characters they are used for")
    args = parser.parse_args()

    picked, missing = pick(game_characters())
    if missing:
        print("fonts.py: no installed font has " + " ".join(f"U+{c:04X}" for c in missing[:20]) +
              (" ..." if len(missing) > 20 else "") + " (the desktop draws nothing for them either)",
              file=sys.stderr)
    tmp = args.out.with_name(args.out.name + ".tmp")
    shutil.rmtree(tmp, ignore_errors=True)
    tmp.mkdir(parents=True)
    listed = []
    for n, ((file, index, family, _), chars) in enumerate(picked):
        source = pathlib.Path(file)
        size_kb = source.stat().st_size // 1024
        entry = {"family": family, "index": index, "source": file, "sourceIndex": index}
        if size_kb > args.max_kb or source.suffix.lower() in (".ttc", ".otc"):
            # One face, only the characters it serves (ASCII too, for mixed lines).
            name = f"{n:02d}-{source.stem}-{index}.subset{'.otf' if source.suffix.lower() in ('.otf', '.otc', '.ttc') else '.ttf'}"
            keep = sorted(chars | set(range(0x20, 0x7F)))
            unicodes = ",".join(f"U+{c:04X}" for c in keep)
            cmd = ["pyftsubset", file, f"--font-number={index}", f"--unicodes={unicodes}",
                   "--layout-features=*", "--glyph-names", "--notdef-outline", "--name-IDs=*",
                   "--name-languages=*", f"--output-file={tmp / name}"]
            try:
                subprocess.run(cmd, check=True, capture_output=True, text=True)
            except FileNotFoundError:
                fail("pyftsubset is missing; run scripts/deps.sh --web (Debian's fonttools)")
            except subprocess.CalledProcessError as e:
                fail(f"pyftsubset failed on {file}: {e.stderr.strip()}")
            entry["index"] = 0
        else:
            name = f"{n:02d}-{source.name}"
            shutil.copyfile(source, tmp / name)
        entry["file"] = name
        listed.append(entry)
        print(f"fonts.py: {name}: {family} ({len(chars)} characters, from {file}#{index})", file=sys.stderr)
    (tmp / "fonts.json").write_text(json.dumps({"fonts": listed}, indent=1, ensure_ascii=False) + "\n",
                                    encoding="utf-8")
    shutil.rmtree(args.out, ignore_errors=True)
    tmp.rename(args.out)


if __name__ == "__main__":
    main()
