"""The bitmap font "font/dejavu.xml": DejaVu Sans rasterised for every byte
from 32 to 255 of the Windows-1250 code page, one animation per byte in byte
order, each a single frame in direction "down". All glyph pictures share one
height (the line height); a glyph's advance in the engine is its width + 1,
so the pictures are cut one pixel narrower than the font's own advance.
White glyphs with a dark shadow one pixel down and right, so that text stays
readable on the board and on the menu picture and takes the widgets' tints."""
import math

from PIL import Image, ImageChops, ImageDraw, ImageFont

from .spritefile import Frame, Sprite, anim

FONT_FILE = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
SIZE = 15
LINE_HEIGHT = 20
TOP = 1            # pixels above the font's ascender line
UNDEFINED = (0x81, 0x83, 0x88, 0x90, 0x98)


def char_of(byte):
    if byte in UNDEFINED:
        return None
    ch = bytes([byte]).decode("cp1250")
    if byte == 0xA0:
        return " "
    if byte == 0xAD:
        return "-"
    return ch


def glyph(font, ch):
    h = LINE_HEIGHT
    if ch is None:  # a byte without a character: an empty box
        w = 7
        m = Image.new("L", (w, h), 0)
        d = ImageDraw.Draw(m)
        d.rectangle((1, 5, w - 2, 15), outline=200)
        return shade(m)
    adv = int(round(font.getlength(ch)))
    if ch == " ":
        return Image.new("RGBA", (max(1, adv), h), (0, 0, 0, 0))
    x0, y0, x1, y1 = font.getbbox(ch, anchor="la")
    left = min(0, int(math.floor(x0)))
    w = max(adv - 1, int(math.ceil(x1)) - left)
    m = Image.new("L", (w, h), 0)
    ImageDraw.Draw(m).text((-left, TOP), ch, font=font, fill=255, anchor="la")
    return shade(m)


def shade(mask):
    w, h = mask.size
    shadow = ImageChops.offset(mask, 1, 1)
    # no wrap-around of the shadow
    shadow.paste(0, (0, 0, w, 1))
    shadow.paste(0, (0, 0, 1, h))
    out = Image.new("RGBA", (w, h), (20, 14, 24, 0))
    out.putalpha(shadow.point(lambda v: v * 200 // 255))
    white = Image.new("RGBA", (w, h), (255, 255, 255, 0))
    white.putalpha(mask)
    out.alpha_composite(white)
    # keep white under the antialiased edge of the letters, so that linear
    # filtering does not darken them
    return out


def make_font():
    font = ImageFont.truetype(FONT_FILE, SIZE)
    anims = []
    for b in range(32, 256):
        img = glyph(font, char_of(b))
        anims.append(anim(str(b), [Frame(img, 0, 0)], fps=0))
    return Sprite("dejavu", anims)


def measure(sprite):
    """Advance of each byte (width + 1), as the engine measures text."""
    return {b: sprite.animations[b - 32].directions[0].frames[0].img.width + 1 for b in range(33, 256)}
