"""Small helpers for writing the game's flat, outlined SVG sprites.

Every sprite is built from shapes that are drawn twice: first all outline
layers (the shape in the outline colour, grown by the outline width), then all
fill layers on top. Overlapping shapes therefore merge into one silhouette with
a single thick outline, which is what gives the cut-out look. Only features the
game's rasteriser understands are used: paths, basic shapes, solid fills,
strokes with round caps and joins, group transforms. No text, filters, masks or
clip paths.
"""

OUTLINE = "#2b1d2e"
OW = 3.2          # outline width of body parts and items, in SVG units
DETAIL = 2.2      # width of inner detail lines


def f(v):
    """Compact number text: at most two decimals, no trailing zeros."""
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def shade(hex_colour, k):
    """Colour scaled towards black by factor k (k < 1) or towards white (k > 1)."""
    hex_colour = hex_colour.lstrip("#")
    r, g, b = (int(hex_colour[i:i + 2], 16) for i in (0, 2, 4))
    if k <= 1:
        r, g, b = (int(round(c * k)) for c in (r, g, b))
    else:
        t = k - 1
        r, g, b = (int(round(c + (255 - c) * t)) for c in (r, g, b))
    return "#%02x%02x%02x" % (r, g, b)


class Sprite:
    """Collects outline and fill layers of one picture and writes the SVG."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.under = []    # outline layer
        self.over = []     # fill layer
        self.top = []      # details drawn over everything

    # --- merged shapes (outline + fill) -------------------------------------
    def path(self, d, fill, ow=OW, opacity=None, holes=False):
        """A filled shape; with holes, inner sub-paths cut through (even-odd rule)."""
        op = f' fill-opacity="{f(opacity)}"' if opacity is not None else ""
        rule = ' fill-rule="evenodd"' if holes else ""
        self.under.append(
            f'<path d="{d}" fill="{OUTLINE}"{rule} stroke="{OUTLINE}" '
            f'stroke-width="{f(2 * ow)}" stroke-linejoin="round"/>')
        self.over.append(f'<path d="{d}" fill="{fill}"{rule}{op}/>')

    def ellipse(self, cx, cy, rx, ry, fill, ow=OW):
        self.under.append(
            f'<ellipse cx="{f(cx)}" cy="{f(cy)}" rx="{f(rx + ow)}" ry="{f(ry + ow)}" fill="{OUTLINE}"/>')
        self.over.append(
            f'<ellipse cx="{f(cx)}" cy="{f(cy)}" rx="{f(rx)}" ry="{f(ry)}" fill="{fill}"/>')

    def circle(self, cx, cy, r, fill, ow=OW):
        self.ellipse(cx, cy, r, r, fill, ow)

    def limb(self, pts, width, fill, ow=OW):
        """A rounded capsule chain through pts with the given width."""
        d = "M" + " L".join(f"{f(x)} {f(y)}" for x, y in pts)
        self.under.append(
            f'<path d="{d}" fill="none" stroke="{OUTLINE}" stroke-width="{f(width + 2 * ow)}" '
            f'stroke-linecap="round" stroke-linejoin="round"/>')
        self.over.append(
            f'<path d="{d}" fill="none" stroke="{fill}" stroke-width="{f(width)}" '
            f'stroke-linecap="round" stroke-linejoin="round"/>')

    def group_break(self):
        """Flush the merged layers so that later shapes get their own outline on top."""
        self.top.extend(self.under + self.over)
        self.under, self.over = [], []

    # --- plain shapes drawn on top --------------------------------------------
    def raw(self, s):
        self.over.append(s)

    def line(self, d, width=DETAIL, colour=OUTLINE, cap="round", opacity=None):
        op = f' stroke-opacity="{f(opacity)}"' if opacity is not None else ""
        self.over.append(
            f'<path d="{d}" fill="none" stroke="{colour}" stroke-width="{f(width)}" '
            f'stroke-linecap="{cap}" stroke-linejoin="round"{op}/>')

    def fillpath(self, d, fill, opacity=None, stroke=None, sw=DETAIL):
        op = f' fill-opacity="{f(opacity)}"' if opacity is not None else ""
        st = (f' stroke="{stroke}" stroke-width="{f(sw)}" stroke-linejoin="round"'
              if stroke else "")
        self.over.append(f'<path d="{d}" fill="{fill}"{op}{st}/>')

    def dot(self, cx, cy, r, fill, opacity=None, stroke=None, sw=DETAIL):
        op = f' fill-opacity="{f(opacity)}"' if opacity is not None else ""
        st = f' stroke="{stroke}" stroke-width="{f(sw)}"' if stroke else ""
        self.over.append(
            f'<ellipse cx="{f(cx)}" cy="{f(cy)}" rx="{f(r)}" ry="{f(r)}" fill="{fill}"{op}{st}/>')

    def oval(self, cx, cy, rx, ry, fill, opacity=None, stroke=None, sw=DETAIL, rot=0):
        op = f' fill-opacity="{f(opacity)}"' if opacity is not None else ""
        st = f' stroke="{stroke}" stroke-width="{f(sw)}"' if stroke else ""
        tr = f' transform="rotate({f(rot)} {f(cx)} {f(cy)})"' if rot else ""
        self.over.append(
            f'<ellipse cx="{f(cx)}" cy="{f(cy)}" rx="{f(rx)}" ry="{f(ry)}" fill="{fill}"{op}{st}{tr}/>')

    def svg(self):
        body = "".join(self.top + self.under + self.over)
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{f(self.w)}" height="{f(self.h)}" '
                f'viewBox="0 0 {f(self.w)} {f(self.h)}">{body}</svg>\n')

    def inner(self):
        """The drawing without the svg element, for composing into other pictures."""
        return "".join(self.top + self.under + self.over)


def compose(w, h, groups):
    """One SVG made of (transform, inner drawing) pairs."""
    body = "".join(f'<g transform="{t}">{g}</g>' if t else g for t, g in groups)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{f(w)}" height="{f(h)}" '
            f'viewBox="0 0 {f(w)} {f(h)}">{body}</svg>\n')
