#!/usr/bin/python3
"""Pictures of an X screen as `xwd -root` dumps them.

    xwd_picture.py png DUMP OUT.png           the dump as an 8-bit RGB PNG
                                              (non-interlaced)
    xwd_picture.py digest DUMP X0 Y0 X1 Y1    a digest of the rectangle
                                              [X0, X1) x [Y0, Y1), to tell
                                              two pictures of it apart
    xwd_picture.py plain DUMP X0 Y0 X1 Y1     exit code 0 when every pixel
                                              of the rectangle is the same,
                                              1 otherwise

Reads the TrueColor ZPixmap dumps of a 24- or 32-bit screen (what Xvfb
gives at depth 24); anything else is refused with exit code 2.
"""
import hashlib
import struct
import sys
import zlib

HEADER_WORDS = 25
Z_PIXMAP = 2


class Dump:
    def __init__(self, path):
        with open(path, "rb") as f:
            data = f.read()
        if len(data) < HEADER_WORDS * 4:
            raise ValueError("too short for an xwd header")
        words = struct.unpack(">%dI" % HEADER_WORDS, data[: HEADER_WORDS * 4])
        header_size, _version, pixmap_format, _depth, self.width, self.height = words[0:6]
        byte_order, bits_per_pixel, self.stride = words[7], words[11], words[12]
        # words[13] is the visual class; the red, green and blue masks follow.
        self.masks = words[14:17]
        colours = words[19]
        if pixmap_format != Z_PIXMAP or bits_per_pixel not in (24, 32):
            raise ValueError("not a 24- or 32-bit ZPixmap")
        self.bytes_per_pixel = bits_per_pixel // 8
        self.little = byte_order == 0
        start = header_size + colours * 12
        if start + self.stride * self.height > len(data) or self.stride < self.width * self.bytes_per_pixel:
            raise ValueError("too short for its pixels")
        self.pixels = memoryview(data)[start : start + self.stride * self.height]
        self.shifts = [(m & -m).bit_length() - 1 for m in self.masks]

    def rgb_rows(self, x0, y0, x1, y1):
        """The rectangle's rows as bytes of R, G, B."""
        bpp = self.bytes_per_pixel
        order = "little" if self.little else "big"
        (rm, gm, bm), (rs, gs, bs) = self.masks, self.shifts
        for y in range(y0, y1):
            line = self.pixels[y * self.stride + x0 * bpp : y * self.stride + x1 * bpp]
            row = bytearray(3 * (x1 - x0))
            for i in range(x1 - x0):
                p = int.from_bytes(line[i * bpp : (i + 1) * bpp], order)
                row[3 * i] = (p & rm) >> rs
                row[3 * i + 1] = (p & gm) >> gs
                row[3 * i + 2] = (p & bm) >> bs
            yield bytes(row)


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


def write_png(dump, path):
    raw = b"".join(b"\0" + row for row in dump.rgb_rows(0, 0, dump.width, dump.height))
    # 8 bits per channel, colour type 2 (RGB), no interlacing.
    header = struct.pack(">IIBBBBB", dump.width, dump.height, 8, 2, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def raw_rows(dump, x0, y0, x1, y1):
    """The rectangle's rows as the dump holds them, cut to the screen; the
    raw bytes are enough to compare pictures of one screen."""
    x0, x1 = max(0, x0), min(dump.width, x1)
    bpp = dump.bytes_per_pixel
    for y in range(max(0, y0), min(dump.height, y1)):
        yield dump.pixels[y * dump.stride + x0 * bpp : y * dump.stride + x1 * bpp]


def digest(dump, x0, y0, x1, y1):
    h = hashlib.sha1()
    for row in raw_rows(dump, x0, y0, x1, y1):
        h.update(row)
    return h.hexdigest()


def plain(dump, x0, y0, x1, y1):
    bpp = dump.bytes_per_pixel
    first = None
    for row in raw_rows(dump, x0, y0, x1, y1):
        row = bytes(row)
        if first is None:
            first = row[:bpp]
        if row != first * (len(row) // bpp):
            return False
    return True


def main(args):
    try:
        if len(args) == 3 and args[0] == "png":
            write_png(Dump(args[1]), args[2])
            return 0
        if len(args) == 6 and args[0] == "digest":
            print(digest(Dump(args[1]), *(int(v) for v in args[2:])))
            return 0
        if len(args) == 6 and args[0] == "plain":
            return 0 if plain(Dump(args[1]), *(int(v) for v in args[2:])) else 1
    except (OSError, ValueError) as e:
        print("xwd_picture: %s: %s" % (args[1], e), file=sys.stderr)
        return 2
    print(__doc__.strip(), file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
