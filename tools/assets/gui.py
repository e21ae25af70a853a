"""Interface pictures: the side bar background (128 wide, tiling downwards),
the six side-bar buttons (112x88, at x 8 and y 96..592), the tutorial's
Next button (112x48, at y 704) and the tooltip background (room for eight
lines of text inside its 8 pixel border). Interface sprites are anchored at
their top left corner."""
import math

from PIL import Image, ImageDraw, ImageFont

from .canvas import PAL, Canvas, colourise, darken, lighten, rgba, tile_noise
from .spritefile import Sprite, anim

O = PAL["outline"]
BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"

BUTTON_W, BUTTON_H = 112, 88
NEXT_W, NEXT_H = 112, 48
TIP_W, TIP_H = 384, 176


def rounded(c, x0, y0, x1, y1, r, **kw):
    def fn(d, tr, s):
        a = tr(x0, y0)
        b = tr(x1, y1)
        d.rounded_rectangle((a[0], a[1], b[0], b[1]), radius=r * s, fill=255)

    c.shape((x0, y0, x1, y1), fn, **kw)


def panel(c, w, h, pressed=False):
    rounded(c, 0.5, 0.5, w - 0.5, h - 0.5, 7, fill=[PAL["ui_light"], PAL["ui_dark"]], outline=None)
    rounded(c, 0.5, 0.5, w - 0.5, h - 0.5, 7, fill=None, outline=O, ow=1.0)
    rounded(c, 1.5, 1.5, w - 1.5, h - 1.5, 6, fill=None, outline=rgba(PAL["ui_edge"], 0.9), ow=1.0)
    rounded(c, 5, 5, w - 5, h - 5, 4, fill=[lighten(PAL["ui_dark"], 0.05), darken(PAL["ui_dark"], 0.35)],
            grad="vert", outline=rgba(O, 0.9), ow=0.8)


def key_cap(img, letter):
    """Paints the key letter in a small cap at the bottom right corner."""
    c = Canvas(22, 22)
    rounded(c, 1, 1, 21, 21, 4, fill=[lighten(PAL["ui_mid"], 0.2), PAL["ui_dark"]], outline=rgba(PAL["ui_edge"]), ow=0.8)
    cap = c.finish()
    font = ImageFont.truetype(BOLD, 13)
    d = ImageDraw.Draw(cap)
    d.text((11.5, 12), letter, font=font, fill=(20, 14, 24, 200), anchor="mm")
    d.text((11, 11), letter, font=font, fill=(255, 236, 170, 255), anchor="mm")
    img.alpha_composite(cap, (img.width - 28, img.height - 28))
    return img


def fit(icon, w, h):
    s = min(w / icon.width, h / icon.height)
    size = (max(1, int(round(icon.width * s))), max(1, int(round(icon.height * s))))
    return icon.convert("RGBa").resize(size, Image.LANCZOS).convert("RGBA")


def button(icon, letter, box=(8, 8, 84, 82), tag=True):
    """tag: a plate in the top right corner under the cost label, which the
    play state right-aligns at the top of the button."""
    c = Canvas(BUTTON_W, BUTTON_H)
    panel(c, BUTTON_W, BUTTON_H)
    if tag:
        rounded(c, 80, 1.5, BUTTON_W - 1.5, 22, 5, fill=[PAL["ui_mid"], darken(PAL["ui_dark"], 0.3)], grad="vert",
                outline=rgba(PAL["ui_edge"]), ow=1.0)
    img = c.finish()
    if icon is not None:
        x0, y0, x1, y1 = box
        ic = fit(icon, x1 - x0, y1 - y0)
        img.alpha_composite(ic, (x0 + (x1 - x0 - ic.width) // 2, y0 + (y1 - y0 - ic.height) // 2))
    return key_cap(img, letter)


def first_frame(sprite, anim_index=0):
    return sprite.animations[anim_index].directions[0].frames[0].img


def trim(img):
    box = img.getchannel("A").point(lambda v: 255 if v > 8 else 0).getbbox()
    return img.crop(box) if box else img


def upgrade_icon():
    c = Canvas(64, 64)
    c.glow(32, 30, 28, rgba(PAL["gold"], 0.35))
    c.poly([(32, 6), (54, 30), (41, 30), (41, 56), (23, 56), (23, 30), (10, 30)], fill=[PAL["gold_light"], PAL["gold_dark"]],
           outline=O, ow=1.5)
    c.poly([(32, 11), (46, 27), (37, 27), (37, 52), (31, 52), (31, 14)], fill=rgba(PAL["white"], 0.35))
    for x, y in ((12, 50), (52, 48)):
        c.poly([(x, y - 7), (x + 4, y), (x, y + 7), (x - 4, y)], fill=[PAL["gold_light"], PAL["gold_dark"]], outline=O, ow=1)
    return c.finish()


def sell_icon():
    c = Canvas(64, 64)
    for i, y in enumerate((50, 44, 38)):
        c.ellipse(28, y, 16, 6, fill=[PAL["gold_light"], PAL["gold_dark"]], outline=O, ow=1.2)
        c.ellipse(28, y - 1, 11, 3.6, fill=None, outline=rgba(PAL["gold_dark"]), ow=0.8)
    c.line([(38, 8), (58, 28)], 7, fill=PAL["red"], outline=O, ow=1.2)
    c.line([(58, 8), (38, 28)], 7, fill=PAL["red"], outline=O, ow=1.2)
    c.line([(40, 10), (56, 26)], 2, fill=rgba(lighten(PAL["red"], 0.4), 0.8))
    return c.finish()


def make_buttons(sprites):
    single = trim(first_frame(sprites["sprite/turret_single.xml"]))
    single = single.crop((0, 0, single.width, min(single.height, 72)))
    aoe = trim(first_frame(sprites["sprite/turret_aoe.xml"]))
    mine = trim(first_frame(sprites["sprite/turret_mine.xml"]))
    farm = trim(first_frame(sprites["sprite/turret_farm.xml"], 6))
    out = {
        "sprite/gui_btn_tsingle.xml": ("gui_btn_tsingle", button(single, "Q", (8, 8, 78, 82))),
        "sprite/gui_btn_taoe.xml": ("gui_btn_taoe", button(aoe, "W", (8, 24, 84, 80))),
        "sprite/gui_btn_tmine.xml": ("gui_btn_tmine", button(mine, "E", (8, 24, 84, 80))),
        "sprite/gui_btn_ttulben.xml": ("gui_btn_ttulben", button(farm, "R", (8, 18, 84, 80))),
        "sprite/gui_btn_upgrade.xml": ("gui_btn_upgrade", button(upgrade_icon(), "A", (14, 10, 84, 80), tag=False)),
        "sprite/gui_btn_sell.xml": ("gui_btn_sell", button(sell_icon(), "C", (14, 10, 84, 80), tag=False)),
    }
    return {k: Sprite(n, [anim("idle", [img], fps=0, ox=0, oy=0)]) for k, (n, img) in out.items()}


def make_next():
    c = Canvas(NEXT_W, NEXT_H)
    panel(c, NEXT_W, NEXT_H)
    for i in range(3):
        x = NEXT_W / 2 + (i - 1) * 18
        c.glow(x, NEXT_H / 2, 10, rgba(PAL["yellow"], 0.35))
        c.circle(x, NEXT_H / 2 + 1, 5.5, fill=[PAL["gold_light"], PAL["yellow"]], outline=O, ow=1.0, grad="rad")
    return Sprite("gui_btn_next", [anim("idle", [c.finish()], fps=0, ox=0, oy=0)])


def make_side_bar():
    W, H = 128, 128
    n = tile_noise(H, 8, 41)
    grain = tile_noise(H, 32, 42).resize((8, H)).resize((W, H), Image.BICUBIC)
    base = colourise(Image.blend(n, grain, 0.5), darken(PAL["ui_dark"], 0.2), lighten(PAL["ui_dark"], 0.12))
    c = Canvas(W, H)
    c.img.paste(base.convert("RGBA").resize((W * c.ss, H * c.ss), Image.BICUBIC), (0, 0))
    # vertical plank seams
    for x in (42, 86):
        c.line([(x, -2), (x, H + 2)], 1.0, fill=rgba(darken(PAL["ui_dark"], 0.5), 0.8), caps=False)
        c.line([(x + 1, -2), (x + 1, H + 2)], 0.6, fill=rgba(PAL["ui_mid"], 0.6), caps=False)
    # the bar's right edge: a carved rim
    c.rect(121, -1, 124, H + 1, fill=[PAL["ui_edge"], darken(PAL["ui_edge"], 0.3)])
    c.rect(124, -1, 128, H + 1, fill=O)
    c.rect(119.5, -1, 121, H + 1, fill=rgba(darken(PAL["ui_dark"], 0.5)))
    img = c.finish().convert("RGB").convert("RGBA")
    return Sprite("gui_bg", [anim("idle", [img], fps=0, ox=0, oy=0)])


def make_tooltip():
    c = Canvas(TIP_W, TIP_H)
    rounded(c, 0.5, 0.5, TIP_W - 0.5, TIP_H - 0.5, 6, fill=rgba(darken(PAL["ui_dark"], 0.3), 0.9))
    rounded(c, 0.5, 0.5, TIP_W - 0.5, TIP_H - 0.5, 6, fill=None, outline=rgba(O), ow=1.0)
    rounded(c, 1.5, 1.5, TIP_W - 1.5, TIP_H - 1.5, 5, fill=None, outline=rgba(PAL["ui_edge"], 0.9), ow=1.0)
    return Sprite("gui_hover_bg", [anim("idle", [c.finish()], fps=0, ox=0, oy=0)])


def make_gui(sprites):
    out = make_buttons(sprites)
    out["sprite/gui_btn_next.xml"] = make_next()
    out["sprite/gui_bg.xml"] = make_side_bar()
    out["sprite/gui_hover_bg.xml"] = make_tooltip()
    return out
