"""The three 64x64 board tiles: one ground in three tones (neutral grass, the
player's darker grass, the enemy's paler trampled grass). They share one
seamless pattern, so any mix of them reads as one meadow."""
import math
import random

from PIL import Image, ImageChops

from .canvas import Canvas, colourise, rgba, tile_noise

T = 64

TONES = {
    "neutral": dict(dark=(66, 100, 46), light=(118, 152, 72), blade=(150, 186, 92),
                    blade_dark=(52, 82, 38), speck=(170, 196, 110)),
    "player": dict(dark=(40, 62, 44), light=(74, 102, 62), blade=(96, 130, 78),
                   blade_dark=(30, 48, 36), speck=(112, 140, 90)),
    "enemy": dict(dark=(124, 130, 74), light=(176, 176, 106), blade=(204, 198, 130),
                  blade_dark=(112, 112, 64), speck=(214, 204, 150)),
}


def base_pattern():
    a = tile_noise(T, 4, 11)
    b = tile_noise(T, 8, 12)
    c = tile_noise(T, 16, 13)
    v = Image.blend(Image.blend(c, b, 0.6), a, 0.5)
    # stretch contrast a little
    lo, hi = v.getextrema()
    return v.point(lambda p: int((p - lo) * 255 / max(1, hi - lo)))


def tufts(seed=21, count=80):
    """Little tufts of grass: a few short blades fanning out from one root."""
    rnd = random.Random(seed)
    out = []
    for _ in range(count):
        x, y = rnd.uniform(0, T), rnd.uniform(0, T)
        main = rnd.uniform(0, 2 * math.pi)
        blades = []
        for _ in range(rnd.randint(3, 5)):
            a = main + rnd.uniform(-0.9, 0.9)
            ln = rnd.uniform(2.2, 4.2)
            blades.append((a, ln))
        out.append((x, y, blades, rnd.random() < 0.65))
    return out


def specks(seed=31, count=14):
    rnd = random.Random(seed)
    return [(rnd.uniform(0, T), rnd.uniform(0, T), rnd.uniform(0.6, 1.1)) for _ in range(count)]


def make_tile(tone):
    p = TONES[tone]
    ground = colourise(base_pattern(), p["dark"], p["light"]).convert("RGBA")
    c = Canvas(T, T)
    c.img.paste(ground.resize((T * c.ss, T * c.ss), Image.BICUBIC), (0, 0))
    for x, y, blades, light in tufts():
        col = rgba(p["blade"] if light else p["blade_dark"], 0.75)
        shade = rgba(p["blade_dark"], 0.45)
        for dx in (-T, 0, T):
            for dy in (-T, 0, T):
                x0, y0 = x + dx, y + dy
                if not (-6 < x0 < T + 6 and -6 < y0 < T + 6):
                    continue
                for a, ln in blades:
                    x1, y1 = x0 + math.cos(a) * ln, y0 + math.sin(a) * ln
                    if light:
                        c.line([(x0 + 0.5, y0 + 0.5), (x1 + 0.5, y1 + 0.5)], 0.7, fill=shade)
                    c.line([(x0, y0), (x1, y1)], 0.7, fill=col)
    for x, y, r in specks():
        for dx in (-T, 0, T):
            for dy in (-T, 0, T):
                if -3 < x + dx < T + 3 and -3 < y + dy < T + 3:
                    c.circle(x + dx, y + dy, r, fill=rgba(p["speck"], 0.8))
    img = c.finish().convert("RGB")
    return img


def make_tiles():
    return {
        "image/tile_neutral.png": make_tile("neutral"),
        "image/tile_player_turret.png": make_tile("player"),
        "image/tile_enemy.png": make_tile("enemy"),
    }
