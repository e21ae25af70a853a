#!/usr/bin/env python3
"""Writes the seed archives of the archive fuzzer into seeds/archive/."""
import os
import struct
import zlib

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "seeds", "archive")


def archive(entries, relative=False):
    """entries: (name, data, compressed) tuples; returns the archive bytes."""
    records = []
    for name, data, compressed in entries:
        stored = zlib.compress(data, 9) if compressed else data
        records.append((name.encode(), stored, compressed, len(data)))
    table = sum((17 if c else 13) + len(n) for n, _, c, _ in records)
    base = 13 + table if relative else 0
    out = b"CRES" + bytes([2]) + struct.pack("<II", base, len(records))
    at = 13 + table
    for name, stored, compressed, unpacked in records:
        out += struct.pack("<IIB", at - base, len(stored), 1 if compressed else 0)
        if compressed:
            out += struct.pack("<I", unpacked)
        out += struct.pack("<I", len(name)) + name
        at += len(stored)
    return out + b"".join(s for _, s, _, _ in records)


SEEDS = {
    "empty.crs": archive([]),
    "plain.crs": archive([("readme.txt", b"hello", False), ("img/a.png", b"0123456789", False)]),
    "packed.crs": archive([("img/z.txt", b"zipped " * 8, True), ("img", b"file", False)], relative=True),
    "tree.crs": archive([("a//b/c", b"c", False), ("/a/b/d", b"d" * 20, True), ("", b"", False),
                         ("dir/", b"x", False)]),
}

if __name__ == "__main__":
    os.makedirs(HERE, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(HERE, name), "wb") as f:
            f.write(data)
