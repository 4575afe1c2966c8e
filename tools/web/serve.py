#!/usr/bin/env python3
"""Serves the browser build (build/web/) on 127.0.0.1 only, as a real host would.

    tools/web/serve.py [--port N] [--root DIR] [--log FILE]

Port 0 takes any free port. The first line on standard output is the
address, "serving http://127.0.0.1:PORT/", so a caller (scripts/web --serve,
the browser test) can read where it went. Only files inside the root are
served. HTTP/1.1 with keep-alive, and what the README asks of any host:

- a strong ETag (a hash of the bytes sent) and Last-Modified on every file;
  If-None-Match and If-Modified-Since answer 304 Not Modified;
- Cache-Control "no-cache" (always revalidated, so a new build is seen at
  once), except for files whose names carry a content hash
  ("name.0123abcd.ext"), which may be kept for a year;
- the pre-compressed NAME.gz (tools/web/stamp.py) to browsers that accept
  gzip when it unpacks to the file's bytes, compressed on the fly where there
  is none (or a stale one), with Vary: Accept-Encoding;
- single byte ranges (Range: bytes=a-b) of the uncompressed file, answered
  206 Partial Content, or 416 when outside the file.

With --log, each answer is appended to FILE as one line:
"METHOD PATH STATUS BYTES" (BYTES: the head and the body as sent).
"""
import argparse
import email.utils
import gzip
import hashlib
import http.server
import os
import re
import sys
import threading

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".svg": "image/svg+xml",
    ".png": "image/png",
    ".webmanifest": "application/manifest+json",
    ".json": "application/json",
}
HASHED_NAME = re.compile(r"\.[0-9a-f]{8,}\.[A-Za-z0-9]+$")
YEAR = 365 * 24 * 3600


class Variant:
    """One way of sending a file: its bytes, encoding and validator."""

    def __init__(self, body, encoding):
        self.body = body
        self.encoding = encoding
        self.etag = '"' + hashlib.sha256(body).hexdigest()[:20] + ("-gz" if encoding else "") + '"'


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    root = "."
    log_path = None
    cache = {}  # (path, gzip?) -> (mtime, size, Variant)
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
    def variant(cls, path, packed):
        """The plain or gzip variant of the file, read again only when it changed."""
        stat = os.stat(path)
        key = (path, packed)
        with cls.lock:
            cached = cls.cache.get(key)
            if cached and cached[0] == stat.st_mtime_ns and cached[1] == stat.st_size:
                return cached[2]
        if packed:
            with open(path, "rb") as f:
                plain = f.read()
            body = None
            ready = path + ".gz"
            if os.path.isfile(ready):
                # Sent only when it holds exactly the file's bytes: a .gz left
                # from an older build (or copied in any order) is not trusted.
                with open(ready, "rb") as f:
                    body = f.read()
                try:
                    if gzip.decompress(body) != plain:
                        body = None
                except (OSError, EOFError):
                    body = None
            if body is None:
                body = gzip.compress(plain, compresslevel=6, mtime=0)
            made = Variant(body, "gzip")
        else:
            with open(path, "rb") as f:
                made = Variant(f.read(), None)
        with cls.lock:
            cls.cache[key] = (stat.st_mtime_ns, stat.st_size, made)
        return made

    def wants_gzip(self):
        for part in self.headers.get("Accept-Encoding", "").split(","):
            name, _, params = part.strip().partition(";")
            if name.strip().lower() == "gzip" and params.replace(" ", "") not in ("q=0", "q=0.0"):
                return True
        return False

    def not_modified(self, variant, mtime):
        tags = self.headers.get("If-None-Match")
        if tags is not None:
            return tags.strip() == "*" or variant.etag in [t.strip() for t in tags.split(",")]
        since = self.headers.get("If-Modified-Since")
        if since:
            try:
                return int(mtime) <= email.utils.parsedate_to_datetime(since).timestamp()
            except (TypeError, ValueError, IndexError, OverflowError):
                return False
        return False

    def byte_range(self, size):
        """(start, end) of a single "bytes=" range, "bad" for one outside the file, None for none."""
        wanted = self.headers.get("Range")
        if not wanted or self.headers.get("If-Range") is not None:  # If-Range: the whole file, to be safe
            return None
        match = re.fullmatch(r"\s*bytes=(\d*)-(\d*)\s*", wanted)
        if not match or (not match.group(1) and not match.group(2)):
            return None
        if match.group(1):
            start = int(match.group(1))
            end = int(match.group(2)) if match.group(2) else size - 1
        else:
            start, end = max(0, size - int(match.group(2))), size - 1
        if start >= size or end < start:
            return "bad"
        return start, min(end, size - 1)

    def flush_headers(self):
        self.head_bytes = sum(len(part) for part in getattr(self, "_headers_buffer", []))
        super().flush_headers()

    def record(self, status, body_bytes):
        if self.log_path:
            with self.lock, open(self.log_path, "a", encoding="utf-8") as log:
                log.write(f"{self.command} {self.path} {status} {getattr(self, 'head_bytes', 0) + body_bytes}\n")

    def finish_answer(self, status, headers, body, head_only):
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if not head_only:
            self.wfile.write(body)
        self.record(status, 0 if head_only else len(body))

    def send(self, head_only):
        path = self.resolve()
        if path is None:
            self.finish_answer(404, [("Content-Type", "text/plain; charset=utf-8")], b"not found\n", head_only)
            return
        mtime = os.stat(path).st_mtime
        ranged = self.byte_range(os.stat(path).st_size)
        packed = self.wants_gzip() and ranged is None
        variant = self.variant(path, packed)
        name = os.path.basename(path)
        cache = f"public, max-age={YEAR}, immutable" if HASHED_NAME.search(name) else "no-cache"
        headers = [
            ("Content-Type", TYPES.get(os.path.splitext(path)[1], "application/octet-stream")),
            ("Cache-Control", cache),
            ("ETag", variant.etag),
            ("Last-Modified", email.utils.formatdate(mtime, usegmt=True)),
            ("Vary", "Accept-Encoding"),
            ("Accept-Ranges", "bytes"),
        ]
        if name == "sw.js":
            headers.append(("Service-Worker-Allowed", "/"))
        if self.not_modified(variant, mtime):
            self.send_response(304)
            for header in headers:
                if header[0] != "Content-Type":
                    self.send_header(*header)
            self.end_headers()
            self.record(304, 0)
            return
        if ranged == "bad":
            self.finish_answer(416, [("Content-Range", f"bytes */{len(variant.body)}")], b"", head_only)
            return
        if ranged is not None:
            start, end = ranged
            headers.append(("Content-Range", f"bytes {start}-{end}/{len(variant.body)}"))
            self.finish_answer(206, headers, variant.body[start:end + 1], head_only)
            return
        if variant.encoding:
            headers.append(("Content-Encoding", variant.encoding))
        self.finish_answer(200, headers, variant.body, head_only)

    def do_GET(self):
        self.send(False)

    def do_HEAD(self):
        self.send(True)


def main():
    parser = argparse.ArgumentParser(description="Serve the browser build on 127.0.0.1")
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--root", default=os.path.join(os.path.dirname(__file__), "..", "..", "build", "web"))
    parser.add_argument("--log", help="append one line per answer to this file")
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.root, "index.html")):
        print(f"serve: no index.html in {args.root}: build the page with scripts/web", file=sys.stderr)
        return 1
    Handler.root = args.root
    Handler.log_path = args.log
    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), Handler)
    except OSError as error:
        print(f"serve: cannot listen on 127.0.0.1:{args.port}: {error.strerror}", file=sys.stderr)
        return 1
    server.daemon_threads = True
    print(f"serving http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
