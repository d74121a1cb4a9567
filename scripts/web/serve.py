#!/usr/bin/env python3
"""Serves the web build (build/web by default) to this machine only, on 127.0.0.1.

    scripts/web/serve.py [--port 8080] [--dir build/web]

--port 0 takes any free port. Every answer says no-cache, so the browser asks again after each
build (and gets 304 Not Modified while nothing changed).
"""

import argparse
import functools
import http.server
import os
import sys
import threading

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
        ".html": "text/html; charset=utf-8",
    }

    def __init__(self, *args, quiet=False, **kwargs):
        self.quiet = quiet
        super().__init__(*args, **kwargs)

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):
        if not self.quiet:
            super().log_message(format, *args)


def make_server(folder, port, quiet=False):
    """A threading HTTP server for folder, bound to 127.0.0.1:port, not yet serving."""
    handler = functools.partial(Handler, directory=folder, quiet=quiet)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    server.daemon_threads = True
    return server


def serve_in_background(folder, port=0):
    """Starts a quiet server on a thread; returns it (server.server_port, server.shutdown())."""
    server = make_server(folder, port, quiet=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--port", type=int, default=8080, help="port on 127.0.0.1 (0: any free)")
    parser.add_argument("--dir", default=os.path.join(ROOT, "build", "web"),
                        help="folder to serve (default: build/web of this checkout)")
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.dir, "index.html")):
        sys.exit(f"serve.py: no index.html in {args.dir}; build the web version first "
                 "(./play --web)")
    if not 0 <= args.port <= 65535:
        sys.exit(f"serve.py: --port {args.port} is not a port")
    try:
        server = make_server(args.dir, args.port)
    except OSError as error:
        sys.exit(f"serve.py: cannot listen on 127.0.0.1:{args.port}: {error.strerror}")
    print(f"Serving {os.path.relpath(args.dir)} on http://127.0.0.1:{server.server_port}/ "
          "(Ctrl+C stops)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()


if __name__ == "__main__":
    main()
