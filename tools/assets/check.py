"""Checks of the written data: every sprite XML is well-formed, names its
picture, shader and animations, and every frame lies inside its picture."""
import os
import xml.etree.ElementTree as ET

from PIL import Image

DIRECTIONS = ("right", "right-up", "up", "left-up", "left", "left-down", "down", "right-down")


def resolve(xml_path, data, value):
    if value.startswith("/"):
        return os.path.join(data, value[1:])
    return os.path.join(os.path.dirname(xml_path), value)


def check_sprite(path, data):
    errs = []
    rel = os.path.relpath(path, data)
    try:
        root = ET.parse(path).getroot()
    except ET.ParseError as e:
        return ["%s: %s" % (rel, e)]
    if root.tag != "sprite":
        return ["%s: root element is not sprite" % rel]
    if not root.get("name") or not root.get("shader"):
        errs.append("%s: sprite needs name and shader" % rel)
    images = [im for im in root.findall("image") if im.get("name") in (None, "default")]
    if len(images) != 1 or not (images[0].text or "").strip():
        return errs + ["%s: needs exactly one main image" % rel]
    png = resolve(path, data, images[0].text.strip())
    if not os.path.isfile(png):
        return errs + ["%s: missing picture %s" % (rel, png)]
    with Image.open(png) as im:
        iw, ih = im.size
        if im.info.get("interlace"):
            errs.append("%s: picture is interlaced" % rel)
    names = set()
    anims = root.findall("animation")
    if not anims:
        errs.append("%s: no animation" % rel)
    for a in anims:
        n = a.get("name")
        if not n or n in names:
            errs.append("%s: animation name missing or repeated: %r" % (rel, n))
        names.add(n)
        count = 0
        for d in a.findall("direction"):
            if d.get("name") not in DIRECTIONS:
                errs.append("%s: bad direction %r" % (rel, d.get("name")))
            if d.get("fps") is None or d.get("loopto") is None:
                errs.append("%s: direction without fps or loopto" % rel)
            frames = d.findall("frame")
            count += len(frames)
            lt = int(d.get("loopto", "0"))
            if frames and not 0 <= lt < len(frames):
                errs.append("%s: loopto %d outside %d frames" % (rel, lt, len(frames)))
            for f in frames:
                try:
                    x, y, w, h = (int(f.get(k)) for k in "xywh")
                    int(f.get("offsetx"))
                    int(f.get("offsety"))
                except (TypeError, ValueError):
                    errs.append("%s: frame attributes missing" % rel)
                    continue
                if w <= 0 or h <= 0 or x < 0 or y < 0 or x + w > iw or y + h > ih:
                    errs.append("%s: frame %d,%d %dx%d outside the %dx%d picture" % (rel, x, y, w, h, iw, ih))
                for p in f.findall("point"):
                    if not p.get("name") or p.get("x") is None or p.get("y") is None:
                        errs.append("%s: point without name, x or y" % rel)
        if count == 0:
            errs.append("%s: animation %r has no frame" % (rel, n))
    return errs


def check_data(data):
    errs = []
    for sub in ("sprite", "font"):
        folder = os.path.join(data, sub)
        if not os.path.isdir(folder):
            continue
        for f in sorted(os.listdir(folder)):
            if f.endswith(".xml"):
                errs += check_sprite(os.path.join(folder, f), data)
    return errs


def check_png(path):
    """8-bit, non-interlaced truecolour (RGB or RGBA) PNG."""
    with open(path, "rb") as fh:
        head = fh.read(33)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return ["%s: not a PNG" % path]
    depth, colour, interlace = head[24], head[25], head[28]
    errs = []
    if depth != 8 or colour not in (2, 6):
        errs.append("%s: bit depth %d, colour type %d (want 8-bit RGB or RGBA)" % (path, depth, colour))
    if interlace:
        errs.append("%s: interlaced" % path)
    return errs


def check_ogg(path):
    """An Ogg Vorbis stream at 44.1 kHz."""
    with open(path, "rb") as fh:
        head = fh.read(64)
    if head[:4] != b"OggS" or head[29:35] != b"vorbis":
        return ["%s: not Ogg Vorbis" % path]
    rate = int.from_bytes(head[40:44], "little")
    return [] if rate == 44100 else ["%s: sample rate %d" % (path, rate)]


def check_font(path):
    root = ET.parse(path).getroot()
    anims = root.findall("animation")
    errs = []
    if [a.get("name") for a in anims] != [str(b) for b in range(32, 256)]:
        errs.append("%s: glyphs are not the bytes 32..255 in order" % path)
    heights = set()
    for a in anims:
        frames = [f for d in a.findall("direction") if d.get("name") == "down" for f in d.findall("frame")]
        if not frames:
            errs.append("%s: glyph %s has no frame in direction down" % (path, a.get("name")))
            continue
        heights.add(int(frames[0].get("h")))
    if len(heights) != 1 or max(heights) > 24:
        errs.append("%s: glyph heights %s (want one line height of at most 24)" % (path, sorted(heights)))
    return errs


def check_all(data, expected):
    errs = check_data(data)
    for name in expected:
        if not os.path.isfile(os.path.join(data, name)):
            errs.append("missing %s" % name)
    for folder, _, files in sorted(os.walk(data)):
        if os.path.relpath(folder, data).split(os.sep)[0] == "shader":
            continue
        for f in sorted(files):
            p = os.path.join(folder, f)
            if f.endswith(".png"):
                errs += check_png(p)
            elif f.endswith(".ogg"):
                errs += check_ogg(p)
    font = os.path.join(data, "font", "dejavu.xml")
    if os.path.isfile(font):
        errs += check_font(font)
    return errs
