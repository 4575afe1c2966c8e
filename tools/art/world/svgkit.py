"""Small helpers that write the game's flat vector art as plain SVG.

The game rasterises its art with the SVG reader built into SDL2_image, which
draws paths, basic shapes, solid fills, strokes and linear or radial gradients
only. These helpers therefore emit nothing else: no text, filters, masks, clip
paths, <use> references or style sheets, and every file gets an explicit
width, height and viewBox.
"""

import math
import os

# The shared outline colour of every picture in the game (the boxer uses it too).
INK = "#2b1d2e"

# Warm bright palette shared by the world and interface art.
PAL = {
    "red": "#e8453c", "red_d": "#b52e2a", "orange": "#f7931e", "orange_d": "#d46a10",
    "yellow": "#ffd23f", "yellow_l": "#fff0a8", "gold": "#f5b60d", "gold_d": "#c98a06",
    "cream": "#fff3d6", "cream_d": "#f0d9a8", "white": "#ffffff",
    "teal": "#2ec4b6", "teal_d": "#1f978c", "blue": "#4aa8e8", "blue_d": "#2f7fc0",
    "sky": "#8fd3f4", "purple": "#7b4b94", "purple_d": "#5a3470", "pink": "#ff7aa2",
    "green": "#6cc644", "green_d": "#4a9a2c", "grey": "#9aa0b0", "grey_d": "#6c7284",
    "steel": "#d7dde8", "steel_d": "#8e98ab",
}


def f(v):
    """Formats a coordinate with at most one decimal, keeping files small."""
    r = round(v, 1)
    if r == int(r):
        return str(int(r))
    return ("%.1f" % r)


def pts(points):
    return " ".join("%s,%s" % (f(x), f(y)) for x, y in points)


def attrs(fill=None, stroke=None, sw=None, op=None, fop=None, lj="round", lc=None, extra=""):
    out = []
    out.append('fill="%s"' % (fill if fill is not None else "none"))
    if stroke:
        out.append('stroke="%s"' % stroke)
        out.append('stroke-width="%s"' % f(sw if sw is not None else 5))
        if lj:
            out.append('stroke-linejoin="%s"' % lj)
        if lc:
            out.append('stroke-linecap="%s"' % lc)
    if op is not None:
        out.append('opacity="%s"' % f2(op))
    if fop is not None:
        out.append('fill-opacity="%s"' % f2(fop))
    if extra:
        out.append(extra)
    return " ".join(out)


def f2(v):
    return ("%.2f" % v).rstrip("0").rstrip(".") if v not in (0, 1) else str(int(v))


def rect(x, y, w, h, rx=0, **kw):
    r = ' rx="%s"' % f(rx) if rx else ""
    return '<rect x="%s" y="%s" width="%s" height="%s"%s %s/>' % (f(x), f(y), f(w), f(h), r, attrs(**kw))


def circle(cx, cy, r, **kw):
    return '<circle cx="%s" cy="%s" r="%s" %s/>' % (f(cx), f(cy), f(r), attrs(**kw))


def ellipse(cx, cy, rx, ry, **kw):
    return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" %s/>' % (f(cx), f(cy), f(rx), f(ry), attrs(**kw))


def poly(points, **kw):
    return '<polygon points="%s" %s/>' % (pts(points), attrs(**kw))


def line(points, **kw):
    kw.setdefault("lc", "round")
    return '<polyline points="%s" %s/>' % (pts(points), attrs(**kw))


def path(d, **kw):
    return '<path d="%s" %s/>' % (d, attrs(**kw))


def group(items, transform=None, op=None):
    t = ' transform="%s"' % transform if transform else ""
    o = ' opacity="%s"' % f2(op) if op is not None else ""
    return "<g%s%s>%s</g>" % (t, o, "".join(items))


def lin_grad(gid, stops, x1=0, y1=0, x2=0, y2=1):
    s = "".join('<stop offset="%s" stop-color="%s"%s/>' % (
        f2(o), c, (' stop-opacity="%s"' % f2(a)) if a is not None else "") for o, c, a in _stops(stops))
    # The rasteriser reads bounding-box gradient coordinates only as percentages.
    return '<linearGradient id="%s" x1="%s%%" y1="%s%%" x2="%s%%" y2="%s%%">%s</linearGradient>' % (
        gid, f(x1 * 100), f(y1 * 100), f(x2 * 100), f(y2 * 100), s)


def rad_grad(gid, stops, cx=0.5, cy=0.5, r=0.5):
    s = "".join('<stop offset="%s" stop-color="%s"%s/>' % (
        f2(o), c, (' stop-opacity="%s"' % f2(a)) if a is not None else "") for o, c, a in _stops(stops))
    return '<radialGradient id="%s" cx="%s%%" cy="%s%%" r="%s%%">%s</radialGradient>' % (
        gid, f(cx * 100), f(cy * 100), f(r * 100), s)


def _stops(stops):
    for s in stops:
        if len(s) == 2:
            yield s[0], s[1], None
        else:
            yield s


def svg(w, h, body, defs=()):
    d = "<defs>%s</defs>" % "".join(defs) if defs else ""
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" viewBox="0 0 %s %s">%s%s</svg>\n'
            % (f(w), f(h), f(w), f(h), d, "".join(body)))


def blob(circles, fill, sw=5, stroke=INK, op=None):
    """One outlined shape made of overlapping circles (clouds, puffs, bushes):
    the outline circles go first, the fills on top hide the inner outlines."""
    out = [circle(x, y, r + sw / 2, fill=stroke) for x, y, r in circles]
    out += [circle(x, y, r - sw / 2 + 0.01, fill=fill) for x, y, r in circles]
    return group(out, op=op)


def star_points(cx, cy, r_out, r_in, n, rot=-90):
    out = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180.0 / n)
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


def round_poly_path(points, radius):
    """A closed path through `points` with every corner rounded by `radius`."""
    n = len(points)
    d = []
    for i in range(n):
        p0 = points[i - 1]
        p1 = points[i]
        p2 = points[(i + 1) % n]
        v1 = (p0[0] - p1[0], p0[1] - p1[1])
        v2 = (p2[0] - p1[0], p2[1] - p1[1])
        l1 = math.hypot(*v1) or 1
        l2 = math.hypot(*v2) or 1
        r = min(radius, l1 / 2, l2 / 2)
        a = (p1[0] + v1[0] / l1 * r, p1[1] + v1[1] / l1 * r)
        b = (p1[0] + v2[0] / l2 * r, p1[1] + v2[1] / l2 * r)
        d.append(("M" if i == 0 else "L") + "%s,%s" % (f(a[0]), f(a[1])))
        d.append("Q%s,%s %s,%s" % (f(p1[0]), f(p1[1]), f(b[0]), f(b[1])))
    return "".join(d) + "Z"


class Writer:
    """Writes files under the repository's assets/art folder and keeps a list."""

    def __init__(self, root):
        self.root = root
        self.written = []

    def put(self, rel, text):
        full = os.path.join(self.root, rel + ".svg")
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as fh:
            fh.write(text)
        self.written.append(rel)
