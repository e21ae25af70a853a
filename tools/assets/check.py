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
