#!/usr/bin/python3
"""Writes the small pictures the decoding tests read (tests/data/images/),
which are also the seeds of the bitmap fuzzer (tests/fuzz/seeds/bitmap links
there). The files are committed; run this only to remake them. Needs Pillow
(Debian's python3-pil).

Lossless files are 4 x 3 pixels of the pattern
    red = 10 + 60x, green = 20 + 80y, blue = 5 + 30(x + y), alpha = 255 - 40x - 20y
(alpha 255 where the file has none); grey files hold 10 + 20i (TGA) and
1000i + 255 (16-bit PNG) at pixel i = x + 4y; palette files use four colours, index
(x + y) % 4; JPEG files are 8 x 8 pixels of one colour. The tests hold the
same numbers.
"""
import os

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "tests", "data", "images")

PALETTE = [(255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 255)]


def pattern():
    image = Image.new("RGBA", (4, 3))
    for y in range(3):
        for x in range(4):
            image.putpixel((x, y), (10 + 60 * x, 20 + 80 * y, 5 + 30 * (x + y), 255 - 40 * x - 20 * y))
    return image


def palette_image():
    image = Image.new("P", (4, 3))
    image.putpalette([c for colour in PALETTE for c in colour])
    for y in range(3):
        for x in range(4):
            image.putpixel((x, y), (x + y) % 4)
    return image


def grey(mode, value):
    image = Image.new(mode, (4, 3))
    for y in range(3):
        for x in range(4):
            image.putpixel((x, y), value(x + 4 * y))
    return image


def main():
    os.makedirs(OUT, exist_ok=True)
    rgba = pattern()
    path = lambda name: os.path.join(OUT, name)
    rgba.save(path("rgba.png"))
    # One transparent index (a colour key) and partly transparent entries.
    palette_image().save(path("palette.png"), transparency=3)
    palette_image().save(path("palette_alpha.png"), transparency=bytes([255, 128, 0, 255]))
    grey("I;16", lambda i: 1000 * i + 255).save(path("grey16.png"))
    rgba.save(path("rgba.bmp"))
    rgba.convert("RGB").save(path("rgb.bmp"))
    palette_image().save(path("palette.bmp"))
    rgba.save(path("rgba.tga"))
    rgba.save(path("rgba_rle.tga"), compression="tga_rle")
    grey("L", lambda i: 10 + 20 * i).save(path("grey.tga"))
    palette_image().save(path("palette.tga"))
    flat = Image.new("RGB", (8, 8), (100, 150, 200))
    flat.save(path("baseline.jpg"), quality=95)
    flat.save(path("progressive.jpg"), quality=95, progressive=True)
    Image.new("L", (8, 8), 120).save(path("grey.jpg"), quality=95)


if __name__ == "__main__":
    main()
