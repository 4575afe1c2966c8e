"""Checks the world and interface SVGs against what the game's rasteriser reads.

Run: python3 tools/art/world/check_art.py
Reports every file that lacks an explicit width, height or viewBox, or uses an
element or attribute the rasteriser ignores (text, filters, masks, clip paths,
embedded images, <use>, style sheets, classes), and the folders' total size.
"""

import os
import re
import sys

FOLDERS = ["targets", "fx", "world", "ui"]
FORBIDDEN = [r"<text", r"<filter", r"\bfilter=", r"<mask", r"\bmask=", r"<clipPath", r"clip-path=", r"<image",
             r"<use", r"<style", r"\bclass=", r"<symbol", r"data:"]


def main():
    art = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "assets", "art"))
    problems = 0
    total = 0
    count = 0
    for folder in FOLDERS:
        for d, _, files in os.walk(os.path.join(art, folder)):
            for name in sorted(files):
                if not name.endswith(".svg"):
                    continue
                p = os.path.join(d, name)
                rel = os.path.relpath(p, art)
                text = open(p, encoding="utf-8").read()
                total += len(text.encode("utf-8"))
                count += 1
                head = re.search(r"<svg[^>]*>", text)
                if not head:
                    print("%s: no <svg> element" % rel)
                    problems += 1
                    continue
                for a in ("width", "height", "viewBox"):
                    if not re.search(r'\s%s="[^"]+"' % a, head.group(0)):
                        print("%s: the <svg> element has no %s" % (rel, a))
                        problems += 1
                for pat in FORBIDDEN:
                    if re.search(pat, text):
                        print("%s: uses %s, which the rasteriser cannot draw" % (rel, pat.replace("\\b", "")))
                        problems += 1
                for g in re.findall(r"<(?:linear|radial)Gradient[^>]*>", text):
                    if "userSpaceOnUse" not in g and re.search(r'\s(?:x1|y1|x2|y2|cx|cy|r)="[\d.]+"', g):
                        print("%s: gradient coordinates must be percentages: %s" % (rel, g))
                        problems += 1
    print("%d pictures, %.1f KB, %d problems" % (count, total / 1024.0, problems))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
