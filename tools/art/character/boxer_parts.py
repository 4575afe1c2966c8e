"""The boxer's eight cut-out parts for every skin.

Each part has one canvas size and one joint position shared by all skins, so
the rig (assets/rig/boxer.json) can give sprite-independent pivots. Canvas
coordinates are SVG units (y grows downwards), 100 units = 1 world unit.
The boxer faces right: the right arm and right leg are the near limbs, drawn in
front of the body; the left ones are the far limbs, drawn behind it and a
little darker.
"""

from svgkit import Sprite, shade, OUTLINE, DETAIL

# Canvas (width, height) and joint of every part, in the part's own canvas.
CANVAS = {
    "head": (88, 84),
    "body": (96, 92),
    "arm": (48, 70),
    "thigh": (36, 50),
    "shin": (52, 58),
}
JOINT = {
    "head": (40, 78),      # neck
    "body": (48, 82),      # pelvis
    "arm": (24, 11),       # shoulder
    "thigh": (18, 9),      # hip
    "shin": (17, 7),       # knee
}
# Where children attach, in the parent's canvas.
ATTACH = {
    ("body", "head"): (51, 16),
    ("body", "rightArm"): (58, 27),
    ("body", "leftArm"): (34, 25),
    ("body", "rightLeg"): (56, 76),
    ("body", "leftLeg"): (40, 76),
    ("thigh", "shin"): (18, 43),
    ("arm", "glove"): (24, 57),
    ("head", "hat"): (44, 22),
    ("body", "tattoo"): (40, 34),   # on the chest, clear of the near arm in the guard pose
}

SKIN_TINTABLE = "#fdfbf9"   # skin areas of skins 0-3: near white, tinted by the body colour
# Nothing but skin goes into a part's skin picture: the body colour tints that
# picture as a whole, so clothes, hair and face live in the clothes picture.
SKIN_SHADOW_K = 0.86        # far limbs are drawn this much darker


class Look:
    """Everything that tells one skin from another."""

    def __init__(self, **kw):
        self.skin = SKIN_TINTABLE
        self.muscle = 0.0          # 0 slim .. 3 huge
        self.trunks = "#e8473f"
        self.band = "#fdfbf9"
        self.stripe = None
        self.boots = "#e8473f"
        self.sole = "#fdfbf9"
        self.hair = "#6b4330"
        self.hair_style = "tuft"
        self.mouthguard = "#3fa7ff"
        self.face = "plain"        # plain, plaster, scar, beard, mask
        self.mask = None           # (main, trim) for the masked skin
        self.emblem = None         # trunks emblem: None, "star", "flame"
        self.emblem_colour = "#ffd23f"
        self.belt = False          # title belt over the waistband
        self.__dict__.update(kw)


LOOKS = {
    0: Look(name="Rookie"),
    1: Look(name="Brawler", muscle=1.0, trunks="#2f7de1", band="#fdfbf9", stripe="#fdfbf9",
            boots="#2f7de1", hair="#3a2a26", hair_style="buzz", face="plaster",
            mouthguard="#e8473f"),
    2: Look(name="Champion", muscle=2.0, trunks="#ffc93c", band="#e8473f", stripe="#e8473f",
            boots="#ffc93c", sole="#e8473f", hair="#2b1d2e", hair_style="slick", face="scar",
            mouthguard="#e8473f", belt=True),
    3: Look(name="Titan", muscle=3.0, trunks="#3b2f4a", band="#b14aed", stripe=None,
            boots="#3b2f4a", sole="#b14aed", hair="#2b1d2e", hair_style="shaved", face="beard",
            mouthguard="#b14aed", emblem="flame", emblem_colour="#ff8a3d"),
    4: Look(name="El Dorado", muscle=2.4, skin="#e9a877", trunks="#d6246e", band="#ffc93c",
            stripe="#ffc93c", boots="#d6246e", sole="#ffc93c", hair="#2b1d2e", hair_style="none",
            face="mask", mask=("#d6246e", "#ffc93c"), mouthguard="#ffc93c", emblem="star",
            emblem_colour="#ffc93c"),
}


def _c(colour, far):
    return shade(colour, SKIN_SHADOW_K) if far else colour


# ---------------------------------------------------------------------------
# head


def head(look, skin_colour=None):
    skin = skin_colour or look.skin
    sk = Sprite(*CANVAS["head"])
    s = Sprite(*CANVAS["head"])
    # Skull, face and jaw in one outline; the face looks right.
    sk.path("M32 74 C18 68 11 54 13 40 C14 20 29 8 46 8 C64 8 75 19 76 32 L77 36 "
            "C82 39 85 45 79 49 C78 52 77 54 77 56 C77 66 73 73 63 74 C55 75 46 76 40 76 Z", skin)
    # Ear on the back of the head, part of the skin so the body colour
    # tints it; the hair ends above it.
    if look.face != "mask":
        sk.group_break()
        sk.ellipse(28, 44, 6, 8, skin, ow=2.6)
        sk.line("M30 40 C26 42 26 47 30 49", width=1.8)
    # Hair sits on the skull; hats cover its top.
    hs = look.hair_style
    if hs == "tuft":
        s.path("M14 36 C12 22 26 6 46 6 C60 6 70 12 73 20 C66 15 60 16 57 21 "
               "C54 15 47 14 43 20 C40 15 33 16 30 22 C26 25 22 29 19 33 Z", look.hair)
    elif hs == "buzz":
        s.path("M14 37 C12 21 28 7 46 7 C61 7 71 14 74 24 C66 20 56 19 46 20 "
               "C36 21 29 25 25 31 C21 33 17 35 14 37 Z", look.hair)
    elif hs == "slick":
        s.path("M13 38 C10 22 28 5 48 6 C63 7 73 15 75 27 C68 19 58 17 48 19 "
               "C38 21 31 26 26 32 C21 34 16 36 13 38 Z", look.hair)
        s.line("M36 14 C46 9 58 10 66 15", colour=shade(look.hair, 1.6), width=1.8)
    elif hs == "shaved":
        s.fillpath("M15 34 C14 22 28 9 46 9 C60 9 70 15 73 24 C62 19 50 19 40 22 "
                   "C32 25 25 29 20 34 Z", look.hair, opacity=0.35)
    if look.face == "mask":
        main, trim = look.mask
        s.fillpath("M14 42 C12 21 28 9 46 9 C63 9 74 19 76 32 L77 36 C81 39 83 44 79 48 "
                   "C77 49 74 49 70 50 C60 51 50 50 40 52 C32 54 22 55 16 50 Z", main,
                   stroke=OUTLINE, sw=DETAIL)
        s.fillpath("M47 26 C55 20 66 22 70 28 C66 30 60 31 55 31 C51 31 48 30 47 26 Z",
                   trim, stroke=OUTLINE, sw=1.6)
        s.fillpath("M43 46 C46 40 54 38 60 40 C56 44 50 46 43 46 Z", trim,
                   stroke=OUTLINE, sw=1.6)
        s.line("M46 9 C40 20 30 34 24 50", colour=trim, width=3.2)
        s.line("M46 9 C40 20 30 34 24 50", width=1.2)
        s.fillpath("M16 28 L22 23 L25 31 Z", trim, stroke=OUTLINE, sw=1.4)
        # The mask covers the ear too.
        s.group_break()
        s.ellipse(28, 44, 6, 8, main, ow=2.6)
        s.line("M30 40 C26 42 26 47 30 49", width=1.8)
    # Eyes: near and far, pupils to the right.
    for cx, cy, rx, ry, pr in ((55, 36, 6.4, 7.6, 3.3), (69.5, 35, 4.2, 6.8, 2.7)):
        s.oval(cx, cy, rx, ry, "#ffffff", stroke=OUTLINE, sw=2)
        s.dot(cx + rx * 0.38, cy + 1, pr, OUTLINE)
        s.dot(cx + rx * 0.38 + pr * 0.35, cy - 0.2, pr * 0.32, "#ffffff")
    # Determined brows.
    s.line("M46 25 L61 29", width=4.2)
    s.line("M65 29 L74 25", width=3.6)
    # Nose tip hint and the grin with its mouthguard.
    s.line("M76 45 C75 47 73 47 72 46", width=1.8)
    s.fillpath("M59 56 C64 58 70 58 76 55 C75 61 70 64 65 63 C61 62 59 59 59 56 Z",
               look.mouthguard, stroke=OUTLINE, sw=2.2)
    s.line("M63 58.5 L63.5 61.5 M67.5 59 L67.8 62.5 M71.5 58.3 L71.3 61.5", width=1.2)
    if look.face == "plaster":
        s.fillpath("M49 47 L58 44 L60 49 L51 52 Z", "#f7e3b5", stroke=OUTLINE, sw=1.8)
        s.line("M52 47.5 L56 46.3 M53 50 L57 48.8", width=1.1)
    elif look.face == "scar":
        s.line("M58 22 L61 33", width=1.6, colour="#b4555a")
        s.line("M57 26 L61 25 M58 30 L62 29", width=1.3, colour="#b4555a")
    elif look.face == "beard":
        s.fillpath("M34 64 C40 70 46 71 52 70 C56 69 58 66 60 62 C64 66 72 66 77 60 "
                   "C77 68 72 75 63 76 C54 78 45 78 38 75 Z", look.hair)
        s.line("M66 65 C69 66 72 65 75 63", width=1.5, colour=shade(look.hair, 1.6))
    # Cheek glow keeps the face warm under dark tints too.
    s.oval(58, 49, 5, 3, "#ff8a8a", opacity=0.35)
    return sk, s


# ---------------------------------------------------------------------------
# body (torso with neck and trunks)


def body(look, skin_colour=None):
    skin = skin_colour or look.skin
    m = look.muscle
    sk = Sprite(*CANVAS["body"])
    s = Sprite(*CANVAS["body"])
    # Neck, behind the head.
    sk.limb([(49, 8), (50, 20)], 16 + 2.2 * m, skin)
    sk.group_break()
    top = 20 - 1.6 * m         # shoulder line
    sb = 29 - 6 * m            # back shoulder
    sf = 64 + 4 * m          # front shoulder
    cf = 68 + 4.6 * m            # chest front
    tuck = 65 + 2.4 * m        # under the chest
    bf = 67 + 0.6 * m          # belly
    wf = 63 + 1.2 * m          # waist front
    wb = 33 - 1.2 * m          # waist back
    torso = (f"M{sb + 8} {top} L{sf - 8} {top} Q{sf + 2} {top} {sf + 2} {top + 9} "
             f"Q{cf} {top + 10} {cf} {top + 19} Q{cf} {top + 27} {tuck} {top + 29} "
             f"Q{bf} {top + 32} {bf} 50 Q{bf} 58 {wf} 62 L{wb} 62 "
             f"Q{wb - 2} 46 {sb + 2} {top + 18} Q{sb - 1} {top + 10} {sb + 1} {top + 5} "
             f"Q{sb + 3} {top} {sb + 8} {top} Z")
    sk.path(torso, skin)
    if m >= 1.5:
        # Trapezius slopes from the shoulders up to the neck.
        rise = 3 * m
        sk.path(f"M{sb + 6} {top + 3} Q{40} {top - rise} {50} {top - rise} "
                f"Q{60} {top - rise} {sf - 6} {top + 3} Z", skin)
    # Muscle lines grow with the skin; they lie on the skin, under the trunks.
    if m < 0.5:
        sk.line(f"M{tuck - 9} {top + 24} Q{tuck - 4} {top + 28} {tuck} {top + 26}", width=1.8)
        sk.dot(60, 54, 1.3, OUTLINE)
    else:
        sk.line(f"M{44 - 2 * m} {top + 21} Q{(44 + cf) / 2} {top + 31 + m} {tuck + 1} {top + 28}",
                width=2.2)
        sk.line(f"M{sf - 4} {top + 4} Q{sf - 8} {top + 12} {sf - 6} {top + 18}", width=1.6,
                opacity=0.7)
    if m >= 1.5:
        y0 = top + 36 + m
        for k in range(3):
            y = y0 + k * 6
            if y > 57:
                break
            sk.line(f"M{54 + m} {y} Q{58 + m} {y + 1.5} {62 + m} {y - 0.5}", width=1.6)
        sk.line(f"M{58 + m} {y0 - 3} L{58 + m} {min(57, y0 + 13)}", width=1.5)
    if m >= 2.5:
        sk.line(f"M{sb + 5} {top + 15} Q{sb + 9} {top + 30} {wb + 3} 54", width=1.5, opacity=0.7)
    # Trunks: waistband and two short legs with a notch between them.
    tb, tf = wb - 2, wf + 2
    trunks = (f"M{tb} 56 L{tf} 56 L{tf + 4} 86 L{53} 88 L{48} 80 L{43} 88 L{tb - 3} 86 Z")
    s.path(trunks, look.trunks)
    s.group_break()
    s.fillpath(f"M{tb} 55 L{tf} 55 L{tf + 0.6} 62 L{tb - 0.4} 62 Z", look.band,
               stroke=OUTLINE, sw=2)
    if look.stripe:
        s.fillpath(f"M{tf - 1} 62.5 L{tf + 2} 62.5 L{tf + 5} 85.5 L{tf + 1.5} 86 Z", look.stripe)
    s.line(f"M48 66 L48 80", width=1.8)
    if look.belt:
        # Title belt over the waistband: gold strap with a big front plate.
        s.fillpath(f"M{tb - 1} 53 L{tf + 1} 53 L{tf + 1.6} 63 L{tb - 1.6} 63 Z", "#ffc93c",
                   stroke=OUTLINE, sw=2)
        s.oval(59, 58, 9, 7, "#ffc93c", stroke=OUTLINE, sw=2)
        s.oval(59, 58, 5.5, 4, "#fff1a8", stroke=OUTLINE, sw=1.4)
        s.dot(59, 58, 2, "#e8473f", stroke=OUTLINE, sw=1)
        s.dot(45, 58, 1.4, OUTLINE)
        s.dot(38, 58, 1.4, OUTLINE)
    if look.emblem == "star":
        s.fillpath(_star(58, 72, 6, 2.6), look.emblem_colour, stroke=OUTLINE, sw=1.5)
    elif look.emblem == "flame":
        s.fillpath("M52 85 C48 80 51 75 54 71 C54 75 57 74 57 70 C61 74 63 79 60 85 Z",
                   look.emblem_colour, stroke=OUTLINE, sw=1.5)
    return sk, s


def _star(cx, cy, r, ri, n=5):
    import math
    pts = []
    for i in range(2 * n):
        a = -math.pi / 2 + i * math.pi / n
        rr = r if i % 2 == 0 else ri
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return "M" + " L".join(f"{x:.2f} {y:.2f}" for x, y in pts) + " Z"


# ---------------------------------------------------------------------------
# arms: shoulder at the top, bare fist at the bottom (gloves cover it)


def arm(look, far, skin_colour=None):
    skin = _c(skin_colour or look.skin, far)
    m = look.muscle
    s = Sprite(*CANVAS["arm"])
    sx, sy = JOINT["arm"]
    ex, ey = 19.5, 34          # elbow, bent towards the sprite's left
    wx, wy = 23, 49            # wrist
    fx, fy = ATTACH[("arm", "glove")]
    up = 13 + 4 * m
    fore = 11.5 + 3 * m
    s.circle(sx, sy + 1, up / 2 + 1.5, skin)
    s.limb([(sx, sy + 2), (ex, ey)], up, skin)
    s.limb([(ex, ey), (wx, wy)], fore, skin)
    if m >= 0.5:
        # Biceps bulge on the side that faces up in the guard pose.
        s.ellipse(sx + 2.5 + m * 0.9, sy + 12, 3.5 + 2.2 * m, 7 + 1.4 * m, skin)
    # Bare fist: a rounded block of curled fingers, knuckles away from the wrist.
    hw, top_y, bot = max(9.6 + 0.7 * m, fore / 2 + 1), fy - 9, fy + 9.5
    s.path(f"M{fx - hw + 5} {top_y} L{fx + hw - 5} {top_y} Q{fx + hw} {top_y} {fx + hw} {top_y + 5} "
           f"L{fx + hw} {bot - 6} Q{fx + hw} {bot} {fx + hw - 6} {bot} L{fx - hw + 6} {bot} "
           f"Q{fx - hw} {bot} {fx - hw} {bot - 6} L{fx - hw} {top_y + 5} Q{fx - hw} {top_y} {fx - hw + 5} {top_y} Z",
           skin)
    s.group_break()
    if m >= 0.5:
        s.line(f"M{sx + 3 + m} {sy + 20 + m} C{sx + 1} {sy + 22 + m} {sx - 2} {sy + 22} {sx - 4} {sy + 20}",
               width=1.6)
    if m >= 2.5:
        s.line(f"M{ex + 1} {ey + 2} C{ex + 3} {ey + 6} {wx} {wy - 6} {wx + 1} {wy - 2}",
               width=1.2, opacity=0.6)
    # Finger creases, the thumb folded over them, and the hand wrap at the wrist.
    for k in range(3):
        y = top_y + 6 + k * 4.6
        s.line(f"M{fx - hw} {y} L{fx - hw + 7} {y + 0.6}", width=1.6)
    s.line(f"M{fx + hw - 1} {top_y + 3} C{fx + 2} {top_y + 5} {fx - 1} {top_y + 8} {fx - 1} {top_y + 11}",
           width=1.7)
    s.line(f"M{fx - hw + 1.5} {top_y - 0.5} L{fx + hw - 1.5} {top_y - 0.5}", width=1.6)
    return s, None


# ---------------------------------------------------------------------------
# legs


def thigh(look, far, skin_colour=None):
    skin = _c(skin_colour or look.skin, far)
    m = look.muscle
    s = Sprite(*CANVAS["thigh"])
    hx, hy = JOINT["thigh"]
    kx, ky = ATTACH[("thigh", "shin")]
    w = 17 + 2.6 * m
    s.circle(hx, hy + 1, w / 2 + 1, skin)
    s.limb([(hx, hy + 2), (kx, ky - 1)], w, skin)
    s.circle(kx, ky, w / 2 - 1, skin)
    s.group_break()
    if m >= 1:
        s.line(f"M{hx + w * 0.35} {hy + 12} C{hx + w * 0.15} {hy + 20} {hx + w * 0.05} {ky - 6} {kx + 1} {ky - 3}",
               width=1.5, opacity=0.7)
    s.line(f"M{kx - 3} {ky + 2} C{kx} {ky + 4} {kx + 3} {ky + 3} {kx + 5} {ky + 1}", width=1.5)
    return s, None


def shin(look, far, skin_colour=None):
    skin = _c(skin_colour or look.skin, far)
    boots = _c(look.boots, far)
    sole = _c(look.sole, far)
    m = look.muscle
    sk = Sprite(*CANVAS["shin"])
    s = Sprite(*CANVAS["shin"])
    kx, ky = JOINT["shin"]
    w = 15 + 2.2 * m
    sk.limb([(kx, ky), (kx + 1, 34)], w, skin)
    if m >= 1:
        sk.ellipse(kx - 1.5, ky + 12, w / 2 + 0.5, 9, skin)
    # High-top boxing boot, toe to the right.
    bw = w / 2 + 2
    s.path(f"M{kx - bw} 28 L{kx + bw} 28 L{kx + bw + 1} 40 C{kx + bw + 10} 40 {47} 43 {48} 49 "
           f"L48 54 L{kx - bw - 1} 54 Z", boots)
    s.group_break()
    s.fillpath(f"M{kx - bw - 1} 49.5 L48 49.5 L48 54 L{kx - bw - 1} 54 Z", sole)
    s.line(f"M{kx - bw - 1} 49.5 L48 49.5", width=1.8)
    s.fillpath(f"M{kx - bw} 28 L{kx + bw} 28 L{kx + bw + 0.2} 32 L{kx - bw - 0.2} 32 Z", sole,
               stroke=OUTLINE, sw=1.8)
    for i in range(3):
        y = 35 + i * 4
        s.line(f"M{kx + bw - 6} {y} L{kx + bw + 1} {y + 1.5}", width=1.5,
               colour=shade(sole, 1.0))
        s.line(f"M{kx + bw - 6} {y} L{kx + bw + 1} {y + 1.5}", width=0.8)
    return sk, s


def parts(look, skin_colour=None):
    """The eight parts of a skin, keyed by rig part name: each a pair of the
    skin picture (what the body colour tints: skin, its outline and the lines
    on it) and the clothes picture drawn over it untinted (trunks, boots,
    hair, face; None for a bare part)."""
    return {
        "head": head(look, skin_colour),
        "body": body(look, skin_colour),
        "leftArm": arm(look, True, skin_colour),
        "rightArm": arm(look, False, skin_colour),
        "leftLeg": thigh(look, True, skin_colour),
        "rightLeg": thigh(look, False, skin_colour),
        "leftLeg2": shin(look, True, skin_colour),
        "rightLeg2": shin(look, False, skin_colour),
    }
