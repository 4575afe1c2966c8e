"""Writes the world and interface art of Knockout Tower as SVG files.

Run from anywhere: python3 tools/art/world/make_art.py
The SVGs are committed; the game never runs this script while building.
"""

import os
import sys

sys.dont_write_bytecode = True

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from svgkit import Writer  # noqa: E402
import targets  # noqa: E402
import fx  # noqa: E402
import ui  # noqa: E402


def main():
    repo = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))
    w = Writer(os.path.join(repo, "assets", "art"))
    targets.build(w)
    fx.build(w)
    ui.build(w)
    print("wrote %d pictures" % len(w.written))


if __name__ == "__main__":
    main()
