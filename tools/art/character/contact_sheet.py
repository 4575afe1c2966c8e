#!/usr/bin/env python3
"""Contact sheet of the character art, drawn with the game's own rasteriser.

Loads the rig and the catalogue, rasterises every SVG with SDL2_image (the
same nanosvg the game uses), assembles the boxer per the rig with SDL's
software renderer (rotation about the pivot, colour modulation as the body
tint) and writes a PNG. A development aid: the game does not need it.

  python3 tools/art/character/contact_sheet.py OUT.png [--scale PX_PER_UNIT]
"""

import ctypes as C
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))

sdl = C.CDLL("libSDL2-2.0.so.0")
img = C.CDLL("libSDL2_image-2.0.so.0")


class Rect(C.Structure):
    _fields_ = [("x", C.c_int), ("y", C.c_int), ("w", C.c_int), ("h", C.c_int)]


class FRect(C.Structure):
    _fields_ = [("x", C.c_float), ("y", C.c_float), ("w", C.c_float), ("h", C.c_float)]


class FPoint(C.Structure):
    _fields_ = [("x", C.c_float), ("y", C.c_float)]


sdl.SDL_RWFromFile.restype = C.c_void_p
sdl.SDL_RWFromFile.argtypes = [C.c_char_p, C.c_char_p]
img.IMG_LoadSizedSVG_RW.restype = C.c_void_p
img.IMG_LoadSizedSVG_RW.argtypes = [C.c_void_p, C.c_int, C.c_int]
sdl.SDL_CreateRGBSurfaceWithFormat.restype = C.c_void_p
sdl.SDL_CreateRGBSurfaceWithFormat.argtypes = [C.c_uint32, C.c_int, C.c_int, C.c_int, C.c_uint32]
sdl.SDL_CreateSoftwareRenderer.restype = C.c_void_p
sdl.SDL_CreateSoftwareRenderer.argtypes = [C.c_void_p]
sdl.SDL_CreateTextureFromSurface.restype = C.c_void_p
sdl.SDL_CreateTextureFromSurface.argtypes = [C.c_void_p, C.c_void_p]
sdl.SDL_SetRenderDrawColor.argtypes = [C.c_void_p, C.c_uint8, C.c_uint8, C.c_uint8, C.c_uint8]
sdl.SDL_RenderClear.argtypes = [C.c_void_p]
sdl.SDL_RenderFillRect.argtypes = [C.c_void_p, C.POINTER(Rect)]
sdl.SDL_RenderCopyExF.argtypes = [C.c_void_p, C.c_void_p, C.c_void_p, C.POINTER(FRect),
                                  C.c_double, C.POINTER(FPoint), C.c_int]
sdl.SDL_SetTextureColorMod.argtypes = [C.c_void_p, C.c_uint8, C.c_uint8, C.c_uint8]
sdl.SDL_SetTextureBlendMode.argtypes = [C.c_void_p, C.c_int]
sdl.SDL_RenderPresent.argtypes = [C.c_void_p]
img.IMG_SavePNG.argtypes = [C.c_void_p, C.c_char_p]
sdl.SDL_FreeSurface.argtypes = [C.c_void_p]
sdl.SDL_GetError.restype = C.c_char_p

PIXELFORMAT_ARGB8888 = 0x16362004
BLEND = 1
FLIP_H = 1


def load_json(rel):
    with open(os.path.join(ROOT, rel)) as fh:
        return json.load(fh)


def svg_size(path):
    with open(path) as fh:
        head = fh.read(300)
    w = float(head.split('width="')[1].split('"')[0])
    h = float(head.split('height="')[1].split('"')[0])
    return w, h


class Sheet:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.surf = sdl.SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, PIXELFORMAT_ARGB8888)
        self.ren = sdl.SDL_CreateSoftwareRenderer(self.surf)
        self.cache = {}

    def tex(self, sprite, wpx, hpx):
        key = (sprite, wpx, hpx)
        if key not in self.cache:
            path = os.path.join(ROOT, "assets", "art", sprite + ".svg")
            rw = sdl.SDL_RWFromFile(path.encode(), b"rb")
            s = img.IMG_LoadSizedSVG_RW(rw, wpx, hpx)
            if not s:
                raise RuntimeError(f"{path}: {sdl.SDL_GetError()}")
            t = sdl.SDL_CreateTextureFromSurface(self.ren, s)
            sdl.SDL_SetTextureBlendMode(t, BLEND)
            sdl.SDL_FreeSurface(s)
            self.cache[key] = t
        return self.cache[key]

    def fill(self, x, y, w, h, rgba):
        sdl.SDL_SetRenderDrawColor(self.ren, *rgba)
        sdl.SDL_RenderFillRect(self.ren, C.byref(Rect(int(x), int(y), int(w), int(h))))

    def draw(self, sprite, cx, cy, scale, angle_ccw=0.0, pivot=(0.5, 0.5), tint=(255, 255, 255),
             flip=False, size=None):
        """Draws a sprite with its pivot at screen (cx, cy); size in px overrides the SVG size."""
        path = os.path.join(ROOT, "assets", "art", sprite + ".svg")
        if size:
            wpx, hpx = size
        else:
            w, h = svg_size(path)
            wpx, hpx = max(1, round(w / 100 * scale)), max(1, round(h / 100 * scale))
        t = self.tex(sprite, wpx, hpx)
        sdl.SDL_SetTextureColorMod(t, *tint)
        px = pivot[0] * wpx
        py = (1 - pivot[1]) * hpx
        if flip:
            px = wpx - px
        dst = FRect(cx - px, cy - py, wpx, hpx)
        centre = FPoint(px, py)
        sdl.SDL_RenderCopyExF(self.ren, t, None, C.byref(dst), -angle_ccw,
                              C.byref(centre), FLIP_H if flip else 0)

    def save(self, out):
        sdl.SDL_RenderPresent(self.ren)
        img.IMG_SavePNG(self.surf, out.encode())


def rotate(v, deg):
    a = math.radians(deg)
    return (v[0] * math.cos(a) - v[1] * math.sin(a), v[0] * math.sin(a) + v[1] * math.cos(a))


def boxer(sheet, rig, items, skin, colour, hat, gloves, tattoo, ox, oy, scale, mirror=False,
          pose=None):
    """Draws the dressed boxer with his origin (ground point) at screen (ox, oy)."""
    pose = pose or {}
    sx = -1 if mirror else 1
    world = {}
    draws = []
    for p in rig["parts"]:
        rot = p["rotation"] + pose.get(p["name"], 0.0)
        if not p["parent"]:
            pos, wrot = tuple(p["position"]), rot
        else:
            ppos, prot = world[p["parent"]]
            o = rotate(p["position"], prot)
            pos, wrot = (ppos[0] + o[0], ppos[1] + o[1]), prot + rot
        world[p["name"]] = (pos, wrot)
        draws.append((p["order"], "part", p, pos, wrot))
    for a in rig["anchors"]:
        draws.append((a["order"], "anchor", a, None, None))
    cdata = colour
    tint_c = cdata["myColor"] if skin["id"] <= 3 else [1, 1, 1, 1]
    tint = tuple(round(255 * c) for c in tint_c[:3])
    ink = (0, 0, 0) if cdata["isLight"] else (255, 255, 255)

    def screen(pos):
        return ox + sx * pos[0] * scale, oy - pos[1] * scale

    for order, what, p, pos, wrot in sorted(draws, key=lambda d: d[0]):
        if what == "part":
            x, y = screen(pos)
            sheet.draw(skin[p["name"]], x, y, scale, sx * wrot, p["pivot"], tint, flip=mirror)
            continue
        ppos, prot = world[p["parent"]]
        if p["name"] == "hat":
            if hat["id"] == 0:
                continue
            lp, lr, spr, col = hat["pos1"], hat["rot1"], hat["sprite"], (255, 255, 255)
        elif p["name"] == "tattoo":
            if tattoo["id"] == 0 or skin["id"] == 0:
                continue
            lp, lr, spr, col = tattoo["pos1"], tattoo["rot1"], tattoo["sprite"], ink
        else:
            if gloves["id"] == 0:
                continue
            lp, lr = p["position"], p["rotation"]
            spr = gloves["sprite1"] if p["name"] == "leftGlove" else gloves["sprite2"]
            col = (255, 255, 255)
        o = rotate(lp, prot)
        x, y = screen((ppos[0] + o[0], ppos[1] + o[1]))
        sheet.draw(spr, x, y, scale, sx * (prot + lr), (0.5, 0.5), col, flip=mirror)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "contact_sheet.png"
    scale = 150.0
    if "--scale" in sys.argv:
        scale = float(sys.argv[sys.argv.index("--scale") + 1])
    rig = load_json("assets/rig/boxer.json")
    items = load_json("assets/catalogue/items.json")
    skins = load_json("assets/catalogue/skins.json")["listSkin"]
    colours = load_json("assets/catalogue/colors.json")["listColor"]
    hats, gloves, tats = items["listItem"], items["listGloves"], items["listTatoo"]

    only_boxers = "--boxers" in sys.argv
    cell_w, cell_h = int(2.0 * scale), int(2.6 * scale)
    cols = 5
    rows_boxers = 3
    icon = 110
    icon_rows = math.ceil(len(hats) / 10) + math.ceil(len(gloves) / 10) + math.ceil(len(tats) / 10) + 1
    if only_boxers:
        rows_boxers, icon_rows = 1, 0
    W = cols * cell_w
    H = rows_boxers * cell_h + icon_rows * (icon + 30) + 40
    sheet = Sheet(W, H)
    sheet.fill(0, 0, W, H, (255, 236, 214, 255))

    # Row 1: every skin, default colour, dressed. Row 2: skins in other colours.
    # Row 3: mirrored boxers and a punch pose.
    for r in range(rows_boxers):
        for c in range(cols):
            n = r * cols + c
            skin = skins[c % len(skins)]
            colour = colours[(0 if r == 0 else (n * 3 + 1)) % len(colours)]
            hat = hats[1 + (n * 5) % (len(hats) - 1)]
            glove = gloves[1 + (n * 3) % (len(gloves) - 1)]
            tat = tats[1 + (n * 2) % (len(tats) - 1)]
            x0, y0 = c * cell_w, r * cell_h
            shade = (255, 226, 196, 255) if (r + c) % 2 else (250, 214, 178, 255)
            sheet.fill(x0, y0, cell_w, cell_h, shade)
            pose = None
            mirror = r == 2 and c % 2 == 1
            if r == 2 and c % 2 == 0:
                pose = {"rightArm": -14, "leftArm": 10, "body": -4}
            boxer(sheet, rig, items, skin, colour, hat, glove, tat,
                  x0 + cell_w / 2 - (0 if not mirror else 0) - scale * 0.12 * (-1 if mirror else 1),
                  y0 + cell_h - 0.15 * scale, scale, mirror, pose)
    # Icons at shop-button size.
    y = rows_boxers * cell_h + 20
    for lst in (hats, gloves, tats, items["listSkinShop"]) if not only_boxers else ():
        x = 20
        for k, e in enumerate(lst):
            if k and k % 10 == 0:
                y += icon + 30
                x = 20
            sheet.fill(x - 4, y - 4, icon + 8, icon + 8, (255, 250, 240, 255))
            w, h = e["sizeUI"]
            sheet.draw(e["sprite"], x + icon / 2, y + icon / 2, 1, size=(w * icon // 130, h * icon // 130))
            x += icon + 24
        y += icon + 30
    sheet.save(out)
    print(out)


if __name__ == "__main__":
    main()
