"""Buildings: the player's village hut (six levels), the upgrade marker, the
rabbit-skull tower, the red hole, the pentagram mine, the tulben field and
the rabbit burrow with its spreading tapes and its blessing."""
import math
import random

from .canvas import PAL, Canvas, darken, ellipse_points, lighten, mix, rgba, smooth
from .spritefile import Frame, Sprite, anim

O = PAL["outline"]


def star_points(cx, cy, r1, r2, n=4, rot=0.0):
    pts = []
    for i in range(n * 2):
        r = r1 if i % 2 == 0 else r2
        a = rot + math.pi * i / n - math.pi / 2
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


# ---------------------------------------------------------------- village hut
def smoke(c, x, y, t, n=4, scale=1.0):
    """Chimney smoke: puffs rising and growing; t in 0..1 is the phase."""
    for i in range(n):
        p = (i + t) / n
        px = x + math.sin(p * 5.0) * 3 * scale + p * 6 * scale
        py = y - p * 26 * scale
        r = (2.0 + p * 4.5) * scale
        c.circle(px, py, r, fill=rgba(mix((220, 218, 214), (170, 168, 176), p), 0.75 * (1 - p) + 0.1))


def thatch_lines(c, apex, base_pts, col, width=0.6):
    for b in base_pts:
        c.line([apex, b], width, fill=rgba(col, 0.55))


def round_hut(c, cx, gy, s, t, chimney=False, window=False):
    c.shadow(cx + 6 * s, gy + 1, 26 * s, 7 * s, 0.35)
    # wall: a short cylinder
    wall = [PAL["wall"], PAL["wall_dark"]]
    c.ellipse(cx, gy - 1 * s, 18 * s, 5 * s, fill=wall, outline=O)
    c.rect(cx - 18 * s, gy - 24 * s, cx + 18 * s, gy - 1 * s, fill=wall, outline=O)
    c.ellipse(cx, gy - 1 * s, 18 * s - 1, 5 * s - 1, fill=wall, grad="lin")
    c.rect(cx - 18 * s + 1, gy - 22 * s, cx + 18 * s - 1, gy - 1 * s, fill=wall)
    # timber posts
    for fx in (-12, 0, 12):
        c.rect(cx + fx * s - 1.2 * s, gy - 22 * s, cx + fx * s + 1.2 * s, gy - 1 * s + abs(fx) * -0.1,
               fill=rgba(PAL["wood"] if fx <= 0 else PAL["wood_dark"]))
    # door
    c.rect(cx - 6 * s, gy - 14 * s, cx + 1 * s, gy - 0.5 * s, fill=PAL["wood_dark"], outline=O, ow=0.8)
    c.ellipse(cx - 2.5 * s, gy - 14 * s, 3.5 * s, 3 * s, fill=PAL["wood_dark"], outline=O, ow=0.8)
    c.rect(cx - 5.5 * s, gy - 14 * s, cx + 0.5 * s, gy - 1 * s, fill=PAL["wood_dark"])
    c.line([(cx - 2.5 * s, gy - 16 * s), (cx - 2.5 * s, gy - 1 * s)], 0.6, fill=darken(PAL["wood_dark"], 0.3))
    if window:
        c.glow(cx + 9 * s, gy - 14 * s, 6 * s, rgba(PAL["ember"], 0.5), 0.7 + 0.3 * math.sin(t * 6.28))
        c.rect(cx + 6.5 * s, gy - 17 * s, cx + 11.5 * s, gy - 11 * s, fill=[PAL["gold_light"], PAL["ember"]],
               outline=O, ow=0.8)
        c.line([(cx + 9 * s, gy - 17 * s), (cx + 9 * s, gy - 11 * s)], 0.6, fill=O)
    # conical thatch roof
    apex = (cx + 1 * s, gy - 58 * s)
    c.poly([(cx - 26 * s, gy - 20 * s), apex, (cx + 26 * s, gy - 20 * s)], fill=[PAL["thatch_light"], PAL["thatch_dark"]],
           outline=O, grad="lin", light_at=(0.2, 0.2))
    c.ellipse(cx, gy - 20 * s, 26 * s, 6 * s, fill=[PAL["thatch"], PAL["thatch_dark"]], outline=O)
    c.poly([(cx - 25 * s, gy - 20 * s), apex, (cx + 25 * s, gy - 20 * s)], fill=[PAL["thatch_light"], PAL["thatch_dark"]],
           grad="lin", light_at=(0.2, 0.2))
    base = [(cx + 25 * s * math.cos(a), gy - 20 * s + 6 * s * math.sin(a))
            for a in [math.pi * k / 9 for k in range(1, 9)]]
    thatch_lines(c, apex, base, PAL["thatch_dark"])
    # straw fringe
    for k in range(13):
        a = math.pi * (k + 0.5) / 13
        x = cx - 25 * s * math.cos(a)
        y = gy - 20 * s + 6 * s * math.sin(a)
        c.line([(x, y - 1), (x + 0.5, y + 2.2 * s)], 1.0 * s, fill=PAL["thatch_dark"])
    c.circle(apex[0], apex[1] + 1, 2.2 * s, fill=[PAL["wood_light"], PAL["wood_dark"]], outline=O, ow=0.8)
    if chimney:
        c.rect(cx + 9 * s, gy - 52 * s, cx + 15 * s, gy - 36 * s, fill=[PAL["stone"], PAL["stone_dark"]], outline=O)
        smoke(c, cx + 12 * s, gy - 54 * s, t, scale=s)


def cottage(c, cx, gy, s, t, extra=0):
    """A thatched cottage in three-quarter view: front wall on the left,
    gable wall on the right."""
    c.shadow(cx + 10 * s, gy + 1, 44 * s, 9 * s, 0.35)
    fx0, fx1 = cx - 30 * s, cx + 8 * s      # front wall
    dx, dy = 20 * s, -8 * s                 # depth direction
    wall_h = 26 * s
    # gable (side) wall
    apex = (fx1 + dx / 2, gy - wall_h + dy / 2 - 22 * s)
    side = [(fx1, gy), (fx1 + dx, gy + dy), (fx1 + dx, gy + dy - wall_h), apex, (fx1, gy - wall_h)]
    c.poly(side, fill=[PAL["wall_dark"], darken(PAL["wall_dark"], 0.25)], outline=O)
    # front wall
    c.rect(fx0, gy - wall_h, fx1, gy, fill=[PAL["wall"], PAL["wall_dark"]], outline=O)
    # timber frame
    wd = PAL["wood_dark"]
    for x in (fx0 + 1.5 * s, fx0 + 13 * s, fx1 - 1.5 * s):
        c.line([(x, gy - wall_h + 1), (x, gy - 0.5)], 2.2 * s, fill=wd, caps=False)
    c.line([(fx0, gy - 13 * s), (fx1, gy - 13 * s)], 1.6 * s, fill=wd, caps=False)
    c.line([(fx1 + 1, gy - 1), (fx1 + dx, gy + dy - 1)], 1.6 * s, fill=darken(wd, 0.2), caps=False)
    # door
    c.rect(fx0 + 17 * s, gy - 17 * s, fx0 + 27 * s, gy - 0.5, fill=[PAL["wood"], PAL["wood_dark"]], outline=O, ow=0.8)
    c.line([(fx0 + 22 * s, gy - 17 * s), (fx0 + 22 * s, gy - 1)], 0.6, fill=O)
    c.circle(fx0 + 25 * s, gy - 8 * s, 0.8 * s, fill=PAL["gold"])
    # windows with warm light
    flick = 0.75 + 0.25 * math.sin(t * 6.28 + 1.0)
    for (wx, wy) in ((fx0 + 6.5 * s, gy - 19 * s), (fx1 + dx * 0.5, gy - 18 * s + dy * 0.5)):
        c.glow(wx, wy, 7 * s, rgba(PAL["ember"], 0.45), flick)
        c.rect(wx - 3 * s, wy - 3 * s, wx + 3 * s, wy + 3 * s, fill=[PAL["gold_light"], PAL["ember"]], outline=O, ow=0.8)
        c.line([(wx, wy - 3 * s), (wx, wy + 3 * s)], 0.7, fill=O)
        c.line([(wx - 3 * s, wy), (wx + 3 * s, wy)], 0.7, fill=O)
    # roof: front slope with overhang
    ridge_l = (fx0 + dx / 2 - 3 * s, apex[1])
    ridge_r = (apex[0] + 2 * s, apex[1] - 0.5)
    roof = [(fx0 - 5 * s, gy - wall_h + 3 * s), (fx1 + 3 * s, gy - wall_h + 3 * s), ridge_r, ridge_l]
    c.poly(roof, fill=[PAL["thatch_light"], PAL["thatch_dark"]], outline=O, grad="lin", light_at=(0.2, 0.1))
    # thatch texture
    for k in range(1, 12):
        u = k / 12
        a = (roof[0][0] + (roof[1][0] - roof[0][0]) * u, roof[0][1])
        b = (ridge_l[0] + (ridge_r[0] - ridge_l[0]) * u, ridge_l[1])
        c.line([a, b], 0.6, fill=rgba(PAL["thatch_dark"], 0.6))
    for k in range(16):
        x = roof[0][0] + (roof[1][0] - roof[0][0]) * (k + 0.5) / 16
        c.line([(x, roof[0][1] - 1), (x + 0.4, roof[0][1] + 2 * s)], 1.1 * s, fill=PAL["thatch_dark"])
    # gable edge of the roof
    c.line([ridge_r, (fx1 + dx + 3 * s, gy + dy - wall_h + 4 * s)], 3.2 * s, fill=PAL["thatch_dark"], outline=O, ow=0.8)
    c.line([ridge_l, ridge_r], 2.6 * s, fill=PAL["thatch"], outline=O, ow=0.8)
    # chimney and smoke
    chx = fx0 + 8 * s
    c.rect(chx, ridge_l[1] - 6 * s, chx + 6 * s, ridge_l[1] + 8 * s, fill=[PAL["stone"], PAL["stone_dark"]], outline=O)
    c.rect(chx - 1 * s, ridge_l[1] - 7.5 * s, chx + 7 * s, ridge_l[1] - 5.5 * s, fill=PAL["stone_dark"], outline=O, ow=0.8)
    smoke(c, chx + 3 * s, ridge_l[1] - 9 * s, t, scale=s)
    return fx0, fx1


def woodpile(c, x, gy):
    c.shadow(x + 2, gy + 1, 9, 3, 0.3)
    for i, (lx, ly) in enumerate([(-5, 0), (0, 0), (5, 0), (-2.5, -4.2), (2.5, -4.2), (0, -8.4)]):
        c.circle(x + lx, gy - 2.3 + ly, 2.6, fill=[PAL["wood_light"], PAL["wood"]], outline=O, ow=0.8)
        c.circle(x + lx - 0.3, gy - 2.5 + ly, 1.1, fill=PAL["wood_dark"])


def fence(c, x0, x1, gy, slope=0.0):
    n = int((x1 - x0) / 7) + 1
    pts = [(x0 + (x1 - x0) * i / (n - 1), gy + slope * i) for i in range(n)]
    for y_off in (-7, -3.5):
        c.line([(pts[0][0], pts[0][1] + y_off), (pts[-1][0], pts[-1][1] + y_off)], 1.3, fill=PAL["wood"], outline=O, ow=0.7)
    for (px, py) in pts:
        c.rect(px - 1.1, py - 10, px + 1.1, py, fill=[PAL["wood_light"], PAL["wood_dark"]], outline=O, ow=0.7)


def tulip(c, x, y, col, size=1.0, open_=1.0, stem=8.0, sway=0.0):
    """One tulben flower with its stem standing at (x, y)."""
    hx, hy = x + sway, y - stem
    c.line([(x, y), (x + sway * 0.4, y - stem * 0.5), (hx, hy)], 0.9 * size, fill=PAL["leaf_dark"])
    c.poly([(x, y), (x - 2.8 * size, y - stem * 0.55), (x - 0.4, y - stem * 0.25)], fill=[PAL["leaf_light"], PAL["leaf"]])
    c.poly([(x, y), (x + 2.6 * size, y - stem * 0.45), (x + 0.5, y - stem * 0.2)], fill=[PAL["leaf"], PAL["leaf_dark"]])
    if open_ <= 0:
        c.ellipse(hx, hy - 1.2 * size, 1.3 * size, 2.0 * size, fill=[PAL["leaf_light"], PAL["leaf_dark"]], outline=O, ow=0.5)
        return
    r = 2.3 * size
    light, dark = lighten(col, 0.35), darken(col, 0.3)
    bud = mix(PAL["leaf_light"], col, open_)
    if open_ < 1:
        light, dark = lighten(bud, 0.3), darken(bud, 0.3)
    c.ellipse(hx, hy - r * 0.6, r, r * 1.05, fill=[light, dark], outline=O, ow=0.5, grad="rad")
    spread = 0.6 + 0.6 * open_
    petals = [[(hx - r, hy - r * 0.5), (hx - r * spread, hy - r * 2.3), (hx - r * 0.1, hy - r * 1.0)],
              [(hx - r * 0.5, hy - r * 0.7), (hx, hy - r * 2.6), (hx + r * 0.5, hy - r * 0.7)],
              [(hx + r, hy - r * 0.5), (hx + r * spread, hy - r * 2.3), (hx + r * 0.1, hy - r * 1.0)]]
    for i, p in enumerate(petals):
        c.poly(p, fill=[light, col] if i < 2 else [col, dark], outline=O, ow=0.4)
    c.ellipse(hx, hy - r * 0.55, r * 0.95, r * 0.95, fill=[light, dark], grad="rad")


def flower_pot(c, x, gy, col, t):
    c.shadow(x + 1.5, gy + 0.5, 5, 2, 0.3)
    tulip(c, x - 1.5, gy - 5, col, 0.8, 1, 7, math.sin(t * 6.28) * 0.5)
    tulip(c, x + 1.8, gy - 5, PAL["petal_yellow"], 0.8, 1, 6, math.sin(t * 6.28 + 1) * 0.5)
    c.poly([(x - 4, gy - 6), (x + 4, gy - 6), (x + 3, gy), (x - 3, gy)], fill=[(196, 106, 66), (134, 66, 44)], outline=O, ow=0.7)


def tower(c, x, gy, t):
    """A small round watch tower with a red pentagram banner."""
    c.shadow(x + 4, gy + 1, 12, 4, 0.35)
    stone = [PAL["stone"], PAL["stone_dark"]]
    c.rect(x - 8, gy - 46, x + 8, gy - 1, fill=stone, outline=O)
    c.ellipse(x, gy - 1, 8, 2.5, fill=stone, outline=O)
    c.rect(x - 7.4, gy - 46, x + 7.4, gy - 1.5, fill=stone)
    for k, yy in enumerate(range(6, 46, 6)):
        off = 3 if k % 2 else 0
        c.line([(x - 7.5, gy - yy), (x + 7.5, gy - yy)], 0.5, fill=rgba(O, 0.5))
        for bx in (-4 + off, 2 + off):
            c.line([(x + bx, gy - yy), (x + bx, gy - yy - 6)], 0.5, fill=rgba(O, 0.45))
    c.rect(x - 2, gy - 34, x + 2, gy - 28, fill=[PAL["gold_light"], PAL["ember"]], outline=O, ow=0.7)
    apex = (x + 0.5, gy - 66)
    c.poly([(x - 11, gy - 45), apex, (x + 11, gy - 45)], fill=[PAL["thatch_light"], PAL["thatch_dark"]], outline=O)
    thatch_lines(c, apex, [(x - 11 + 22 * k / 6, gy - 45) for k in range(1, 6)], PAL["thatch_dark"])
    # banner pole and flag
    c.line([(apex[0], apex[1] + 2), (apex[0], apex[1] - 16)], 1.0, fill=PAL["wood_dark"], outline=O, ow=0.6)
    w = [math.sin(t * 6.28 + k * 0.9) * 1.3 for k in range(4)]
    fx = apex[0] + 0.5
    top = apex[1] - 16
    flag = [(fx, top), (fx + 6, top + w[1]), (fx + 12, top + w[2] + 1), (fx + 12, top + 8 + w[2]),
            (fx + 6, top + 8 + w[1]), (fx, top + 8)]
    c.poly(flag, fill=[PAL["red"], PAL["blood"]], outline=O, ow=0.7)
    pc = (fx + 6, top + 4 + w[1] * 0.7)
    pts = ellipse_points(pc[0], pc[1], 2.6, 2.6, 5, -math.pi / 2)
    c.line([pts[i * 2 % 5] for i in range(6)], 0.5, fill=PAL["gold_light"], caps=False)


def shed(c, x, gy):
    """A small lean-to shed of planks."""
    c.shadow(x + 5, gy + 1, 16, 4, 0.35)
    wood = [PAL["wood_light"], PAL["wood_dark"]]
    c.rect(x - 12, gy - 17, x + 10, gy, fill=wood, outline=O)
    for k in range(1, 5):
        c.line([(x - 12 + k * 4.4, gy - 16), (x - 12 + k * 4.4, gy - 0.5)], 0.5, fill=rgba(O, 0.5), caps=False)
    c.rect(x - 3, gy - 12, x + 4, gy - 0.5, fill=PAL["wood_dark"], outline=O, ow=0.7)
    c.poly([(x - 15, gy - 15), (x + 13, gy - 24), (x + 13, gy - 19), (x - 15, gy - 11)], fill=[PAL["thatch_light"], PAL["thatch_dark"]],
           outline=O, ow=0.9)
    c.line([(x + 6, gy - 4), (x + 8, gy - 13)], 1.0, fill=PAL["steel_dark"], outline=O, ow=0.5)


def lantern(c, x, y, t, phase):
    f = 0.8 + 0.2 * math.sin(t * 6.28 * 2 + phase)
    c.glow(x, y, 7, rgba(PAL["ember"], 0.6), f)
    c.line([(x, y - 7), (x, y - 3)], 0.6, fill=O)
    c.rect(x - 1.6, y - 3, x + 1.6, y + 2.5, fill=[PAL["gold_light"], PAL["ember"]], outline=O, ow=0.6)


def make_base():
    W, H, GY = 112, 124, 110
    anims = []
    for level in range(6):
        frames = []
        for k in range(4):
            t = k / 4.0
            c = Canvas(W, H)
            cx = W / 2
            if level == 0:
                round_hut(c, cx, GY, 0.85, t)
            elif level == 1:
                round_hut(c, cx - 4, GY, 1.0, t, window=True)
                woodpile(c, cx + 26, GY + 2)
            elif level == 2:
                fence(c, cx - 44, cx - 22, GY + 4, 0.4)
                round_hut(c, cx - 2, GY, 1.1, t, chimney=True, window=True)
                woodpile(c, cx + 30, GY + 3)
            elif level == 3:
                cottage(c, cx + 2, GY, 1.0, t)
                woodpile(c, cx + 38, GY + 4)
            elif level == 4:
                shed(c, cx - 40, GY - 2)
                cottage(c, cx + 6, GY, 1.06, t)
                flower_pot(c, cx - 22, GY + 6, PAL["petal_pink"], t)
                woodpile(c, cx + 42, GY + 5)
            else:
                tower(c, cx - 38, GY - 2, t)
                cottage(c, cx + 8, GY, 1.08, t)
                flower_pot(c, cx - 22, GY + 6, PAL["petal_pink"], t)
                flower_pot(c, cx + 44, GY + 6, PAL["petal_violet"], t + 0.3)
                lantern(c, cx - 6, GY - 34, t, 0)
            frames.append(c.finish())
        anims.append(anim(str(level), frames, fps=4, ox=W // 2, oy=GY))
    return Sprite("base", anims)


def make_upgrade():
    W, H = 14, 18
    frames = []
    for k in range(4):
        c = Canvas(W, H)
        cx, cy = 7, 9
        tw = [1.0, 0.7, 0.45, 0.7][k]
        c.glow(cx, cy, 7, rgba(PAL["gold_light"], 0.6), tw)
        c.poly([(cx, cy - 7), (cx + 4, cy), (cx, cy + 7), (cx - 4, cy)], fill=[PAL["gold_light"], PAL["gold_dark"]],
               outline=O, ow=0.8)
        c.poly([(cx, cy - 6), (cx - 3, cy), (cx, cy + 5)], fill=rgba(PAL["white"], 0.45))
        sp = [0.0, 1.0, 0.0, 0.0][k]
        if sp:
            c.poly(star_points(cx + 2.5, cy - 4, 3.5, 0.7), fill=PAL["white"])
        frames.append(c.finish())
    return Sprite("upgrade", [anim("idle", frames, fps=6, ox=7, oy=16)])


# ------------------------------------------------------------ skull on a stick
def skull(c, cx, cy, eye=1.0, flare=0.0):
    bone = [PAL["bone"], PAL["bone_dark"]]
    # dried ears, hanging back
    for side in (-1, 1):
        base = (cx + side * 5, cy - 7)
        tip = (cx + side * 12, cy - 30)
        c.poly([(base[0] - 3, base[1] + 1), (tip[0] - 2 * side, tip[1]), (tip[0] + 1.5 * side, tip[1] + 1), (base[0] + 3, base[1])],
               fill=[PAL["fur_light"], PAL["fur_dark"]], outline=O, ow=0.8)
        c.poly([(base[0] - 1.2, base[1]), (tip[0] - 0.5 * side, tip[1] + 3), (base[0] + 1.2, base[1])],
               fill=rgba(PAL["ear_pink"], 0.8))
    c.ellipse(cx, cy, 10, 9, fill=bone, outline=O, grad="rad")
    c.poly([(cx - 7.5, cy + 2), (cx + 7.5, cy + 2), (cx + 3.8, cy + 17), (cx - 3.8, cy + 17)], fill=bone, outline=O)
    c.ellipse(cx, cy, 9.2, 8.2, fill=bone, grad="rad")
    c.poly([(cx - 6.8, cy + 2), (cx + 6.8, cy + 2), (cx + 3.2, cy + 16.3), (cx - 3.2, cy + 16.3)], fill=bone,
           grad="lin", light_at=(0.2, 0.1))
    # incisors
    c.rect(cx - 2.6, cy + 16, cx - 0.2, cy + 21, fill=PAL["bone"], outline=O, ow=0.7)
    c.rect(cx + 0.2, cy + 16, cx + 2.6, cy + 21, fill=PAL["bone_dark"], outline=O, ow=0.7)
    # nose and sockets
    c.poly([(cx - 1.8, cy + 9), (cx + 1.8, cy + 9), (cx, cy + 12.5)], fill=PAL["outline"])
    for side in (-1, 1):
        ex = cx + side * 4.6
        c.ellipse(ex, cy + 1.5, 3.3, 4.0, fill=(34, 16, 22), outline=rgba(PAL["bone_dark"]), ow=0.5)
        g = eye + flare
        c.glow(ex, cy + 1.8, 4 + 5 * g, rgba(PAL["red_glow"], 0.9), min(1.0, 0.4 + 0.4 * g))
        c.circle(ex, cy + 1.8, 1.1 + 0.5 * g, fill=lighten(PAL["red_glow"], 0.2 * g))
    c.line([(cx - 6, cy - 5), (cx - 3, cy - 7)], 0.7, fill=rgba(PAL["white"], 0.6))


def skull_tower(c, t, flare=0.0, ring=None):
    W = c.w
    cx, gy = W / 2, 100
    c.shadow(cx + 5, gy, 13, 4, 0.4)
    c.ellipse(cx, gy - 1, 9, 3.5, fill=[PAL["soil_light"], PAL["soil_dark"]], outline=O, ow=0.8)
    stick = [(cx + 0.5, gy - 1), (cx - 0.6, gy - 30), (cx + 0.4, gy - 52)]
    c.curve(stick, 3.6, fill=[PAL["wood_light"], PAL["wood_dark"]], outline=O)
    # crossbar with charms
    c.line([(cx - 10, gy - 47), (cx + 10, gy - 45)], 2.2, fill=[PAL["wood"], PAL["wood_dark"]], outline=O, ow=0.8)
    sw = math.sin(t * 6.28) * 1.2
    for side, col in ((-1, PAL["bone"]), (1, PAL["red"])):
        x = cx + side * 8.5
        y0 = gy - 46 + side
        c.line([(x, y0), (x + sw * 0.5, y0 + 8)], 0.5, fill=O, caps=False)
        if side < 0:
            c.line([(x - 1.5 + sw * 0.6, y0 + 8), (x + 1.5 + sw * 0.6, y0 + 12)], 1.6, fill=col, outline=O, ow=0.6)
        else:
            c.poly([(x + sw * 0.6 - 2, y0 + 8), (x + sw * 0.6 + 2, y0 + 8), (x + sw * 0.6, y0 + 13)], fill=[PAL["red"], PAL["blood"]],
                   outline=O, ow=0.6)
    if ring is not None:
        r, a = ring
        c.ellipse(cx, gy - 64, r, r * 0.8, outline=rgba(PAL["red_glow"], a), fill=None, ow=1.5)
    skull(c, cx, gy - 66, 0.6 + 0.4 * math.sin(t * 6.28) ** 2, flare)


def make_turret_single():
    W, H = 48, 108
    idle, shoot = [], []
    for k in range(4):
        c = Canvas(W, H)
        skull_tower(c, k / 4.0)
        idle.append(c.finish())
    for k, (fl, rr) in enumerate([(1.6, (8, 0.0)), (2.4, (12, 0.9)), (1.8, (17, 0.6)), (1.0, (21, 0.25))]):
        c = Canvas(W, H)
        skull_tower(c, 0.0, fl, rr if rr[1] > 0 else None)
        shoot.append(c.finish())
    pts = [("from", W // 2, 100)]
    return Sprite("turret_single", [
        anim("idle", idle, fps=5, ox=W // 2, oy=100, points=pts),
        anim("shooting", shoot, fps=12, loop=False, ox=W // 2, oy=100, points=pts),
    ])


# ------------------------------------------------------------------ red hole
def make_turret_aoe():
    W, H, CX, CY = 84, 64, 42, 44
    frames = []
    for k in range(6):
        t = k / 6.0
        c = Canvas(W, H)
        c.ellipse(CX, CY + 1, 33, 16, fill=rgba(PAL["soil_dark"], 0.55), blur=1.5)
        for i in range(7):
            a = i * 0.9 + 0.4
            x0, y0 = CX + 22 * math.cos(a), CY + 10.5 * math.sin(a)
            x1, y1 = CX + 31 * math.cos(a + 0.12), CY + 15 * math.sin(a + 0.12)
            c.line([(x0, y0), ((x0 + x1) / 2 + 1, (y0 + y1) / 2), (x1, y1)], 0.8, fill=rgba(PAL["blood_dark"], 0.7))
        pulse = 0.5 + 0.5 * math.sin(t * 6.28)
        c.ellipse(CX, CY, 25, 12.5, fill=[PAL["blood"], PAL["blood_dark"]], outline=O, grad="rad", light_at=(0.35, 0.2))
        # looking down into the hole: dark at the far rim, glowing at the bottom
        c.ellipse(CX, CY + 1.2, 19, 8.8, fill=[(12, 2, 6), (120, 14, 20)], grad="vert", outline=rgba(PAL["blood_dark"]),
                  ow=0.8)
        c.ellipse(CX, CY + 4.2, 11, 3.6, fill=rgba((255, 60, 36), 0.5 + 0.4 * pulse), blur=1.4)
        c.ellipse(CX, CY + 4.6, 5, 1.6, fill=rgba((255, 190, 120), 0.35 + 0.5 * pulse), blur=0.8)
        # lip highlights
        c.curve([(CX - 22, CY - 2), (CX - 12, CY - 10.5), (CX + 4, CY - 11.5)], 1.0, fill=rgba(lighten(PAL["red"], 0.4), 0.8))
        # rising red mist
        for i in range(3):
            p = ((t + i / 3.0) % 1.0)
            mx = CX + (i - 1) * 7 + math.sin(p * 6 + i) * 2.5
            my = CY + 2 - p * 36
            c.ellipse(mx, my, 2.0 + 2.5 * p, 3.0 + 3.5 * p, fill=rgba((255, 70, 56), 0.6 * (1 - p) ** 1.5), blur=1.0)
        frames.append(c.finish())
    return Sprite("turret_aoe", [anim("idle", frames, fps=8, ox=CX, oy=CY, points=[("from", CX, CY)])])


# ------------------------------------------------------------------ pentagram
def pentagram(c, cx, cy, rx, ry, col, width, glow=None):
    pts = ellipse_points(cx, cy, rx * 0.86, ry * 0.86, 5, -math.pi / 2)
    star = [pts[(i * 2) % 5] for i in range(6)]
    if glow:
        gcol, gs = glow
        c.ellipse(cx, cy, rx, ry, fill=None, outline=rgba(gcol, 0.35 * gs), ow=width * 1.6, blur=1.2)
        c.line(star, width * 2.5, fill=rgba(gcol, 0.35 * gs), blur=1.0)
    ring_w = width
    c.shape((cx - rx - 2, cy - ry - 2, cx + rx + 2, cy + ry + 2),
            lambda d, tr, s: (d.ellipse((*tr(cx - rx, cy - ry), *tr(cx + rx, cy + ry)), outline=255, width=max(1, int(ring_w * s)))),
            fill=col)
    rr = 0.8
    c.shape((cx - rx * rr - 2, cy - ry * rr - 2, cx + rx * rr + 2, cy + ry * rr + 2),
            lambda d, tr, s: (d.ellipse((*tr(cx - rx * rr, cy - ry * rr), *tr(cx + rx * rr, cy + ry * rr)), outline=255,
                                        width=max(1, int(ring_w * 0.7 * s)))),
            fill=col)
    c.line(star, width, fill=col)
    return pts


def candle(c, x, y, lit, t, phase):
    c.rect(x - 1.2, y - 5, x + 1.2, y, fill=[PAL["cloth"], PAL["cloth_dark"]], outline=O, ow=0.6)
    if lit > 0:
        f = 0.8 + 0.2 * math.sin(t * 6.28 * 2 + phase)
        c.glow(x, y - 7, 4.5 * lit, rgba(PAL["ember"], 0.7), f * min(1, lit))
        c.ellipse(x, y - 6.8, 0.9 * lit, 1.8 * lit, fill=PAL["gold_light"])
    else:
        c.line([(x, y - 5), (x + 0.8, y - 8), (x - 0.5, y - 11)], 0.7, fill=rgba((170, 170, 176), 0.6))


def make_turret_mine():
    W, H, CX, CY = 84, 56, 42, 32
    RX, RY = 30, 15

    def ground(c):
        c.ellipse(CX, CY, RX + 3, RY + 2, fill=rgba(PAL["soil_dark"], 0.5), blur=1.6)

    armed, cool, shoot = [], [], []
    for k in range(4):
        t = k / 4.0
        c = Canvas(W, H)
        ground(c)
        pulse = 0.7 + 0.3 * math.sin(t * 6.28)
        pentagram(c, CX, CY, RX, RY, (214, 34, 34), 1.8, (PAL["red_glow"], pulse))
        pentagram(c, CX, CY, RX, RY, lighten(PAL["red_glow"], 0.2 + 0.2 * pulse), 0.6)
        for i, (px, py) in enumerate(sorted(ellipse_points(CX, CY, RX + 1, RY + 1, 5, -math.pi / 2), key=lambda p: p[1])):
            candle(c, px, py + 1, 1.0, t, i)
        armed.append(c.finish())
    for k in range(4):
        t = k / 4.0
        c = Canvas(W, H)
        ground(c)
        g = 0.5 + 0.5 * math.sin(t * 6.28)
        pentagram(c, CX, CY, RX, RY, mix((58, 50, 52), (90, 150, 90), 0.3 * g), 1.3, (PAL["green_glow"], 0.35 * g + 0.1))
        for i, (px, py) in enumerate(sorted(ellipse_points(CX, CY, RX + 1, RY + 1, 5, -math.pi / 2), key=lambda p: p[1])):
            candle(c, px, py + 1, 0, t + i * 0.2, i)
        cool.append(c.finish())
    for k in range(6):
        p = k / 5.0
        c = Canvas(W, H)
        ground(c)
        hot = mix(PAL["white"], PAL["red_glow"], p)
        c.glow(CX, CY, RX + 8 * (1 - p), rgba(PAL["ember"], 0.8 * (1 - p) + 0.1), 1.0, ry=RY + 5)
        pentagram(c, CX, CY, RX, RY, hot, 1.8 - 0.5 * p, (PAL["ember"], 1.5 * (1 - p) + 0.3))
        r = 6 + 30 * p
        c.ellipse(CX, CY, r, r / 2, fill=None, outline=rgba(PAL["gold_light"], 1 - p), ow=1.5)
        for i in range(8):
            a = i * math.pi / 4 + 0.3
            d = 4 + 26 * p
            c.circle(CX + d * math.cos(a), CY + d * 0.5 * math.sin(a) - 14 * p * (1 - p) * 4, 1.6 * (1 - p) + 0.4,
                     fill=rgba(PAL["ember"], 1 - p * 0.8))
        for i, (px, py) in enumerate(sorted(ellipse_points(CX, CY, RX + 1, RY + 1, 5, -math.pi / 2), key=lambda q: q[1])):
            candle(c, px, py + 1, 0 if k > 1 else 1.5, 0, i)
        shoot.append(c.finish())
    return Sprite("turret_mine", [
        anim("armed", armed, fps=6, ox=CX, oy=CY),
        anim("cooldown", cool, fps=4, ox=CX, oy=CY),
        anim("shooting", shoot, fps=14, loop=False, ox=CX, oy=CY),
    ])


# ---------------------------------------------------------------- tulben field
def bed(c, cx, cy):
    c.ellipse(cx, cy + 1, 35, 17, fill=rgba(PAL["shadow"], 0.3), blur=1.2)
    c.ellipse(cx, cy, 33, 16, fill=[PAL["soil_light"], PAL["soil_dark"]], outline=O, grad="rad", light_at=(0.3, 0.2))
    c.ellipse(cx, cy + 0.8, 29.5, 13.5, fill=[PAL["soil"], darken(PAL["soil_dark"], 0.15)], grad="lin")
    for k in range(-2, 3):
        y = cy + k * 5
        half = 28 * math.sqrt(max(0.0, 1 - (k * 5 / 13.5) ** 2))
        c.curve([(cx - half, y + 0.6), (cx, y - 0.6), (cx + half, y + 0.6)], 1.1, fill=rgba(PAL["soil_dark"], 0.8))
        c.curve([(cx - half, y - 0.6), (cx, y - 1.8), (cx + half, y - 0.6)], 0.6, fill=rgba(PAL["soil_light"], 0.6))


def plant_spots():
    rnd = random.Random(77)
    spots = []
    for row in range(-2, 3):
        y = row * 5.0
        half = 25 * math.sqrt(max(0.0, 1 - (y / 12.5) ** 2))
        n = max(2, int(half / 6.5) + 1)
        for i in range(n):
            x = -half + 2 * half * (i + 0.5) / n + rnd.uniform(-1.5, 1.5)
            spots.append((x, y + rnd.uniform(-0.8, 0.8), rnd.random(), rnd.random()))
    spots.sort(key=lambda s: s[1])
    return spots


FLOWER_COLOURS = ["petal_pink", "petal_red", "petal_yellow", "petal_white", "petal_violet"]


def make_turret_farm():
    W, H, CX, CY = 88, 76, 44, 54
    spots = plant_spots()
    anims = []
    for stage in range(7):
        nframes = 1 if stage == 0 else 3
        frames = []
        for k in range(nframes):
            sway_t = [0.0, 0.8, -0.8][k]
            c = Canvas(W, H)
            bed(c, CX, CY)
            for i, (sx, sy, r1, r2) in enumerate(spots):
                x, y = CX + sx, CY + sy
                sway = sway_t * (0.5 + r1) * (stage / 6.0)
                col = PAL[FLOWER_COLOURS[int(r2 * len(FLOWER_COLOURS)) % len(FLOWER_COLOURS)]]
                if stage == 0:
                    c.circle(x, y, 0.7, fill=PAL["soil_light"])
                elif stage == 1:
                    c.poly([(x, y), (x - 1.8, y - 2.2), (x - 0.2, y - 0.8)], fill=PAL["leaf_light"])
                    c.poly([(x, y), (x + 1.8, y - 2.6), (x + 0.3, y - 0.7)], fill=PAL["leaf"])
                elif stage == 2:
                    h = 4 + r1 * 1.5
                    c.poly([(x, y), (x - 2.6 + sway, y - h), (x - 0.2, y - h * 0.3)], fill=[PAL["leaf_light"], PAL["leaf"]],
                           outline=rgba(PAL["leaf_dark"]), ow=0.4)
                    c.poly([(x, y), (x + 2.4 + sway, y - h * 1.1), (x + 0.3, y - h * 0.3)], fill=[PAL["leaf"], PAL["leaf_dark"]],
                           outline=rgba(PAL["leaf_dark"]), ow=0.4)
                else:
                    threshold = {3: 2.0, 4: 0.6, 5: 0.25, 6: -1.0}[stage]
                    opened = r1 > threshold
                    stem = {3: 7, 4: 9, 5: 10, 6: 11}[stage] + r1 * 2
                    o = 0.0 if not opened else (0.6 if stage == 4 else 1.0)
                    size = 0.85 + 0.1 * (stage - 3)
                    tulip(c, x, y, col, size, o, stem, sway)
            if stage == 6:
                for i in range(5):
                    a = i * 1.3 + k
                    c.poly(star_points(CX - 20 + i * 10, CY - 24 - (i % 2) * 5, 1.8, 0.4),
                           fill=rgba(PAL["gold_light"], 0.7 if (i + k) % 2 else 0.25))
            frames.append(c.finish())
        anims.append(anim(str(stage), frames, fps=2, ox=CX, oy=CY))
    return Sprite("turret_farm", anims)


# ------------------------------------------------------------------- burrow
FUR_EAR = [PAL["fur_light"], PAL["fur_dark"]]


def burrow(c, cx, cy, t, eyes, ears=0.0):
    c.ellipse(cx + 2, cy + 2, 30, 14, fill=rgba(PAL["shadow"], 0.3), blur=1.5)
    rnd = random.Random(5)
    for i in range(9):
        a = rnd.uniform(0, 6.28)
        d = rnd.uniform(26, 33)
        c.ellipse(cx + d * math.cos(a), cy + d * 0.48 * math.sin(a), rnd.uniform(1.2, 2.4), rnd.uniform(0.9, 1.6),
                  fill=[PAL["soil_light"], PAL["soil_dark"]], outline=O, ow=0.5)
    c.ellipse(cx, cy, 25, 12.5, fill=[PAL["soil_light"], PAL["soil_dark"]], outline=O, grad="rad", light_at=(0.3, 0.15))
    c.ellipse(cx + 1, cy + 1.5, 16, 7.5, fill=(34, 22, 18), outline=rgba(PAL["soil_dark"]), ow=1.0)
    c.ellipse(cx + 1, cy + 3, 12, 4.5, fill=(14, 8, 8))
    # grass tufts on the mound
    for (gx, gy) in ((-20, -3), (19, -5), (-9, 9), (14, 8)):
        for j in range(3):
            c.line([(cx + gx + j, cy + gy), (cx + gx + j * 1.6 - 1, cy + gy - 3.5 - j % 2)], 0.7, fill=PAL["leaf"])
    if ears > 0:
        for side in (-1, 1):
            bx = cx + 1 + side * 3.0
            c.poly([(bx - 1.6, cy + 3), (bx - 1.2 + side * 0.8, cy + 3 - 7 * ears), (bx + 0.6 + side * 1.2, cy + 3 - 7.5 * ears),
                    (bx + 1.6, cy + 3)], fill=FUR_EAR, outline=O, ow=0.6)
        c.ellipse(cx + 1, cy + 4.2, 12.5, 2.6, fill=(14, 8, 8))
    if eyes > 0:
        for side in (-1, 1):
            ex, ey = cx + 1 + side * 4.2, cy + 2.2
            c.glow(ex, ey, 3.5, rgba(PAL["red_glow"], 0.7), eyes)
            c.ellipse(ex, ey, 1.3, 1.1 * eyes, fill=lighten(PAL["red_glow"], 0.3))


def tape_scene(c, cx, cy, t, front):
    """The yellow tapes of a spreading burrow, on six posts round the hole;
    front selects the half nearer to the viewer."""
    n = 6
    posts = []
    for i in range(n):
        a = (i + 0.5) * 2 * math.pi / n
        posts.append((a, cx + 37 * math.cos(a), cy + 17 * math.sin(a)))
    for i in range(n):
        a0, x0, y0 = posts[i]
        a1, x1, y1 = posts[(i + 1) % n]
        mid = (a0 + a1) / 2 if i < n - 1 else (a0 + a1 + 2 * math.pi) / 2
        is_front = math.sin(mid) > 0
        if is_front != front:
            continue
        sag = 2.5 + 1.2 * math.sin(t * 6.28 + i)
        pts = [(x0, y0 - 9), ((x0 + x1) / 2, (y0 + y1) / 2 - 9 + sag), (x1, y1 - 9)]
        c.curve(pts, 2.4, fill=PAL["yellow"], outline=O, ow=0.6, caps=False)
        sm = smooth(pts, 12)
        for j in range(1, len(sm) - 1, 4):
            xa, ya = sm[j]
            c.line([(xa - 0.8, ya + 1.1), (xa + 0.8, ya - 1.1)], 0.9, fill=PAL["outline"], caps=False)
    for a, x, y in posts:
        if (math.sin(a) > 0) != front:
            continue
        c.line([(x, y), (x, y - 11)], 1.6, fill=[PAL["wood_light"], PAL["wood_dark"]], outline=O, ow=0.6)
        c.ellipse(x, y, 1.6, 0.7, fill=PAL["soil_dark"])


def make_turret_spawner():
    W, H, CX, CY = 92, 64, 46, 40
    idle, spread = [], []
    eyes = [0.0, 0.0, 1.0, 1.0, 0.3, 0.0, 0.0, 0.0]
    ears = [0.0, 0.0, 0.0, 0.0, 0.0, 0.6, 1.0, 0.5]
    for k in range(8):
        c = Canvas(W, H)
        burrow(c, CX, CY, k / 8.0, eyes[k], ears[k])
        idle.append(c.finish())
    for k in range(4):
        t = k / 4.0
        c = Canvas(W, H)
        tape_scene(c, CX, CY, t, front=False)
        burrow(c, CX, CY, t, 1.0 if k % 2 else 0.6)
        tape_scene(c, CX, CY, t, front=True)
        spread.append(c.finish())
    return Sprite("turret_spawner", [
        anim("idle", idle, fps=3, ox=CX, oy=CY),
        anim("spreading", spread, fps=6, ox=CX, oy=CY),
    ])


def make_turret_spawner_overcharge():
    W, H, CX, CY = 92, 112, 46, 90
    frames = []
    for k in range(6):
        t = k / 6.0
        c = Canvas(W, H)
        pulse = 0.75 + 0.25 * math.sin(t * 6.28)
        # beam of light from above
        c.poly([(CX - 10, CY), (CX + 10, CY), (CX + 16, 4), (CX - 16, 4)], fill=rgba(PAL["gold_light"], 0.16 * pulse),
               blur=2.0)
        c.poly([(CX - 5, CY), (CX + 5, CY), (CX + 7, 8), (CX - 7, 8)], fill=rgba(PAL["white"], 0.18 * pulse), blur=1.5)
        c.glow(CX, CY, 26, rgba(PAL["gold"], 0.55), pulse, ry=13)
        # halo hovering over the hole
        hy = CY - 50 + math.sin(t * 6.28) * 2
        c.glow(CX, hy, 22, rgba(PAL["gold_light"], 0.5), pulse, ry=10)
        c.ellipse(CX, hy, 16, 5.5, fill=None, outline=PAL["gold"], ow=2.2)
        c.shape((CX - 18, hy - 7, CX + 18, hy + 7),
                lambda d, tr, s: d.arc((*tr(CX - 16, hy - 5.5), *tr(CX + 16, hy + 5.5)), 190, 350, fill=255,
                                       width=max(1, int(1.0 * s))), fill=PAL["gold_light"])
        # sparkles circling
        for i in range(5):
            a = t * 2 * math.pi + i * 2 * math.pi / 5
            sx = CX + 24 * math.cos(a)
            sy = CY - 20 - 22 * (i % 3) / 2 + 9 * math.sin(a)
            tw = 0.6 + 0.4 * math.sin(a * 3 + i)
            c.poly(star_points(sx, sy, 3.2 * tw + 1, 0.7), fill=rgba(PAL["gold_light"], 0.9))
        frames.append(c.finish())
    return Sprite("turret_spawner_overcharge", [anim("idle", frames, fps=8, ox=CX, oy=CY)])


def make_buildings():
    return {
        "sprite/base.xml": make_base(),
        "sprite/upgrade.xml": make_upgrade(),
        "sprite/turret_single.xml": make_turret_single(),
        "sprite/turret_aoe.xml": make_turret_aoe(),
        "sprite/turret_mine.xml": make_turret_mine(),
        "sprite/turret_farm.xml": make_turret_farm(),
        "sprite/turret_spawner.xml": make_turret_spawner(),
        "sprite/turret_spawner_overcharge.xml": make_turret_spawner_overcharge(),
    }
