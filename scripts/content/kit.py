"""What every content generator shares: the repo's float rounding, the JSON layouts of the
generated files, and the one writer that collects every generated file of a build.

Generators never open files for writing: they hand their files to an `Output`, which keeps the
text in memory under the path relative to the repository root. `build.py` then writes the files,
or compares them with what is checked in, and records the list in the manifest.
"""

import json
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


# ---------------------------------------------------------------------------------------------
# Rounding


def r4(v):
    """Rounds every float in v (lists and dicts included) to 4 decimals, with -0.0 written as 0.0."""
    if isinstance(v, float):
        v = round(v, 4)
        return 0.0 if v == 0 else v
    if isinstance(v, list):
        return [r4(x) for x in v]
    if isinstance(v, dict):
        return {k: r4(x) for k, x in v.items()}
    return v


def r3(v, n=3):
    """Rounds a number or a list (or tuple) of numbers to n decimals, -0.0 kept as it comes."""
    if isinstance(v, (list, tuple)):
        return [r3(x, n) for x in v]
    return round(v, n)


# ---------------------------------------------------------------------------------------------
# JSON layouts. Each generated file keeps the layout it has always had, so a build rewrites it
# byte for byte.


def dump_tree(data):
    """One key or element a line, indented by one space (levels, environments, wheel)."""
    return json.dumps(data, indent=1, separators=(",", ": ")) + "\n"


def dump_indented(data, indent=1):
    """json.dump's own layout with the given indent, floats rounded to 4 decimals."""
    return json.dumps(r4(data), indent=indent) + "\n"


def dump_rows(data):
    """A dict of the top-level keys, one line each, except lists of objects, which get one line
    per element (a mesh's parts and blend shapes, a scene's roots): small diffs, easy to read.
    Floats rounded to 4 decimals."""
    data = r4(data)
    if not isinstance(data, dict):
        return dump_indented(data, 2)
    lines = ["{"]
    items = list(data.items())
    for n, (k, v) in enumerate(items):
        end = "," if n + 1 < len(items) else ""
        if isinstance(v, list) and v and isinstance(v[0], dict):
            lines.append('  "%s": [' % k)
            for m, e in enumerate(v):
                lines.append("    " + json.dumps(e) + ("," if m + 1 < len(v) else ""))
            lines.append("  ]" + end)
        else:
            lines.append('  "%s": %s%s' % (k, json.dumps(v), end))
    lines.append("}")
    return "\n".join(lines) + "\n"


# ---------------------------------------------------------------------------------------------
# The writer


class Output:
    """The files one build generates, in memory: repo-relative path -> text.

    `content(rel, data, dump)` writes content/<rel>.json; `text(path, text)` writes any file by its
    repo-relative path. Writing one path twice is a mistake in a generator and fails at once."""

    def __init__(self):
        self.files = {}

    def text(self, path, text):
        path = path.replace(os.sep, "/")
        if path in self.files:
            raise ValueError("%s is generated twice" % path)
        self.files[path] = text
        return path

    def content(self, rel, data, dump=dump_tree):
        """Writes content/<rel>.json in the given layout; returns rel (the resource path)."""
        self.text("content/" + rel + ".json", dump(data))
        return rel

    def content_json(self, rel):
        """The parsed content/<rel>.json written earlier in this build."""
        return json.loads(self.files["content/" + rel + ".json"])

    def has_content(self, rel):
        return "content/" + rel + ".json" in self.files


def dump_scene(scene):
    """A hand-laid scene: the name and settings a line each, one line per root object, and any
    long table inside a root (eight or more objects, such as the item unlock rows) one row a line."""

    def value(v):
        if isinstance(v, dict):
            return "{" + ", ".join("%s: %s" % (json.dumps(k), value(x)) for k, x in v.items()) + "}"
        if isinstance(v, list):
            if len(v) >= 8 and all(isinstance(x, dict) for x in v):
                return "[" + ",".join("\n     " + value(x) for x in v) + "]"
            return "[" + ", ".join(value(x) for x in v) + "]"
        return json.dumps(v)

    lines = ["{"]
    keys = [k for k in scene if k != "roots"]
    for k in keys:
        lines.append(" %s: %s," % (json.dumps(k), value(scene[k])))
    roots = scene.get("roots", [])
    lines.append(' "roots": [')
    lines += ["  " + value(r) + ("," if n + 1 < len(roots) else "") for n, r in enumerate(roots)]
    lines.append(" ]")
    lines.append("}")
    return "\n".join(lines) + "\n"
