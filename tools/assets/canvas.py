"""Supersampled drawing canvas, colours, noise and small image helpers.

Everything is drawn at SS times the final size and box-filtered down, so that
edges come out smooth. Coordinates given to the canvas are final pixels
(floats allowed); the canvas scales them itself. Shapes are composited with
proper "over" blending onto an RGBA layer.
"""
import math
import random

from PIL import Image, ImageChops, ImageDraw, ImageFilter

SS = 4

# One palette for the whole game. Light comes from the upper left of the
# screen; shadows fall to the lower right.
PAL = {
    "outline": (38, 27, 34),
    "shadow": (20, 14, 24),
    "grass": (104, 138, 66),
    "grass_dark": (74, 104, 52),
    "grass_pale": (156, 164, 96),
    "soil": (112, 80, 52),
    "soil_dark": (74, 52, 36),
    "soil_light": (150, 112, 74),
    "wood": (150, 104, 62),
    "wood_dark": (96, 64, 40),
    "wood_light": (190, 142, 90),
    "thatch": (204, 166, 86),
    "thatch_dark": (150, 112, 52),
    "thatch_light": (236, 204, 126),
    "wall": (222, 206, 170),
    "wall_dark": (166, 146, 112),
    "stone": (150, 146, 140),
    "stone_dark": (98, 94, 96),
    "bone": (236, 228, 204),
    "bone_dark": (176, 162, 132),
    "blood": (150, 24, 34),
    "blood_dark": (84, 10, 22),
    "red": (214, 48, 44),
    "red_glow": (255, 96, 64),
    "ember": (255, 190, 110),
    "gold": (238, 190, 64),
    "gold_dark": (168, 116, 30),
    "gold_light": (255, 236, 150),
    "yellow": (244, 206, 46),
    "green_glow": (120, 236, 110),
    "petal_pink": (232, 86, 140),
    "petal_red": (222, 52, 60),
    "petal_yellow": (248, 206, 70),
    "petal_white": (244, 236, 240),
    "petal_violet": (150, 92, 210),
    "leaf": (70, 142, 60),
    "leaf_dark": (42, 96, 44),
    "leaf_light": (128, 190, 84),
    "fur": (170, 150, 128),
    "fur_dark": (118, 98, 84),
    "fur_light": (220, 208, 190),
    "ear_pink": (226, 150, 160),
    "steel": (176, 182, 192),
    "steel_dark": (104, 110, 124),
    "steel_light": (228, 232, 238),
    "cloth": (238, 232, 218),
    "cloth_dark": (186, 176, 160),
    "robe": (92, 56, 118),
    "robe_dark": (56, 32, 78),
    "robe_light": (136, 94, 164),
    "skin": (232, 190, 150),
    "soul": (176, 232, 255),
    "soul_light": (240, 252, 255),
    "soul_dark": (96, 164, 220),
    "ui_dark": (40, 30, 38),
    "ui_mid": (70, 54, 60),
    "ui_light": (118, 96, 92),
    "ui_edge": (168, 136, 104),
    "night": (18, 16, 38),
    "night_light": (52, 44, 92),
    "moon": (244, 238, 210),
    "white": (255, 255, 255),
    "black": (0, 0, 0),
}


def rgba(c, a=1.0):
    """A colour as an RGBA tuple; a is a 0..1 factor on top of its own alpha."""
    if len(c) == 4:
        return (c[0], c[1], c[2], int(round(c[3] * a)))
    return (c[0], c[1], c[2], int(round(255 * a)))


def mix(c1, c2, t):
    """Linear mix of two RGB(A) colours."""
    n = min(len(c1), len(c2))
    return tuple(int(round(c1[i] + (c2[i] - c1[i]) * t)) for i in range(n))


def lighten(c, t):
    return mix(c, (255, 255, 255), t)


def darken(c, t):
    return mix(c, (0, 0, 0), t)


class Canvas:
    """An RGBA picture drawn at SS times its final size."""

    def __init__(self, w, h, ss=SS):
        self.w, self.h, self.ss = w, h, ss
        self.img = Image.new("RGBA", (w * ss, h * ss), (0, 0, 0, 0))

    # -- internal helpers -------------------------------------------------
    def _box(self, x0, y0, x1, y1, margin):
        s = self.ss
        bx0 = max(0, int(math.floor((x0 - margin) * s)))
        by0 = max(0, int(math.floor((y0 - margin) * s)))
        bx1 = min(self.w * s, int(math.ceil((x1 + margin) * s)))
        by1 = min(self.h * s, int(math.ceil((y1 + margin) * s)))
        if bx1 <= bx0 or by1 <= by0:
            return None
        return (bx0, by0, bx1, by1)

    def _mask(self, box, draw_fn):
        m = Image.new("L", (box[2] - box[0], box[3] - box[1]), 0)
        d = ImageDraw.Draw(m)
        s = self.ss

        def tr(x, y):
            return (x * s - box[0], y * s - box[1])

        draw_fn(d, tr, s)
        return m

    def _composite(self, box, layer):
        self.img.alpha_composite(layer, dest=(box[0], box[1]))

    def _fill_layer(self, box, mask, fill, grad, light_at):
        size = (box[2] - box[0], box[3] - box[1])
        if isinstance(fill, list):
            light, dark = fill
            g = gradient(size, grad, light_at)
            a = Image.new("RGBA", size, rgba(dark))
            b = Image.new("RGBA", size, rgba(light))
            col = Image.composite(a, b, g)
        else:
            col = Image.new("RGBA", size, rgba(fill))
        alpha = ImageChops.multiply(col.getchannel("A"), mask)
        col.putalpha(alpha)
        return col

    def shape(self, bounds, draw_fn, fill=None, outline=None, ow=1.0,
              grad="lin", light_at=(0.3, 0.25), blur=0.0):
        """Draws a shape given by draw_fn(draw, tr, ss) on an L mask.

        fill: a colour, or [light, dark] for a shaded fill; outline: colour
        of a border ow final pixels wide drawn round the outside.
        """
        margin = ow + 2 + blur * 3
        box = self._box(*bounds, margin)
        if box is None:
            return
        mask = self._mask(box, draw_fn)
        if blur > 0:
            mask = mask.filter(ImageFilter.GaussianBlur(blur * self.ss))
        if outline is not None and ow > 0:
            k = int(round(ow * self.ss)) * 2 + 1
            grown = mask.filter(ImageFilter.MaxFilter(k))
            if fill is None:
                grown = ImageChops.subtract(grown, mask)
            self._composite(box, self._fill_layer(box, grown, outline, grad, light_at))
        if fill is not None:
            self._composite(box, self._fill_layer(box, mask, fill, grad, light_at))

    # -- primitives in final-pixel coordinates -----------------------------
    def ellipse(self, cx, cy, rx, ry, fill=None, outline=None, ow=1.0, **kw):
        def fn(d, tr, s):
            x0, y0 = tr(cx - rx, cy - ry)
            x1, y1 = tr(cx + rx, cy + ry)
            d.ellipse((x0, y0, x1, y1), fill=255)

        self.shape((cx - rx, cy - ry, cx + rx, cy + ry), fn, fill, outline, ow, **kw)

    def circle(self, cx, cy, r, fill=None, outline=None, ow=1.0, **kw):
        self.ellipse(cx, cy, r, r, fill, outline, ow, **kw)

    def poly(self, pts, fill=None, outline=None, ow=1.0, **kw):
        xs = [p[0] for p in pts]
        ys = [p[1] for p in pts]

        def fn(d, tr, s):
            d.polygon([tr(x, y) for x, y in pts], fill=255)

        self.shape((min(xs), min(ys), max(xs), max(ys)), fn, fill, outline, ow, **kw)

    def rect(self, x0, y0, x1, y1, fill=None, outline=None, ow=1.0, **kw):
        self.poly([(x0, y0), (x1, y0), (x1, y1), (x0, y1)], fill, outline, ow, **kw)

    def line(self, pts, width, fill=None, outline=None, ow=1.0, caps=True, **kw):
        xs = [p[0] for p in pts]
        ys = [p[1] for p in pts]
        r = width / 2.0

        def fn(d, tr, s):
            q = [tr(x, y) for x, y in pts]
            d.line(q, fill=255, width=max(1, int(round(width * s))), joint="curve")
            if caps:
                for x, y in (q[0], q[-1]):
                    d.ellipse((x - r * s, y - r * s, x + r * s, y + r * s), fill=255)

        self.shape((min(xs) - r, min(ys) - r, max(xs) + r, max(ys) + r), fn, fill,
                   outline, ow, **kw)

    def curve(self, pts, width, steps=16, **kw):
        """A smooth line through the given points (Catmull-Rom)."""
        self.line(smooth(pts, steps), width, **kw)

    def glow(self, cx, cy, r, colour, strength=1.0, ry=None):
        """A soft radial glow (opaque in the middle, fading out at r)."""
        ry = r if ry is None else ry
        box = self._box(cx - r, cy - ry, cx + r, cy + ry, 1)
        if box is None:
            return
        size = (box[2] - box[0], box[3] - box[1])
        g = Image.radial_gradient("L")  # 0 in the middle, 255 at the rim
        s = self.ss
        full = (int(round(2 * r * s)), int(round(2 * ry * s)))
        if full[0] < 1 or full[1] < 1:
            return
        g = g.resize(full, Image.BILINEAR)
        g = g.point(lambda v: int(max(0, 255 - v * 255 / 181.0) ** 2 / 255 * strength)
                    if v < 181 else 0)
        layer = Image.new("L", size, 0)
        layer.paste(g, (int(round((cx - r) * s)) - box[0], int(round((cy - ry) * s)) - box[1]))
        col = Image.new("RGBA", size, rgba(colour))
        col.putalpha(ImageChops.multiply(col.getchannel("A"), layer))
        self._composite(box, col)

    def shadow(self, cx, cy, rx, ry, alpha=0.35, blur=1.2):
        """A soft ground shadow."""
        self.ellipse(cx, cy, rx, ry, fill=rgba(PAL["shadow"], alpha), blur=blur)

    def paste(self, img, x, y):
        """Composites a final-size RGBA picture at final pixel (x, y)."""
        big = img.resize((img.width * self.ss, img.height * self.ss), Image.LANCZOS)
        self.img.alpha_composite(big, dest=(int(round(x * self.ss)), int(round(y * self.ss))))

    def finish(self):
        """The final-size picture: box-filtered with premultiplied alpha."""
        small = self.img.convert("RGBa").resize((self.w, self.h), Image.BOX)
        return bleed(small.convert("RGBA"))


def gradient(size, kind, light_at):
    """An L image: 0 where the light falls, 255 in the shade."""
    w, h = size
    if kind == "rad":
        g = Image.radial_gradient("L")
        # Highlight centre at light_at (fractions of the box), reaching the
        # far corner.
        lx, ly = light_at
        reach = max(math.hypot(lx, ly), math.hypot(1 - lx, 1 - ly),
                    math.hypot(1 - lx, ly), math.hypot(lx, 1 - ly))
        rw, rh = int(2 * reach * w / 0.70) + 2, int(2 * reach * h / 0.70) + 2
        g = g.resize((max(2, rw), max(2, rh)), Image.BILINEAR)
        ox = int(rw / 2 - lx * w)
        oy = int(rh / 2 - ly * h)
        return g.crop((ox, oy, ox + w, oy + h))
    if kind == "vert":
        g = Image.linear_gradient("L").resize((w, h), Image.BILINEAR)
        return g
    # "lin": diagonal from the upper left to the lower right
    small = Image.new("L", (2, 2))
    small.putdata([0, 128, 128, 255])
    return small.resize((w, h), Image.BILINEAR)


def bleed(img, passes=3):
    """Gives fully transparent pixels the colour of their opaque neighbours, so
    that linear filtering shows no dark fringes at the edges."""
    a = img.getchannel("A")
    if a.getextrema()[0] == 255:
        return img
    pre = img.convert("RGBa")
    acc = pre
    for i in range(passes):
        acc = acc.filter(ImageFilter.BoxBlur(1 + i))
    spread = acc.convert("RGBA")  # un-premultiplied average colour
    filled = Image.composite(img, spread, a.point(lambda v: 255 if v > 0 else 0))
    r, g, b, _ = filled.split()
    return Image.merge("RGBA", (r, g, b, a))


def smooth(pts, steps=16):
    """Catmull-Rom spline through the points."""
    if len(pts) < 3:
        return list(pts)
    out = []
    p = [pts[0]] + list(pts) + [pts[-1]]
    for i in range(1, len(p) - 2):
        p0, p1, p2, p3 = p[i - 1], p[i], p[i + 1], p[i + 2]
        for k in range(steps):
            t = k / steps
            t2, t3 = t * t, t * t * t
            out.append(tuple(
                0.5 * (2 * p1[j] + (-p0[j] + p2[j]) * t + (2 * p0[j] - 5 * p1[j] + 4 * p2[j] - p3[j]) * t2
                       + (-p0[j] + 3 * p1[j] - 3 * p2[j] + p3[j]) * t3) for j in range(2)))
    out.append(pts[-1])
    return out


def tile_noise(size, cells, seed, smooth_kind=Image.BICUBIC):
    """Seamlessly tiling value noise as an L image of size x size."""
    rnd = random.Random(seed)
    grid = Image.new("L", (cells, cells))
    grid.putdata([rnd.randrange(256) for _ in range(cells * cells)])
    big = Image.new("L", (cells * 3, cells * 3))
    for i in range(3):
        for j in range(3):
            big.paste(grid, (i * cells, j * cells))
    big = big.resize((size * 3, size * 3), smooth_kind)
    return big.crop((size, size, size * 2, size * 2))


def colourise(mask, c0, c1):
    """An RGB image running from c0 (mask 0) to c1 (mask 255)."""
    a = Image.new("RGB", mask.size, c0[:3])
    b = Image.new("RGB", mask.size, c1[:3])
    return Image.composite(b, a, mask)


def mirror(img):
    return img.transpose(Image.FLIP_LEFT_RIGHT)


def ellipse_points(cx, cy, rx, ry, n, start=0.0):
    return [(cx + rx * math.cos(start + 2 * math.pi * i / n),
             cy + ry * math.sin(start + 2 * math.pi * i / n)) for i in range(n)]
