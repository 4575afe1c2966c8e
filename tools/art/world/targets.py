"""Target kinds: column pieces, weapons and background scenes.

World art uses 100 SVG units per world unit. A piece is 160 x 90 (1.6 x 0.9
units; slots are 0.85 apart so neighbours overlap a little and read as one
stack). A weapon is 120 x 60, drawn pointing right with its mounting bracket at
the left edge; placed half the column width (1.35 units) from the piece centre
its bracket touches the piece's side. A background is 900 x 1300 and is meant
to be centred at world (0, 0.6): its floor line, y = 1075 in the picture,
then meets the foot of the column (world y -3.65).
"""

import math
import random

from svgkit import (INK, PAL, blob, circle, ellipse, group, lin_grad, line, path, poly, rad_grad,
                    rect, round_poly_path, star_points, svg, f)

PW, PH = 160, 90
SW = 5          # outline width of world art (0.05 units, about 6 px on a phone)
FLOOR = 1075    # floor line of the background pictures
BW, BH = 900, 1300


# ---------------------------------------------------------------- wood

def _log_base(body, light, dark, end):
    out = []
    # Body of the log lying on its side, with a lit top and a shaded belly.
    out.append(rect(8, 8, 144, 74, rx=24, fill=body, stroke=INK, sw=SW))
    out.append(path("M22,16 L136,16 Q146,16 148,26 L12,26 Q14,16 22,16Z", fill=light))
    out.append(path("M12,64 L148,64 Q146,76 134,76 L26,76 Q14,76 12,64Z", fill=dark))
    # Bark grain.
    for y, x0, x1 in ((36, 24, 70), (46, 40, 112), (56, 22, 60), (56, 82, 118), (34, 88, 122)):
        out.append(line([(x0, y), (x1, y)], stroke=dark, sw=3.5))
    # Cut end at the right with its rings.
    out.append(ellipse(136, 45, 15, 35, fill=end, stroke=INK, sw=SW))
    out.append(ellipse(136, 45, 9, 23, stroke="#c98a4b", sw=3))
    out.append(ellipse(136, 45, 3.5, 9, fill="#c98a4b"))
    return out


def wood_pieces():
    body, light, dark, end = "#c8793a", "#e39a55", "#9c5a26", "#f4cf8e"
    pieces = []
    # 1: plain log.
    pieces.append(_log_base(body, light, dark, end))
    # 2: knot with a fresh sprout.
    p = _log_base("#bf7035", "#dc9250", "#93521f", end)
    p.append(ellipse(62, 46, 13, 10, fill="#8a4a1e", stroke=INK, sw=4))
    p.append(ellipse(62, 46, 5, 4, fill="#5e3214"))
    p.append(path("M70,16 Q72,8 80,8", stroke=INK, sw=4, lc="round"))
    p.append(path("M80,8 Q90,3 96,9 Q88,15 80,8Z", fill=PAL["green"], stroke=INK, sw=3.5))
    pieces.append(p)
    # 3: rope bindings.
    p = _log_base(body, light, dark, end)
    for x in (42, 92):
        p.append(rect(x, 5, 16, 80, rx=5, fill=PAL["cream"], stroke=INK, sw=4.5))
        for k in range(4):
            y = 14 + k * 18
            p.append(line([(x + 2, y + 8), (x + 14, y)], stroke="#c9a46a", sw=3))
    pieces.append(p)
    # 4: a painted target: the place to punch.
    p = _log_base("#c27438", "#de9553", "#955621", end)
    p.append(circle(70, 45, 27, fill=PAL["white"], stroke=INK, sw=SW))
    p.append(circle(70, 45, 18, fill=PAL["red"]))
    p.append(circle(70, 45, 10, fill=PAL["white"]))
    p.append(circle(70, 45, 4.5, fill=PAL["red"]))
    pieces.append(p)
    return [svg(PW, PH, b) for b in pieces]


# ---------------------------------------------------------------- ice

def _ice_base(body, light, deep):
    out = []
    out.append(rect(7, 7, 146, 76, rx=12, fill=body, stroke=INK, sw=SW))
    # Lit top bevel and a deeper base.
    out.append(path("M19,12 L141,12 Q148,12 148,19 L148,24 L12,24 L12,19 Q12,12 19,12Z", fill=light))
    out.append(path("M12,66 L148,66 L148,71 Q148,78 141,78 L19,78 Q12,78 12,71Z", fill=deep))
    # Glints.
    out.append(poly([(24, 30), (34, 30), (22, 58), (12, 58)], fill=PAL["white"], fop=0.75))
    out.append(poly([(40, 30), (45, 30), (33, 58), (28, 58)], fill=PAL["white"], fop=0.6))
    return out


def ice_pieces():
    body, light, deep = "#9edcfa", "#dff5ff", "#6fbfe8"
    crack = "#3d86b8"
    pieces = []
    # 1: clear block with a crack.
    p = _ice_base(body, light, deep)
    p.append(line([(104, 24), (96, 40), (108, 50), (100, 66)], stroke=crack, sw=3.5))
    p.append(line([(96, 40), (84, 44)], stroke=crack, sw=3))
    pieces.append(p)
    # 2: a fish frozen inside.
    p = _ice_base("#a6e1fb", light, deep)
    fish = [
        path("M78,45 Q92,30 112,40 Q120,44 112,50 Q92,60 78,45Z", fill=PAL["orange"], stroke=INK, sw=3.5),
        poly([(80, 45), (66, 34), (68, 56)], fill=PAL["orange"], stroke=INK, sw=3.5),
        circle(106, 43, 2.8, fill=INK),
        path("M92,38 Q96,45 92,52", stroke=PAL["orange_d"], sw=3, lc="round"),
    ]
    p.append(group(fish, op=0.85))
    p.append(poly([(60, 28), (66, 28), (56, 50), (50, 50)], fill=PAL["white"], fop=0.5))
    pieces.append(p)
    # 3: snow cap.
    p = _ice_base(body, light, deep)
    p.append(line([(120, 30), (112, 48), (124, 60)], stroke=crack, sw=3.5))
    p.append(path("M6,20 Q6,4 24,5 Q36,-3 52,5 Q66,-1 80,6 Q96,-2 110,6 Q126,0 138,7 Q156,5 154,22 "
                  "Q140,30 126,24 Q112,31 98,24 Q82,31 68,24 Q52,31 38,24 Q20,31 6,20Z",
                  fill=PAL["white"], stroke=INK, sw=4.5))
    pieces.append(p)
    # 4: deep blue block with bubbles.
    p = _ice_base("#86cdf3", "#d2f0ff", "#5aaee0")
    for cx, cy, r in ((100, 38, 7), (116, 54, 5), (88, 58, 4), (122, 32, 3.5), (74, 44, 3)):
        p.append(circle(cx, cy, r, fill=PAL["white"], fop=0.55, stroke="#3d86b8", sw=2.5))
    pieces.append(p)
    return [svg(PW, PH, b) for b in pieces]


# ---------------------------------------------------------------- sandbags

def _bag_path(x0, y0, x1, y1):
    """A stuffed sack: bulging sides, pinched corners."""
    mx = (x0 + x1) / 2
    my = (y0 + y1) / 2
    return ("M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z" % (
        f(x0), f(y0 + 6),
        f(mx), f(y0 - 6), f(x1), f(y0 + 6),
        f(x1 + 8), f(my), f(x1), f(y1 - 6),
        f(mx), f(y1 + 5), f(x0), f(y1 - 6),
        f(x0 - 8), f(my), f(x0), f(y0 + 6)))


def _bag(x0, y0, x1, y1, body, light, dark):
    out = [path(_bag_path(x0, y0, x1, y1), fill=body, stroke=INK, sw=SW)]
    mx = (x0 + x1) / 2
    out.append(path("M%s,%s Q%s,%s %s,%s" % (f(x0 + 10), f(y0 + 14), f(mx), f(y0 + 2), f(x1 - 10), f(y0 + 14)),
                    stroke=light, sw=7, lc="round"))
    out.append(path("M%s,%s Q%s,%s %s,%s" % (f(x0 + 12), f(y1 - 12), f(mx), f(y1 - 2), f(x1 - 12), f(y1 - 12)),
                    stroke=dark, sw=6, lc="round"))
    # Stitched seam along the top.
    out.append(path("M%s,%s Q%s,%s %s,%s" % (f(x0 + 6), f(y0 + 9), f(mx), f(y0 - 2), f(x1 - 6), f(y0 + 9)),
                    stroke="#8f6430", sw=2.5, extra='stroke-dasharray="6 5"'))
    # Tied ears.
    for cx, cy in ((x0, y0 + 6), (x1, y0 + 6), (x0, y1 - 6), (x1, y1 - 6)):
        out.append(circle(cx, cy, 4.5, fill="#a87838", stroke=INK, sw=3))
    return out


def sand_pieces():
    body, light, dark = "#e3b66c", "#f5d597", "#c08f48"
    pieces = []
    # 1: one long sack.
    pieces.append(_bag(14, 12, 146, 80, body, light, dark))
    # 2: with a red stencilled band.
    p = _bag(14, 12, 146, 80, "#dcae62", light, dark)
    p.append(rect(60, 20, 40, 54, fill=PAL["red"], op=0.9))
    p.append(circle(80, 47, 10, fill="#dcae62"))
    p.append(circle(80, 47, 4, fill=PAL["red"]))
    pieces.append(p)
    # 3: patched sack.
    p = _bag(14, 12, 146, 80, body, light, dark)
    p.append(rect(92, 32, 30, 26, rx=3, fill="#7bb6d9", stroke=INK, sw=3.5))
    for x in (96, 118):
        p.append(line([(x, 36), (x, 54)], stroke=INK, sw=2.5, extra='stroke-dasharray="4 4"'))
    p.append(path("M34,40 Q40,46 34,54", stroke=dark, sw=3.5, lc="round"))
    pieces.append(p)
    # 4: two short sacks side by side.
    p = _bag(12, 14, 78, 80, "#d9a95c", light, dark)
    p += _bag(84, 10, 150, 78, body, light, dark)
    pieces.append(p)
    return [svg(PW, PH, b) for b in pieces]


# ---------------------------------------------------------------- weapons

def _glow(cx):
    """Red warning glow behind a weapon's head."""
    return ellipse(cx, 30, 46, 29, fill="url(#danger)")


DANGER = rad_grad("danger", [(0, PAL["red"], 0.55), (0.6, PAL["red"], 0.25), (1, PAL["red"], 0)])


def _bracket():
    """Steel mounting plate with hazard stripes at the left edge."""
    out = [rect(3, 6, 18, 48, rx=4, fill=PAL["steel_d"], stroke=INK, sw=4)]
    out.append(circle(12, 15, 3.2, fill=PAL["steel"], stroke=INK, sw=2))
    out.append(circle(12, 45, 3.2, fill=PAL["steel"], stroke=INK, sw=2))
    return out


def _hazard_bar(x0, x1, y0, y1):
    out = [rect(x0, y0, x1 - x0, y1 - y0, rx=3, fill=PAL["yellow"])]
    x = x0 - (y1 - y0)
    while x < x1:
        a = max(x, x0)
        q = [(x, y1), (x + 7, y1), (x + 7 + (y1 - y0), y0), (x + (y1 - y0), y0)]
        q = [(min(max(px, x0), x1), py) for px, py in q]
        out.append(poly(q, fill=INK))
        x += 14
    out.append(rect(x0, y0, x1 - x0, y1 - y0, rx=3, stroke=INK, sw=4))
    return out


def weapon_wood():
    b = [_glow(86)] + _bracket()
    # Heavy beam painted red, wrapped with a hazard band.
    b.append(rect(18, 20, 52, 20, rx=4, fill=PAL["red"], stroke=INK, sw=4))
    b.append(rect(22, 23, 44, 5, rx=2, fill="#ff8a7a"))
    b += _hazard_bar(32, 54, 20, 40)
    # Side spikes.
    for x in (62,):
        b.append(poly([(x, 22), (x + 8, 4), (x + 14, 22)], fill=PAL["steel"], stroke=INK, sw=3.5))
        b.append(poly([(x, 38), (x + 8, 56), (x + 14, 38)], fill=PAL["steel"], stroke=INK, sw=3.5))
    # The main blade: a long steel point.
    b.append(poly([(66, 16), (117, 30), (66, 44)], fill=PAL["steel"], stroke=INK, sw=4.5))
    b.append(poly([(70, 22), (108, 30), (70, 30)], fill=PAL["white"]))
    b.append(poly([(98, 25), (117, 30), (98, 35)], fill=PAL["red"], stroke=INK, sw=3))
    return svg(120, 60, b, [DANGER])


def weapon_ice():
    b = [_glow(80)] + _bracket()
    # Red collar with a warning stud.
    b.append(rect(18, 12, 22, 36, rx=5, fill=PAL["red"], stroke=INK, sw=4))
    b.append(rect(21, 15, 16, 6, rx=2, fill="#ff8a7a"))
    # A fan of jagged icicle spears, the middle one longest, tipped red.
    b.append(poly([(36, 16), (58, 8), (64, 14), (92, 2), (50, 26)], fill="#bfeeff", stroke=INK, sw=3.5))
    b.append(poly([(36, 44), (58, 52), (64, 46), (92, 58), (50, 34)], fill="#bfeeff", stroke=INK, sw=3.5))
    b.append(poly([(36, 19), (70, 22), (76, 17), (118, 30), (76, 43), (70, 38), (36, 41)], fill="#8fdcff", stroke=INK, sw=4.5))
    b.append(poly([(42, 24), (104, 30), (42, 30)], fill=PAL["white"]))
    b.append(poly([(96, 24), (118, 30), (96, 36)], fill=PAL["red"], stroke=INK, sw=3))
    b.append(poly([(80, 6), (92, 2), (86, 9)], fill=PAL["red"]))
    b.append(poly([(80, 54), (92, 58), (86, 51)], fill=PAL["red"]))
    b.append(circle(29, 30, 4.5, fill=PAL["yellow"], stroke=INK, sw=2.5))
    return svg(120, 60, b, [DANGER])


def weapon_sand():
    b = [_glow(86)] + _bracket()
    b += _hazard_bar(18, 66, 20, 40)
    # Spiked steel ball.
    cx, cy = 86, 30
    for k in range(8):
        a = math.radians(k * 45)
        if k == 4:
            continue  # the rod side
        reach = 33 if k in (0, 2, 6) else 31
        tip = (cx + reach * math.cos(a), cy + min(reach, 29) * math.sin(a))
        l = (cx + 15 * math.cos(a - 0.6), cy + 15 * math.sin(a - 0.6))
        r = (cx + 15 * math.cos(a + 0.6), cy + 15 * math.sin(a + 0.6))
        b.append(poly([l, tip, r], fill=PAL["steel"], stroke=INK, sw=3.5))
    b.append(circle(cx, cy, 16, fill=PAL["red"], stroke=INK, sw=4.5))
    b.append(circle(cx - 5, cy - 6, 5, fill="#ff9a8a"))
    return svg(120, 60, b, [DANGER])


# ---------------------------------------------------------------- backgrounds

def _hills(y_base, amp, phase, color, seed_freqs=(1, 2, 3), step=30, op=None, stroke=True):
    pts_ = []
    for x in range(0, BW + step, step):
        t = x / BW * 2 * math.pi
        y = y_base - amp * (0.6 * math.sin(seed_freqs[0] * t + phase) + 0.3 * math.sin(seed_freqs[1] * t + phase * 2)
                            + 0.15 * math.sin(seed_freqs[2] * t + phase * 3))
        pts_.append((x, y))
    d = "M0,%s " % f(BH) + " ".join("L%s,%s" % (f(x), f(y)) for x, y in pts_) + " L%s,%s Z" % (f(BW), f(BH))
    return path(d, fill=color, stroke=INK if stroke else None, sw=SW, op=op)


def _tree(x, y, s, leaf, leaf_l):
    out = [rect(x - 7 * s, y - 40 * s, 14 * s, 42 * s, rx=3, fill="#9c5a26", stroke=INK, sw=SW)]
    out.append(circle(x, y - 70 * s, 38 * s, fill=leaf, stroke=INK, sw=SW))
    out.append(circle(x - 26 * s, y - 50 * s, 24 * s, fill=leaf, stroke=INK, sw=SW))
    out.append(circle(x + 26 * s, y - 52 * s, 26 * s, fill=leaf, stroke=INK, sw=SW))
    out.append(circle(x - 10 * s, y - 84 * s, 14 * s, fill=leaf_l))
    return out


def _cloudlet(x, y, s, fill, op=None):
    return blob([(x, y, 30 * s), (x + 34 * s, y - 16 * s, 34 * s), (x + 70 * s, y, 28 * s),
                 (x + 36 * s, y + 10 * s, 26 * s)], fill, sw=4, op=op)


def bg_wood():
    defs = [lin_grad("sky", [(0, "#ffc773"), (0.55, "#ffe2a0"), (0.75, "#fff1c8")])]
    b = [rect(0, 0, BW, BH, fill="url(#sky)")]
    # Sun with a soft halo.
    b.append(circle(690, 330, 130, fill="#fff4c2", op=0.55))
    b.append(circle(690, 330, 86, fill="#ffe37a", stroke=INK, sw=SW))
    b.append(circle(668, 306, 26, fill="#fff4c2"))
    b.append(_cloudlet(120, 250, 1.3, PAL["white"]))
    b.append(_cloudlet(480, 160, 0.9, PAL["white"]))
    # Far and near hills.
    b.append(_hills(880, 60, 0.7, "#b5d98a"))
    b.append(_hills(960, 46, 2.1, "#8cc75c"))
    # Trees at both sides.
    b += _tree(95, 990, 1.5, "#5aa83a", "#84c95a")
    b += _tree(820, 1000, 1.7, "#4f9a34", "#7cc255")
    b += _tree(250, 985, 0.9, "#63b243", "#8fd166")
    b += _tree(660, 990, 1.0, "#5aa83a", "#84c95a")
    # Wooden fence behind the yard.
    b.append(rect(0, 1000, BW, 14, fill="#d08a48", stroke=INK, sw=4))
    b.append(rect(0, 1036, BW, 14, fill="#d08a48", stroke=INK, sw=4))
    for x in range(20, BW, 70):
        b.append(path("M%s,%s l0,-70 l12,-14 l12,14 l0,70 z" % (f(x), f(FLOOR)), fill="#e4a05e", stroke=INK, sw=4))
    # Grass floor and a dirt training ring under the column.
    b.append(rect(0, FLOOR - 12, BW, BH - FLOOR + 12, fill="#8cc75c"))
    b.append(line([(0, FLOOR - 12), (BW, FLOOR - 12)], stroke=INK, sw=SW))
    b.append(ellipse(450, FLOOR + 24, 250, 46, fill="#e2bd86", stroke=INK, sw=SW))
    b.append(ellipse(450, FLOOR + 24, 200, 30, stroke="#c99a5e", sw=4))
    for x, y in ((60, 1150), (160, 1230), (760, 1160), (860, 1240), (330, 1250), (600, 1220)):
        b.append(path("M%s,%s l6,-16 l6,16 l6,-12 l4,12" % (f(x), f(y)), stroke="#5a9a38", sw=4, lc="round"))
    return svg(BW, BH, b, defs)


def _mountain(x, y, w, h, fill, snow):
    out = [poly([(x - w / 2, y), (x, y - h), (x + w / 2, y)], fill=fill, stroke=INK, sw=SW)]
    sx = w / 2 * 0.32
    sy = h * 0.32
    out.append(poly([(x - sx, y - h + sy), (x, y - h), (x + sx, y - h + sy), (x + sx * 0.4, y - h + sy * 0.75),
                     (x, y - h + sy * 1.05), (x - sx * 0.45, y - h + sy * 0.7)], fill=snow, stroke=INK, sw=4))
    return out


def _pine(x, y, s):
    out = [rect(x - 6 * s, y - 20 * s, 12 * s, 22 * s, fill="#8a5a33", stroke=INK, sw=4)]
    for k, (w, h) in enumerate(((46, 40), (38, 36), (28, 32))):
        yy = y - 18 * s - k * 26 * s
        out.append(poly([(x - w * s, yy), (x, yy - h * s - 14 * s), (x + w * s, yy)], fill="#2f8f7a", stroke=INK, sw=4))
        out.append(path("M%s,%s q%s,-%s %s,0" % (f(x - w * s * 0.6), f(yy - 6 * s), f(w * s * 0.6), f(8 * s),
                                                   f(w * s * 1.2)), stroke=PAL["white"], sw=6 * s, lc="round"))
    return out


def bg_ice():
    defs = [lin_grad("sky", [(0, "#5ca8ed"), (0.5, "#8fcdf5"), (0.78, "#d6f0ff")])]
    b = [rect(0, 0, BW, BH, fill="url(#sky)")]
    # Aurora ribbons.
    b.append(path("M-20,300 C160,200 320,380 480,260 C640,150 760,300 920,220", stroke="#9ff2c8", sw=26, op=0.55, lc="round"))
    b.append(path("M-20,360 C180,280 300,430 500,330 C660,250 780,360 920,300", stroke="#d7a6ff", sw=16, op=0.45, lc="round"))
    for x, y, r in ((80, 120, 5), (220, 80, 3.5), (380, 150, 4), (600, 90, 5), (800, 160, 3.5), (700, 420, 3), (140, 470, 3)):
        b.append(circle(x, y, r, fill=PAL["white"], op=0.9))
    # Mountains with snow caps.
    b += _mountain(160, 900, 460, 420, "#7fa8d6", PAL["white"])
    b += _mountain(760, 910, 520, 480, "#6c96c8", PAL["white"])
    b += _mountain(470, 930, 380, 300, "#8db6e0", PAL["white"])
    # Snow banks and pines.
    b.append(_hills(975, 40, 1.3, "#eaf8ff"))
    b += _pine(90, 1010, 1.6)
    b += _pine(210, 1020, 1.0)
    b += _pine(830, 1015, 1.8)
    # Igloo on the right.
    b.append(path("M600,1065 Q600,960 690,960 Q780,960 780,1065Z", fill=PAL["white"], stroke=INK, sw=SW))
    b.append(path("M668,1065 Q668,1025 690,1025 Q712,1025 712,1065Z", fill="#5a86b8", stroke=INK, sw=4))
    for y in (995, 1030):
        b.append(line([(612 if y > 1000 else 625, y), (768 if y > 1000 else 755, y)], stroke="#a9d5f0", sw=3.5))
    # Snow floor with an ice patch under the column.
    b.append(rect(0, FLOOR - 12, BW, BH - FLOOR + 12, fill="#dbf2ff"))
    b.append(line([(0, FLOOR - 12), (BW, FLOOR - 12)], stroke=INK, sw=SW))
    b.append(ellipse(450, FLOOR + 24, 250, 46, fill="#a6dcf7", stroke=INK, sw=SW))
    b.append(path("M330,1095 L380,1090 M520,1106 L570,1100", stroke=PAL["white"], sw=6, lc="round"))
    for x, y in ((70, 1170), (200, 1240), (780, 1180), (650, 1250), (400, 1260)):
        b.append(ellipse(x, y, 26, 8, fill="#bfe6fb"))
    return svg(BW, BH, b, defs)


def _butte(x0, x1, top, fill, band):
    out = [path("M%s,%s L%s,%s Q%s,%s %s,%s L%s,%s L%s,%s Q%s,%s %s,%s Z" % (
        f(x0), f(FLOOR), f(x0 + 30), f(top + 20), f(x0 + 34), f(top), f(x0 + 60), f(top),
        f(x1 - 60), f(top), f(x1 - 34), f(top), f(x1 - 30), f(top + 20), f(x1), f(FLOOR)),
        fill=fill, stroke=INK, sw=SW)]
    out.append(rect(x0 + 40, top + 60, x1 - x0 - 80, 18, fill=band))
    out.append(rect(x0 + 50, top + 120, x1 - x0 - 100, 12, fill=band))
    return out


def _cactus(x, y, s):
    g = "#5fae4a"
    out = [rect(x - 14 * s, y - 120 * s, 28 * s, 122 * s, rx=14 * s, fill=g, stroke=INK, sw=SW)]
    out.append(path("M%s,%s q-%s,0 -%s,-%s l0,-%s" % (f(x - 12 * s), f(y - 60 * s), f(30 * s), f(30 * s), f(24 * s), f(26 * s)),
                    stroke=INK, sw=(24 * s) + 10, lc="round"))
    out.append(path("M%s,%s q-%s,0 -%s,-%s l0,-%s" % (f(x - 12 * s), f(y - 60 * s), f(30 * s), f(30 * s), f(24 * s), f(26 * s)),
                    stroke=g, sw=24 * s, lc="round"))
    out.append(path("M%s,%s q%s,0 %s,-%s l0,-%s" % (f(x + 12 * s), f(y - 80 * s), f(26 * s), f(26 * s), f(20 * s), f(20 * s)),
                    stroke=INK, sw=(22 * s) + 10, lc="round"))
    out.append(path("M%s,%s q%s,0 %s,-%s l0,-%s" % (f(x + 12 * s), f(y - 80 * s), f(26 * s), f(26 * s), f(20 * s), f(20 * s)),
                    stroke=g, sw=22 * s, lc="round"))
    out.append(rect(x - 14 * s, y - 120 * s, 28 * s, 122 * s, rx=14 * s, fill=g))
    out.append(rect(x - 14 * s, y - 120 * s, 28 * s, 122 * s, rx=14 * s, stroke=INK, sw=SW))
    out.append(line([(x - 4 * s, y - 100 * s), (x - 4 * s, y - 20 * s)], stroke="#86cc6a", sw=5 * s))
    return out


def bg_sand():
    defs = [lin_grad("sky", [(0, "#fa8c59"), (0.5, "#ffb26b"), (0.78, "#ffe09a")])]
    b = [rect(0, 0, BW, BH, fill="url(#sky)")]
    # Setting sun with stripes of haze.
    b.append(circle(300, 760, 200, fill="#fff1b0", op=0.45))
    b.append(circle(300, 760, 140, fill="#ffe36a", stroke=INK, sw=SW))
    for y, w in ((690, 180), (740, 220), (790, 240)):
        b.append(rect(300 - w / 2, y, w, 9, rx=4, fill="#ffc24a"))
    for x, y in ((560, 260), (610, 300), (180, 200)):
        b.append(path("M%s,%s q12,-12 24,0 q12,-12 24,0" % (f(x), f(y)), stroke=INK, sw=4, lc="round"))
    # Buttes.
    b += _butte(-40, 300, 700, "#d9744a", "#c25e3a")
    b += _butte(560, 960, 620, "#cf6a42", "#b85534")
    # Dunes.
    b.append(_hills(985, 50, 0.4, "#f2c884"))
    b += _cactus(120, 1060, 1.3)
    b += _cactus(800, 1064, 1.05)
    # Sand floor and a darker patch under the column.
    b.append(rect(0, FLOOR - 12, BW, BH - FLOOR + 12, fill="#edc27a"))
    b.append(line([(0, FLOOR - 12), (BW, FLOOR - 12)], stroke=INK, sw=SW))
    b.append(ellipse(450, FLOOR + 24, 250, 46, fill="#d9a45c", stroke=INK, sw=SW))
    for x, y in ((80, 1160), (210, 1240), (720, 1170), (840, 1250), (420, 1255)):
        b.append(path("M%s,%s q20,-10 40,0 q20,10 40,0" % (f(x), f(y)), stroke="#c99a55", sw=4, lc="round"))
    b.append(circle(640, 1140, 7, fill="#c99a55", stroke=INK, sw=3))
    b.append(circle(260, 1180, 5, fill="#c99a55", stroke=INK, sw=3))
    return svg(BW, BH, b, defs)


# ---------------------------------------------------------------- tyres

RUBBER, RUBBER_L, RUBBER_D = "#4a4453", "#6b6478", "#352f3d"


def _tyre(x0, x1, y0, y1, paint):
    """A tyre lying flat, seen from the side: rounded rubber band with tread."""
    out = [rect(x0, y0, x1 - x0, y1 - y0, rx=(y1 - y0) * 0.42, fill=RUBBER, stroke=INK, sw=SW)]
    h = y1 - y0
    out.append(rect(x0 + 8, y0 + 5, x1 - x0 - 16, h * 0.2, rx=h * 0.1, fill=RUBBER_L))
    out.append(rect(x0 + 8, y1 - 5 - h * 0.16, x1 - x0 - 16, h * 0.16, rx=h * 0.08, fill=RUBBER_D))
    # Tread blocks across the face.
    x = x0 + 14
    while x < x1 - 16:
        out.append(poly([(x, y0 + h * 0.3), (x + 7, y0 + h * 0.3), (x + 11, y0 + h * 0.7), (x + 4, y0 + h * 0.7)],
                        fill=RUBBER_D))
        x += 17
    if paint:
        out.append(rect(x0 + 2, y0 + h * 0.42, x1 - x0 - 4, h * 0.16, fill=paint))
    return out


def tyre_pieces():
    pieces = []
    pieces.append(_tyre(6, 154, 8, 82, PAL["yellow"]))
    pieces.append(_tyre(6, 154, 8, 82, PAL["teal"]))
    p = _tyre(6, 154, 8, 82, None)
    # White-wall tyre with a star sticker.
    p.append(rect(10, 38, 140, 14, rx=4, fill=PAL["white"]))
    p.append(poly(star_points(80, 45, 16, 7, 5), fill=PAL["red"], stroke=INK, sw=3.5))
    pieces.append(p)
    # Two thin tyres stacked as one piece.
    p = _tyre(8, 152, 8, 46, PAL["red"])
    p += _tyre(4, 156, 44, 84, PAL["orange"])
    pieces.append(p)
    return [svg(PW, PH, b) for b in pieces]


def weapon_tyre():
    b = [_glow(88)] + _bracket()
    b += _hazard_bar(18, 62, 21, 39)
    # Spinning saw blade.
    cx, cy, r = 88, 30, 28
    teeth = []
    n = 14
    for k in range(n):
        a0 = math.radians(k * 360 / n)
        a1 = math.radians((k + 0.55) * 360 / n)
        teeth.append((cx + (r - 8) * math.cos(a0), cy + (r - 8) * math.sin(a0)))
        teeth.append((cx + r * math.cos(a1), cy + r * math.sin(a1)))
    b.append(poly(teeth, fill=PAL["steel"], stroke=INK, sw=3.5))
    b.append(circle(cx, cy, 15, fill=PAL["steel_d"], stroke=INK, sw=3))
    b.append(circle(cx, cy, 7, fill=PAL["red"], stroke=INK, sw=3))
    b.append(path("M%s,%s A18,18 0 0 1 %s,%s" % (f(cx - 14), f(cy - 12), f(cx + 6), f(cy - 18)),
                  stroke=PAL["white"], sw=3.5, lc="round"))
    return svg(120, 60, b, [DANGER])


def _lamp(x, top):
    out = [rect(x - 5, top, 10, FLOOR - top, fill="#4a3f5a", stroke=INK, sw=4)]
    out.append(path("M%s,%s q0,-26 34,-26" % (f(x), f(top + 2)), stroke=INK, sw=12, lc="round"))
    out.append(path("M%s,%s q0,-26 34,-26" % (f(x), f(top + 2)), stroke="#4a3f5a", sw=5, lc="round"))
    out.append(poly([(x + 22, top - 28), (x + 54, top - 28), (x + 48, top - 12), (x + 28, top - 12)],
                    fill=PAL["yellow"], stroke=INK, sw=4))
    out.append(poly([(x + 28, top - 12), (x + 48, top - 12), (x + 90, top + 160), (x - 14, top + 160)],
                    fill=PAL["yellow_l"], op=0.22))
    return out


def bg_tyre():
    defs = [lin_grad("sky", [(0, "#7a4d94"), (0.45, "#c46a9a"), (0.75, "#ffb27a")])]
    b = [rect(0, 0, BW, BH, fill="url(#sky)")]
    for x, y, r in ((90, 110, 4), (260, 60, 3), (430, 140, 4.5), (640, 70, 3.5), (820, 130, 4), (540, 240, 3)):
        b.append(poly(star_points(x, y, r * 2, r * 0.8, 4), fill=PAL["yellow_l"]))
    b.append(circle(700, 260, 90, fill="#fff1c8", op=0.2))
    b.append(circle(700, 260, 60, fill="#fff1c8", stroke=INK, sw=SW))
    for cx, cy, r in ((682, 244, 12), (718, 282, 9), (724, 238, 6)):
        b.append(circle(cx, cy, r, fill="#f0d9a8"))
    # City skyline.
    sky = [(0, 720), (0, 600), (90, 600), (90, 520), (190, 520), (190, 640), (250, 640), (250, 470), (350, 470),
           (350, 610), (430, 610), (430, 560), (520, 560), (520, 650), (600, 650), (600, 500), (700, 500),
           (700, 590), (780, 590), (780, 540), (900, 540), (900, 720)]
    b.append(path("M" + " L".join("%s,%s" % (f(x), f(y)) for x, y in sky) + " L900,1000 L0,1000 Z",
                  fill="#5a3d72", stroke=INK, sw=SW))
    for bx0, by0, bx1, by1 in ((100, 540, 180, 600), (260, 490, 340, 610), (610, 520, 690, 650), (790, 560, 890, 700)):
        for wx in range(bx0 + 10, bx1 - 10, 24):
            for wy in range(by0 + 14, by1, 30):
                if (wx + wy) % 3:
                    b.append(rect(wx, wy, 12, 14, rx=2, fill=PAL["yellow"], op=0.85))
    # Brick wall with painted stripes.
    b.append(rect(-10, 760, BW + 20, FLOOR - 760, fill="#d9694a", stroke=INK, sw=SW))
    for row, y in enumerate(range(790, FLOOR - 10, 34)):
        b.append(line([(0, y), (BW, y)], stroke="#b5523a", sw=4))
        off = 0 if row % 2 else 40
        for x in range(off, BW, 80):
            b.append(line([(x, y - 34), (x, y)], stroke="#b5523a", sw=4))
    b.append(rect(-10, 850, BW + 20, 40, fill=PAL["yellow"], stroke=INK, sw=4))
    b.append(rect(-10, 890, BW + 20, 20, fill=PAL["teal"], stroke=INK, sw=4))
    b += _lamp(110, 640)
    b += _lamp(770, 660)
    # Asphalt floor with a painted ring mark under the column.
    b.append(rect(0, FLOOR - 12, BW, BH - FLOOR + 12, fill="#8c8599"))
    b.append(line([(0, FLOOR - 12), (BW, FLOOR - 12)], stroke=INK, sw=SW))
    b.append(ellipse(450, FLOOR + 24, 250, 46, fill="#77708a", stroke=INK, sw=SW))
    b.append(ellipse(450, FLOOR + 24, 210, 34, stroke=PAL["yellow"], sw=6, extra='stroke-dasharray="26 16"'))
    for x in (60, 260, 560, 760):
        b.append(rect(x, 1200, 90, 16, rx=6, fill=PAL["white"], op=0.7))
    return svg(BW, BH, b, defs)


def build(w):
    for kind, pieces in (("wood", wood_pieces()), ("ice", ice_pieces()), ("sand", sand_pieces()),
                         ("tyre", tyre_pieces())):
        for i, text in enumerate(pieces):
            w.put("targets/%s/piece_%d" % (kind, i + 1), text)
    w.put("targets/wood/weapon", weapon_wood())
    w.put("targets/ice/weapon", weapon_ice())
    w.put("targets/sand/weapon", weapon_sand())
    w.put("targets/tyre/weapon", weapon_tyre())
    w.put("targets/wood/bg", bg_wood())
    w.put("targets/ice/bg", bg_ice())
    w.put("targets/sand/bg", bg_sand())
    w.put("targets/tyre/bg", bg_tyre())
