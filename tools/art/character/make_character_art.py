#!/usr/bin/env python3
"""Writes the boxer's art, his rig and the character catalogue.

Run from anywhere: python3 tools/art/character/make_character_art.py
Outputs (all committed; the game never runs this script):
  assets/art/boxer/skin_N/<part>.svg      eight cut-out parts per skin (the skin, tinted)
  assets/art/boxer/skin_N/<part>_clothes.svg  what is drawn over a part untinted
  assets/art/items/hats/hat_NN.svg        worn and shop picture of each hat
  assets/art/items/gloves/gloves_NN*.svg  shop pair, left hand, right hand
  assets/art/items/tattoos/tattoo_NN.svg  worn and shop picture of each tattoo
  assets/art/items/skins/skin_N.svg       shop portrait of each skin
  assets/rig/boxer.json                   parts, pivots, drawing order, anchors
  assets/catalogue/items.json, skins.json, colors.json, tracks.json
"""

import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from svgkit import compose  # noqa: E402
import boxer_parts as bp    # noqa: E402
import items_art as it      # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
ART = os.path.join(ROOT, "assets", "art")

NATURAL = (1.0, 0.84, 0.70)   # colour 0; also the skin tone of the shop portraits
UI_BUTTON_BOX = (120, 110)    # picture box on a shop button (150 px cell)
UI_PANEL_BOX = (260, 240)     # picture box on the buy panel

# Rig: part -> (parent, canvas kind, attach key, default rotation, sorting order).
# Listed parents first. Rotation in degrees, counter-clockwise positive.
RIG_PARTS = [
    ("body", None, "body", None, 0.0, 10),
    ("head", "body", "head", ("body", "head"), 0.0, 12),
    ("leftArm", "body", "arm", ("body", "leftArm"), 80.0, 2),
    ("rightArm", "body", "arm", ("body", "rightArm"), 116.0, 20),
    ("leftLeg", "body", "thigh", ("body", "leftLeg"), -13.0, 5),
    ("leftLeg2", "leftLeg", "shin", ("thigh", "shin"), 9.0, 4),
    ("rightLeg", "body", "thigh", ("body", "rightLeg"), 11.0, 7),
    ("rightLeg2", "rightLeg", "shin", ("thigh", "shin"), -9.0, 6),
]
ANCHORS = [
    ("hat", "head", "head", ("head", "hat"), 14),
    ("tattoo", "body", "body", ("body", "tattoo"), 11),
    ("leftGlove", "leftArm", "arm", ("arm", "glove"), 3),
    ("rightGlove", "rightArm", "arm", ("arm", "glove"), 21),
]


def r4(v):
    return round(v + 0.0, 4)


def local_of(kind, point):
    """A canvas point of a part as a local position relative to that part's pivot."""
    jx, jy = bp.JOINT[kind]
    return [r4((point[0] - jx) / 100.0), r4((jy - point[1]) / 100.0)]


def pivot_of(kind):
    w, h = bp.CANVAS[kind]
    jx, jy = bp.JOINT[kind]
    return [r4(jx / w), r4(1 - jy / h)]


def write(rel, text):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as fh:
        fh.write(text)


def _dump(v, ind):
    """JSON with objects one field per line and short lists of numbers on one line."""
    pad = "  " * ind
    if isinstance(v, dict):
        if not v:
            return "{}"
        items = [f'{pad}  {json.dumps(k)}: {_dump(x, ind + 1)}' for k, x in v.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(v, list):
        if all(isinstance(x, (int, float)) and not isinstance(x, bool) for x in v):
            return "[" + ", ".join(json.dumps(x) for x in v) + "]"
        if not v:
            return "[]"
        items = [pad + "  " + _dump(x, ind + 1) for x in v]
        return "[\n" + ",\n".join(items) + "\n" + pad + "]"
    return json.dumps(v, ensure_ascii=False)


def write_json(rel, obj):
    write(rel, _dump(obj, 0) + "\n")


def fit(w, h, box):
    k = min(box[0] / w, box[1] / h)
    return [round(w * k), round(h * k)]


def rotate(v, deg):
    a = math.radians(deg)
    return (v[0] * math.cos(a) - v[1] * math.sin(a), v[0] * math.sin(a) + v[1] * math.cos(a))


# ---------------------------------------------------------------------------
# rig and its forward kinematics (used to stand the boxer on the ground)


def build_rig():
    parts = []
    for name, parent, kind, attach, rot, order in RIG_PARTS:
        entry = {"name": name, "parent": parent or "", "kind": kind}
        if attach:
            pkind = "body" if parent == "body" else "thigh"
            entry["position"] = local_of(pkind, bp.ATTACH[attach])
        else:
            entry["position"] = [0.0, 0.0]
        entry["rotation"] = rot
        entry["pivot"] = pivot_of(kind)
        entry["order"] = order
        parts.append(entry)
    # Stand on the ground: the lowest sole point of the default pose at y = 0.
    world = {}
    for p in parts:
        if not p["parent"]:
            world[p["name"]] = ((0.0, 0.0), p["rotation"])
        else:
            (px, py), prot = world[p["parent"]]
            ox, oy = rotate(p["position"], prot)
            world[p["name"]] = ((px + ox, py + oy), prot + p["rotation"])
    lowest = 0.0
    w, h = bp.CANVAS["shin"]
    for leg in ("leftLeg2", "rightLeg2"):
        (px, py), rot = world[leg]
        for cx in (4, w - 4):
            lx, ly = local_of("shin", (cx, 54))
            ox, oy = rotate((lx, ly), rot)
            lowest = min(lowest, py + oy)
    parts[0]["position"] = [0.0, r4(-lowest)]
    # Top of the head, for the documented height.
    (hx, hy), hrot = world["head"]
    top = -lowest + hy + local_of("head", (44, 8))[1]
    anchors = []
    reach = {}
    for name, parent, kind, attach, order in ANCHORS:
        pos = local_of(kind, bp.ATTACH[attach])
        anchors.append({"name": name, "parent": parent, "position": pos, "rotation": 0.0, "order": order})
        (px, py), prot = world[parent]
        ox, oy = rotate(pos, prot)
        reach[name] = (px + ox, py + oy - lowest)
    return parts, anchors, top, reach


def rig_json(parts, anchors, top, reach):
    about = {
        "what": "Cut-out rig of the boxer: eight part renderers and four anchors. "
                "Every skin's picture of a part has the same canvas, so these values hold for all skins.",
        "units": "World units, y up; 100 SVG units = 1 world unit.",
        "character": "The character's origin is the ground point under the boxer. Default pose faces right "
                     "(he stands left of the column); a scale of (-1, 1) on the character mirrors him.",
        "position": "Local position of the part's pivot in its parent's frame, whose origin is the parent's "
                    "pivot (the character's origin for the root part 'body').",
        "rotation": "Local rotation of the default pose in degrees, counter-clockwise positive; "
                    "strike animations turn the parts about their pivots.",
        "pivot": "The joint in the sprite's own normalised coordinates: x from the left edge, "
                 "y from the BOTTOM edge (0..1). The sprite rotates about it.",
        "order": "Sorting order; higher is drawn in front. leftArm/leftLeg are the far limbs (behind the "
                 "body), rightArm/rightLeg the near ones.",
        "anchors": "Child renderers of a part. 'hat' (hatPos) on the head and 'tattoo' (tatooPos) on the "
                   "body: their sprites are centred, and a worn item's pos1 and rot1 replace the anchor's "
                   "position and rotation (pos1 is in the same parent frame; position here is the reference "
                   "point the items were fitted to). 'leftGlove'/'rightGlove' sit on the fists and keep this "
                   "placement; glove sprites are centred on the fist and drawn in the arm's frame.",
        "height": f"About {top:.2f} world units from the soles to the top of the head, without a hat.",
        "spriteSize": "Canvas of each part's SVG in world units (identical for every skin).",
        "reach": "Default pose, from the character's origin: near glove centre at (%.2f, %.2f), far glove "
                 "centre at (%.2f, %.2f); a glove is about 0.46 x 0.51. The figure spans about x -0.4 to %.2f."
                 % (reach["rightGlove"] + reach["leftGlove"] + (reach["rightGlove"][0] + 0.26,)),
    }
    out_parts = []
    for p in parts:
        w, h = bp.CANVAS[p["kind"]]
        out_parts.append({
            "name": p["name"], "parent": p["parent"], "position": p["position"],
            "rotation": p["rotation"], "pivot": p["pivot"], "order": p["order"],
            "spriteSize": [w / 100.0, h / 100.0],
        })
    return {"about": about, "parts": out_parts, "anchors": anchors}


# ---------------------------------------------------------------------------
# pictures


def skin_paths(sid, dressed):
    """The skin record's pictures: a part each, and the clothes layer of the
    parts in `dressed`."""
    paths = {name: f"boxer/skin_{sid}/{name}" for name, *_ in RIG_PARTS}
    paths.update({f"{name}Clothes": f"boxer/skin_{sid}/{name}_clothes" for name, *_ in RIG_PARTS
                  if name in dressed})
    return paths


def whole(pair):
    """A part's skin and clothes pictures as one drawing."""
    skin, clothes = pair
    return skin.inner() + (clothes.inner() if clothes else "")


def portrait(sid, look):
    tone = "#%02x%02x%02x" % tuple(round(c * 255) for c in NATURAL)
    colour = tone if sid <= 3 else None
    ps = bp.parts(look, colour)
    bx, by = bp.ATTACH[("body", "head")]
    jx, jy = bp.JOINT["head"]
    ajx, ajy = bp.JOINT["arm"]
    groups = []
    # Fists up in the guard of the default pose.
    rots = {name: rot for name, _, _, _, rot, _ in RIG_PARTS}
    for part, key in (("leftArm", ("body", "leftArm")), ("rightArm", ("body", "rightArm"))):
        rot = -rots[part]
        if part == "rightArm":
            groups.append(("", whole(ps["body"])))
        ax, ay = bp.ATTACH[key]
        groups.append((f"translate({ax} {ay}) rotate({rot}) translate({-ajx} {-ajy})", whole(ps[part])))
    groups.append((f"translate({bx - jx} {by - jy})", whole(ps["head"])))
    svg = compose(100, 100, groups)
    return svg.replace('viewBox="0 0 100 100"', 'viewBox="-17 -64 134 134"')


def main():
    parts, anchors, top, reach = build_rig()
    write_json("assets/rig/boxer.json", rig_json(parts, anchors, top, reach))

    # Skins.
    skins = []
    shop_skins = []
    for sid, look in sorted(bp.LOOKS.items()):
        dressed = set()
        for name, (sprite, clothes) in bp.parts(look).items():
            write(f"assets/art/boxer/skin_{sid}/{name}.svg", sprite.svg())
            path = os.path.join(ART, f"boxer/skin_{sid}/{name}_clothes.svg")
            if clothes:
                write(f"assets/art/boxer/skin_{sid}/{name}_clothes.svg", clothes.svg())
                dressed.add(name)
            elif os.path.exists(path):
                os.remove(path)
        rec = {"id": sid, "name": look.name}
        rec.update(skin_paths(sid, dressed))
        skins.append(rec)
        write(f"assets/art/items/skins/skin_{sid}.svg", portrait(sid, look))
        shop_skins.append({
            "id": sid, "name": look.name, "sprite": f"items/skins/skin_{sid}",
            "price": 9999, "priceVideo": 0 if sid == 0 else 9999,
            "sizeUI": fit(100, 100, UI_BUTTON_BOX), "sizeUIonPanel": fit(100, 100, UI_PANEL_BOX),
            "type": "Skin",
        })
    write_json("assets/catalogue/skins.json", {"listSkin": skins})

    # Hats.
    hat_anchor = local_of("head", bp.ATTACH[("head", "hat")])
    none = it.none_picture("hat")
    write("assets/art/items/hats/hat_00.svg", none.svg())
    hats = [{"id": 0, "name": "No Hat", "sprite": "items/hats/hat_00", "price": 0, "priceVideo": 0,
             "sizeUI": fit(100, 100, UI_BUTTON_BOX), "sizeUIonPanel": fit(100, 100, UI_PANEL_BOX),
             "bothSide": False, "type": "Hat"}]
    for hid, name, build, price, video in it.HATS:
        s, sit, rot, both = build()
        write(f"assets/art/items/hats/hat_{hid:02d}.svg", s.svg())
        d = ((sit[0] - s.w / 2) / 100.0, (s.h / 2 - sit[1]) / 100.0)
        rd = rotate(d, rot)
        pos = [r4(hat_anchor[0] - rd[0]), r4(hat_anchor[1] - rd[1])]
        hats.append({"id": hid, "name": name, "sprite": f"items/hats/hat_{hid:02d}",
                     "price": price, "priceVideo": video, "pos1": pos, "rot1": float(rot),
                     "sizeUI": fit(s.w, s.h, UI_BUTTON_BOX),
                     "sizeUIonPanel": fit(s.w, s.h, UI_PANEL_BOX),
                     "bothSide": both, "type": "Hat"})

    # Gloves.
    write("assets/art/items/gloves/gloves_00.svg", it.none_picture("gloves").svg())
    gloves = [{"id": 0, "name": "Bare Fists", "sprite": "items/gloves/gloves_00", "price": 0,
               "priceVideo": 0, "sizeUI": fit(100, 100, UI_BUTTON_BOX),
               "sizeUIonPanel": fit(100, 100, UI_PANEL_BOX), "type": "Gloves"}]
    for gid, name, style, price, video in it.GLOVES:
        base = f"items/gloves/gloves_{gid:02d}"
        write(f"assets/art/{base}.svg", it.gloves_pair(style))
        write(f"assets/art/{base}_left.svg", it.glove(style, True))
        write(f"assets/art/{base}_right.svg", it.glove(style, False))
        gloves.append({"id": gid, "name": name, "sprite": base, "price": price,
                       "priceVideo": video, "sizeUI": fit(96, 64, UI_BUTTON_BOX),
                       "sizeUIonPanel": fit(96, 64, UI_PANEL_BOX), "type": "Gloves",
                       "sprite1": f"{base}_left", "sprite2": f"{base}_right"})

    # Tattoos.
    tat_anchor = local_of("body", bp.ATTACH[("body", "tattoo")])
    write("assets/art/items/tattoos/tattoo_00.svg", it.none_picture("tattoo").svg())
    tattoos = [{"id": 0, "name": "No Tattoo", "sprite": "items/tattoos/tattoo_00", "price": 0,
                "priceVideo": 0, "sizeUI": fit(100, 100, UI_BUTTON_BOX),
                "sizeUIonPanel": fit(100, 100, UI_PANEL_BOX), "type": "Tatoo"}]
    for tid, name, build, price, video in it.TATTOOS:
        s, off, rot = build()
        svg, tw, th = it.tattoo_svg(s)
        write(f"assets/art/items/tattoos/tattoo_{tid:02d}.svg", svg)
        pos = [r4(tat_anchor[0] + off[0] / 100.0), r4(tat_anchor[1] - off[1] / 100.0)]
        tattoos.append({"id": tid, "name": name, "sprite": f"items/tattoos/tattoo_{tid:02d}",
                        "price": price, "priceVideo": video, "pos1": pos, "rot1": float(rot),
                        "sizeUI": fit(tw, th, (90, 90)), "sizeUIonPanel": fit(tw, th, (200, 200)),
                        "type": "Tatoo"})

    write_json("assets/catalogue/items.json", {
        "listItem": hats, "listGloves": gloves, "listTatoo": tattoos, "listSkinShop": shop_skins})

    # Body colours: index = position; isLight picks black tattoo ink.
    colours = [
        ("natural", NATURAL, True), ("tan", (0.93, 0.70, 0.52), True),
        ("bronze", (0.78, 0.54, 0.38), True), ("brown", (0.56, 0.37, 0.25), False),
        ("ebony", (0.38, 0.25, 0.18), False), ("snow", (0.96, 0.96, 1.0), True),
        ("lime", (0.58, 0.88, 0.38), True), ("sky", (0.48, 0.74, 1.0), True),
        ("gold", (1.0, 0.82, 0.30), True), ("pink", (1.0, 0.62, 0.76), True),
        ("red", (0.92, 0.32, 0.27), False), ("violet", (0.60, 0.42, 0.88), False),
        ("slate", (0.40, 0.42, 0.50), False),
    ]
    write_json("assets/catalogue/colors.json", {"listColor": [
        {"index": i, "isLight": light, "myColor": [c[0], c[1], c[2], 1.0]}
        for i, (_, c, light) in enumerate(colours)]})

    # Upgrade tracks: level n is entry n; cost = coins to leave that level.
    timer = [(0, 0, 50), (1, 5, 100), (2, 10, 180), (3, 15, 280), (4, 20, 400), (5, 25, 550),
             (6, 30, 750), (7, 35, 1000), (8, 40, 0)]
    body = [(0, 0, 300), (1, 20, 800), (2, 50, 1500), (3, 100, 0)]
    write_json("assets/catalogue/tracks.json", {
        "statusTimer": {"title": "Timer", "description": "Reduce speed time bar by",
                        "status": [{"id": i, "status": float(s), "cost": c} for i, s, c in timer]},
        "statusBody": {"title": "Body", "description": "Punch power up by",
                       "status": [{"id": i, "status": float(s), "cost": c} for i, s, c in body]},
    })
    check_outputs()
    print(f"rig height {top:.3f}, body at {parts[0]['position']}")


FORBIDDEN = ("<text", "<filter", "<mask", "<clipPath", "<image", "class=", "<style", "font")


def check_outputs():
    """Every referenced sprite exists and uses only what the game's rasteriser supports."""
    problems = []
    refs = []
    items = json.load(open(os.path.join(ROOT, "assets/catalogue/items.json")))
    for lst in items.values():
        for e in lst:
            refs += [(f"items.json {e['type']} {e['id']}", e.get(k)) for k in ("sprite", "sprite1", "sprite2")]
    for e in json.load(open(os.path.join(ROOT, "assets/catalogue/skins.json")))["listSkin"]:
        refs += [(f"skins.json skin {e['id']}", e[name]) for name, *_ in RIG_PARTS]
        refs += [(f"skins.json skin {e['id']}", e.get(name + "Clothes")) for name, *_ in RIG_PARTS]
    sizes = {}
    for where, ref in refs:
        if not ref:
            continue
        path = os.path.join(ART, ref + ".svg")
        if not os.path.exists(path):
            problems.append(f"{where}: {ref}.svg is missing")
            continue
        text = open(path).read()
        head = text[:200]
        if not ('width="' in head and 'height="' in head and 'viewBox="' in head):
            problems.append(f"{ref}.svg: needs width, height and viewBox")
        for bad in FORBIDDEN:
            if bad in text:
                problems.append(f"{ref}.svg: uses {bad}")
        if ref.startswith("boxer/"):
            part = ref.rsplit("/", 1)[1].removesuffix("_clothes")
            size = head.split('width="')[1].split('"')[0], head.split('height="')[1].split('"')[0]
            if sizes.setdefault(part, size) != size:
                problems.append(f"{ref}.svg: canvas {size} differs from the other skins' {sizes[part]}")
    if problems:
        sys.exit("\n".join(problems))


if __name__ == "__main__":
    main()
