#!/usr/bin/env python3
"""Writes the placeholder pictures data/image/loading.png and data/image/icon.png.

Both are plain 8-bit RGBA, non-interlaced PNG files drawn pixel by pixel with
nothing but the standard library (zlib and struct). Run from anywhere:
    python3 tools/make_placeholder_images.py
"""
import os
import struct
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def png(width, height, pixel):
    """PNG bytes of a picture whose pixel(x, y) gives (r, g, b, a), row 0 on top."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)  # filter type: none
        for x in range(width):
            rows.extend(pixel(x, y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)  # 8-bit RGBA, no interlace
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9))
            + chunk(b"IEND", b""))


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(4))


def tulip(x, y, size):
    """A tulip on a transparent ground, drawn in a size x size square."""
    s = size / 32.0
    cx = 16 * s
    # Flower head: a bowl with three petal tips.
    head_top, head_bottom = 5 * s, 17 * s
    if head_top <= y <= head_bottom:
        half = 7 * s * min(1.0, (y - head_top + 3 * s) / (8 * s))
        if abs(x - cx) <= half:
            notch = y < 9 * s and (abs(abs(x - cx) - 3.5 * s) < 1.2 * s)
            if not notch:
                shade = (x - cx + half) / (2 * half + 1e-6)
                return mix((230, 40, 60, 255), (150, 10, 40, 255), shade)
    # Stem.
    if head_bottom < y <= 30 * s and abs(x - cx) <= 1.2 * s:
        return (40, 140, 50, 255)
    # Leaf to the right of the stem.
    lx, ly = x - (cx + 4 * s), y - 23 * s
    if (lx / (4.5 * s)) ** 2 + (ly / (2 * s)) ** 2 <= 1.0:
        return (60, 170, 60, 255)
    return (0, 0, 0, 0)


def icon(x, y):
    return tulip(x, y, 32)


LOADING_W, LOADING_H = 512, 128


def loading(x, y):
    # A dark rounded panel with a row of tulips and an empty progress bar.
    inset = 4
    if x < inset or y < inset or x >= LOADING_W - inset or y >= LOADING_H - inset:
        return (0, 0, 0, 0)
    background = mix((30, 24, 40, 255), (60, 40, 70, 255), y / LOADING_H)
    bar_top, bar_bottom, bar_left, bar_right = 96, 108, 48, LOADING_W - 48
    if bar_left <= x < bar_right and bar_top <= y < bar_bottom:
        edge = x in (bar_left, bar_right - 1) or y in (bar_top, bar_bottom - 1)
        return (220, 200, 120, 255) if edge else (20, 16, 28, 255)
    flower_y = y - 16
    if 0 <= flower_y < 64:
        column = (x - 48) % 104
        if (x - 48) >= 0 and column < 64 and (x - 48) // 104 < 4:
            colour = tulip(column, flower_y, 64)
            if colour[3]:
                return colour
    return background


def main():
    out = os.path.join(ROOT, "data", "image")
    os.makedirs(out, exist_ok=True)
    for name, width, height, pixel in (("icon.png", 32, 32, icon),
                                       ("loading.png", LOADING_W, LOADING_H, loading)):
        path = os.path.join(out, name)
        with open(path, "wb") as f:
            f.write(png(width, height, pixel))
        print("wrote", os.path.relpath(path, ROOT))


if __name__ == "__main__":
    main()
