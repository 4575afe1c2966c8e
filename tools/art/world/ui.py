"""Interface kit: buttons, panels, digits, badges, cups, marks, icons, the
daily-reward cards, switches and the attack bar.

Sizes are pixels at the 720 x 1280 reference screen. No picture holds text:
the game draws every label with its font on top of these.
"""

import math

from svgkit import (INK, PAL, blob, circle, ellipse, group, lin_grad, line, path, poly, rad_grad,
                    rect, round_poly_path, star_points, svg, f)

OW = 6  # outline width of interface art


# ---------------------------------------------------------------- buttons and panels

def _button(w, h, face, lip, light, rx=None):
    rx = h * 0.32 if rx is None else rx
    m = OW / 2
    b = [rect(m, m, w - OW, h - OW, rx=rx, fill=lip, stroke=INK, sw=OW)]
    b.append(rect(m + 3, m + 3, w - OW - 6, h - OW - 16, rx=rx - 3, fill=face))
    b.append(rect(m + 16, m + 10, w - OW - 32, (h - OW) * 0.22, rx=(h - OW) * 0.11, fill=light, op=0.55))
    return b


BUTTON_COLOURS = {
    "primary": (PAL["orange"], PAL["orange_d"], PAL["yellow_l"]),
    "secondary": (PAL["blue"], PAL["blue_d"], "#bfe6ff"),
    "green": (PAL["green"], PAL["green_d"], "#c9f2a8"),
    "red": (PAL["red"], PAL["red_d"], "#ffb0a8"),
    "purple": (PAL["purple"], PAL["purple_d"], "#d6b3e8"),
}


def button(kind, w=360, h=120):
    face, lip, light = BUTTON_COLOURS[kind]
    return svg(w, h, _button(w, h, face, lip, light))


def round_button(kind, d=120):
    face, lip, light = BUTTON_COLOURS[kind]
    r = d / 2 - OW / 2
    b = [circle(d / 2, d / 2, r, fill=lip, stroke=INK, sw=OW)]
    b.append(circle(d / 2, d / 2 - 5, r - 4, fill=face))
    b.append(ellipse(d / 2, d * 0.28, r * 0.55, r * 0.2, fill=light, op=0.6))
    return svg(d, d, b)


def play_button():
    d = 260
    face, lip, light = BUTTON_COLOURS["green"]
    r = d / 2 - OW
    b = [circle(d / 2, d / 2, r + 3, fill=PAL["yellow"], stroke=INK, sw=OW)]
    b.append(circle(d / 2, d / 2, r - 10, fill=lip, stroke=INK, sw=OW))
    b.append(circle(d / 2, d / 2 - 7, r - 16, fill=face))
    b.append(ellipse(d / 2, d * 0.3, r * 0.5, r * 0.16, fill=light, op=0.6))
    b.append(path(round_poly_path([(104, 80), (186, 126), (104, 172)], 12), fill=PAL["white"], stroke=INK, sw=OW))
    return svg(d, d, b)


def panel(w, h, body=PAL["cream"], inner=PAL["cream_d"], lip="#e2c48a"):
    b = [rect(5, 5, w - 10, h - 10, rx=44, fill=lip, stroke=INK, sw=8)]
    b.append(rect(9, 9, w - 18, h - 28, rx=40, fill=body))
    b.append(rect(24, 24, w - 48, h - 58, rx=28, stroke=inner, sw=4))
    return svg(w, h, b)


def frame(w, h, colour=PAL["orange"]):
    # A border only: the middle stays transparent so content shows through.
    b = [rect(16, 16, w - 32, h - 32, rx=36, stroke=INK, sw=32, lj="round")]
    b.append(rect(16, 16, w - 32, h - 32, rx=36, stroke=colour, sw=18, lj="round"))
    b.append(rect(12, 12, w - 24, h - 24, rx=40, stroke=PAL["yellow_l"], sw=3, op=0.8))
    for x, y in ((16, 16), (w - 16, 16), (16, h - 16), (w - 16, h - 16)):
        b.append(circle(x, y, 12, fill=PAL["yellow"], stroke=INK, sw=4))
    return svg(w, h, b)


def ribbon():
    w, h = 560, 130
    b = []
    # Tails behind, folded down.
    for s in (1, -1):
        cx = w / 2
        x0 = cx - s * 210
        x1 = cx - s * 276
        b.append(poly([(x0, 40), (x1, 40), (x1 + s * 24, 78), (x1, 116), (x0, 116)], fill=PAL["red_d"], stroke=INK, sw=OW))
        b.append(poly([(cx - s * 210, 100), (cx - s * 236, 116), (cx - s * 210, 116)], fill="#7d1d1a", stroke=INK, sw=4))
    b.append(path("M74,18 Q280,0 486,18 L486,100 Q280,82 74,100 Z", fill=PAL["red"], stroke=INK, sw=OW))
    b.append(path("M90,30 Q280,14 470,30", stroke="#ff9a8a", sw=6, lc="round"))
    return svg(w, h, b)


def dialog():
    w, h = 620, 380
    b = [rect(5, 5, w - 10, h - 10, rx=40, fill="#e2c48a", stroke=INK, sw=8)]
    b.append(rect(9, 9, w - 18, h - 28, rx=36, fill=PAL["white"]))
    b.append(path("M9,80 L9,45 Q9,9 45,9 L575,9 Q611,9 611,45 L611,80 Z", fill=PAL["teal"]))
    b.append(line([(9, 80), (611, 80)], stroke=INK, sw=5))
    for x in (40, 70, 100):
        b.append(circle(x, 44, 10, fill=PAL["white"], op=0.8))
    return svg(w, h, b)


def bottom_panel():
    w, h = 720, 440
    b = [path("M5,%s L5,60 Q5,8 57,8 L663,8 Q715,8 715,60 L715,%s Z" % (h, h), fill=PAL["cream"], stroke=INK, sw=8)]
    b.append(rect(240, 22, 240, 12, rx=6, fill=PAL["cream_d"]))
    return svg(w, h, b)


def white():
    return svg(8, 8, [rect(0, 0, 8, 8, fill=PAL["white"])])


def counter_plate():
    w, h = 240, 72
    b = [rect(4, 4, w - 8, h - 8, rx=32, fill=INK, op=0.55)]
    b.append(rect(4, 4, w - 8, h - 8, rx=32, stroke=PAL["white"], sw=4, op=0.35))
    return svg(w, h, b)


def tab():
    # Tinted by the menu: white so any tint reads.
    w, h = 200, 100
    b = [path("M4,%s L4,34 Q4,4 34,4 L166,4 Q196,4 196,34 L196,%s Z" % (h - 2, h - 2), fill=PAL["white"], stroke=INK, sw=OW)]
    b.append(rect(20, 14, 160, 14, rx=7, fill=PAL["white"], op=0.6))
    return svg(w, h, b)


def tab_mark():
    w, h = 200, 100
    b = [rect(30, 80, 140, 14, rx=7, fill=PAL["yellow"], stroke=INK, sw=4)]
    b.append(poly([(88, 80), (100, 66), (112, 80)], fill=PAL["yellow"], stroke=INK, sw=4))
    return svg(w, h, b)


def pip(on):
    c = PAL["yellow"] if on else "#c9b08a"
    b = [circle(20, 20, 16, fill=c, stroke=INK, sw=4)]
    if on:
        b.append(circle(15, 15, 5, fill=PAL["white"], op=0.8))
    return svg(40, 40, b)


# ---------------------------------------------------------------- digits

DIGITS = {
    "0": [("M40,18 C18,18 16,42 16,52 C16,62 18,86 40,86 C62,86 64,62 64,52 C64,42 62,18 40,18 Z", False)],
    "1": [("M25,31 L43,19 L43,86", True)],
    "2": [("M20,34 C20,12 60,12 60,34 C60,52 40,62 20,86 L62,86", True)],
    "3": [("M20,26 C28,12 60,14 58,34 C57,46 46,50 38,51 C52,51 62,58 61,70 C59,92 26,92 18,78", True)],
    "4": [("M52,86 L52,18 L16,66 L64,66", True)],
    "5": [("M60,19 L26,19 L23,47 C32,40 62,40 62,64 C62,90 28,92 18,78", True)],
    "6": [("M56,22 C40,14 18,28 18,58 C18,80 30,88 41,88 C54,88 62,78 62,67 C62,55 53,47 41,47 C29,47 19,55 19,64", True)],
    "7": [("M17,19 L63,19 L34,86", True)],
    "8": [("M40,49 C26,49 20,42 20,33 C20,23 29,17 40,17 C51,17 60,23 60,33 C60,42 54,49 40,49 "
           "C26,49 17,57 17,68 C17,80 28,88 40,88 C52,88 63,80 63,68 C63,57 54,49 40,49 Z", False)],
    "9": [("M24,84 C40,92 62,78 62,48 C62,26 50,17 39,17 C26,17 18,27 18,38 C18,50 27,58 39,58 "
           "C51,58 61,50 61,41", True)],
}


def digit(ch, fill=PAL["white"], shade=PAL["yellow"]):
    w, h = 80, 110
    b = []
    for d, _open in DIGITS[ch]:
        b.append(path(d, stroke=INK, sw=31, lc="round", extra='transform="translate(0,5)"'))
    for d, _open in DIGITS[ch]:
        b.append(path(d, stroke=INK, sw=31, lc="round"))
    for d, _open in DIGITS[ch]:
        b.append(path(d, stroke=shade, sw=19, lc="round"))
    for d, _open in DIGITS[ch]:
        b.append(path(d, stroke=fill, sw=19, lc="round", extra='transform="translate(0,-3)"'))
    return svg(w, h, b)


# ---------------------------------------------------------------- glove emblem, ranks, cups

def glove(cx, cy, s, colour, dark, light, sw=5):
    """A boxing glove seen from the front: mitt, thumb and a white cuff."""
    def P(x, y):
        return "%s,%s" % (f(cx + x * s), f(cy + y * s))
    out = []
    # Cuff with its lacing line.
    out.append(path("M%s L%s L%s Q%s %s L%s Q%s %s Z" % (P(-24, 18), P(26, 18), P(26, 40), P(26, 46), P(20, 46),
                                                       P(-18, 46), P(-24, 46), P(-24, 40)),
                    fill=PAL["white"], stroke=INK, sw=sw))
    out.append(line([(cx - 16 * s, cy + 32 * s), (cx + 18 * s, cy + 32 * s)], stroke=PAL["grey"], sw=sw * 0.8))
    # Mitt.
    out.append(path("M%s C%s %s %s C%s %s %s C%s %s %s Z" % (
        P(-26, 22), P(-34, -8), P(-30, -40), P(2, -40), P(34, -40), P(40, -10), P(30, 22),
        P(14, 28), P(-10, 28), P(-26, 22)), fill=colour, stroke=INK, sw=sw))
    # Thumb folded over the front.
    out.append(path("M%s C%s %s %s C%s %s %s C%s %s %s Z" % (
        P(-27, 12), P(-44, 6), P(-42, -22), P(-26, -20), P(-18, -18), P(-8, -4), P(-2, 8),
        P(-8, 18), P(-20, 18), P(-27, 12)), fill=dark, stroke=INK, sw=sw * 0.9))
    out.append(path("M%s C%s %s %s" % (P(-4, -30), P(10, -36), P(24, -30), P(28, -16)),
                    stroke=light, sw=sw * 1.5, lc="round"))
    return out


RANKS = [
    # medal, dark, light, ribbon
    ("#d98a4e", "#a8602c", "#f6c59a", PAL["red"]),      # bronze
    ("#cfd6e2", "#8e98ab", "#ffffff", PAL["blue"]),     # silver
    (PAL["yellow"], PAL["gold_d"], PAL["yellow_l"], PAL["red"]),  # gold
    ("#7ee7f7", "#3aa6c9", "#e6fcff", PAL["purple"]),   # diamond
]


def rank_badge(i):
    w = h = 220
    medal, dark, light, rib = RANKS[i]
    b = []
    # Ribbon tails.
    b.append(poly([(74, 120), (50, 206), (76, 192), (92, 214), (110, 140)], fill=rib, stroke=INK, sw=OW))
    b.append(poly([(146, 120), (170, 206), (144, 192), (128, 214), (110, 140)], fill=rib, stroke=INK, sw=OW))
    if i == 3:
        # Diamond rank: a cut gem behind the medal edge.
        b.append(poly(star_points(110, 96, 92, 70, 12), fill=light, stroke=INK, sw=OW))
    b.append(circle(110, 96, 74, fill=dark, stroke=INK, sw=OW))
    b.append(circle(110, 92, 64, fill=medal))
    b.append(circle(110, 92, 52, stroke=light, sw=5, op=0.8))
    b += glove(113, 88, 0.9, PAL["red"], PAL["red_d"], "#ff9a8a", sw=5)
    # Stars for the rank: 1 to 4.
    n = i + 1
    for k in range(n):
        x = 110 + (k - (n - 1) / 2) * 28
        b.append(poly(star_points(x, 24 if i < 3 else 16, 13, 6, 5), fill=PAL["yellow"], stroke=INK, sw=3.5))
    b.append(path("M62,70 Q72,42 100,34", stroke=PAL["white"], sw=7, lc="round", op=0.7))
    return svg(w, h, b)


CUPS = {
    "bronze": ("#d98a4e", "#a8602c", "#f6c59a", 0.8),
    "silver": ("#d7dde8", "#8e98ab", "#ffffff", 0.9),
    "gold": (PAL["yellow"], PAL["gold_d"], PAL["yellow_l"], 1.0),
}


def _cup_shapes(s, body, dark, light, cover=False):
    """Shapes of a trophy cup scaled by s inside a 180 x 220 picture."""
    cx = 90
    def X(x):
        return cx + x * s
    def Y(y):
        return 210 - (210 - y) * s
    out = []
    c = INK if cover else None
    fill = (lambda col: INK) if cover else (lambda col: col)
    # Handles.
    for sgn in (1, -1):
        out.append(path("M%s,%s C%s,%s %s,%s %s,%s" % (f(X(sgn * 48)), f(Y(46)), f(X(sgn * 92)), f(Y(40)),
                                                     f(X(sgn * 86)), f(Y(104)), f(X(sgn * 36)), f(Y(110))),
                        stroke=INK, sw=(20 if not cover else 20) * s))
        if not cover:
            out.append(path("M%s,%s C%s,%s %s,%s %s,%s" % (f(X(sgn * 48)), f(Y(46)), f(X(sgn * 92)), f(Y(40)),
                                                         f(X(sgn * 86)), f(Y(104)), f(X(sgn * 36)), f(Y(110))),
                            stroke=body, sw=9 * s))
    # Base and stem.
    out.append(rect(X(-52), Y(186), 104 * s, 24 * s, rx=6 * s, fill=fill(PAL["purple"]), stroke=INK, sw=OW))
    out.append(rect(X(-38), Y(172), 76 * s, 18 * s, rx=5 * s, fill=fill(dark), stroke=INK, sw=OW))
    out.append(path("M%s,%s L%s,%s L%s,%s L%s,%s Z" % (f(X(-12)), f(Y(130)), f(X(12)), f(Y(130)),
                                                     f(X(18)), f(Y(174)), f(X(-18)), f(Y(174))),
                    fill=fill(dark), stroke=INK, sw=OW))
    # Bowl.
    out.append(path("M%s,%s L%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z" % (
        f(X(-58)), f(Y(26)), f(X(58)), f(Y(26)), f(X(60)), f(Y(100)), f(X(30)), f(Y(136)), f(X(0)), f(Y(136)),
        f(X(-30)), f(Y(136)), f(X(-60)), f(Y(100)), f(X(-58)), f(Y(26))), fill=fill(body), stroke=INK, sw=OW))
    out.append(ellipse(X(0), Y(26), 58 * s, 10 * s, fill=fill(dark), stroke=INK, sw=OW * 0.8))
    if not cover:
        out.append(path("M%s,%s C%s,%s %s,%s %s,%s" % (f(X(-38)), f(Y(44)), f(X(-40)), f(Y(84)), f(X(-26)),
                                                     f(Y(108)), f(X(-12)), f(Y(120))), stroke=light, sw=9 * s, lc="round"))
        out.append(poly(star_points(X(4), Y(74), 22 * s, 10 * s, 5), fill=light, stroke=INK, sw=3.5))
    return out


def cup(kind):
    body, dark, light, s = CUPS[kind]
    return svg(180, 220, _cup_shapes(s, body, dark, light))


def cup_cover(kind):
    # Shown over a cup not yet won: the cup's own silhouette, dark, with a lock.
    body, dark, light, s = CUPS[kind]
    b = [group(_cup_shapes(s, body, dark, light, cover=True), op=0.92)]
    b += _lock_shapes(90, 210 - (210 - 84) * s, 0.55 * s + 0.1)
    return svg(180, 220, b)


# ---------------------------------------------------------------- marks and cells

def _lock_shapes(cx, cy, s):
    out = [path("M%s,%s L%s,%s C%s,%s %s,%s %s,%s L%s,%s" % (
        f(cx - 18 * s), f(cy), f(cx - 18 * s), f(cy - 16 * s), f(cx - 18 * s), f(cy - 40 * s),
        f(cx + 18 * s), f(cy - 40 * s), f(cx + 18 * s), f(cy - 16 * s), f(cx + 18 * s), f(cy)),
        stroke=INK, sw=18 * s, lc="round")]
    out.append(path("M%s,%s L%s,%s C%s,%s %s,%s %s,%s L%s,%s" % (
        f(cx - 18 * s), f(cy), f(cx - 18 * s), f(cy - 16 * s), f(cx - 18 * s), f(cy - 40 * s),
        f(cx + 18 * s), f(cy - 40 * s), f(cx + 18 * s), f(cy - 16 * s), f(cx + 18 * s), f(cy)),
        stroke=PAL["steel"], sw=8 * s, lc="round"))
    out.append(rect(cx - 30 * s, cy - 8 * s, 60 * s, 48 * s, rx=10 * s, fill=PAL["gold"], stroke=INK, sw=max(3, 6 * s)))
    out.append(rect(cx - 24 * s, cy - 3 * s, 48 * s, 9 * s, rx=4 * s, fill=PAL["yellow_l"], op=0.8))
    out.append(circle(cx, cy + 14 * s, 6 * s, fill=INK))
    out.append(rect(cx - 3 * s, cy + 14 * s, 6 * s, 14 * s, rx=2 * s, fill=INK))
    return out


def lock():
    return svg(72, 84, _lock_shapes(36, 40, 1.0))


def check(size=72):
    s = size / 72
    b = [circle(36 * s, 36 * s, 32 * s, fill=PAL["green"], stroke=INK, sw=5)]
    b.append(line([(20 * s, 37 * s), (31 * s, 48 * s), (52 * s, 24 * s)], stroke=INK, sw=15 * s))
    b.append(line([(20 * s, 37 * s), (31 * s, 48 * s), (52 * s, 24 * s)], stroke=PAL["white"], sw=8 * s))
    return svg(size, size, b)


def shop_cell():
    w = h = 150
    b = [rect(4, 4, w - 8, h - 8, rx=26, fill="#e2c48a", stroke=INK, sw=OW)]
    b.append(rect(8, 8, w - 16, h - 22, rx=22, fill=PAL["white"]))
    b.append(rect(18, 18, w - 36, h - 44, rx=16, fill="#fff8e8"))
    return svg(w, h, b)


def section_cover():
    w, h = 640, 300
    b = [rect(4, 4, w - 8, h - 8, rx=30, fill=INK, op=0.78)]
    b.append(rect(4, 4, w - 8, h - 8, rx=30, stroke=PAL["white"], sw=4, op=0.4, extra='stroke-dasharray="18 12"'))
    b += _lock_shapes(w / 2, h / 2 - 6, 1.3)
    return svg(w, h, b)


def swatch():
    # Tinted with the body colour by the shop.
    return svg(110, 110, [circle(55, 55, 48, fill=PAL["white"], stroke=INK, sw=OW)])


def swatch_selected():
    b = [circle(65, 65, 58, stroke=INK, sw=14)]
    b.append(circle(65, 65, 58, stroke=PAL["yellow"], sw=7))
    b.append(circle(108, 24, 18, fill=PAL["green"], stroke=INK, sw=4))
    b.append(line([(100, 24), (106, 30), (116, 18)], stroke=PAL["white"], sw=5))
    return svg(130, 130, b)


# ---------------------------------------------------------------- finger hint, star, badge

def finger():
    # A pointing hand in a white glove, index finger up; the fingertip (top
    # centre of the picture) is the spot to tap.
    parts = [
        ("rect", (52, 12, 24, 70, 12)),      # index finger
        ("rect", (38, 56, 54, 56, 20)),      # palm with folded fingers
        ("ell", (36, 80, 10, 17)),           # thumb
    ]
    def draw(fill, grow):
        out = []
        for kind, v in parts:
            if kind == "rect":
                x, y, w, h, r = v
                out.append(rect(x - grow, y - grow, w + 2 * grow, h + 2 * grow, rx=r + grow, fill=fill))
            else:
                x, y, rx, ry = v
                out.append(ellipse(x, y, rx + grow, ry + grow, fill=fill))
        return out
    b = draw(INK, 5) + draw(PAL["white"], 0)
    for y in (66, 80, 94):
        b.append(path("M78,%s Q90,%s 90,%s" % (y, y + 1, y + 10), stroke=INK, sw=4, lc="round"))
    b.append(line([(64, 26), (64, 44)], stroke="#c9c3d6", sw=4))
    b.append(rect(42, 108, 46, 14, rx=4, fill=PAL["orange"], stroke=INK, sw=4))
    # Tap ripples around the fingertip.
    b.append(path("M42,20 Q44,8 54,4", stroke=PAL["yellow"], sw=5, lc="round"))
    b.append(path("M86,20 Q84,8 74,4", stroke=PAL["yellow"], sw=5, lc="round"))
    return svg(128, 128, b)


def tutorial_star():
    # White star with an outline; the game tints it (black while waiting, white when a tap may strike).
    return svg(96, 96, [poly(star_points(48, 50, 44, 20, 5), fill=PAL["white"], stroke=INK, sw=OW)])


def level_badge():
    b = [path(round_poly_path(star_points(90, 90, 86, 66, 12), 6), fill=PAL["purple"], stroke=INK, sw=OW)]
    b.append(circle(90, 90, 56, fill=PAL["purple_d"]))
    b.append(circle(90, 90, 56, stroke=PAL["yellow"], sw=5))
    return svg(180, 180, b)


# ---------------------------------------------------------------- daily reward cards

def _coin_stack(cx, cy, s):
    out = []
    for k in range(3):
        y = cy + 18 * s - k * 12 * s
        out.append(ellipse(cx, y + 4 * s, 26 * s, 10 * s, fill=PAL["gold_d"], stroke=INK, sw=4))
        out.append(ellipse(cx, y, 26 * s, 10 * s, fill=PAL["yellow"], stroke=INK, sw=4))
    out.append(circle(cx + 22 * s, cy - 16 * s, 16 * s, fill=PAL["gold_d"], stroke=INK, sw=4))
    out.append(circle(cx + 22 * s, cy - 17 * s, 11 * s, fill=PAL["yellow"]))
    out.append(poly(star_points(cx + 22 * s, cy - 17 * s, 7 * s, 3 * s, 5), fill=PAL["gold"]))
    return out


def day_card(big=False):
    w, h = (320, 180) if big else (150, 180)
    b = [rect(4, 4, w - 8, h - 8, rx=22, fill="#e2c48a", stroke=INK, sw=OW)]
    b.append(rect(8, 8, w - 16, h - 22, rx=18, fill=PAL["white"]))
    # Header band for the day label.
    b.append(path("M8,46 L8,26 Q8,8 26,8 L%s,8 Q%s,8 %s,26 L%s,46 Z" % (f(w - 26), f(w - 8), f(w - 8), f(w - 8)),
                  fill=PAL["purple"] if big else PAL["teal"]))
    b.append(line([(8, 46), (w - 8, 46)], stroke=INK, sw=4))
    if big:
        b += _gift_shapes(110, 104, 0.9)
        b += glove(222, 108, 0.9, PAL["red"], PAL["red_d"], "#ff9a8a", sw=4)
    else:
        b += _coin_stack(68, 98, 1.0)
    return svg(w, h, b)


def day_cover(big=False):
    # Over a step not yet reached.
    w, h = (320, 180) if big else (150, 180)
    b = [rect(4, 4, w - 8, h - 8, rx=22, fill=INK, op=0.72)]
    b += _lock_shapes(w / 2, 96, 0.8)
    return svg(w, h, b)


def day_claimed(big=False):
    # Stamp for a claimed step.
    w, h = (320, 180) if big else (150, 180)
    b = [rect(4, 4, w - 8, h - 8, rx=22, fill=PAL["white"], op=0.45)]
    cx, cy = w / 2, 104
    b.append(circle(cx, cy, 40, fill=PAL["green"], stroke=INK, sw=5))
    b.append(line([(cx - 20, cy + 1), (cx - 6, cy + 15), (cx + 20, cy - 14)], stroke=INK, sw=17))
    b.append(line([(cx - 20, cy + 1), (cx - 6, cy + 15), (cx + 20, cy - 14)], stroke=PAL["white"], sw=9))
    return svg(w, h, b)


def _gift_shapes(cx, cy, s, body=PAL["red"], band=PAL["yellow"]):
    out = []
    out.append(rect(cx - 40 * s, cy - 16 * s, 80 * s, 58 * s, rx=6 * s, fill=body, stroke=INK, sw=5))
    out.append(rect(cx - 46 * s, cy - 34 * s, 92 * s, 22 * s, rx=6 * s, fill=body, stroke=INK, sw=5))
    out.append(rect(cx - 9 * s, cy - 34 * s, 18 * s, 76 * s, fill=band, stroke=INK, sw=4))
    out.append(path("M%s,%s C%s,%s %s,%s %s,%s Z" % (f(cx), f(cy - 34 * s), f(cx - 40 * s), f(cy - 62 * s),
                                                   f(cx - 36 * s), f(cy - 30 * s), f(cx), f(cy - 34 * s)),
                    fill=band, stroke=INK, sw=4))
    out.append(path("M%s,%s C%s,%s %s,%s %s,%s Z" % (f(cx), f(cy - 34 * s), f(cx + 40 * s), f(cy - 62 * s),
                                                   f(cx + 36 * s), f(cy - 30 * s), f(cx), f(cy - 34 * s)),
                    fill=band, stroke=INK, sw=4))
    return out


# ---------------------------------------------------------------- icons (96 x 96)

def _ink_white(shape_fn):
    """Draws a glyph twice: a thick dark outline, then the white face."""
    return [shape_fn(INK, 22), shape_fn(PAL["white"], 10)]


def icon_pause():
    b = [rect(22, 18, 20, 60, rx=6, fill=PAL["white"], stroke=INK, sw=OW),
         rect(54, 18, 20, 60, rx=6, fill=PAL["white"], stroke=INK, sw=OW)]
    return svg(96, 96, b)


def icon_play():
    return svg(96, 96, [path(round_poly_path([(28, 16), (80, 48), (28, 80)], 8), fill=PAL["white"], stroke=INK, sw=OW)])


def _note():
    b = [path("M38,66 L38,22 L74,14 L74,58", stroke=INK, sw=16, lc="round")]
    b.append(path("M38,66 L38,22 L74,14 L74,58", stroke=PAL["white"], sw=6, lc="round"))
    b.append(ellipse(28, 68, 14, 11, fill=PAL["white"], stroke=INK, sw=OW))
    b.append(ellipse(64, 60, 14, 11, fill=PAL["white"], stroke=INK, sw=OW))
    return b


def _cross_out():
    return [line([(14, 84), (84, 14)], stroke=INK, sw=18), line([(14, 84), (84, 14)], stroke=PAL["red"], sw=8)]


def icon_music(on):
    return svg(96, 96, _note() + ([] if on else _cross_out()))


def _phone():
    b = [rect(30, 12, 36, 72, rx=8, fill=PAL["white"], stroke=INK, sw=OW)]
    b.append(rect(37, 22, 22, 46, rx=3, fill=PAL["sky"]))
    b.append(circle(48, 75, 3.5, fill=INK))
    return b


def icon_vibrate(on):
    b = _phone()
    if on:
        for s in (1, -1):
            x = 48 + s * 28
            b.append(path("M%s,34 L%s,42 L%s,50 L%s,58" % (f(x), f(x + s * 6), f(x), f(x + s * 6)),
                          stroke=INK, sw=10, lc="round"))
            b.append(path("M%s,34 L%s,42 L%s,50 L%s,58" % (f(x), f(x + s * 6), f(x), f(x + s * 6)),
                          stroke=PAL["yellow"], sw=4, lc="round"))
    else:
        b += _cross_out()
    return svg(96, 96, b)


def _coin_face(cx, cy, r):
    out = [circle(cx, cy, r, fill=PAL["gold_d"], stroke=INK, sw=OW)]
    out.append(circle(cx, cy - 3, r - 6, fill=PAL["yellow"]))
    out.append(poly(star_points(cx, cy - 2, r * 0.5, r * 0.22, 5), fill=PAL["gold"], stroke=PAL["gold_d"], sw=2))
    out.append(path("M%s,%s Q%s,%s %s,%s" % (f(cx - r * 0.6), f(cy - r * 0.15), f(cx - r * 0.5), f(cy - r * 0.6),
                                           f(cx - r * 0.1), f(cy - r * 0.7)), stroke=PAL["white"], sw=4, lc="round"))
    return out


def icon_coin():
    return svg(96, 96, _coin_face(48, 48, 40))


def icon_video_coin():
    b = [circle(48, 48, 40, fill=PAL["purple_d"], stroke=INK, sw=OW)]
    b.append(circle(48, 45, 34, fill=PAL["purple"]))
    b.append(circle(48, 45, 27, stroke="#d6b3e8", sw=3))
    b.append(path(round_poly_path([(38, 28), (64, 45), (38, 62)], 5), fill=PAL["white"], stroke=INK, sw=5))
    return svg(96, 96, b)


def icon_shop():
    b = [path("M16,40 L80,40 L74,84 L22,84 Z", fill=PAL["white"], stroke=INK, sw=OW)]
    b.append(path("M32,40 C32,12 64,12 64,40", stroke=INK, sw=14, lc="round"))
    b.append(path("M32,40 C32,12 64,12 64,40", stroke=PAL["white"], sw=5, lc="round"))
    b.append(rect(22, 48, 52, 8, rx=4, fill=PAL["orange"]))
    b.append(circle(48, 68, 7, fill=PAL["yellow"], stroke=INK, sw=3.5))
    return svg(96, 96, b)


def icon_upgrade():
    arrow = [(48, 8), (84, 46), (62, 46), (62, 86), (34, 86), (34, 46), (12, 46)]
    b = [path(round_poly_path(arrow, 5), fill=PAL["green"], stroke=INK, sw=OW)]
    b.append(poly([(48, 18), (70, 40), (56, 40), (48, 30)], fill="#c9f2a8"))
    return svg(96, 96, b)


def icon_settings():
    pts_ = []
    for k in range(16):
        a = math.radians(k * 22.5)
        r = 40 if k % 2 == 0 else 31
        pts_.append((48 + r * math.cos(a), 48 + r * math.sin(a)))
    b = [path(round_poly_path(pts_, 4), fill=PAL["white"], stroke=INK, sw=OW)]
    b.append(circle(48, 48, 13, fill=PAL["grey"], stroke=INK, sw=OW))
    return svg(96, 96, b)


def icon_gift():
    return svg(96, 96, _gift_shapes(48, 52, 0.9))


def icon_home():
    b = [path(round_poly_path([(48, 12), (86, 46), (76, 46), (76, 84), (20, 84), (20, 46), (10, 46)], 5),
              fill=PAL["white"], stroke=INK, sw=OW)]
    b.append(rect(40, 58, 16, 26, rx=3, fill=PAL["orange"], stroke=INK, sw=4))
    return svg(96, 96, b)


def icon_retry():
    d = "M74,50 A26,26 0 1 1 64,28"
    b = [path(d, stroke=INK, sw=22, lc="round"), path(d, stroke=PAL["white"], sw=10, lc="round")]
    b.append(path(round_poly_path([(52, 12), (82, 18), (66, 42)], 4), fill=PAL["white"], stroke=INK, sw=OW))
    return svg(96, 96, b)


def icon_close():
    b = [line([(24, 24), (72, 72)], stroke=INK, sw=26), line([(72, 24), (24, 72)], stroke=INK, sw=26)]
    b += [line([(24, 24), (72, 72)], stroke=PAL["white"], sw=12), line([(72, 24), (24, 72)], stroke=PAL["white"], sw=12)]
    return svg(96, 96, b)


def icon_trophy():
    return svg(96, 96, [group(_cup_shapes(1.0, PAL["yellow"], PAL["gold_d"], PAL["yellow_l"]),
                              transform="translate(10,2) scale(0.42)")])


def icon_glove():
    return svg(96, 96, glove(50, 52, 1.0, PAL["red"], PAL["red_d"], "#ff9a8a", sw=5))


def icon_timer():
    b = [rect(40, 6, 16, 10, rx=3, fill=PAL["white"], stroke=INK, sw=5)]
    b.append(circle(48, 54, 36, fill=PAL["white"], stroke=INK, sw=OW))
    b.append(path("M48,54 L48,26 A28,28 0 0 1 72,40 Z", fill=PAL["sky"]))
    b.append(line([(48, 54), (48, 32)], stroke=INK, sw=6))
    b.append(line([(48, 54), (62, 62)], stroke=INK, sw=6))
    b.append(circle(48, 54, 5, fill=INK))
    return svg(96, 96, b)


# ---------------------------------------------------------------- switches

def toggle(on):
    w, h = 180, 84
    track = PAL["green"] if on else "#b9b2c2"
    b = [rect(4, 4, w - 8, h - 8, rx=38, fill=track, stroke=INK, sw=OW)]
    b.append(rect(16, 12, w - 32, 14, rx=7, fill=PAL["white"], op=0.35))
    kx = w - 44 if on else 44
    b.append(circle(kx, 42, 30, fill=PAL["white"], stroke=INK, sw=OW))
    b.append(circle(kx - 8, 34, 8, fill=PAL["white"]))
    return svg(w, h, b)


def switch_track():
    w, h = 180, 84
    return svg(w, h, [rect(4, 4, w - 8, h - 8, rx=38, fill=PAL["white"], stroke=INK, sw=OW)])


def switch_knob():
    b = [circle(38, 38, 32, fill=PAL["white"], stroke=INK, sw=OW)]
    b.append(circle(38, 42, 22, fill="#efe8f2"))
    return svg(76, 76, b)


# ---------------------------------------------------------------- attack bar

def bar_back():
    w, h = 560, 56
    return svg(w, h, [rect(3, 3, w - 6, h - 6, rx=25, fill="#3d2b40", stroke=INK, sw=OW),
                      rect(14, 10, w - 28, 10, rx=5, fill=INK, op=0.5)])


def bar_fill():
    # A plain white bar the game tints and fills from the left.
    w, h = 540, 40
    return svg(w, h, [rect(0, 0, w, h, rx=20, fill=PAL["white"])])


def bar_frame():
    # Border of the bar, drawn over the fills; the middle is left open.
    w, h = 580, 76
    b = [rect(13, 13, w - 26, h - 26, rx=25, stroke=INK, sw=18)]
    b.append(rect(13, 13, w - 26, h - 26, rx=25, stroke=PAL["cream"], sw=8))
    return svg(w, h, b)


def bar_shine():
    # Soft highlight laid over the fill so the tinted bar looks round.
    w, h = 540, 40
    defs = [lin_grad("shine", [(0, PAL["white"], 0.55), (0.45, PAL["white"], 0.1), (0.55, INK, 0), (1, INK, 0.25)])]
    return svg(w, h, [rect(0, 0, w, h, rx=20, fill="url(#shine)")], defs)


def bar_icon():
    # Fist badge at the left end of the bar.
    b = [circle(45, 45, 40, fill=PAL["orange"], stroke=INK, sw=OW)]
    b.append(circle(45, 42, 33, fill=PAL["yellow"]))
    b += glove(47, 46, 0.78, PAL["red"], PAL["red_d"], "#ff9a8a", sw=4)
    return svg(90, 90, b)


def countdown_ring():
    # Backing of the continue countdown: the digit sprite sits in the middle.
    d = 220
    b = [circle(110, 110, 100, fill=PAL["purple_d"], stroke=INK, sw=OW)]
    b.append(circle(110, 110, 84, fill=PAL["purple"]))
    for k in range(12):
        a = math.radians(k * 30 - 90)
        x0, y0 = 110 + 90 * math.cos(a), 110 + 90 * math.sin(a)
        x1, y1 = 110 + 98 * math.cos(a), 110 + 98 * math.sin(a)
        b.append(line([(x0, y0), (x1, y1)], stroke=PAL["yellow"], sw=5))
    b.append(circle(110, 110, 70, fill=PAL["purple_d"], op=0.6))
    b.append(path("M58,72 Q80,46 116,42", stroke=PAL["white"], sw=8, lc="round", op=0.5))
    return svg(d, d, b)


def emblem():
    # The menu's title picture (the game's name is drawn over it with the font):
    # a glove bursting out of an impact star.
    w, h = 320, 260
    b = [poly(star_points(160, 130, 126, 88, 14), fill=PAL["yellow"], stroke=INK, sw=OW)]
    b.append(poly(star_points(160, 130, 96, 70, 14, rot=-77), fill=PAL["orange"]))
    b.append(circle(160, 130, 62, fill=PAL["yellow_l"]))
    b.append(group(glove(0, 0, 1.0, PAL["red"], PAL["red_d"], "#ff9a8a", sw=5),
                   transform="translate(150,130) rotate(90) scale(1.55)"))
    for x, y, r in ((60, 60, 12), (266, 70, 9), (250, 210, 11), (70, 200, 8)):
        b.append(poly(star_points(x, y, r, r * 0.35, 4), fill=PAL["white"], stroke=INK, sw=2.5))
    return svg(w, h, b)


def build(w):
    for k in BUTTON_COLOURS:
        w.put("ui/button_%s" % k, button(k))
        w.put("ui/button_%s_small" % k, button(k, 240, 96))
        w.put("ui/button_round_%s" % k, round_button(k))
    w.put("ui/button_play", play_button())
    w.put("ui/panel", panel(640, 880))
    w.put("ui/panel_small", panel(600, 460))
    w.put("ui/frame", frame(640, 880))
    w.put("ui/ribbon", ribbon())
    w.put("ui/dialog", dialog())
    w.put("ui/panel_bottom", bottom_panel())
    w.put("ui/white", white())
    w.put("ui/counter_plate", counter_plate())
    w.put("ui/tab", tab())
    w.put("ui/tab_mark", tab_mark())
    w.put("ui/pip_on", pip(True))
    w.put("ui/pip_off", pip(False))
    for ch in "0123456789":
        w.put("ui/digits/digit_%s" % ch, digit(ch))
    for i in range(4):
        w.put("ui/rank_%d" % i, rank_badge(i))
    for k in CUPS:
        w.put("ui/cup_%s" % k, cup(k))
        w.put("ui/cup_%s_cover" % k, cup_cover(k))
    w.put("ui/lock", lock())
    w.put("ui/check", check())
    w.put("ui/shop_cell", shop_cell())
    w.put("ui/section_cover", section_cover())
    w.put("ui/swatch", swatch())
    w.put("ui/swatch_selected", swatch_selected())
    w.put("ui/finger", finger())
    w.put("ui/tutorial_star", tutorial_star())
    w.put("ui/level_badge", level_badge())
    w.put("ui/day", day_card())
    w.put("ui/day_big", day_card(True))
    w.put("ui/day_cover", day_cover())
    w.put("ui/day_big_cover", day_cover(True))
    w.put("ui/day_claimed", day_claimed())
    w.put("ui/day_big_claimed", day_claimed(True))
    icons = {
        "pause": icon_pause(), "play": icon_play(), "music_on": icon_music(True), "music_off": icon_music(False),
        "vibrate_on": icon_vibrate(True), "vibrate_off": icon_vibrate(False), "coin": icon_coin(),
        "video_coin": icon_video_coin(), "shop": icon_shop(), "upgrade": icon_upgrade(),
        "settings": icon_settings(), "gift": icon_gift(), "home": icon_home(), "retry": icon_retry(),
        "close": icon_close(), "trophy": icon_trophy(), "glove": icon_glove(), "timer": icon_timer(),
    }
    for k, v in icons.items():
        w.put("ui/icons/%s" % k, v)
    w.put("ui/toggle_on", toggle(True))
    w.put("ui/toggle_off", toggle(False))
    w.put("ui/switch_track", switch_track())
    w.put("ui/switch_knob", switch_knob())
    w.put("ui/bar_back", bar_back())
    w.put("ui/bar_fill", bar_fill())
    w.put("ui/bar_trail", bar_fill())
    w.put("ui/bar_frame", bar_frame())
    w.put("ui/bar_shine", bar_shine())
    w.put("ui/bar_icon", bar_icon())
    w.put("ui/countdown_ring", countdown_ring())
    w.put("ui/emblem", emblem())
