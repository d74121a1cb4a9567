"""Headless Chromium driven over its DevTools protocol, through a pipe rather than a socket.

Chromium started with --remote-debugging-pipe reads commands from its file descriptor 3 and writes
replies and events to 4, one JSON message each, ended by a NUL byte. One page target is opened and
attached in flat mode, so every page command carries its session id. Software WebGL 2 comes from
SwiftShader, which needs no GPU and no display.
"""

import base64
import fcntl
import json
import os
import queue
import shutil
import subprocess
import tempfile
import threading
import time


class BrowserError(RuntimeError):
    pass


def _high_fd(fd):
    moved = fcntl.fcntl(fd, fcntl.F_DUPFD_CLOEXEC, 10)
    os.close(fd)
    return moved


class Browser:
    """One Chromium process with one page. Use as a context manager; it ends the process on exit."""

    def __init__(self, extra_flags=(), binary=None):
        self.binary = binary or shutil.which("chromium") or shutil.which("chromium-browser")
        if not self.binary:
            raise BrowserError("chromium is not installed (scripts/deps.sh --web installs it)")
        self.profile = tempfile.mkdtemp(prefix="rollover-chromium-")
        flags = [
            "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
            "--disable-extensions", "--no-default-browser-check", "--mute-audio",
            "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
            f"--user-data-dir={self.profile}", "--remote-debugging-pipe",
        ]
        if os.getuid() == 0:
            flags.append("--no-sandbox")
        flags += list(extra_flags)
        # Chromium keeps its caches and settings below these folders; a scratch folder keeps the
        # user's own untouched and every run fresh.
        env = dict(os.environ, XDG_CONFIG_HOME=self.profile, XDG_CACHE_HOME=self.profile)
        # The pipe ends are moved above 4 first, so placing them on 3 and 4 in the child cannot
        # overwrite one with the other.
        to_browser_r, self._to_browser = (_high_fd(fd) for fd in os.pipe())
        self._from_browser, from_browser_w = (_high_fd(fd) for fd in os.pipe())
        self._log = open(os.path.join(self.profile, "chromium.log"), "wb")

        def wire_pipes():
            os.dup2(to_browser_r, 3)
            os.dup2(from_browser_w, 4)

        self.process = subprocess.Popen(
            [self.binary, *flags, "about:blank"], env=env, stdin=subprocess.DEVNULL,
            stdout=self._log, stderr=subprocess.STDOUT, pass_fds=(3, 4), preexec_fn=wire_pipes)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self._next_id = 0
        self._replies = {}
        self._events = queue.Queue()
        self._reply_ready = threading.Condition()
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()
        self.session = None

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def close(self):
        if self.process.poll() is None:
            try:
                self.call("Browser.close", timeout=5)
            except BrowserError:
                pass
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        for fd in (self._to_browser, self._from_browser):
            try:
                os.close(fd)
            except OSError:
                pass
        self._log.close()
        shutil.rmtree(self.profile, ignore_errors=True)

    def _read(self):
        pending = b""
        while True:
            try:
                chunk = os.read(self._from_browser, 1 << 16)
            except OSError:
                chunk = b""
            if not chunk:
                break
            pending += chunk
            *messages, pending = pending.split(b"\0")
            for raw in messages:
                message = json.loads(raw)
                if "id" in message:
                    with self._reply_ready:
                        self._replies[message["id"]] = message
                        self._reply_ready.notify_all()
                else:
                    self._events.put(message)
        with self._reply_ready:
            self._replies[None] = None
            self._reply_ready.notify_all()
        self._events.put(None)

    def call(self, method, params=None, session=True, timeout=60):
        """Sends one command and returns its result; a protocol error raises BrowserError."""
        self._next_id += 1
        message = {"id": self._next_id, "method": method, "params": params or {}}
        if session and self.session:
            message["sessionId"] = self.session
        os.write(self._to_browser, json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + timeout
        with self._reply_ready:
            while self._next_id not in self._replies:
                if None in self._replies:
                    raise BrowserError(f"chromium ended while waiting for {method}")
                left = deadline - time.monotonic()
                if left <= 0:
                    raise BrowserError(f"no answer to {method} within {timeout} s")
                self._reply_ready.wait(left)
            reply = self._replies.pop(self._next_id)
        if "error" in reply:
            raise BrowserError(f"{method}: {reply['error'].get('message')}")
        return reply.get("result", {})

    def next_event(self, timeout):
        """The next protocol event, or None when none came within timeout seconds."""
        try:
            event = self._events.get(timeout=max(0.0, timeout))
        except queue.Empty:
            return None
        if event is None:
            raise BrowserError("chromium ended")
        return event

    def open_page(self, width, height, scale, init_script=None):
        """Opens the page target with a phone's viewport (CSS pixels and device pixel ratio) and
        touch, listening to its console. init_script runs in the page before any of its own."""
        targets = self.call("Target.getTargets", session=False)["targetInfos"]
        page = next(t for t in targets if t["type"] == "page")
        self.session = self.call("Target.attachToTarget",
                                 {"targetId": page["targetId"], "flatten": True},
                                 session=False)["sessionId"]
        self.call("Runtime.enable")
        self.call("Page.enable")
        self.call("Emulation.setDeviceMetricsOverride",
                  {"width": width, "height": height, "deviceScaleFactor": scale, "mobile": True})
        self.call("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        if init_script:
            self.call("Page.addScriptToEvaluateOnNewDocument", {"source": init_script})

    def navigate(self, url):
        self.call("Page.navigate", {"url": url})

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True})
        if "exceptionDetails" in result:
            raise BrowserError(f"{expression}: {result['exceptionDetails'].get('text')}")
        return result["result"].get("value")

    def screenshot(self, path):
        data = self.call("Page.captureScreenshot", {"format": "png"})["data"]
        with open(path, "wb") as out:
            out.write(base64.b64decode(data))


def console_text(event):
    """The text of a console event (Runtime.consoleAPICalled), its arguments joined by spaces."""
    parts = []
    for arg in event["params"].get("args", []):
        parts.append(str(arg["value"]) if "value" in arg else arg.get("description", ""))
    return " ".join(parts)


# The page's states after which nothing more happens without a reload.
ENDED = ("ended", "no-webgl2", "download-failed", "stopped")


class GamePage:
    """The game's page open in a browser, gathering its console as it comes: every line, the
    warnings, the trace's events (the lines "trace {...}") with the time each reached the console
    (milliseconds since the epoch, by the page's clock) and uncaught errors. Requests whose address
    contains `failing` are answered 404 while it is set."""

    def __init__(self, browser, url, size=(390, 844, 3), init_script=None, failing=None):
        self.browser = browser
        self.lines = []
        self.trace = []
        self.warnings = []
        self.exceptions = []
        self.failing = failing
        browser.open_page(*size, init_script=init_script)
        if failing:
            browser.call("Fetch.enable", {"patterns": [{"urlPattern": "*" + failing + "*"}]})
        browser.navigate(url)

    def pump(self, seconds):
        """Handles the events of the next few seconds."""
        end = time.monotonic() + seconds
        while True:
            event = self.browser.next_event(end - time.monotonic())
            if event is None:
                return
            self._handle(event)

    def _handle(self, event):
        method = event.get("method")
        params = event.get("params", {})
        if method == "Runtime.consoleAPICalled":
            text = console_text(event)
            self.lines.append(text)
            if text.startswith("trace "):
                line = json.loads(text[len("trace "):])
                line["_console_ms"] = params.get("timestamp")
                self.trace.append(line)
            elif params.get("type") == "warning":
                self.warnings.append(text)
        elif method == "Runtime.exceptionThrown":
            details = params.get("exceptionDetails", {})
            self.exceptions.append(details.get("exception", {}).get("description")
                                   or details.get("text"))
        elif method == "Fetch.requestPaused":
            if self.failing:
                self.browser.call("Fetch.fulfillRequest", {
                    "requestId": params["requestId"], "responseCode": 404,
                    "responseHeaders": [{"name": "Content-Type", "value": "text/plain"}],
                    "body": base64.b64encode(b"not found").decode()})
            else:
                self.browser.call("Fetch.continueRequest", {"requestId": params["requestId"]})

    def stop_failing(self):
        self.failing = None
        self.browser.call("Fetch.disable")

    def wait_for(self, what, condition, timeout):
        """Handles events until condition() holds; BrowserError after timeout seconds."""
        end = time.monotonic() + timeout
        while not condition():
            if time.monotonic() > end:
                raise BrowserError(f"no {what} within {timeout} s; " + self.summary())
            if self.state() in ENDED and not condition():
                raise BrowserError(f"no {what}: " + self.summary())
            self.pump(0.1)

    def _page_value(self, expression):
        """The expression's value in the page, or "" while a new document is on its way (a reload
        has no body yet, or no place to evaluate in)."""
        try:
            return self.browser.evaluate(expression) or ""
        except BrowserError:
            return ""

    def state(self):
        """The page's own state: loading, running, ended, no-webgl2, download-failed or stopped."""
        return self._page_value("document.body && document.body.dataset.state")

    def wait_for_state(self, state, timeout=60):
        self.wait_for(f"page state '{state}'", lambda: self.state() == state, timeout)

    def overlay_text(self):
        """What the page's overlay (loading bar and messages) says; empty when it is hidden."""
        return self._page_value(
            "(function () { var o = document.getElementById('overlay');"
            " return o && !o.hidden ? o.innerText : ''; })()")

    def summary(self):
        tail = " | ".join(self.lines[-5:])
        return (f"page state '{self.state()}', overlay {self.overlay_text()!r}, "
                f"{len(self.trace)} trace lines, errors {self.exceptions[-3:]}, console: {tail}")

    def find(self, event, **fields):
        """The first trace line of that event with the fields given: text fields that end with the
        text given (a template "Prefabs/ShortLevels/Level0" matches "/Level0"), others equal."""
        def matches(value, wanted):
            if isinstance(wanted, str):
                return isinstance(value, str) and value.endswith(wanted)
            return value == wanted

        for line in self.trace:
            if line.get("event") == event and all(
                    matches(line.get(key), wanted) for key, wanted in fields.items()):
                return line
        return None

    def requested(self, suffix):
        """Whether the page has asked for a file whose path ends with suffix."""
        return self.browser.evaluate(
            "performance.getEntriesByType('resource').some(function (r) {"
            f" return new URL(r.name).pathname.endsWith({json.dumps(suffix)}); }})")
