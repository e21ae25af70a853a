#!/usr/bin/python3
"""Checks tools/xwd_picture.py on dumps made here: the PNG it writes holds
each pixel's red, green and blue where the dump's masks put them, in either
byte order, and the plain test tells a plain rectangle from a mixed one.
    xwd_picture_test.py PATH/TO/xwd_picture.py
"""
import os
import struct
import subprocess
import sys
import tempfile
import zlib

HEADER_WORDS = 25


def dump(pixels, width, little, masks=(0xFF0000, 0x00FF00, 0x0000FF)):
    """An xwd ZPixmap dump of 32-bit pixels given as (r, g, b), row by row."""
    header = [0] * HEADER_WORDS
    header[0] = HEADER_WORDS * 4  # header size, no window name
    header[1] = 7  # version
    header[2] = 2  # ZPixmap
    header[3] = 24  # depth
    header[4], header[5] = width, len(pixels) // width
    header[7] = 0 if little else 1  # byte order
    header[11] = 32  # bits per pixel
    header[12] = width * 4  # bytes per line
    header[13] = 4  # TrueColor
    header[14:17] = masks
    header[17] = 8  # bits per channel
    header[19] = 0  # no colour map entries
    body = b"".join(
        (
            sum(value << ((m & -m).bit_length() - 1) for value, m in zip(rgb, masks))
        ).to_bytes(4, "little" if little else "big")
        for rgb in pixels
    )
    return struct.pack(">%dI" % HEADER_WORDS, *header) + body


def png_pixels(path):
    """The (r, g, b) pixels of an 8-bit RGB PNG without filters, as the tool
    writes it, and its width."""
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos : pos + 4])
        kind, body = data[pos + 4 : pos + 8], data[pos + 8 : pos + 8 + length]
        if kind == b"IHDR":
            width, _, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert (depth, colour, interlace) == (8, 2, 0), "not 8-bit RGB, non-interlaced"
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = 1 + 3 * width
    pixels = []
    for row in range(len(raw) // stride):
        line = raw[row * stride : (row + 1) * stride]
        assert line[0] == 0, "filtered row"
        pixels += [tuple(line[1 + 3 * i : 4 + 3 * i]) for i in range(width)]
    return pixels, width


def main(tool):
    failures = []
    colours = [(255, 0, 0), (0, 255, 0), (0, 0, 255), (12, 200, 99)]
    cases = [
        ("little-endian, red at the top", True, (0xFF0000, 0x00FF00, 0x0000FF)),
        ("big-endian, red at the top", False, (0xFF0000, 0x00FF00, 0x0000FF)),
        ("little-endian, blue at the top", True, (0x0000FF, 0x00FF00, 0xFF0000)),
    ]
    with tempfile.TemporaryDirectory() as work:
        for name, little, masks in cases:
            source = os.path.join(work, "screen.xwd")
            picture = os.path.join(work, "screen.png")
            with open(source, "wb") as f:
                f.write(dump(colours, 2, little, masks))
            subprocess.run([sys.executable, tool, "png", source, picture], check=True)
            pixels, width = png_pixels(picture)
            if (pixels, width) != (colours, 2):
                failures.append("%s: got %s, width %d" % (name, pixels, width))
        source = os.path.join(work, "screen.xwd")
        with open(source, "wb") as f:
            f.write(dump([(5, 6, 7)] * 3 + [(5, 6, 8)], 2, True))
        for rect, expected in (((0, 0, 2, 1), 0), ((0, 0, 2, 2), 1)):
            code = subprocess.run([sys.executable, tool, "plain", source] + [str(v) for v in rect]).returncode
            if code != expected:
                failures.append("plain %s: exit code %d, expected %d" % (rect, code, expected))
    for failure in failures:
        print("FAILED: " + failure)
    print("%d of %d checks passed" % (len(cases) + 2 - len(failures), len(cases) + 2))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
