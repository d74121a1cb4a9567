#!/usr/bin/python3
"""The level funnel report: what it counts from a player's analytics, and what it refuses."""

import json
import os
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "scripts"))
import funnel  # noqa: E402


def line(t, kind, level, level_type="normal"):
    return json.dumps({"t": t, "kind": kind, "level": level, "params": {"level_type": level_type}})


class FunnelTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()

    def tearDown(self):
        self.dir.cleanup()

    def player(self, name, lines, rotated=()):
        folder = os.path.join(self.dir.name, name)
        os.makedirs(folder)
        with open(os.path.join(folder, funnel.FILE_NAME), "w") as f:
            f.write("\n".join(lines) + "\n")
        for n, old in enumerate(rotated, 1):
            with open(os.path.join(folder, f"{funnel.FILE_NAME}.{n}"), "w") as f:
                f.write("\n".join(old) + "\n")
        return folder

    def test_attempts_times_and_players_per_level(self):
        # A fails level 0 twice and wins it on the third try; the game restarts (the clock goes back)
        # in the middle of level 1, whose cut attempt has no time. Older lines sit in a rotated file.
        a = self.player("a", [
            line(0.5, "level_started", 1), line(3.0, "level_started", 1), line(23.0, "level_completed", 1),
            line(24.0, "level_started", 0, "race"), line(30.0, "level_completed", 0, "race"),
            '{"t": 31, "kind": "level_sta',  # cut short by a kill
        ], rotated=[[line(0, "level_started", 0), line(10, "level_failed", 0), line(11, "level_started", 0),
                     line(16, "level_failed", 0), line(17, "level_started", 0), line(37, "level_completed", 0),
                     line(38, "level_started", 1)]])
        b = self.player("b", [line(0, "level_started", 0), line(18, "level_completed", 0)])
        players = []
        for path in (a, b):
            reports, skipped = funnel.read_reports(funnel.player_files(path))
            players.append(funnel.replay(reports))
        rows = funnel.summarise(players, 2)
        self.assertEqual(rows[0]["started"], 2)
        self.assertEqual(rows[0]["completed"], 2)
        self.assertEqual(rows[0]["failed"], 1)
        self.assertEqual(rows[0]["median_attempts"], 2)  # 3 for a, 1 for b
        self.assertAlmostEqual(rows[0]["fail_share"], 2 / 4)
        self.assertEqual(rows[0]["median_seconds"], 14)  # of 10, 5, 20 and 18
        self.assertEqual(rows[1]["started"], 1)
        self.assertEqual(rows[1]["median_attempts"], 3)  # cut by the restart, restarted, won
        self.assertEqual(rows[1]["median_seconds"], 20)  # attempts without an end are not timed

    def run_report(self, *args):
        out = os.path.join(self.dir.name, "funnel.png")
        result = subprocess.run([sys.executable, os.path.join(ROOT, "scripts", "funnel.py"), *args, "--out", out],
                                capture_output=True, text=True)
        return result, out

    def test_writes_a_png_and_refuses_folders_without_reports(self):
        good = self.player("good", [line(0, "level_started", 0), line(9, "level_completed", 0)])
        result, out = self.run_report(good)
        self.assertEqual(result.returncode, 0, result.stderr)
        with open(out, "rb") as f:
            self.assertEqual(f.read(8), b"\x89PNG\r\n\x1a\n")

        empty = os.path.join(self.dir.name, "empty")
        os.makedirs(empty)
        foreign = self.player("foreign", ["not json", '{"some": "other file"}'])
        only_race = self.player("race", [line(0, "level_started", 0, "race")])
        cases = [
            (empty, "no analytics.jsonl there"),
            (foreign, "no analytics report in"),
        ]
        for path, message in cases:
            result, _ = self.run_report(good, path)
            self.assertEqual(result.returncode, 1)
            self.assertIn(message, result.stderr)
        result, _ = self.run_report(only_race)
        self.assertEqual(result.returncode, 1)
        self.assertIn("no normal level was started", result.stderr)


if __name__ == "__main__":
    unittest.main()
