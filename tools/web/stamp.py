#!/usr/bin/env python3
"""Finishes a browser build folder (build/web/) for serving from any host.

    tools/web/stamp.py --root DIR --worker src/engine/web/service_worker.js

- sw.js: the service worker, with the build's version (a hash of the names
  and bytes of every file the page uses) and the list of those files, which
  it precaches. Same files, same sw.js, byte for byte; any change to any
  file gives a new version, and with it a clean replacement in browsers.
- NAME.gz beside each file that compresses (gzip -9, no time stamp inside),
  for hosts that send pre-compressed files (tools/web/serve.py does).

Prints the version and the sizes. Stale .gz files (of a file that is gone or
changed since) are rewritten or removed.
"""
import argparse
import gzip
import hashlib
import json
import os
import sys

COMPRESSIBLE = {".html", ".js", ".wasm", ".data", ".svg", ".webmanifest", ".json"}
WORKER = "sw.js"


def page_files(root):
    """The files of the page, sorted: everything but the worker, .gz copies and dot files."""
    names = []
    for name in sorted(os.listdir(root)):
        full = os.path.join(root, name)
        if name.startswith(".") or name == WORKER or name.endswith(".gz") or not os.path.isfile(full):
            continue
        if os.path.islink(full):
            raise SystemExit(f"stamp: {full} is a link; the build folder holds plain files only")
        names.append(name)
    return names


def version_of(root, names):
    digest = hashlib.sha256()
    for name in names:
        with open(os.path.join(root, name), "rb") as f:
            data = f.read()
        digest.update(name.encode() + b"\0" + str(len(data)).encode() + b"\0" + data)
    return digest.hexdigest()[:16]


def write_if_changed(path, data):
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return
    except FileNotFoundError:
        pass
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)


def precompress(root, names):
    wanted = set()
    for name in names:
        if os.path.splitext(name)[1] not in COMPRESSIBLE:
            continue
        with open(os.path.join(root, name), "rb") as f:
            data = f.read()
        packed = gzip.compress(data, compresslevel=9, mtime=0)
        if len(packed) < 0.9 * len(data):
            write_if_changed(os.path.join(root, name + ".gz"), packed)
            wanted.add(name + ".gz")
    for name in os.listdir(root):
        if name.endswith(".gz") and name not in wanted:
            os.remove(os.path.join(root, name))


def main():
    parser = argparse.ArgumentParser(description="Stamp the browser build with its service worker")
    parser.add_argument("--root", required=True)
    parser.add_argument("--worker", required=True, help="the service worker's source")
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.root, "index.html")):
        print(f"stamp: no index.html in {args.root}", file=sys.stderr)
        return 1
    names = page_files(args.root)
    version = version_of(args.root, names)
    with open(args.worker, encoding="utf-8") as f:
        worker = f.read()
    if "'@VERSION@'" not in worker or "@FILES@" not in worker:
        print(f"stamp: {args.worker} has no @VERSION@ or @FILES@ to fill in", file=sys.stderr)
        return 1
    worker = worker.replace("@VERSION@", version).replace("@FILES@", json.dumps(names))
    write_if_changed(os.path.join(args.root, WORKER), worker.encode("utf-8"))
    precompress(args.root, names + [WORKER])
    sizes = {n: os.path.getsize(os.path.join(args.root, n)) for n in os.listdir(args.root)}
    plain = sum(v for n, v in sizes.items() if not n.endswith(".gz"))
    wire = sum(sizes.get(n + ".gz", sizes[n]) for n in sizes if not n.endswith(".gz"))
    print(f"stamp: version {version}, {len(names) + 1} files, {plain // 1024} KiB ({wire // 1024} KiB pre-compressed)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
