#!/usr/bin/env python3
"""The web build in headless Chromium (software WebGL 2), as a phone opens it.

    tests/web/browser_test.py [--build build/web] [--shot FILE.png] [CASE...]

Cases (all by default):
  play        ?bot=1&frames=3600 at 390 x 844, device pixel ratio 3: the trace on the console shows
              Level0 loaded and Succeed, the loading bar has gone, a screenshot is not blank.
  no-webgl2   Chromium without WebGL 2: the page says so and never starts downloading the game.
  data-404    the content package answers 404: a message with Retry; Retry with the file back plays.
  wasm-404    the same for the program's .wasm.
  bad-option  ?frames=soon: the page shows the game's one-line reason instead of a blank page.
  no-idb      IndexedDB refuses to open: one warning, and the game plays its 300 frames.
  idb-full    every IndexedDB write fails as over quota: the same.
Exit status 0 when every case passed.
"""

import argparse
import base64
import os
import sys
import tempfile
import time
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "scripts", "web"))

from chromium import Browser, BrowserError, GamePage  # noqa: E402
import serve  # noqa: E402

PLAY_QUERY = "?bot=1&frames=3600&trace=1"
# Real time the bot gets for Level0 (about 18 s of game time) under a slow software renderer.
PLAY_TIMEOUT = 300
PAGE_TIMEOUT = 60

# Run in the page before its own scripts: storage that a browser refuses (private modes, blocked
# site data) or that is full.
NO_INDEXEDDB = """
IDBFactory.prototype.open = function () {
  throw new DOMException('The user denied permission to access the database.', 'SecurityError');
};
"""
INDEXEDDB_FULL = """
IDBObjectStore.prototype.put = function () {
  throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
};
"""


class CaseFailed(AssertionError):
    pass


def check(condition, text):
    if not condition:
        raise CaseFailed(text)


def png_pixels(data):
    """Width, height, channels (3 or 4) and the unfiltered rows of an 8-bit, non-interlaced PNG."""
    check(data[:8] == b"\x89PNG\r\n\x1a\n", "the screenshot is not a PNG")
    pos, chunks, header = 8, [], None
    while pos < len(data):
        length = int.from_bytes(data[pos:pos + 4], "big")
        kind = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = body
        elif kind == b"IDAT":
            chunks.append(body)
        pos += 12 + length
    width, height = int.from_bytes(header[0:4], "big"), int.from_bytes(header[4:8], "big")
    depth, colour, interlace = header[8], header[9], header[12]
    check(depth == 8 and colour in (2, 6) and interlace == 0, "unexpected PNG layout")
    channels = 4 if colour == 6 else 3
    stride = width * channels
    raw = zlib.decompress(b"".join(chunks))
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        row = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        if kind == 1:
            for i in range(channels, stride):
                row[i] = (row[i] + row[i - channels]) & 255
        elif kind == 2:
            row = bytearray((a + b) & 255 for a, b in zip(row, previous))
        elif kind == 3:
            for i in range(stride):
                left = row[i - channels] if i >= channels else 0
                row[i] = (row[i] + ((left + previous[i]) >> 1)) & 255
        elif kind == 4:
            for i in range(stride):
                a = row[i - channels] if i >= channels else 0
                b = previous[i]
                c = previous[i - channels] if i >= channels else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                row[i] = (row[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(row))
        previous = row
    return width, height, channels, rows


def check_not_blank(browser, path):
    """Saves the page as it is at full size, then checks a quarter-size copy of it has varied
    pixels: many colours, none covering nearly all of it."""
    browser.screenshot(path)
    metrics = browser.call("Page.getLayoutMetrics")["cssVisualViewport"]
    small = browser.call("Page.captureScreenshot", {"format": "png", "clip": {
        "x": 0, "y": 0, "width": metrics["clientWidth"], "height": metrics["clientHeight"],
        "scale": 0.25}})["data"]
    width, height, channels, rows = png_pixels(base64.b64decode(small))
    counts = {}
    for row in rows:
        for x in range(0, len(row), channels):
            colour = row[x:x + 3]
            counts[colour] = counts.get(colour, 0) + 1
    commonest = max(counts.values()) / (width * height)
    check(len(counts) >= 64 and commonest < 0.9,
          f"the screenshot looks blank: {len(counts)} colours, the commonest covers "
          f"{commonest:.0%}")


def case_play(url, args):
    with Browser() as browser:
        page = GamePage(browser, url + PLAY_QUERY)
        page.wait_for("Level0 loaded", lambda: page.find("level_loaded", template="/Level0"),
                      PLAY_TIMEOUT)
        page.wait_for("Succeed", lambda: page.find("level_state", state="Succeed"), PLAY_TIMEOUT)
        check(page.state() == "running", "the game stopped: " + page.summary())
        check(not page.exceptions, f"uncaught errors in the page: {page.exceptions}")
        check(not page.warnings, f"warnings on the console: {page.warnings}")
        shot = args.shot or os.path.join(tempfile.gettempdir(), "rollover-web-play.png")
        check_not_blank(browser, shot)
        return f"Level0 won, screenshot {shot}"


def case_no_webgl2(url, args):
    with Browser(extra_flags=["--disable-webgl2"]) as browser:
        page = GamePage(browser, url)
        page.wait_for_state("no-webgl2")
        check("WebGL 2" in page.overlay_text(), "no WebGL 2 message: " + page.summary())
        page.pump(1)
        check(not page.requested(".wasm") and not page.requested(".data"),
              "the game was downloaded anyway")
        return "message shown, nothing downloaded"


def case_download_fails(suffix):
    def run(url, args):
        with Browser() as browser:
            page = GamePage(browser, url + PLAY_QUERY, failing=suffix)
            page.wait_for_state("download-failed")
            check("could not be downloaded" in page.overlay_text(),
                  "no download message: " + page.summary())
            check(browser.evaluate("!document.getElementById('retry').hidden"), "no Retry button")
            page.stop_failing()
            browser.evaluate("document.getElementById('retry').click()")
            page.wait_for_state("running", PLAY_TIMEOUT)
            page.wait_for("Level0 loaded", lambda: page.find("level_loaded", template="/Level0"),
                          PLAY_TIMEOUT)
            return "message and Retry shown; the retry plays"
    return run


def case_bad_option(url, args):
    with Browser() as browser:
        page = GamePage(browser, url + "?frames=soon")
        page.wait_for_state("stopped")
        text = page.overlay_text()
        check("could not start" in text and "frames" in text,
              "the option's error is not on the page: " + page.summary())
        return "the game's reason shown: " + text.splitlines()[-1]


def case_storage_refused(init_script):
    # 300 frames of the main menu are enough: the game writes its analytics to the data folder
    # from the first frames, and the end of the run shows it played on.
    def run(url, args):
        with Browser() as browser:
            page = GamePage(browser, url + "?frames=300&trace=1", init_script=init_script)
            page.wait_for_state("ended", PLAY_TIMEOUT)
            check(len(page.warnings) == 1, f"{len(page.warnings)} warnings: {page.warnings}")
            check("IndexedDB" in page.warnings[0], "not a storage warning: " + page.warnings[0])
            return "one warning, the game played its 300 frames: " + page.warnings[0]
    return run


CASES = {
    "play": case_play,
    "no-webgl2": case_no_webgl2,
    "data-404": case_download_fails(".data"),
    "wasm-404": case_download_fails(".wasm"),
    "bad-option": case_bad_option,
    "no-idb": case_storage_refused(NO_INDEXEDDB),
    "idb-full": case_storage_refused(INDEXEDDB_FULL),
}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build", "web"))
    parser.add_argument("--shot", help="where the play case keeps its screenshot")
    parser.add_argument("cases", nargs="*", metavar="CASE", help=", ".join(CASES))
    args = parser.parse_args()
    unknown = [name for name in args.cases if name not in CASES]
    if unknown:
        parser.error(f"unknown case {', '.join(unknown)}; the cases are {', '.join(CASES)}")
    if not os.path.isfile(os.path.join(args.build, "index.html")):
        sys.exit(f"browser_test: no web build in {args.build}")
    server = serve.serve_in_background(args.build)
    url = f"http://127.0.0.1:{server.server_port}/"
    failed = 0
    for name in args.cases or CASES:
        start = time.monotonic()
        try:
            result = CASES[name](url, args)
            print(f"[  PASSED  ] web {name}: {result} ({time.monotonic() - start:.1f} s)",
                  flush=True)
        except (CaseFailed, BrowserError) as error:
            failed += 1
            print(f"[  FAILED  ] web {name}: {error} ({time.monotonic() - start:.1f} s)",
                  flush=True)
    server.shutdown()
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
