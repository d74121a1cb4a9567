#!/usr/bin/env python3
"""Runs clang-tidy (the repo's .clang-tidy) over the game's and the engine's sources of a configured
build and fails on any finding.

A clean verdict is kept in a cache outside the clone, keyed on the file's preprocessed text, its
compile flags, clang-tidy's version and the configuration (with the checkout's own path taken out,
so another clone of the same code hits the cache). Only what changed is analysed again.

    scripts/tidy.py [--build DIR] [FILE...]     default build/release, every source of src/, bench/, tools/
"""
import argparse
import concurrent.futures
import hashlib
import json
import os
import shlex
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCOPE = ("src/", "bench/", "tools/")


def cache_dir():
    base = os.environ.get("XDG_CACHE_HOME") or os.path.join(os.path.expanduser("~"), ".cache")
    return os.environ.get("ROLLOVER_TIDY_CACHE") or os.path.join(base, "rollover", "tidy")


def unit_key(entry, stamp):
    args = shlex.split(entry["command"]) if "command" in entry else list(entry["arguments"])
    if "-o" in args:
        i = args.index("-o")
        del args[i:i + 2]
    pre = subprocess.run(args + ["-E", "-P", "-o", "-"], cwd=entry["directory"], capture_output=True)
    if pre.returncode != 0:
        return None
    text = pre.stdout.replace(ROOT.encode(), b"@ROOT@")
    flags = " ".join(args).replace(ROOT, "@ROOT@")
    return hashlib.sha256(stamp + flags.encode() + b"\0" + text).hexdigest()[:40]


def check(entry, build, stamp, cache):
    rel = os.path.relpath(entry["file"], ROOT)
    key = unit_key(entry, stamp)
    if key and os.path.exists(os.path.join(cache, key)):
        return rel, True, ""
    run = subprocess.run(["clang-tidy", "--quiet", "-p", build, "--extra-arg=-Wno-unknown-warning-option",
                          entry["file"]], cwd=ROOT, capture_output=True, text=True)
    if run.returncode == 0:
        if key:
            open(os.path.join(cache, key), "w").close()
        return rel, True, ""
    lines = [l for l in (run.stdout + run.stderr).splitlines() if " error: " in l or " warning: " in l]
    return rel, False, "\n".join(lines) or run.stdout + run.stderr


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build", "release"))
    parser.add_argument("files", nargs="*")
    opts = parser.parse_args()
    db_path = os.path.join(opts.build, "compile_commands.json")
    if not os.path.exists(db_path):
        sys.exit(f"tidy: {db_path} is missing; configure the build first")
    entries = json.load(open(db_path))
    wanted = {os.path.abspath(f) for f in opts.files}
    units = [e for e in entries
             if (os.path.abspath(e["file"]) in wanted if wanted
                 else os.path.relpath(e["file"], ROOT).startswith(SCOPE))]
    version = subprocess.run(["clang-tidy", "--version"], capture_output=True).stdout
    stamp = hashlib.sha256(version + open(os.path.join(ROOT, ".clang-tidy"), "rb").read()).digest()
    cache = cache_dir()
    os.makedirs(cache, exist_ok=True)
    failed = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        for rel, ok, out in pool.map(lambda e: check(e, opts.build, stamp, cache), units):
            if not ok:
                failed.append(rel)
                print(out.replace(ROOT + "/", ""), flush=True)
    if failed:
        sys.exit(f"tidy: findings in {len(failed)} of {len(units)} files")
    print(f"tidy: {len(units)} files clean")


if __name__ == "__main__":
    main()
