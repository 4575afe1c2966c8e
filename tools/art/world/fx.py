"""Effects and world layers: coin, sparkles, strike bursts, hit flash, the
column's shadow, the backdrop sprites and the parallax tiles.

World units again: 100 SVG units per world unit.
"""

import math
import random

from svgkit import (INK, PAL, blob, circle, ellipse, group, lin_grad, line, path, poly, rad_grad,
                    rect, star_points, svg, f)


def coin():
    # 0.45 units across: a gold disc with a rim, a shine and a star.
    b = [circle(22.5, 22.5, 20, fill=PAL["gold_d"], stroke=INK, sw=4)]
    b.append(circle(22.5, 21, 16.5, fill=PAL["yellow"]))
    b.append(circle(22.5, 21, 12, stroke=PAL["gold"], sw=3))
    b.append(poly(star_points(22.5, 21.5, 8, 3.6, 5), fill=PAL["gold"], stroke=PAL["gold_d"], sw=1.5))
    b.append(path("M11,17 Q13,10 20,8", stroke=PAL["white"], sw=3, lc="round"))
    return svg(45, 45, b)


def sparkle_star():
    # One four-point twinkle, a particle of the coin pickup.
    b = [poly(star_points(20, 20, 18, 5, 4), fill=PAL["yellow_l"], stroke=INK, sw=2.5)]
    b.append(poly(star_points(20, 20, 10, 3, 4), fill=PAL["white"]))
    return svg(40, 40, b)


def coin_sparkle():
    # The whole pickup sparkle in one picture: a ring of twinkles around a glow.
    defs = [rad_grad("glow", [(0, PAL["yellow_l"], 0.9), (0.5, PAL["yellow"], 0.45), (1, PAL["yellow"], 0)])]
    b = [circle(50, 50, 46, fill="url(#glow)")]
    b.append(circle(50, 50, 30, stroke=PAL["white"], sw=4, op=0.9))
    for k in range(6):
        a = math.radians(k * 60 - 90)
        r = 14 if k % 2 == 0 else 9
        x, y = 50 + 36 * math.cos(a), 50 + 36 * math.sin(a)
        b.append(poly(star_points(x, y, r, r * 0.3, 4), fill=PAL["white"], stroke=INK, sw=2))
    b.append(poly(star_points(50, 50, 16, 5, 4, rot=-45), fill=PAL["white"]))
    return svg(100, 100, b, defs)


def burst_star():
    # The strike burst's flash: a jagged comic impact star.
    b = [poly(star_points(70, 70, 66, 34, 11), fill=PAL["orange"], stroke=INK, sw=5)]
    b.append(poly(star_points(70, 70, 46, 26, 11, rot=-74), fill=PAL["yellow"]))
    b.append(circle(70, 70, 20, fill=PAL["white"]))
    return svg(140, 140, b)


def hit_flash():
    # The flash at the fist: a white-hot core with short spikes.
    defs = [rad_grad("hot", [(0, PAL["white"], 1), (0.55, PAL["yellow_l"], 0.9), (1, PAL["yellow"], 0)])]
    b = [circle(50, 50, 48, fill="url(#hot)")]
    b.append(poly(star_points(50, 50, 44, 16, 8, rot=-90), fill=PAL["yellow"], stroke=INK, sw=4))
    b.append(poly(star_points(50, 50, 28, 12, 8, rot=-67.5), fill=PAL["white"]))
    return svg(100, 100, b, defs)


def splinters():
    out = []
    shapes = [
        [(2, 9), (10, 3), (38, 5), (30, 11), (12, 14)],
        [(2, 8), (16, 2), (26, 6), (22, 12), (6, 13)],
        [(3, 5), (24, 2), (37, 9), (14, 13)],
    ]
    for s in shapes:
        b = [poly(s, fill="#d98d4a", stroke=INK, sw=3)]
        b.append(line([(s[0][0] + 6, 7), (s[2][0] - 6, 7)], stroke="#f4cf8e", sw=2))
        out.append(svg(40, 16, b))
    return out


def ice_shards():
    out = []
    shapes = [
        [(4, 24), (12, 3), (26, 10), (20, 27)],
        [(3, 16), (16, 2), (27, 20), (10, 27)],
        [(6, 6), (26, 4), (16, 26)],
    ]
    for s in shapes:
        b = [poly(s, fill="#bfeeff", stroke=INK, sw=3)]
        cx = sum(p[0] for p in s) / len(s)
        cy = sum(p[1] for p in s) / len(s)
        b.append(poly([(cx - 5, cy + 2), (cx - 1, cy - 7), (cx + 1, cy - 6), (cx - 3, cy + 3)], fill=PAL["white"]))
        out.append(svg(30, 30, b))
    return out


def sand_puffs():
    out = []
    # A dust puff, a clump of grains and a single grain.
    out.append(svg(48, 40, [blob([(16, 24, 12), (28, 16, 13), (34, 26, 10), (22, 30, 9)], "#f2d49a", sw=3)]))
    out.append(svg(36, 30, [blob([(12, 18, 8), (22, 12, 8), (24, 21, 7)], "#e3b66c", sw=3)]))
    out.append(svg(16, 16, [circle(8, 8, 5.5, fill="#d9a45c", stroke=INK, sw=2.5)]))
    return out


def rubber_bits():
    out = []
    shapes = [
        [(3, 6), (18, 2), (26, 10), (10, 16)],
        [(4, 4), (22, 6), (16, 18), (2, 14)],
        [(2, 8), (12, 2), (24, 8), (14, 14)],
    ]
    for s in shapes:
        b = [poly(s, fill="#4a4453", stroke=INK, sw=3)]
        b.append(line([(s[0][0] + 4, s[0][1] + 2), (s[1][0] - 4, s[1][1] + 2)], stroke="#6b6478", sw=2.5))
        out.append(svg(28, 20, b))
    return out


def shadow():
    # Soft ellipse under the column: a radial gradient fading to nothing.
    defs = [rad_grad("shade", [(0, INK, 0.45), (0.6, INK, 0.28), (1, INK, 0)])]
    return svg(240, 60, [ellipse(120, 30, 120, 30, fill="url(#shade)")], defs)


def backdrop():
    # Plain white, tinted by the target kind (colorTop / colorBot).
    return svg(100, 100, [rect(0, 0, 100, 100, fill=PAL["white"])])


def backdrop_fade():
    # White at the top fading out at the bottom: laid over the lower tint it
    # blends the upper tint into it without a seam.
    defs = [lin_grad("fade", [(0, PAL["white"], 1), (1, PAL["white"], 0)])]
    return svg(100, 100, [rect(0, 0, 100, 100, fill="url(#fade)")], defs)


TW = 1200   # width of every parallax tile (12 units)


def parallax_clouds():
    # Far layer. Every cloud lies inside the tile, so two tiles side by side
    # meet on empty sky and the seam cannot be seen.
    b = []
    for x, y, s in ((90, 140, 1.4), (420, 70, 0.9), (690, 180, 1.7), (1010, 110, 1.1)):
        b.append(blob([(x, y, 30 * s), (x + 34 * s, y - 18 * s, 34 * s), (x + 72 * s, y, 28 * s),
                       (x + 36 * s, y + 8 * s, 26 * s)], PAL["white"], sw=4))
    return svg(TW, 260, b)


def parallax_bunting():
    # Near layer: a rope of pennants. The rope leaves both ends at the same
    # height and slope, so tiles join into one endless garland.
    colours = [PAL["red"], PAL["yellow"], PAL["teal"], PAL["orange"], PAL["pink"], PAL["blue"]]
    b = []
    sag = 60
    spans = 2
    span_w = TW / spans
    flags = []
    for sp in range(spans):
        x0 = sp * span_w
        b.append(path("M%s,16 Q%s,%s %s,16" % (f(x0), f(x0 + span_w / 2), f(16 + 2 * sag), f(x0 + span_w)),
                      stroke=INK, sw=4))
        n = 9
        for k in range(n):
            t = (k + 0.5) / n
            x = x0 + t * span_w
            y = 16 + 4 * sag * t * (1 - t)  # height of the rope's curve at t
            c = colours[(sp * n + k) % len(colours)]
            flags.append(poly([(x - 18, y - 2), (x + 18, y - 2), (x, y + 44)], fill=c, stroke=INK, sw=3.5))
            flags.append(line([(x - 10, y + 4), (x + 10, y + 4)], stroke=PAL["white"], sw=3, op=0.6))
    return svg(TW, 170, b + flags)


def parallax_crowd():
    # Optional foreground: cheering fans in silhouette along the bottom edge.
    rnd = random.Random(7)
    b = []
    heads = []
    x = 40
    while x < TW - 60:
        h = rnd.uniform(60, 95)
        r = rnd.uniform(20, 27)
        heads.append((x, h, r))
        x += rnd.uniform(48, 62)
    body = []
    for x, h, r in heads:
        y = 180 - h
        body.append(rect(x - r * 1.3, y + r * 0.8, r * 2.6, 200, rx=r, fill=PAL["purple_d"]))
        body.append(circle(x, y, r, fill=PAL["purple_d"]))
    for i, (x, h, r) in enumerate(heads):
        if i % 4 == 1 and x + r * 1.9 + 14 < TW:
            y = 180 - h
            body.append(line([(x + r, y + r), (x + r * 1.8, y - r * 1.6)], stroke=PAL["purple_d"], sw=14))
            body.append(circle(x + r * 1.9, y - r * 1.8, 10, fill=PAL["red"], stroke=INK, sw=3))
    b.append(group(body))
    b.append(rect(0, 150, TW, 60, fill=PAL["purple_d"]))
    return svg(TW, 200, b)


def build(w):
    w.put("fx/coin", coin())
    w.put("fx/coin_sparkle", coin_sparkle())
    w.put("fx/sparkle_star", sparkle_star())
    w.put("fx/burst_star", burst_star())
    w.put("fx/hit_flash", hit_flash())
    for i, t in enumerate(splinters()):
        w.put("fx/burst_wood_%d" % (i + 1), t)
    for i, t in enumerate(ice_shards()):
        w.put("fx/burst_ice_%d" % (i + 1), t)
    for i, t in enumerate(sand_puffs()):
        w.put("fx/burst_sand_%d" % (i + 1), t)
    for i, t in enumerate(rubber_bits()):
        w.put("fx/burst_rubber_%d" % (i + 1), t)
    w.put("fx/shadow", shadow())
    w.put("world/backdrop", backdrop())
    w.put("world/backdrop_fade", backdrop_fade())
    w.put("world/parallax_clouds", parallax_clouds())
    w.put("world/parallax_bunting", parallax_bunting())
    w.put("world/parallax_crowd", parallax_crowd())
