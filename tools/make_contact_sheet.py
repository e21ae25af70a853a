#!/usr/bin/python3
"""Renders every sprite of data/ (read back from its XML definition) into
build/contact_sheet.png, a 7x7 board of the three tiles into
build/board_preview.png and a small scene as the game's camera sees it (yaw
45 degrees, pitch 30 degrees) into build/scene_preview.png.

Usage: tools/make_contact_sheet.py [data-dir] [out-dir]"""
import math
import os
import random
import sys
import xml.etree.ElementTree as ET

from PIL import Image, ImageDraw, ImageFont

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"


def resolve(xml_path, data, value):
    if value.startswith("/"):
        return os.path.join(data, value[1:])
    return os.path.join(os.path.dirname(xml_path), value)


def load_sprite(path, data):
    root = ET.parse(path).getroot()
    img = None
    for im in root.findall("image"):
        if im.get("name") in (None, "default") and img is None:
            img = Image.open(resolve(path, data, im.text.strip())).convert("RGBA")
    anims = []
    for a in root.findall("animation"):
        dirs = []
        for d in a.findall("direction"):
            frames = []
            for f in d.findall("frame"):
                x, y, w, h = (int(f.get(k)) for k in "xywh")
                frames.append((img.crop((x, y, x + w, y + h)), int(f.get("offsetx", 0)), int(f.get("offsety", 0)),
                               [(p.get("name"), int(p.get("x")), int(p.get("y"))) for p in f.findall("point")]))
            dirs.append((d.get("name"), float(d.get("fps", 0)), int(d.get("loopto", -1)), frames))
        anims.append((a.get("name"), dirs))
    return root.get("name"), anims


def checker(w, h, s=8):
    im = Image.new("RGBA", (w, h), (92, 92, 100, 255))
    d = ImageDraw.Draw(im)
    for y in range(0, h, s):
        for x in range(0, w, s):
            if (x // s + y // s) % 2:
                d.rectangle((x, y, x + s - 1, y + s - 1), fill=(120, 120, 128, 255))
    return im


def sprite_block(rel, anims, font, max_w=1380):
    """One sprite as a picture: its file name, then each animation and
    direction with its frames on a checker board; anchors in cyan, named
    points in magenta."""
    items = []
    x = y = 0
    row_h = 0
    y = 16
    if rel.startswith("font"):
        glyphs = [dirs[0][3][0][0] for _, dirs in anims]
        items.append(("title", "%s: %d glyphs, line height %d" % (rel, len(glyphs), glyphs[0].height), 0, 0))
        gx = 0
        for g in glyphs:
            if gx + g.width + 2 > max_w:
                gx = 0
                y += g.height + 3
            items.append(("img", g, gx, y, None))
            gx += g.width + 2
        w, h = max_w, y + glyphs[0].height + 2
    else:
        items.append(("title", rel, 0, 0))
        w = 0
        for aname, dirs in anims:
            for dname, fps, loop, frames in dirs:
                label = "%s/%s %gfps loop %d" % (aname, dname, fps, loop)
                bw = max(sum(f[0].width + 3 for f in frames), int(font.getlength(label)) + 6)
                if x > 0 and x + bw > max_w:
                    x = 0
                    y += row_h + 16
                    row_h = 0
                items.append(("label", label, x, y))
                ix = x
                for img, ox, oy, pts in frames:
                    items.append(("img", img, ix, y + 14, (ox, oy, pts)))
                    ix += img.width + 3
                    row_h = max(row_h, img.height)
                x += bw + 10
                w = max(w, x)
        w = max(w, int(font.getlength(rel)) + 6)
        h = y + row_h + 16
    block = Image.new("RGBA", (w, h), (60, 60, 66, 255))
    d = ImageDraw.Draw(block)
    for item in items:
        if item[0] == "title":
            d.text((item[2], item[3]), item[1], font=font, fill=(255, 230, 160, 255))
        elif item[0] == "label":
            d.text((item[2], item[3]), item[1], font=font, fill=(210, 210, 210, 255))
        else:
            _, img, ix, iy, anc = item
            bg = checker(img.width, img.height)
            bg.alpha_composite(img)
            block.paste(bg, (ix, iy))
            if anc:
                ox, oy, pts = anc
                d.line((ix + ox - 2, iy + oy, ix + ox + 2, iy + oy), fill=(0, 255, 255, 255))
                d.line((ix + ox, iy + oy - 2, ix + ox, iy + oy + 2), fill=(0, 255, 255, 255))
                for _, px, py in pts:
                    d.point((ix + px, iy + py), fill=(255, 0, 255, 255))
    return block


def contact_sheet(data, out):
    font = ImageFont.truetype(FONT, 12)
    files = []
    for sub in ("sprite", "font"):
        folder = os.path.join(data, sub)
        if os.path.isdir(folder):
            files += [os.path.join(folder, f) for f in sorted(os.listdir(folder)) if f.endswith(".xml")]
    blocks = []
    for path in files:
        _, anims = load_sprite(path, data)
        blocks.append(sprite_block(os.path.relpath(path, data), anims, font))
    W, pad = 1400, 8
    places = []
    x = y = pad
    row_h = 0
    for b in blocks:
        if x > pad and x + b.width > W - pad:
            x = pad
            y += row_h + pad
            row_h = 0
        places.append((b, x, y))
        x += b.width + 2 * pad
        row_h = max(row_h, b.height)
    sheet = Image.new("RGBA", (W, y + row_h + pad), (44, 44, 50, 255))
    for b, bx, by in places:
        sheet.paste(b, (bx, by))
    sheet.save(os.path.join(out, "contact_sheet.png"))


def board_layout(n=7, seed=4):
    rnd = random.Random(seed)
    owners = [[0] * n for _ in range(n)]
    for y in range(n):
        for x in range(n):
            if x + y <= 3:
                owners[y][x] = 1
            elif x + y >= 2 * n - 4:
                owners[y][x] = 2
            else:
                owners[y][x] = rnd.choice([0, 0, 1, 2])
    return owners


def board_preview(data, out):
    tiles = [Image.open(os.path.join(data, "image", f)).convert("RGB")
             for f in ("tile_neutral.png", "tile_player_turret.png", "tile_enemy.png")]
    owners = board_layout()
    n = len(owners)
    im = Image.new("RGB", (n * 64, n * 64))
    for y in range(n):
        for x in range(n):
            im.paste(tiles[owners[y][x]], (x * 64, y * 64))
    im.save(os.path.join(out, "board_preview.png"))
    return owners


def scene_preview(data, out, owners):
    """Projects the board like the play state's camera (orthographic, yaw 45,
    pitch 30) and stands a few sprites on it as billboards."""
    n = len(owners)
    tiles = [Image.open(os.path.join(data, "image", f)).convert("RGBA")
             for f in ("tile_neutral.png", "tile_player_turret.png", "tile_enemy.png")]
    # world image: pixel (u, v) is world (u, n*64 - v)
    world = Image.new("RGBA", (n * 64, n * 64))
    for y in range(n):
        for x in range(n):
            world.paste(tiles[owners[y][x]], (x * 64, (n - 1 - y) * 64))
    c45 = math.sqrt(0.5)
    sp = math.sin(math.radians(30))

    def to_screen(wx, wy, wz=0.0):
        sx = c45 * (wx + wy)
        sy = -(sp * c45 * (wy - wx) + math.cos(math.radians(30)) * wz)
        return sx, sy

    corners = [to_screen(x, y) for x in (0, n * 64) for y in (0, n * 64)]
    minx = min(c[0] for c in corners) - 40
    miny = min(c[1] for c in corners) - 140
    maxx = max(c[0] for c in corners) + 40
    maxy = max(c[1] for c in corners) + 40
    W, H = int(maxx - minx), int(maxy - miny)
    # inverse affine: screen (X, Y) -> world image (u, v)
    # X = c45 (wx + wy) - minx ; Y = -sp c45 (wy - wx) - miny
    # wx + wy = (X + minx)/c45 ; wy - wx = -(Y + miny)/(sp c45)
    a = 0.5 / c45
    b = 0.5 / (sp * c45)
    # wx = a (X + minx) + b (Y + miny) ; wy = a (X + minx) - b (Y + miny)
    # u = wx ; v = n*64 - wy
    coeffs = (a, b, a * minx + b * miny, -a, b, n * 64 - (a * minx - b * miny))
    scene = Image.new("RGBA", (W, H), (0, 0, 0, 255))
    ground = world.transform((W, H), Image.AFFINE, coeffs, Image.BILINEAR)
    scene.alpha_composite(ground)

    def frame_of(xml, anim_name=None, idx=0, direction=None):
        path = os.path.join(data, "sprite", xml)
        if not os.path.isfile(path):
            return None
        name, anims = load_sprite(path, data)
        for an, dirs in anims:
            if anim_name is None or an == anim_name:
                for dn, fps, loop, frames in dirs:
                    if direction is None or dn == direction:
                        return frames[min(idx, len(frames) - 1)]
        return None

    def put(xml, fx, fy, anim_name=None, idx=0, direction=None, dx=0.0, dy=0.0):
        f = frame_of(xml, anim_name, idx, direction)
        if f is None:
            return
        img, ox, oy, _ = f
        sx, sy = to_screen(fx * 64 + 32 + dx, fy * 64 + 32 + dy)
        scene.alpha_composite(img, (int(sx - minx - ox), int(sy - miny - oy)))

    flat = [("turret_farm.xml", 1, 2, "6"), ("turret_farm.xml", 2, 1, "3"), ("turret_mine.xml", 3, 1, "armed"),
            ("turret_aoe.xml", 2, 3, None), ("turret_spawner.xml", 6, 6, "idle"), ("turret_spawner.xml", 5, 6, "spreading"),
            ("turret_farm.xml", 0, 3, "0"), ("turret_mine.xml", 4, 2, "cooldown")]
    for xml, x, y, an in flat:
        put(xml, x, y, an)
    put("turret_spawner_overcharge.xml", 6, 6)
    up = [("base.xml", 0, 0, "5", None, 0, 0), ("turret_single.xml", 1, 1, "idle", None, 0, 0),
          ("turret_single.xml", 3, 3, "shooting", None, 0, 0),
          ("unit_enemy_infantry.xml", 4, 4, None, "left", 0, 0), ("unit_enemy_armored.xml", 3, 4, None, "left", 10, -12),
          ("unit_player_acolyte.xml", 2, 2, None, "right", 14, 0), ("collectible.xml", 4, 3, None, None, 0, 0),
          ("unit_enemy_infantry.xml", 5, 4, None, "right", -8, 10), ("golab.xml", 1, 4, None, None, 0, 0)]
    up.sort(key=lambda u: -(u[2] - u[1]))
    for xml, x, y, an, dn, dx, dy in up:
        put(xml, x, y, an, 0, dn, dx, dy)
    put("projectile.xml", 2, 2, None, 0, "right", 30, -30)
    scene.save(os.path.join(out, "scene_preview.png"))
    return scene


class BitmapFont:
    """Lays text out like the engine: glyph of byte b is animation b - 32,
    advance = width + 1, space = width of the space picture."""

    def __init__(self, data):
        _, anims = load_sprite(os.path.join(data, "font", "dejavu.xml"), data)
        self.glyphs = [a[1][0][3][0][0] for a in anims]
        self.space = self.glyphs[0].width
        self.line = self.glyphs[0].height

    def adv(self, b):
        return self.glyphs[b - 32].width + 1 if b > 32 else self.space

    def wrap(self, text, width):
        lines = []
        for para in text.split(b"\n"):
            line = b""
            for w in para.split(b" "):
                cand = line + b" " + w if line else w
                if line and sum(self.adv(b) for b in cand) > width:
                    lines.append(line)
                    line = w
                else:
                    line = cand
            lines.append(line)
        return lines

    def draw(self, img, x, y, text, width=10000, align="left", tint=(255, 255, 255)):
        for i, line in enumerate(self.wrap(text, width)):
            lw = sum(self.adv(b) for b in line)
            px = x + (width - lw if align == "right" else (width - lw) // 2 if align == "center" else 0)
            for b in line:
                if b > 32:
                    g = self.glyphs[b - 32]
                    if tint != (255, 255, 255):
                        r, gg, bb, a = g.split()
                        g = Image.merge("RGBA", (r.point(lambda v: v * tint[0] // 255), gg.point(lambda v: v * tint[1] // 255),
                                                 bb.point(lambda v: v * tint[2] // 255), a))
                    img.alpha_composite(g, (px, y + i * self.line))
                px += self.adv(b)


def sprite_frame(data, xml, idx=0):
    _, anims = load_sprite(os.path.join(data, "sprite", xml), data)
    return anims[idx][1][0][3][0][0]


def ui_preview(data, out, scene):
    """The play screen: side bar with its buttons, the heads-up text, a
    tooltip, the tutorial's Next button, over the scene preview."""
    font = BitmapFont(data)
    W, H = 1024, 768
    img = Image.new("RGBA", (W, H), (0, 0, 0, 255))
    img.alpha_composite(scene.crop((0, 0, min(scene.width, W - 128), min(scene.height, H))), (128, 60))
    bg = sprite_frame(data, "gui_bg.xml")
    for y in range(0, H, bg.height):
        img.alpha_composite(bg, (0, y))
    for xml, y, label in (("gui_btn_tsingle.xml", 96, b"5"), ("gui_btn_taoe.xml", 192, b"25"), ("gui_btn_tmine.xml", 288, b"2"),
                          ("gui_btn_ttulben.xml", 384, b"0"), ("gui_btn_upgrade.xml", 496, None), ("gui_btn_sell.xml", 592, None),
                          ("gui_btn_next.xml", 704, None)):
        b = sprite_frame(data, xml)
        img.alpha_composite(b, (8, y))
        if label:
            font.draw(img, 8, y, label, b.width, "right")
    soul = sprite_frame(data, "collectible.xml")
    img.alpha_composite(soul, (12 - 10, 48 - 28))
    font.draw(img, 0, 8, "6.66\n-0.15\nHP: 5.00".encode("cp1250"), 112, "right")
    tip = sprite_frame(data, "gui_hover_bg.xml")
    img.alpha_composite(tip, (140, 200))
    text = ("Koszt: 25 (Utrzymanie: 0.05)\nUlepszenie: 12\nUsunięcie: -12\nPocisk wybucha, osłabiając wszystkich w "
            "zasięgu. Zmniejszone obrażenia przeciwko opancerzonym jednostkom. Niszczy wieże wroga. [W]").encode("cp1250")
    font.draw(img, 148, 208, text, tip.width - 16)
    font.draw(img, 560, 10, "Włączona została reguła: \"Gracz: Koszty budowania\".\nZażółć gęślą jaźń. ŻÓŁW ĆMA ŚLĄSK".encode("cp1250"), 450)
    img.save(os.path.join(out, "ui_preview.png"))


def menu_preview(data, out):
    font = BitmapFont(data)
    W, H = 1280, 800
    img = Image.new("RGBA", (W, H), (0, 0, 0, 255))
    bg = Image.open(os.path.join(data, "image", "menu_bg.png")).convert("RGBA")
    img.alpha_composite(bg, ((W - bg.width) // 2, 0))
    for i, (y, t) in enumerate(((64, "Nowa gra"), (96, "Tutorial"), (128, "Pomoc"), (192, "Wyjście"))):
        tint = (191, 255, 191) if i == 1 else (255, 255, 255)
        font.draw(img, (W - 640) // 2, y + 6, t.encode("cp1250"), 640, "center", tint)
    img.save(os.path.join(out, "menu_preview.png"))


def main():
    data = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "data")
    out = sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, "build")
    os.makedirs(out, exist_ok=True)
    contact_sheet(data, out)
    owners = board_preview(data, out)
    scene = scene_preview(data, out, owners)
    ui_preview(data, out, scene)
    if os.path.isfile(os.path.join(data, "image", "menu_bg.png")):
        menu_preview(data, out)
    print("wrote %s" % ", ".join(os.path.join(out, f) for f in ("contact_sheet.png", "board_preview.png", "scene_preview.png")))


if __name__ == "__main__":
    main()
