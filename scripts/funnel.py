#!/usr/bin/python3
"""Level funnel: how players move through the normal levels, drawn from the game's analytics files.

    scripts/funnel.py DATA_DIR... [--out funnel.png] [--levels N]

Each DATA_DIR is one player's data folder (its analytics.jsonl and the rotated analytics.jsonl.1,
.2, ... beside it, oldest last) or an analytics file itself. For every normal level the report shows
how many players started it, completed it and failed it at least once, the median number of attempts
a player needed to complete it, the share of attempts that failed, and the median play time of an
attempt. It prints the same figures as a table.

Lines that are not analytics reports (a line cut short by a killed run, another program's file) are
skipped and counted; a folder with no report at all is an error, and so is a run with no data.
"""

import argparse
import glob
import json
import os
import statistics
import sys

FILE_NAME = "analytics.jsonl"
OUTCOMES = ("level_completed", "level_failed")


class Player:
    """What one player's files say about each normal level."""

    def __init__(self):
        self.started = {}      # level -> attempts started
        self.completed = {}    # level -> completions
        self.failed = {}       # level -> failures
        self.attempts_to_complete = {}  # level -> attempts up to and including the first completion
        self.times = {}        # level -> play seconds of each attempt with a known start


def player_files(path):
    """The analytics files of one argument, oldest first."""
    if os.path.isfile(path):
        return [path]
    current = os.path.join(path, FILE_NAME)
    rotated = glob.glob(glob.escape(current) + ".*")
    rotated = [f for f in rotated if f.rsplit(".", 1)[1].isdigit()]
    rotated.sort(key=lambda f: int(f.rsplit(".", 1)[1]), reverse=True)
    return rotated + ([current] if os.path.isfile(current) else [])


def read_reports(files):
    """(reports, skipped line count) of files read in order."""
    reports, skipped = [], 0
    for name in files:
        with open(name, "rb") as f:
            for raw in f:
                try:
                    line = json.loads(raw.decode("utf-8"))
                except (UnicodeDecodeError, ValueError):
                    skipped += 1
                    continue
                if (not isinstance(line, dict) or not isinstance(line.get("kind"), str)
                        or not isinstance(line.get("level"), int) or not isinstance(line.get("t"), (int, float))):
                    skipped += 1
                    continue
                reports.append(line)
    return reports, skipped


def level_type(report):
    params = report.get("params")
    return params.get("level_type", "normal") if isinstance(params, dict) else "normal"


def replay(reports):
    """Folds one player's reports, in the order they were written, into a Player."""
    p = Player()
    open_start = {}  # level -> game time of the attempt's start in this run
    last_t = None
    for r in reports:
        t = r["t"]
        if last_t is not None and t < last_t:
            open_start.clear()  # the clock went back: a new run of the game began
        last_t = t
        kind, level = r["kind"], r["level"]
        if kind not in ("level_started",) + OUTCOMES or level_type(r) != "normal":
            continue
        if kind == "level_started":
            p.started[level] = p.started.get(level, 0) + 1
            open_start[level] = t
            continue
        start = open_start.pop(level, None)
        if start is not None:
            p.times.setdefault(level, []).append(t - start)
        if kind == "level_completed":
            if level not in p.completed:
                p.attempts_to_complete[level] = max(1, p.started.get(level, 0))
            p.completed[level] = p.completed.get(level, 0) + 1
        else:
            p.failed[level] = p.failed.get(level, 0) + 1
    return p


def summarise(players, level_count):
    rows = []
    for level in range(level_count):
        attempts = [p.attempts_to_complete[level] for p in players if level in p.attempts_to_complete]
        times = [t for p in players for t in p.times.get(level, [])]
        tries = sum(p.started.get(level, 0) for p in players)
        failures = sum(p.failed.get(level, 0) for p in players)
        rows.append({
            "level": level,
            "started": sum(1 for p in players if level in p.started),
            "completed": sum(1 for p in players if level in p.completed),
            "failed": sum(1 for p in players if level in p.failed),
            "median_attempts": statistics.median(attempts) if attempts else None,
            "fail_share": failures / tries if tries else None,
            "median_seconds": statistics.median(times) if times else None,
        })
    return rows


def shown(value, layout):
    """value in the format layout, or "-" for a figure no player gave."""
    return format(value, layout) if value is not None else "-"


def print_table(rows, player_count):
    print(f"{player_count} player(s)")
    print("level  started  completed  failed  median attempts  failed share  median time (s)")
    for r in rows:
        print(f"{r['level'] + 1:5d}  {r['started']:7d}  {r['completed']:9d}  {r['failed']:6d}  "
              f"{shown(r['median_attempts'], '15.1f')}  {shown(r['fail_share'], '12.0%')}  "
              f"{shown(r['median_seconds'], '15.1f')}")


def draw(rows, player_count, out):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    levels = [r["level"] + 1 for r in rows]
    fig, (top, mid, low) = plt.subplots(3, 1, figsize=(12, 10), sharex=True,
                                        gridspec_kw={"height_ratios": [3, 2, 2]})
    fig.suptitle(f"Level funnel: {player_count} player(s)", fontsize=15, fontweight="bold")
    w = 0.27
    top.bar([x - w for x in levels], [r["started"] for r in rows], w, label="started", color="#7d84a3")
    top.bar(levels, [r["completed"] for r in rows], w, label="completed", color="#3ccf4e")
    top.bar([x + w for x in levels], [r["failed"] for r in rows], w, label="failed at least once", color="#ff5d5d")
    top.set_ylabel("players")
    top.legend(loc="lower center", bbox_to_anchor=(0.5, 1.0), frameon=False, ncol=3)
    top.yaxis.get_major_locator().set_params(integer=True)
    top.grid(axis="y", alpha=0.3)

    def series(key):
        return [r[key] if r[key] is not None else float("nan") for r in rows]

    mid.bar(levels, series("median_attempts"), 0.6, color="#2d9cdb", label="median attempts to complete")
    mid.set_ylabel("attempts")
    mid.grid(axis="y", alpha=0.3)
    share = mid.twinx()
    share.plot(levels, [s * 100 for s in series("fail_share")], "o-", color="#d9480f", label="attempts failed")
    share.set_ylabel("failed attempts (%)")
    share.set_ylim(0, 100)
    handles = mid.get_legend_handles_labels()[0] + share.get_legend_handles_labels()[0]
    mid.legend(handles, [h.get_label() for h in handles], loc="lower center", bbox_to_anchor=(0.5, 1.0),
               frameon=False, ncol=2)

    low.bar(levels, series("median_seconds"), 0.6, color="#9b51e0")
    low.set_ylabel("median attempt (s)")
    low.set_xlabel("level")
    low.grid(axis="y", alpha=0.3)
    low.set_xticks(levels)
    fig.tight_layout()
    fig.savefig(out, dpi=110)
    plt.close(fig)


def main(argv):
    parser = argparse.ArgumentParser(description="Draws the level funnel of the game's analytics files.")
    parser.add_argument("data", nargs="+", metavar="DATA_DIR", help="a player's data folder or analytics file")
    parser.add_argument("--out", default="funnel.png", help="PNG to write (default: funnel.png)")
    parser.add_argument("--levels", type=int, help="levels to show (default: up to the last one played)")
    args = parser.parse_args(argv)

    players, skipped = [], 0
    for path in args.data:
        files = player_files(path)
        if not files:
            print(f"funnel: {path}: no {FILE_NAME} there", file=sys.stderr)
            return 1
        reports, bad = read_reports(files)
        skipped += bad
        if not reports:
            print(f"funnel: {path}: no analytics report in {', '.join(files)}", file=sys.stderr)
            return 1
        players.append(replay(reports))
    if skipped:
        print(f"funnel: skipped {skipped} line(s) that are not analytics reports", file=sys.stderr)
    seen = [lv for p in players for lv in p.started]
    if not seen:
        print("funnel: no normal level was started in these files", file=sys.stderr)
        return 1
    level_count = args.levels if args.levels else max(seen) + 1
    rows = summarise(players, level_count)
    print_table(rows, len(players))
    draw(rows, len(players), args.out)
    print(f"funnel: wrote {args.out}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
