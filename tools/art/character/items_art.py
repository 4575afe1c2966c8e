"""Hats, gloves, tattoos and the "nothing worn" pictures of the shop.

Hats are drawn facing right like the boxer; each hat also names the point of
its own canvas that must sit on the head's hat anchor. Gloves are drawn in the
arm's frame (cuff up towards the elbow, punching face down, thumb on the
right), centred on the fist. Tattoos are white ink with a dark outline: the
character look tints them black or white by the body colour, and the white
picture stays readable on the shop button.
"""

import math

from svgkit import Sprite, shade, compose, OUTLINE, DETAIL
from boxer_parts import _star

WHITE = "#fdfbf9"
GOLD = "#ffc93c"
RED = "#e8473f"
DARK = "#3b2f4a"


# ---------------------------------------------------------------------------
# hats: id -> (name, builder); builder returns (sprite, sit point, rot1, bothSide)


def hat_sweatband():
    s = Sprite(68, 30)
    s.path("M6 8 C24 4 46 3 64 6 L64 16 C46 13 24 14 6 18 Z", RED)
    s.path("M8 12 C2 16 0 22 2 28 L9 25 C8 21 9 17 12 15 Z", RED)
    s.path("M9 13 C6 20 8 25 13 28 L16 22 C13 20 12 17 13 14 Z", shade(RED, 0.85))
    s.group_break()
    s.line("M8 12.5 C26 9 46 8.5 63 10.5", colour=WHITE, width=2.2)
    s.dot(10, 14, 3.4, shade(RED, 0.8), stroke=OUTLINE, sw=1.8)
    return s, (38, 5), 0, True


def hat_cap():
    s = Sprite(80, 38)
    s.path("M9 30 C8 12 22 3 38 3 C54 3 64 13 64 28 L76 30 C79 31 79 35 75 35 L58 35 "
           "C44 34 22 34 9 34 Z", "#2f7de1")
    s.group_break()
    s.fillpath("M58 28 L76 30 C79 31 79 35 75 35 L58 35 Z", shade("#2f7de1", 0.78),
               stroke=OUTLINE, sw=2)
    s.line("M37 4 C33 12 32 22 34 32", width=1.8)
    s.line("M22 8 C19 16 18 24 19 33", width=1.4, opacity=0.6)
    s.dot(38, 3.5, 3, WHITE, stroke=OUTLINE, sw=1.6)
    s.fillpath("M42 13 L52 13 L52 22 L42 22 Z", WHITE, stroke=OUTLINE, sw=1.6)
    s.line("M44 15.5 L50 15.5 M44 19 L50 19", width=1.3, colour=RED)
    return s, (37, 29), -4, False


def hat_beanie():
    s = Sprite(64, 46)
    c = "#2ec4b6"
    s.circle(32, 10, 6.5, "#ff8a3d")  # its outline stays inside the top edge
    s.path("M6 36 C5 20 17 10 32 10 C47 10 59 20 58 36 Z", c)
    s.path("M4 30 L60 30 C61 34 61 39 60 43 L4 43 C3 39 3 34 4 30 Z", shade(c, 0.82))
    s.group_break()
    for x in range(10, 60, 7):
        s.line(f"M{x} 32 L{x} 41", width=1.5, opacity=0.55)
    s.line("M20 15 C23 20 24 25 24 29 M44 15 C41 20 40 25 40 29", width=1.4, opacity=0.5)
    s.line("M29 7 L35 13 M35 7 L29 13", width=1.3, opacity=0.5)
    return s, (32, 30), 0, True


def hat_party():
    s = Sprite(44, 54)
    s.path("M4 48 L22 8 L40 48 C30 51 14 51 4 48 Z", "#b14aed")
    s.circle(22, 9.5, 5.5, GOLD)  # its outline stays inside the top edge
    s.group_break()
    s.fillpath("M12 30 L16 21 L31 29 L35 38 Z", GOLD)
    s.fillpath("M7 42 L9.5 37 L37 45 L38.5 48 C30 50 16 50 7 47 Z", "#2ec4b6")
    s.line("M12 30 L16 21 M31 29 L35 38 M9.5 37 L37 45", width=1.2, opacity=0.4)
    for x, y in ((20, 16), (27, 24), (15, 35), (27, 38)):
        s.dot(x, y, 1.6, WHITE)
    return s, (22, 56), -12, True


def hat_chef():
    s = Sprite(58, 56)
    for cx, cy, r in ((15, 22, 12), (29, 15, 14), (43, 22, 12), (22, 30, 10), (37, 30, 10)):
        s.circle(cx, cy, r, WHITE)
    s.path("M10 32 L48 32 L47 52 L11 52 Z", WHITE)
    s.group_break()
    s.line("M11 40 L47 40", width=1.6, opacity=0.5)
    s.line("M22 34 L22 50 M36 34 L36 50", width=1.3, opacity=0.35)
    s.line("M19 18 C22 14 26 12 30 12", width=1.5, opacity=0.3)
    return s, (29, 50), 6, True


def hat_cowboy():
    s = Sprite(100, 44)
    c = "#b87333"
    s.path("M32 26 C30 10 34 2 42 3 C47 4 50 7 50 7 C50 7 53 4 58 3 C66 2 70 10 68 26 Z", c)
    s.path("M2 22 C10 28 26 31 50 31 C74 31 90 28 98 22 C96 32 80 40 50 40 C20 40 4 32 2 22 Z",
           shade(c, 0.9))
    s.group_break()
    s.fillpath("M32 22 C44 25 56 25 68 22 L68 27 C56 30 44 30 32 27 Z", "#6b4330",
               stroke=OUTLINE, sw=1.6)
    s.line("M50 8 L50 20", width=1.6, opacity=0.6)
    s.fillpath(_star(62, 24.5, 3.2, 1.4), GOLD, stroke=OUTLINE, sw=1.1)
    return s, (50, 33), 4, False


def hat_top():
    s = Sprite(60, 64)
    s.path("M13 4 C22 1 38 1 47 4 L45 50 L15 50 Z", DARK)
    s.path("M2 50 C14 46 46 46 58 50 C58 55 50 58 30 58 C10 58 2 55 2 50 Z", DARK)
    s.group_break()
    s.fillpath("M14 38 L46 38 L45.5 46 L14.5 46 Z", RED, stroke=OUTLINE, sw=1.8)
    s.line("M19 8 L18 34", width=2.4, colour=WHITE, opacity=0.35)
    s.fillpath("M38 36 L44 36 L43.7 48 L38 48 Z", GOLD, stroke=OUTLINE, sw=1.4)
    return s, (30, 54), 7, True


def hat_propeller():
    s = Sprite(66, 52)
    s.limb([(33, 14), (33, 22)], 3, "#bdb3c7", ow=1.8)
    s.path("M33 10 C27 5 12 5 9 10 C12 14 27 13 33 10 Z", RED, ow=2.2)
    s.path("M33 10 C39 5 54 5 57 10 C54 14 39 13 33 10 Z", "#2f7de1", ow=2.2)
    s.circle(33, 10, 3.2, GOLD, ow=2)
    s.path("M7 44 C5 29 17 20 33 20 C49 20 61 29 59 44 Z", "#ffd23f")
    s.group_break()
    s.fillpath("M7 44 C6 33 12 25 21 22 C19 30 19 37 20 44 Z", RED)
    s.fillpath("M46 44 C47 37 47 30 45 22 C54 25 60 33 59 44 Z", "#2f7de1")
    s.line("M7 44 C5 29 17 20 33 20 C49 20 61 29 59 44", width=DETAIL)
    s.line("M21 22 C19 30 19 37 20 44 M45 22 C47 30 47 37 46 44", width=1.6)
    s.limb([(6, 44), (66, 46)], 3.2, "#2b1d2e", ow=0.1)
    s.line("M52 44 L64 46", width=3.6, colour="#2f7de1")
    return s, (33, 44), -3, False


def hat_pirate():
    s = Sprite(86, 46)
    s.path("M4 30 C14 18 26 4 43 4 C60 4 72 18 82 30 C74 40 60 42 43 40 C26 42 12 40 4 30 Z", DARK)
    s.group_break()
    s.line("M6 30 C16 36 30 37 43 35 C56 37 70 36 80 30", width=3.2, colour=GOLD)
    s.line("M6 30 C16 36 30 37 43 35 C56 37 70 36 80 30", width=1, opacity=0.6)
    # Skull and bones.
    s.line("M34 28 L52 16 M34 16 L52 28", width=4.2, colour=WHITE)
    s.line("M34 28 L52 16 M34 16 L52 28", width=1.2, opacity=0.5)
    s.dot(43, 20, 6.2, WHITE, stroke=OUTLINE, sw=1.6)
    s.dot(41, 19.5, 1.5, OUTLINE)
    s.dot(45.3, 19.5, 1.5, OUTLINE)
    s.line("M41 24 L45.5 24", width=1.1)
    return s, (43, 40), 0, True


def hat_viking():
    s = Sprite(96, 56)
    horn = "#fff1d6"
    s.path("M22 40 C12 38 4 28 4 8 C10 18 18 24 28 26 Z", horn)
    s.path("M74 40 C84 38 92 28 92 8 C86 18 78 24 68 26 Z", horn)
    s.path("M20 46 C19 26 31 16 48 16 C65 16 77 26 76 46 Z", "#aab4c3")
    s.path("M17 40 L79 40 L79 50 L17 50 Z", "#b87333")
    s.group_break()
    for x in range(22, 78, 10):
        s.dot(x, 45, 1.8, GOLD, stroke=OUTLINE, sw=1)
    s.line("M48 17 L48 39", width=3.2, colour="#8a93a3")
    s.line("M48 17 L48 39", width=1.2, opacity=0.5)
    s.line("M29 24 C33 20 38 19 42 19", width=2, colour=WHITE, opacity=0.55)
    s.line("M9 20 L14 18 M13 27 L18 24 M87 20 L82 18 M83 27 L78 24", width=1.3, opacity=0.5)
    return s, (48, 50), 0, True


def hat_mohawk():
    s = Sprite(60, 44)
    c = "#ff4fa3"
    s.path("M4 42 L6 24 L12 32 L14 10 L22 26 L27 2 L33 24 L41 6 L43 26 L52 14 L50 32 L58 28 "
           "L54 42 Z", c)
    s.group_break()
    s.line("M14 14 L17 30 M27 7 L28 28 M41 10 L39 30", width=1.4, colour=shade(c, 1.5), opacity=0.8)
    return s, (30, 50), -6, False


def hat_horns():
    s = Sprite(64, 34)
    c = "#e8473f"
    s.path("M6 30 C4 18 6 8 14 2 C13 10 16 18 22 24 Z", c)
    s.path("M58 30 C60 18 58 8 50 2 C51 10 48 18 42 24 Z", c)
    s.group_break()
    s.line("M9 22 C9 16 10 11 13 7", colour=shade(c, 1.5), width=1.6)
    s.line("M55 22 C55 16 54 11 51 7", colour=shade(c, 1.5), width=1.6)
    return s, (32, 34), 0, True


def hat_crown():
    s = Sprite(64, 48)
    s.path("M6 40 L3 12 L17 24 L24 6 L32 20 L40 6 L47 24 L61 12 L58 40 Z", GOLD)
    s.path("M5 36 L59 36 L59 46 L5 46 Z", "#d6246e")
    s.circle(3, 11, 3.4, GOLD, ow=2.2)
    s.circle(24, 5, 3.4, GOLD, ow=2.2)
    s.circle(40, 5, 3.4, GOLD, ow=2.2)
    s.circle(61, 11, 3.4, GOLD, ow=2.2)
    s.group_break()
    for x, col in ((16, "#2ec4b6"), (32, RED), (48, "#2ec4b6")):
        s.oval(x, 30, 3.6, 4.2, col, stroke=OUTLINE, sw=1.5)
    for x in range(9, 58, 6):
        s.dot(x, 41, 1.6, WHITE, opacity=0.9)
    s.line("M10 34 L54 34", width=1.6, colour=shade(GOLD, 1.5))
    s.line("M8 30 L9 17", width=1.6, colour=WHITE, opacity=0.5)
    return s, (32, 48), 5, True


HATS = [
    (1, "Sweatband", hat_sweatband, 50, 1),
    (2, "Baseball Cap", hat_cap, 80, 1),
    (3, "Cosy Beanie", hat_beanie, 100, 2),
    (4, "Party Cone", hat_party, 120, 2),
    (5, "Chef's Toque", hat_chef, 200, 2),
    (6, "Cowboy Hat", hat_cowboy, 250, 3),
    (7, "Top Hat", hat_top, 300, 3),
    (8, "Propeller Cap", hat_propeller, 350, 3),
    (9, "Pirate Hat", hat_pirate, 400, 4),
    (10, "Viking Helmet", hat_viking, 450, 4),
    (11, "Punk Mohawk", hat_mohawk, 600, 5),
    (12, "Devil Horns", hat_horns, 750, 5),
    (13, "Royal Crown", hat_crown, 9999, 9999),
]


# ---------------------------------------------------------------------------
# gloves

GLOVE_DRAW = (46, 52)         # drawing space of one glove; its centre sits on the fist
GLOVE_SCALE = 1.2
GLOVE_CANVAS = (56, 62)


def glove(style, far):
    """One glove as a sprite, centred on the fist anchor."""
    w, h = GLOVE_CANVAS
    inner = glove_drawing(style, far).inner()
    return compose(w, h, [(f"translate({w / 2} {h / 2}) scale({GLOVE_SCALE}) translate(-23 -26)", inner)])


def glove_drawing(style, far):
    main, cuff, pattern = style
    k = 0.84 if far else 1.0
    m, c = shade(main, k), shade(cuff, k)
    s = Sprite(*GLOVE_CANVAS)
    s.path("M12 3 L34 3 L35 18 L11 18 Z", c)
    s.ellipse(23, 31, 17, 18, m)
    s.oval(36.5, 24, 6.5, 10.5, m, rot=-12)
    s.ellipse(36.5, 24, 6.3, 10.3, m)
    s.group_break()
    s.line("M32 30 C35 33 38 33 40 31", width=1.8)
    s.line("M12 16 L34 16", width=1.8)
    s.line("M14 7 L22 11 L30 7", width=1.5, colour=shade(c, 0.7))
    if pattern == "flame":
        s.fillpath("M12 42 C8 34 12 26 16 22 C16 28 20 30 22 24 C26 30 28 34 30 30 "
                   "C34 36 32 44 27 47 C22 49 15 47 12 42 Z", shade("#ffd23f", k),
                   stroke=OUTLINE, sw=1.5)
    elif pattern == "spots":
        for x, y, r in ((15, 27, 2.6), (24, 22, 2.2), (29, 33, 2.8), (18, 38, 2.4), (26, 43, 2),
                        (12, 35, 1.6)):
            s.oval(x, y, r, r * 0.8, shade("#6b4330", k), rot=25)
            s.dot(x + 0.6, y + 0.3, r * 0.35, shade(main, k * 1.05))
    elif pattern == "facets":
        s.line("M10 26 L20 20 L30 26 L24 40 L14 40 Z M20 20 L24 40", colour=shade(WHITE, k),
               width=1.6, opacity=0.9)
    elif pattern == "star":
        s.fillpath(_star(22, 32, 7, 3), shade(RED, k), stroke=OUTLINE, sw=1.5)
    elif pattern == "hearts":
        for x, y in ((16, 28), (26, 38)):
            s.fillpath(f"M{x} {y + 4} C{x - 6} {y} {x - 4} {y - 4} {x} {y - 1} "
                       f"C{x + 4} {y - 4} {x + 6} {y} {x} {y + 4} Z", shade(WHITE, k),
                       stroke=OUTLINE, sw=1.2)
    elif pattern == "bolt":
        s.fillpath("M24 18 L14 33 L21 33 L17 45 L30 28 L23 28 L27 18 Z", shade(GOLD, k),
                   stroke=OUTLINE, sw=1.5)
    # Shine on the knuckles.
    s.oval(14, 29, 3.2, 7.5, "#ffffff", opacity=0.35, rot=15)
    return s


GLOVES = [
    (1, "Classic Reds", (RED, WHITE, None), 60, 1),
    (2, "Ocean Blues", ("#2f7de1", WHITE, None), 90, 1),
    (3, "Lime Punchers", ("#6cc644", DARK, None), 120, 2),
    (4, "Sweetheart", ("#ff7eb6", WHITE, "hearts"), 150, 2),
    (5, "Night Storm", (DARK, GOLD, "bolt"), 300, 3),
    (6, "Hot Flames", ("#ff6a2b", RED, "flame"), 450, 4),
    (7, "Leopard Paws", ("#ffb347", DARK, "spots"), 550, 4),
    (8, "Ice Diamonds", ("#8fe3ff", WHITE, "facets"), 700, 5),
    (9, "Golden Champ", (GOLD, RED, "star"), 800, 5),
]


def gloves_pair(style):
    """Shop picture: the pair, punching faces up, a little apart."""
    a = glove_drawing(style, True).inner()
    b = glove_drawing(style, False).inner()
    return compose(96, 64, [
        ("translate(32 33) rotate(166) scale(-1 1) translate(-23 -26)", a),
        ("translate(64 33) rotate(194) translate(-23 -26)", b),
    ])


# ---------------------------------------------------------------------------
# tattoos: white ink with a thin dark edge; details are holes, so they survive
# the black tint on light skin.

INK = "#ffffff"
INK_EDGE = 1.3
TATTOO_SCALE = 0.5     # drawings below are made at twice their worn size: one fits the chest


def _ring(cx, cy, r):
    return f"M{f2(cx - r)} {f2(cy)} A{f2(r)} {f2(r)} 0 1 0 {f2(cx + r)} {f2(cy)} A{f2(r)} {f2(r)} 0 1 0 {f2(cx - r)} {f2(cy)} Z"


def f2(v):
    return f"{v:.2f}".rstrip("0").rstrip(".")


def _heart(cx, cy, k):
    pts = [(0, 13), (-12, 5), (-16, -3), (-14, -9), (-12, -15), (-4, -16), (0, -9),
           (4, -16), (12, -15), (14, -9), (16, -3), (12, 5)]
    p = [(cx + x * k, cy + y * k) for x, y in pts]
    return (f"M{f2(p[0][0])} {f2(p[0][1])} C{f2(p[1][0])} {f2(p[1][1])} {f2(p[2][0])} {f2(p[2][1])} "
            f"{f2(p[3][0])} {f2(p[3][1])} C{f2(p[4][0])} {f2(p[4][1])} {f2(p[5][0])} {f2(p[5][1])} "
            f"{f2(p[6][0])} {f2(p[6][1])} C{f2(p[7][0])} {f2(p[7][1])} {f2(p[8][0])} {f2(p[8][1])} "
            f"{f2(p[9][0])} {f2(p[9][1])} C{f2(p[10][0])} {f2(p[10][1])} {f2(p[11][0])} {f2(p[11][1])} "
            f"{f2(p[0][0])} {f2(p[0][1])} Z")


def tattoo_svg(s):
    """The worn (and shop) picture: the drawing scaled to its worn size."""
    w, h = s.w * TATTOO_SCALE, s.h * TATTOO_SCALE
    return compose(w, h, [(f"scale({TATTOO_SCALE})", s.inner())]), w, h


def tat_heart():
    s = Sprite(36, 34)
    s.path(_heart(18, 18, 1.0) + " " + _heart(18, 17.2, 0.55), INK, ow=INK_EDGE, holes=True)
    s.group_break()
    s.path("M4 24 L12 22 L10 28 Z M32 12 L24 15 L27 9 Z", INK, ow=INK_EDGE)
    return s, (-3, 0), 8


def tat_star():
    s = Sprite(36, 36)
    s.path(_star(18, 19, 16, 7) + " " + _star(18, 19.5, 8, 3.5), INK, ow=INK_EDGE, holes=True)
    return s, (-2, 0), -10


def tat_anchor():
    s = Sprite(34, 40)
    s.path(_ring(17, 6, 4.4) + " " + _ring(17, 6, 2), INK, ow=INK_EDGE, holes=True)
    s.path("M15 10 L19 10 L19 14 L25 14 L25 18 L19 18 L19 32 C23 31 25 28 25.5 25 L22 25 "
           "L28 19 L31 27 L29 26 C28 32 23 37 17 37 C11 37 6 32 5 26 L3 27 L6 19 L12 25 L8.5 25 "
           "C9 28 11 31 15 32 L15 18 L9 18 L9 14 L15 14 Z", INK, ow=INK_EDGE)
    return s, (-2, 0), 0


def tat_bolt():
    s = Sprite(30, 40)
    s.path("M19 2 L4 22 L14 22 L9 38 L26 15 L16 15 L22 2 Z", INK, ow=INK_EDGE)
    return s, (-1, 0), -12


def tat_skull():
    s = Sprite(36, 36)
    skull = ("M6 16 C6 7 12 3 18 3 C24 3 30 7 30 16 C30 21 27 23 25 24 L25 32 L11 32 L11 24 "
             "C9 23 6 21 6 16 Z")
    eyes = ("M9.5 16 C9.5 13 11 12 13 12 C15 12 16.5 13 16.5 16 C16.5 18.5 15 20 13 20 "
            "C11 20 9.5 18.5 9.5 16 Z M19.5 16 C19.5 13 21 12 23 12 C25 12 26.5 13 26.5 16 "
            "C26.5 18.5 25 20 23 20 C21 20 19.5 18.5 19.5 16 Z M18 21 L15.8 25 L20.2 25 Z "
            "M13.6 27 L15.4 27 L15.4 32 L13.6 32 Z M17.1 27 L18.9 27 L18.9 32 L17.1 32 Z "
            "M20.6 27 L22.4 27 L22.4 32 L20.6 32 Z")
    s.path(skull + " " + eyes, INK, ow=INK_EDGE, holes=True)
    return s, (-2, 0), 0


def tat_flame():
    s = Sprite(32, 40)
    outer = ("M16 38 C6 38 2 30 4 22 C6 15 11 12 10 4 C16 8 18 14 17 19 C20 16 21 12 20 9 "
             "C26 14 30 21 28 29 C27 34 22 38 16 38 Z")
    inner = "M16 33 C11 33 9 28 12 23 C13 26 15 27 17 24 C20 27 21 31 16 33 Z"
    s.path(outer + " " + inner, INK, ow=INK_EDGE, holes=True)
    return s, (-2, 0), 6


def tat_paw():
    s = Sprite(38, 38)
    s.path("M19 18 C26 18 32 25 32 30 C32 35 27 36 23 34 C21 33 17 33 15 34 C11 36 6 35 6 30 "
           "C6 25 12 18 19 18 Z", INK, ow=INK_EDGE)
    for cx, cy, rx, ry, rot in ((6, 15, 3.6, 4.8, -20), (13.5, 8, 3.8, 5.2, -8), (24.5, 8, 3.8, 5.2, 8),
                                (32, 15, 3.6, 4.8, 20)):
        s.ellipse(cx, cy, rx, ry, INK, ow=INK_EDGE)
    return s, (-2, 0), -8


def tat_glove():
    s = Sprite(34, 38)
    s.path("M11 36 L23 36 L24 28 L10 28 Z M12 32 L22 32 L22 33.5 L12 33.5 Z", INK,
           ow=INK_EDGE, holes=True)
    s.path("M5 17 C5 9 11 4 18 4 C25 4 30 9 30 17 C30 24 25 29 18 29 C14 29 10 28 8 26 "
           "C3 25 1 20 3 15 C3.5 14 4.5 14 5 17 Z M9 14 C9 18 10 21 12 23 C11 20 10.5 17 11 14 Z",
           INK, ow=INK_EDGE, holes=True)
    return s, (-2, 0), 14


def tat_crown():
    s = Sprite(38, 30)
    s.path("M4 26 L2 6 L11 14 L19 3 L27 14 L36 6 L34 26 Z " + _ring(11, 19.5, 2.2) + " "
           + _ring(19, 19.5, 2.2) + " " + _ring(27, 19.5, 2.2), INK, ow=INK_EDGE, holes=True)
    return s, (-2, 1), -6


TATTOOS = [
    (1, "Love Heart", tat_heart, 50, 1),
    (2, "Lucky Star", tat_star, 70, 1),
    (3, "Sailor Anchor", tat_anchor, 100, 2),
    (4, "Lightning", tat_bolt, 150, 2),
    (5, "Skull", tat_skull, 250, 3),
    (6, "Wild Flame", tat_flame, 300, 3),
    (7, "Tiger Paw", tat_paw, 400, 4),
    (8, "Iron Fist", tat_glove, 500, 4),
    (9, "King's Mark", tat_crown, 650, 5),
]


# ---------------------------------------------------------------------------
# "nothing worn" shop pictures: a faint silhouette under a red crossed circle


def none_picture(kind):
    s = Sprite(100, 100)
    faint = "#d9cfd6"
    if kind == "hat":
        s.fillpath("M26 64 C25 40 36 28 50 28 C64 28 75 40 74 64 Z", faint)
        s.fillpath("M16 62 C30 58 70 58 84 62 C82 70 70 72 50 72 C30 72 18 70 16 62 Z", faint)
    elif kind == "gloves":
        s.oval(50, 44, 21, 22, faint)
        s.oval(30, 52, 7, 11, faint, rot=-20)
        s.fillpath("M37 62 L63 62 L62 80 L38 80 Z", faint)
    else:
        s.fillpath("M50 80 C30 66 22 54 24 42 C26 30 42 28 50 40 C58 28 74 30 76 42 "
                   "C78 54 70 66 50 80 Z", faint)
    s.raw('<ellipse cx="50" cy="50" rx="40" ry="40" fill="none" stroke="#2b1d2e" stroke-width="15"/>')
    s.raw('<ellipse cx="50" cy="50" rx="40" ry="40" fill="none" stroke="#e8473f" stroke-width="9"/>')
    s.raw('<path d="M22 22 L78 78" stroke="#2b1d2e" stroke-width="15" stroke-linecap="round"/>')
    s.raw('<path d="M22 22 L78 78" stroke="#e8473f" stroke-width="9" stroke-linecap="round"/>')
    return s
