#!/usr/bin/env python3
"""Serves the browser build (build/web/) on 127.0.0.1 only.

    tools/web/serve.py [--port N] [--root DIR]

Port 0 takes any free port. The first line on standard output is the
address, "serving http://127.0.0.1:PORT/", so a caller (scripts/web --serve,
the browser test) can read where it went. Files go out gzip-compressed to
browsers that accept it, and with no-cache so a reload after a rebuild gets
the new build. Only files inside the root are served.
"""
import argparse
import gzip
import http.server
import os
import sys
import threading

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".svg": "image/svg+xml",
    ".png": "image/png",
}


class Handler(http.server.BaseHTTPRequestHandler):
    root = "."
    compressed = {}  # path -> (mtime, size, gzip bytes)
    lock = threading.Lock()

    def log_message(self, fmt, *args):  # quiet: errors only
        pass

    def resolve(self):
        name = self.path.split("?", 1)[0].split("#", 1)[0]
        if name.endswith("/"):
            name += "index.html"
        full = os.path.realpath(os.path.join(self.root, name.lstrip("/")))
        root = os.path.realpath(self.root)
        if full != root and not full.startswith(root + os.sep):
            return None
        return full if os.path.isfile(full) else None

    @classmethod
    def compress(cls, path):
        """The gzip bytes of the file, made again only when it changed."""
        stat = os.stat(path)
        with cls.lock:
            cached = cls.compressed.get(path)
            if cached and cached[0] == stat.st_mtime_ns and cached[1] == stat.st_size:
                return cached[2]
        with open(path, "rb") as f:
            packed = gzip.compress(f.read(), compresslevel=6)
        with cls.lock:
            cls.compressed[path] = (stat.st_mtime_ns, stat.st_size, packed)
        return packed

    def body_of(self, path):
        if "gzip" in self.headers.get("Accept-Encoding", ""):
            return self.compress(path), "gzip"
        with open(path, "rb") as f:
            return f.read(), None

    def send(self, head_only):
        path = self.resolve()
        if path is None:
            self.send_error(404, "not found")
            return
        body, encoding = self.body_of(path)
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(os.path.splitext(path)[1], "application/octet-stream"))
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-cache")
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.end_headers()
        if not head_only:
            self.wfile.write(body)

    def do_GET(self):
        self.send(False)

    def do_HEAD(self):
        self.send(True)


def main():
    parser = argparse.ArgumentParser(description="Serve the browser build on 127.0.0.1")
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--root", default=os.path.join(os.path.dirname(__file__), "..", "..", "build", "web"))
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.root, "index.html")):
        print(f"serve: no index.html in {args.root}: build the page with scripts/web", file=sys.stderr)
        return 1
    Handler.root = args.root
    # Compressed once at start, so the first visit does not wait for it.
    for name in sorted(os.listdir(args.root)):
        full = os.path.realpath(os.path.join(args.root, name))
        if os.path.isfile(full):
            Handler.compress(full)
    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), Handler)
    except OSError as error:
        print(f"serve: cannot listen on 127.0.0.1:{args.port}: {error.strerror}", file=sys.stderr)
        return 1
    print(f"serving http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
