"""Sprite definitions: frames packed into one sheet and written as the XML
sprite format the engine reads (sprite, image, animation, direction, frame,
point)."""
import os
from xml.sax.saxutils import quoteattr

from PIL import Image

SHADER = "/shader/default_image.glsl"
PAD = 2          # transparent pixels round every frame on a sheet
SHEET_WIDTH = 1024


class Frame:
    def __init__(self, img, ox=0, oy=0, points=None):
        self.img = img
        self.ox, self.oy = ox, oy
        self.points = points or []  # (name, x, y) in frame pixels


class Direction:
    def __init__(self, name, frames, fps=0.0, loopto=0):
        self.name, self.frames, self.fps, self.loopto = name, frames, fps, loopto


class Animation:
    def __init__(self, name, directions):
        self.name, self.directions = name, directions


class Sprite:
    def __init__(self, name, animations):
        self.name, self.animations = name, animations


def anim(name, frames, fps=0.0, loop=True, direction="down", ox=None, oy=None, points=None):
    """One animation in one direction. frames are images or Frames; ox, oy
    give the anchor for plain images. loop False ends on the last frame."""
    fr = [f if isinstance(f, Frame) else Frame(f, ox, oy, points) for f in frames]
    return Animation(name, [Direction(direction, fr, fps, 0 if loop else len(fr) - 1)])


def pack(images, width=SHEET_WIDTH, pad=PAD):
    """Shelf packing in the given order; identical pictures share a place.
    Returns (sheet, rects) with rects[i] = (x, y, w, h) of images[i]."""
    seen = {}
    rects = []
    x = y = pad
    row_h = 0
    sheet_w = 0
    places = []
    for img in images:
        key = (img.size, img.tobytes())
        if key in seen:
            rects.append(seen[key])
            continue
        w, h = img.size
        if x + w + pad > width and x > pad:
            x = pad
            y += row_h + pad
            row_h = 0
        r = (x, y, w, h)
        seen[key] = r
        rects.append(r)
        places.append((img, r))
        x += w + pad
        row_h = max(row_h, h)
        sheet_w = max(sheet_w, x)
    sheet_h = y + row_h + pad
    sheet_w = (sheet_w + 3) // 4 * 4
    sheet_h = (sheet_h + 3) // 4 * 4
    sheet = Image.new("RGBA", (sheet_w, sheet_h), (0, 0, 0, 0))
    for img, r in places:
        sheet.paste(img, (r[0], r[1]))
    return sheet, rects


def save_png(img, path):
    """8-bit, non-interlaced PNG without metadata; RGB when fully opaque."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if img.mode == "RGBA" and img.getchannel("A").getextrema()[0] == 255:
        img = img.convert("RGB")
    img.save(path, "PNG", optimize=True)


def trimmed(frame):
    """The frame cut down to its visible pixels, with its anchor and points
    moved along, so that billboards cover no more of the scene than they
    show."""
    box = frame.img.getchannel("A").getbbox()
    if box is None:
        box = (0, 0, 1, 1)
    x0, y0 = box[0], box[1]
    return Frame(frame.img.crop(box), frame.ox - x0, frame.oy - y0,
                 [(n, x - x0, y - y0) for n, x, y in frame.points])


def write_sprite(sprite, xml_path, png_name, data_dir, sheet_width=SHEET_WIDTH, trim=False):
    """Packs the sprite's frames into data_dir/<xml dir>/png_name and writes the
    definition file data_dir/xml_path; the picture is named relative to the
    definition file. trim cuts every frame to its visible pixels."""
    if trim:
        for a in sprite.animations:
            for d in a.directions:
                d.frames = [trimmed(f) for f in d.frames]
    frames = [f for a in sprite.animations for d in a.directions for f in d.frames]
    sheet, rects = pack([f.img for f in frames], sheet_width)
    xml_dir = os.path.dirname(xml_path)
    save_png(sheet, os.path.join(data_dir, xml_dir, png_name))
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           "<sprite name=%s shader=%s>" % (quoteattr(sprite.name), quoteattr(SHADER)),
           "\t<image>%s</image>" % png_name]
    i = 0
    for a in sprite.animations:
        out.append("\t<animation name=%s>" % quoteattr(a.name))
        for d in a.directions:
            out.append('\t\t<direction name="%s" fps="%s" loopto="%d">'
                       % (d.name, fmt(d.fps), d.loopto))
            for f in d.frames:
                x, y, w, h = rects[i]
                i += 1
                attrs = 'x="%d" y="%d" w="%d" h="%d" offsetx="%d" offsety="%d"' % (
                    x, y, w, h, f.ox, f.oy)
                if f.points:
                    out.append("\t\t\t<frame %s>" % attrs)
                    for name, px, py in f.points:
                        out.append('\t\t\t\t<point name=%s x="%d" y="%d"/>'
                                   % (quoteattr(name), px, py))
                    out.append("\t\t\t</frame>")
                else:
                    out.append("\t\t\t<frame %s/>" % attrs)
            out.append("\t\t</direction>")
        out.append("\t</animation>")
    out.append("</sprite>")
    path = os.path.join(data_dir, xml_path)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as fh:
        fh.write("\n".join(out) + "\n")


def fmt(v):
    s = ("%.3f" % v).rstrip("0").rstrip(".")
    return s or "0"
