#!/usr/bin/env python3
"""Figures of the web build: what a phone downloads, how soon the game shows and answers, how fast
a level runs in headless Chromium (software WebGL 2) next to the desktop build, and screenshots at a
phone's size.

    scripts/web/figures.py [--build build/web] [--desktop build/release/rollover] [--runs 3]
                           [--shots DIR]

Timings come from the page's own clock: the console's time stamp of each trace line, against the
navigation's start (performance.timeOrigin). Frames per second count the trace's frame numbers from
Level0's start to its Succeed over the wall time between them; the browser draws on its animation
frames, so it never goes past 60. The desktop build plays the same level under Xvfb (Mesa's
llvmpipe) with no frame cap and reports its mean frame time. Only figures of one sitting compare.
"""

import argparse
import gzip
import os
import re
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)

from chromium import Browser, GamePage  # noqa: E402
import serve  # noqa: E402

PHONE = (390, 844, 3)
FILES = ("index.html", "rollover.js", "rollover.wasm", "rollover.data")
LEVEL_TIMEOUT = 600


def sizes(build):
    print("Download (bytes: plain, gzip -9):")
    total = [0, 0]
    for name in FILES:
        with open(os.path.join(build, name), "rb") as f:
            data = f.read()
        packed = len(gzip.compress(data, compresslevel=9))
        total[0] += len(data)
        total[1] += packed
        print(f"  {name:15} {len(data):>11,} {packed:>11,}")
    print(f"  {'all':15} {total[0]:>11,} {total[1]:>11,}")


def since_navigation(page, line):
    return line["_console_ms"] - page.browser.evaluate("performance.timeOrigin")


def start_times(url, runs):
    print("From navigation (fresh profile, files from 127.0.0.1) to the first frame / the main "
          "menu shown:")
    for _ in range(runs):
        with Browser() as browser:
            page = GamePage(browser, url + "?trace=1", size=PHONE)
            menu_shown = lambda: page.find("panel", panel="MainMenuPanel", shown=True)  # noqa: E731
            page.wait_for("main menu", menu_shown, LEVEL_TIMEOUT)
            first = browser.evaluate(
                "performance.getEntriesByName('rollover-first-frame')[0].startTime")
            menu = since_navigation(page, menu_shown())
            print(f"  {first / 1000:.2f} s / {menu / 1000:.2f} s")


def level_fps(url, size):
    with Browser() as browser:
        page = GamePage(browser, url + "?bot=1&trace=1", size=size)
        page.wait_for("Succeed", lambda: page.find("level_state", state="Succeed"), LEVEL_TIMEOUT)
        started = page.find("level_state", state="Started")
        won = page.find("level_state", state="Succeed")
        seconds = (won["_console_ms"] - started["_console_ms"]) / 1000
        return (won["frame"] - started["frame"]) / seconds


def desktop_frame_ms(desktop, size):
    with tempfile.TemporaryDirectory() as data:
        run = subprocess.run(
            ["xvfb-run", "-a", "-s", "-screen 0 1920x2600x24", desktop, "--bot-level", "0",
             "--max-fps", "0", "--report", "--size", size, "--data-dir", data],
            capture_output=True, text=True, timeout=LEVEL_TIMEOUT)
    report = run.stdout + run.stderr
    found = re.search(r"frame ms: mean ([\d.]+), p50 ([\d.]+), p95 ([\d.]+)", report)
    if not found:
        sys.exit(f"figures.py: no frame report from {desktop}:\n{run.stderr[-2000:]}")
    return [float(v) for v in found.groups()]


def frame_rates(url, desktop, runs):
    print("Level0 played by the bot, frames per second (browser: animation frames, at most 60; "
          "desktop: no cap, 1000 / mean frame ms, p95 frame ms):")
    for _ in range(runs):
        phone = level_fps(url, PHONE)
        small = level_fps(url, (390, 844, 1))
        line = f"  browser 390x844 DPR 3 {phone:5.1f}, DPR 1 {small:5.1f}"
        if desktop:
            big_ms = desktop_frame_ms(desktop, "1170x2532")
            small_ms = desktop_frame_ms(desktop, "390x844")
            line += (f" | desktop 1170x2532 {1000 / big_ms[0]:5.1f} (p95 {big_ms[2]:.1f} ms), "
                     f"390x844 {1000 / small_ms[0]:5.1f} (p95 {small_ms[2]:.1f} ms)")
        print(line, flush=True)


def shots(url, folder):
    """The loading bar (the download slowed to 2 MB/s), the main menu, a level in play, the success
    panel and the map, as the page shows them at 390 x 844 CSS pixels and device pixel ratio 3."""
    os.makedirs(folder, exist_ok=True)
    with Browser() as browser:
        browser.open_page(*PHONE)
        browser.call("Network.enable")
        browser.call("Network.emulateNetworkConditions", {
            "offline": False, "latency": 20, "downloadThroughput": 2_000_000,
            "uploadThroughput": 500_000})
        browser.navigate(url)
        page_width = "parseFloat(document.getElementById('fill').style.width || '0')"
        deadline = time.monotonic() + LEVEL_TIMEOUT
        while browser.evaluate(page_width) < 30 and time.monotonic() < deadline:
            time.sleep(0.1)
        browser.screenshot(os.path.join(folder, "loading.png"))
    with Browser() as browser:
        page = GamePage(browser, url + "?trace=1", size=PHONE)
        page.wait_for("main menu", lambda: page.find("panel", panel="MainMenuPanel", shown=True),
                      LEVEL_TIMEOUT)
        page.pump(2)
        browser.screenshot(os.path.join(folder, "main_menu.png"))
    with Browser() as browser:
        page = GamePage(browser, url + "?bot=1&trace=1", size=PHONE)
        moments = [("level.png", lambda: page.find("smash")),
                   ("success.png", lambda: page.find("panel", panel="SuccessPanel", shown=True)),
                   ("map.png", lambda: page.find("panel", panel="MapPanel", shown=True))]
        for name, condition in moments:
            page.wait_for(name, condition, LEVEL_TIMEOUT)
            page.pump(0.2)
            browser.screenshot(os.path.join(folder, name))
    print(f"Screenshots in {folder}: loading, main_menu, level, success, map")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build", "web"))
    parser.add_argument("--desktop", default=os.path.join(ROOT, "build", "release", "rollover"),
                        help="the desktop build to compare with ('' for none)")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--shots", help="folder for the screenshots (none without it)")
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.build, "index.html")):
        sys.exit(f"figures.py: no web build in {args.build}")
    desktop = args.desktop if args.desktop and os.path.isfile(args.desktop) else None
    server = serve.serve_in_background(args.build)
    url = f"http://127.0.0.1:{server.server_port}/"
    sizes(args.build)
    start_times(url, args.runs)
    frame_rates(url, desktop, args.runs)
    if args.shots:
        shots(url, args.shots)
    server.shutdown()


if __name__ == "__main__":
    main()
