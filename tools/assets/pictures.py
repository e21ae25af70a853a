"""Full pictures: the menu background (drawn at its own size, centred at the
top of the screen, fading to black at its edges so that it sits on wider
screens), the loading picture and the window icon."""
import math
import random

from PIL import Image, ImageDraw, ImageFilter, ImageFont

from .buildings import tulip
from .canvas import PAL, Canvas, colourise, darken, lighten, mix, rgba, smooth, tile_noise

SERIF_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf"
SANS = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
W, H = 1024, 768


def sky():
    top, horizon = (10, 9, 28), (64, 50, 102)
    g = Image.linear_gradient("L").resize((W, H)).point(lambda v: min(255, int(v * 1.45)))
    img = colourise(g, top, horizon).convert("RGBA")
    rnd = random.Random(101)
    d = ImageDraw.Draw(img)
    for _ in range(260):
        x, y = rnd.uniform(0, W), rnd.uniform(0, 470) ** 1.0
        b = rnd.uniform(0.3, 1.0) * (1 - y / 600)
        col = mix((40, 36, 80), (255, 250, 230), b)
        r = 0.5 if rnd.random() < 0.85 else 1.0
        d.ellipse((x - r, y - r, x + r, y + r), fill=col + (255,))
    return img


def hill_poly(y0, amp, seed, step=32):
    rnd = random.Random(seed)
    pts = []
    for x in range(-step, W + 2 * step, step):
        pts.append((x, y0 + math.sin(x / 170.0 + seed) * amp + rnd.uniform(-amp * 0.3, amp * 0.3)))
    line = smooth(pts, 8)
    return line + [(W + step, H + 10), (-step, H + 10)]


def scene():
    c = Canvas(W, H, ss=2)
    c.img.paste(sky().resize((W * 2, H * 2), Image.BICUBIC), (0, 0))
    # moon
    mx, my = 828, 128
    c.glow(mx, my, 190, rgba((150, 140, 210), 0.25))
    c.glow(mx, my, 90, rgba(PAL["moon"], 0.35))
    c.circle(mx, my, 50, fill=[PAL["moon"], (196, 186, 160)], grad="rad", light_at=(0.35, 0.3))
    for (dx, dy, r) in ((-14, -8, 9), (12, 14, 7), (18, -16, 5), (-6, 22, 5)):
        c.circle(mx + dx, my + dy, r, fill=rgba((180, 170, 146), 0.6))
    # hills, far to near
    c.poly(hill_poly(500, 26, 1), fill=(48, 40, 82))
    c.poly(hill_poly(548, 22, 2), fill=(34, 32, 60))
    # village on the far left hill: silhouettes with lit windows
    for (hx, hy, s) in ((130, 520, 1.0), (200, 530, 0.8), (66, 540, 0.7)):
        body = [(hx - 26 * s, hy), (hx - 26 * s, hy - 30 * s), (hx, hy - 58 * s), (hx + 26 * s, hy - 30 * s), (hx + 26 * s, hy)]
        c.poly(body, fill=(26, 22, 44))
        c.rect(hx + 8 * s, hy - 62 * s, hx + 15 * s, hy - 40 * s, fill=(26, 22, 44))
        c.glow(hx - 8 * s, hy - 16 * s, 16 * s, rgba(PAL["ember"], 0.5))
        c.rect(hx - 12 * s, hy - 22 * s, hx - 4 * s, hy - 12 * s, fill=(255, 200, 110))
    c.poly(hill_poly(600, 18, 3), fill=(20, 22, 36))
    # rabbit burrows with glowing eyes on the right
    for (bx, by) in ((790, 612), (912, 632)):
        c.ellipse(bx, by, 34, 10, fill=(10, 10, 18))
        for side in (-1, 1):
            c.glow(bx + side * 7, by - 2, 9, rgba(PAL["red_glow"], 0.8))
            c.ellipse(bx + side * 7, by - 2, 2.4, 1.8, fill=(255, 130, 100))
    # a rabbit silhouette on the near hill
    rx, ry = 846, 588
    sil = (14, 14, 24)
    c.ellipse(rx, ry - 14, 16, 13, fill=sil)
    c.circle(rx + 13, ry - 30, 9, fill=sil)
    c.poly([(rx + 8, ry - 36), (rx + 2, ry - 70), (rx + 9, ry - 68), (rx + 14, ry - 37)], fill=sil)
    c.poly([(rx + 13, ry - 37), (rx + 14, ry - 72), (rx + 21, ry - 68), (rx + 19, ry - 36)], fill=sil)
    # foreground meadow with tulbens
    c.poly(hill_poly(660, 10, 4), fill=(14, 18, 24))
    rnd = random.Random(7)
    cols = ["petal_pink", "petal_red", "petal_yellow", "petal_white", "petal_violet"]
    flowers = []
    for i in range(70):
        x = rnd.uniform(-10, W + 10)
        if 300 < x < 724 and rnd.random() < 0.75:
            continue
        flowers.append((rnd.uniform(672, 770), x, rnd.choice(cols), rnd.uniform(2.2, 3.6)))
    flowers.sort()
    for y, x, col, s in flowers:
        shade = 0.35 + 0.45 * (y - 672) / 100
        tulip(c, x, y, darken(PAL[col], 0.65 - shade * 0.5), s, 1.0, 14 * s, rnd.uniform(-3, 3))
    img = c.finish().convert("RGB")
    return img


def vignette(img):
    mask = Image.new("L", (W, H), 0)
    d = ImageDraw.Draw(mask)
    d.rectangle((70, 50, W - 70, H - 50), fill=255)
    mask = mask.filter(ImageFilter.GaussianBlur(45))
    black = Image.new("RGB", (W, H), (0, 0, 0))
    return Image.composite(img, black, mask)


def title(img, y, size, text="Tulbenki"):
    font = ImageFont.truetype(SERIF_BOLD, size)
    layer = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    d = ImageDraw.Draw(layer)
    cx = W // 2
    glow = Image.new("L", (W, H), 0)
    ImageDraw.Draw(glow).text((cx, y), text, font=font, anchor="mm", fill=255)
    glow = glow.filter(ImageFilter.MaxFilter(9)).filter(ImageFilter.GaussianBlur(12))
    g = Image.new("RGBA", (W, H), (240, 120, 60, 0))
    g.putalpha(glow.point(lambda v: v * 150 // 255))
    layer.alpha_composite(g)
    d.text((cx + 4, y + 5), text, font=font, anchor="mm", fill=(10, 6, 14, 220), stroke_width=4, stroke_fill=(10, 6, 14, 220))
    d.text((cx, y), text, font=font, anchor="mm", fill=(40, 22, 30, 255), stroke_width=4, stroke_fill=(40, 22, 30, 255))
    fill = Image.new("L", (W, H), 0)
    ImageDraw.Draw(fill).text((cx, y), text, font=font, anchor="mm", fill=255)
    grad = Image.linear_gradient("L").resize((W, size)).point(lambda v: v)
    gcol = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    strip = colourise(grad, PAL["gold_light"], PAL["gold_dark"]).convert("RGBA")
    gcol.paste(strip, (0, y - size // 2))
    gcol.putalpha(fill)
    layer.alpha_composite(gcol)
    out = img.convert("RGBA")
    out.alpha_composite(layer)
    return out.convert("RGB")


def make_menu_bg():
    return title(vignette(scene()), 612, 92)


def make_loading():
    img = title(vignette(scene()), 300, 120)
    d = ImageDraw.Draw(img)
    font = ImageFont.truetype(SANS, 28)
    d.text((W // 2 + 2, 422), "Wczytywanie\u2026", font=font, anchor="mm", fill=(0, 0, 0))
    d.text((W // 2, 420), "Wczytywanie\u2026", font=font, anchor="mm", fill=(236, 228, 214))
    return img


def make_icon():
    c = Canvas(64, 64)
    c.circle(32, 32, 28.5, fill=[PAL["night_light"], PAL["night"]], outline=PAL["gold_dark"], ow=2.0, grad="rad")
    c.glow(32, 28, 22, rgba(PAL["petal_pink"], 0.35))
    tulip(c, 32, 54, PAL["petal_pink"], 4.6, 1.0, 19)
    return c.finish()


def make_pictures():
    return {
        "image/menu_bg.png": make_menu_bg(),
        "image/loading.png": make_loading(),
        "image/icon.png": make_icon(),
    }
