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

The run-length BMP files (RLE8 and RLE4, which Pillow does not write) hold
the palette picture and are written byte by byte here, as are the refused
headers: BMP headers of a few dozen bytes that declare 10 x 2,949,120
pixels, with nothing behind them that could hold so many.
"""
import os
import struct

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


def bmp(depth, compression, pixels, width=4, height=3, palette=PALETTE):
    """A Windows BMP: file header, 40-byte info header, palette, pixel bytes."""
    colours = b"".join(bytes((b, g, r, 0)) for r, g, b in palette)
    offset = 14 + 40 + len(colours)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, depth, compression, len(pixels), 2835, 2835,
                       len(palette), 0)
    return b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset) + info + colours + pixels


def palette_rows():
    """The palette picture's rows of indices, bottom row first as BMP keeps them."""
    return [[(x + y) % 4 for x in range(4)] for y in reversed(range(3))]


def rle8():
    """Row 2 as runs of one pixel, rows 1 and 0 in absolute mode."""
    bottom, middle, top = palette_rows()
    data = b"".join(bytes((1, i)) for i in bottom) + b"\0\0"
    for row in (middle, top):
        data += bytes((0, len(row))) + bytes(row) + b"\0\0"
    return bmp(8, 1, data[:-2] + b"\0\1")


def rle4():
    """Runs of two alternating indices for rows 2 and 1, absolute mode for row 0."""
    bottom, middle, top = palette_rows()
    data = b""
    for row in (bottom, middle):
        data += bytes((2, row[0] << 4 | row[1], 2, row[2] << 4 | row[3])) + b"\0\0"
    data += bytes((0, 4, top[0] << 4 | top[1], top[2] << 4 | top[3])) + b"\0\1"
    return bmp(4, 2, data)


def tall_header(depth, compression, tail):
    """The first 34 bytes of a BMP of 10 x 2,949,120 pixels (up to its
    compression code), then the given bytes."""
    return (b"BM" + struct.pack("<IHHIIiiHHI", 0, 0, 0, 54, 40, 10, 2949120, 1, depth, compression) + tail)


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
    written = {
        "palette_rle8.bmp": rle8(),
        "palette_rle4.bmp": rle4(),
        # A JPEG inside (compression 4) at 32 bits per pixel, 35 bytes.
        "refused_jpeg_coding.bmp": tall_header(32, 4, b"\0"),
        # RLE8 with only its end-of-picture mark: a picture of skips.
        "refused_rle8_skips.bmp": tall_header(8, 1, struct.pack("<IIIII", 0, 0, 0, 0, 0) + b"\0\1"),
    }
    for name, data in written.items():
        with open(path(name), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
