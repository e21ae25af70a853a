"""Units and small effects: rabbits, rabbit crusaders, acolytes, the
projectile in eight directions, souls, the four particles and the developer
pigeon. Units are drawn facing right; "left" is the mirror image."""
import math

from .canvas import PAL, Canvas, darken, lighten, mirror, rgba
from .spritefile import Animation, Direction, Frame, Sprite, anim

O = PAL["outline"]
FUR = [PAL["fur_light"], PAL["fur_dark"]]


def ear(c, base, length, angle, width=2.6, inner=True):
    """A rabbit ear from base, pointing at angle (radians, 0 = up, positive
    leans back to the left)."""
    bx, by = base
    tx = bx - math.sin(angle) * length
    ty = by - math.cos(angle) * length
    nx, ny = math.cos(angle) * width, -math.sin(angle) * width
    mx, my = (bx + tx) / 2, (by + ty) / 2
    c.poly([(bx - nx * 0.6, by - ny * 0.6), (mx - nx, my - ny), (tx, ty), (mx + nx, my + ny), (bx + nx * 0.6, by + ny * 0.6)],
           fill=FUR, outline=O, ow=0.8)
    if inner:
        c.poly([(bx - nx * 0.2, by - ny * 0.2), (mx - nx * 0.45, my - ny * 0.45), (tx + (bx - tx) * 0.15, ty + (by - ty) * 0.15),
                (mx + nx * 0.45, my + ny * 0.45)], fill=rgba(PAL["ear_pink"], 0.9))


def rabbit(c, lift=0.0, stretch=0.0, ear_a=(0.55, 0.75), nose=0.0, legs=0.0):
    """A sitting or hopping rabbit seen from the side, facing right.
    lift: height above the ground; stretch: 0 crouched .. 1 stretched in a
    hop; legs: -1 gathered .. 1 extended."""
    gy = 36
    c.shadow(21, gy, 11 - lift * 0.6, 3.0 - lift * 0.15, 0.38)
    y = -lift
    # far ear first
    ear(c, (24.5 + stretch, 14.5 + y), 12, ear_a[1] + 0.1, 2.2, inner=False)
    # hind leg and foot
    c.ellipse(14 - legs * 3, 34.6 + y + legs * 0.5, 5.2, 1.9, fill=FUR, outline=O, ow=0.8)
    c.ellipse(14 - stretch, 28.5 + y, 7.2, 6.6, fill=FUR, outline=O, grad="rad")
    # body
    c.ellipse(19 + stretch * 1.5, 27 + y - stretch, 9.5 + stretch * 1.5, 7.5 - stretch, fill=FUR, outline=O, grad="rad")
    c.ellipse(14 - stretch, 28.5 + y, 6.6, 6.0, fill=FUR, grad="rad")
    c.ellipse(23 + stretch * 2, 29 + y - stretch, 4.5, 4.2, fill=rgba(PAL["fur_light"], 0.8))
    # front paws
    c.ellipse(27 + stretch * 3 + legs * 2, 34.4 + y - stretch * 0.5, 2.6, 1.5, fill=PAL["fur_light"], outline=O, ow=0.7)
    # tail
    c.circle(7.8 - stretch, 26 + y, 3.0, fill=[PAL["white"], PAL["fur_light"]], outline=O, ow=0.7)
    # head
    hx, hy = 28 + stretch * 2.5, 19.5 + y - stretch * 1.5
    c.ellipse(hx, hy, 6.2, 5.3, fill=FUR, outline=O, grad="rad")
    c.ellipse(hx + 2.5, hy + 1.8, 3.4, 2.8, fill=rgba(PAL["fur_light"], 0.9))
    ear(c, (hx - 3.5, hy - 4), 13, ear_a[0], 2.6)
    c.circle(hx + 1.6, hy - 1.0, 1.35, fill=(30, 20, 24))
    c.circle(hx + 2.0, hy - 1.4, 0.45, fill=PAL["white"])
    c.circle(hx + 5.8, hy + 1.0 + nose * 0.4, 0.9, fill=PAL["ear_pink"])
    c.line([(hx + 5, hy + 2.2), (hx + 8.5, hy + 1.5 + nose)], 0.35, fill=rgba(O, 0.6), caps=False)


def unit_dirs(name, frames_right, fps, ox, oy, loop=True):
    lt = 0 if loop else len(frames_right) - 1
    right = [Frame(f, ox, oy) for f in frames_right]
    left = [Frame(mirror(f), f.width - ox, oy) for f in frames_right]
    return Animation(name, [Direction("right", right, fps, lt), Direction("left", left, fps, lt)])


def make_infantry():
    W, H = 40, 40
    stand = []
    for k, (e0, e1, n) in enumerate([(0.55, 0.75, 0), (0.55, 0.75, 0.6), (0.35, 0.75, 0), (0.55, 0.8, 0.6)]):
        c = Canvas(W, H)
        rabbit(c, ear_a=(e0, e1), nose=n)
        stand.append(c.finish())
    walk = []
    for k in range(6):
        p = k / 6.0
        lift = math.sin(math.pi * p) * 6
        stretch = math.sin(math.pi * p)
        legs = math.cos(2 * math.pi * p)
        c = Canvas(W, H)
        rabbit(c, lift, stretch, (0.6 + 0.25 * stretch, 0.85 + 0.2 * stretch), 0, -legs)
        walk.append(c.finish())
    return Sprite("unit_enemy_infantry", [unit_dirs("standing", stand, 4, 20, 36),
                                          unit_dirs("walking", walk, 10, 20, 36)])


def crusader(c, step=0.0, bob=0.0, breathe=0.0):
    gy = 48
    y = -bob
    c.shadow(23, gy, 12, 3.2, 0.4)
    # ears through the helm
    ear(c, (22.5, 13.5 + y), 12, 0.45, 2.2, inner=False)
    # feet
    for s, col in ((-1, PAL["fur_dark"]), (1, PAL["fur"])):
        fx = 20 + s * step * 4
        c.ellipse(fx + 2, 46.4 + (0 if s * step <= 0 else -abs(step) * 1.5), 4.5, 1.8, fill=[PAL["fur_light"], col],
                  outline=O, ow=0.8)
    # body with tabard
    c.ellipse(21, 34 + y, 9.5, 11.5 + breathe, fill=FUR, outline=O, grad="rad")
    c.poly([(14, 25 + y), (28, 25 + y), (30, 45 + y), (12, 45 + y)], fill=[PAL["cloth"], PAL["cloth_dark"]], outline=O, ow=0.8)
    c.rect(19.5, 27 + y, 22.5, 43 + y, fill=PAL["blood"])
    c.rect(15.5, 31 + y, 26.5, 34 + y, fill=PAL["blood"])
    c.line([(13, 38 + y), (29, 38 + y)], 1.4, fill=PAL["wood_dark"], caps=False)
    c.circle(7.5, 36 + y, 3, fill=[PAL["white"], PAL["fur_light"]], outline=O, ow=0.7)
    # great helm
    c.poly([(16, 14 + y), (33, 14 + y), (34.5, 27 + y), (15.5, 27 + y)], fill=[PAL["steel_light"], PAL["steel_dark"]],
           outline=O, grad="lin", light_at=(0.2, 0.2))
    c.ellipse(24.5, 14.5 + y, 8.5, 3.5, fill=[PAL["steel_light"], PAL["steel"]], outline=O, ow=0.8)
    c.rect(25, 19 + y, 34.3, 20.8 + y, fill=(24, 20, 28))
    c.line([(29.5, 15 + y), (29.5, 26.5 + y)], 1.0, fill=PAL["gold"], caps=False)
    c.line([(27, 23.5 + y), (33.5, 23.5 + y)], 0.8, fill=PAL["gold"], caps=False)
    for hx in (27, 31.5):
        c.circle(hx, 25.6 + y, 0.45, fill=(24, 20, 28))
    ear(c, (27.5, 12.5 + y), 13, 0.25, 2.6)
    # shield
    sx, sy = 33, 33 + y
    c.poly([(sx - 5, sy - 6), (sx + 5, sy - 6), (sx + 5, sy + 1), (sx, sy + 8), (sx - 5, sy + 1)],
           fill=[PAL["cloth"], PAL["cloth_dark"]], outline=O, ow=0.9)
    c.rect(sx - 1.1, sy - 5, sx + 1.1, sy + 6, fill=PAL["red"])
    c.rect(sx - 4, sy - 2.5, sx + 4, sy - 0.5, fill=PAL["red"])


def make_armored():
    W, H = 44, 52
    stand = []
    for k in range(2):
        c = Canvas(W, H)
        crusader(breathe=0.5 * k, c=c)
        stand.append(c.finish())
    walk = []
    for k in range(6):
        p = k / 6.0
        c = Canvas(W, H)
        crusader(c, math.sin(2 * math.pi * p), abs(math.sin(2 * math.pi * p)) * 1.5)
        walk.append(c.finish())
    return Sprite("unit_enemy_armored", [unit_dirs("standing", stand, 2, 22, 48),
                                         unit_dirs("walking", walk, 8, 22, 48)])


def acolyte(c, sway=0.0, bob=0.0, raise_=0.0, t=0.0):
    gy = 45
    y = -bob
    c.shadow(17, gy, 9, 2.6, 0.4)
    robe = [PAL["robe_light"], PAL["robe_dark"]]
    hem = [(6 + sway, 44.5), (11, 45.5), (17, 45), (23, 45.5), (27 + sway, 44.5)]
    c.poly([(12, 16 + y), (21, 16 + y), (27 + sway, 44.5)] + hem[::-1][1:], fill=robe, outline=O, grad="lin",
           light_at=(0.15, 0.2))
    c.line([(11.5, 30 + y), (22.5, 30 + y)], 1.2, fill=PAL["gold_dark"], caps=False)
    c.line([(20, 30 + y), (21 + sway * 0.6, 36 + y)], 0.8, fill=PAL["gold_dark"])
    for i in range(3):
        c.line([(13 + i * 4, 32 + y), (11 + i * 5 + sway * (0.5 + i * 0.2), 44)], 0.5, fill=rgba(PAL["robe_dark"], 0.8))
    # hood
    c.ellipse(17, 13 + y, 7, 7.3, fill=robe, outline=O, grad="rad")
    c.poly([(11, 10 + y), (13, 2.5 + y), (17, 7 + y)], fill=robe, outline=O, ow=0.8)
    c.ellipse(20.5, 14 + y, 3.8, 4.8, fill=(16, 10, 22))
    c.circle(21.2, 13.2 + y, 0.7, fill=PAL["gold_light"])
    c.circle(23.1, 13.2 + y, 0.6, fill=PAL["gold_light"])
    if raise_ <= 0:
        # arm holding a lantern of green soul light
        lx = 26.5 + math.sin(t * 6.28) * 1.2
        c.line([(20, 21 + y), (25, 26.5 + y)], 2.8, fill=robe, outline=O, ow=0.7)
        c.circle(25.3, 27 + y, 1.3, fill=PAL["skin"], outline=O, ow=0.5)
        c.line([(25.3, 28 + y), (lx, 30.5 + y)], 0.6, fill=O, caps=False)
        c.glow(lx, 34 + y, 9, rgba(PAL["green_glow"], 0.55), 0.9)
        c.poly([(lx - 2.6, 31 + y), (lx + 2.6, 31 + y), (lx + 1.8, 37.5 + y), (lx - 1.8, 37.5 + y)],
               fill=[(220, 255, 210), PAL["green_glow"]], outline=O, ow=0.6)
        c.rect(lx - 2.8, 30 + y, lx + 2.8, 31.2 + y, fill=PAL["steel_dark"], outline=O, ow=0.4)
    else:
        # both hands raise the delivered soul's light above the hood
        oy = 5 - 3 * raise_ + y
        c.glow(17, oy, 8 + 5 * raise_, rgba(PAL["green_glow"], 0.6), 0.6 + 0.4 * raise_)
        for sx in (-1, 1):
            c.line([(17 + sx * 4.5, 20 + y), (17 + sx * 3.0, oy + 3.5)], 2.6, fill=robe, outline=O, ow=0.7)
            c.circle(17 + sx * 2.6, oy + 3, 1.3, fill=PAL["skin"], outline=O, ow=0.5)
        c.circle(17, oy, 2.6 + raise_, fill=[(235, 255, 225), PAL["green_glow"]], grad="rad", outline=rgba(PAL["leaf_dark"]),
                 ow=0.5)


def make_acolyte():
    W, H = 34, 48
    walk = []
    for k in range(6):
        p = k / 6.0
        c = Canvas(W, H)
        acolyte(c, math.sin(2 * math.pi * p) * 1.5, abs(math.sin(2 * math.pi * p)) * 1.0, 0, p)
        walk.append(c.finish())
    pause = []
    for k, r in enumerate([0.5, 0.85, 1.0, 0.85]):
        c = Canvas(W, H)
        acolyte(c, 0, 0, r)
        pause.append(c.finish())
    return Sprite("unit_player_acolyte", [unit_dirs("walking", walk, 8, 17, 45),
                                          unit_dirs("pausing", pause, 6, 17, 45)])


DIRS = [("right", 0), ("right-up", 45), ("up", 90), ("left-up", 135), ("left", 180), ("left-down", 225),
        ("down", 270), ("right-down", 315)]


def make_projectile():
    """A red spirit bolt: a hot core with a tapering tail behind it, drawn
    for each of the eight screen directions. Its picture floats 12 pixels
    above the projectile's position, at the height of a unit's body."""
    W = H = 24
    dirs = []
    for name, deg in DIRS:
        a = math.radians(deg)
        ux, uy = math.cos(a), -math.sin(a)
        nx, ny = -uy, ux
        frames = []
        for k in range(3):
            c = Canvas(W, H)
            cx, cy = 12 + ux * 3.5, 12 + uy * 3.5
            wob = (k - 1) * 0.6
            tail = [(cx + nx * 3.2, cy + ny * 3.2),
                    (cx - ux * 7 + nx * (2.0 + wob), cy - uy * 7 + ny * (2.0 + wob)),
                    (cx - ux * 13 + nx * wob, cy - uy * 13 + ny * wob),
                    (cx - ux * 7 - nx * (2.0 - wob), cy - uy * 7 - ny * (2.0 - wob)),
                    (cx - nx * 3.2, cy - ny * 3.2)]
            c.glow(cx - ux * 2, cy - uy * 2, 10, rgba(PAL["red"], 0.45))
            c.poly(tail, fill=rgba(PAL["red"], 0.75), blur=0.4)
            inner = [(cx + nx * 1.8, cy + ny * 1.8), (cx - ux * 8 + nx * wob * 0.5, cy - uy * 8 + ny * wob * 0.5),
                     (cx - nx * 1.8, cy - ny * 1.8)]
            c.poly(inner, fill=rgba(PAL["ember"], 0.85), blur=0.3)
            c.glow(cx, cy, 6 + 0.5 * k, rgba(PAL["red_glow"], 0.9))
            c.circle(cx, cy, 3.0, fill=[PAL["white"], PAL["ember"]], grad="rad", outline=rgba(PAL["red"], 0.9), ow=0.7)
            frames.append(Frame(c.finish(), 12, 24))
        dirs.append(Direction(name, frames, 12, 0))
    return Sprite("projectile", [Animation("flying", dirs)])


def make_collectible():
    """A soul: a small pale wisp with a curling tail; anchored under its
    tail, so that it hovers just above the ground where the enemy fell."""
    W, H = 20, 30
    frames = []
    for k in range(4):
        t = k / 4.0
        c = Canvas(W, H)
        b = math.sin(t * 2 * math.pi) * 1.0
        w = math.sin(t * 2 * math.pi)
        c.ellipse(10, 28.5, 4.5, 1.3, fill=rgba(PAL["soul_dark"], 0.35), blur=0.6)
        c.glow(10, 12 + b, 10, rgba(PAL["soul"], 0.6), 0.8 + 0.2 * math.sin(t * 6.28))
        tail = [(4.5, 12 + b), (5.0 + w * 0.6, 18 + b), (8.0 + w, 22.5 + b), (12.5 + w * 1.6, 26 + b * 0.6),
                (11.0 + w * 0.6, 21 + b), (15.5, 15 + b), (15.6, 12 + b)]
        c.poly(tail, fill=[PAL["soul_light"], PAL["soul_dark"]], outline=rgba(PAL["soul_dark"], 0.8), ow=0.6, blur=0.2)
        c.circle(10, 11.5 + b, 5.8, fill=[PAL["soul_light"], PAL["soul"]], outline=rgba(PAL["soul_dark"], 0.8), ow=0.6,
                 grad="rad")
        c.poly(tail[1:-1], fill=rgba(PAL["soul"], 0.5), blur=0.3)
        c.ellipse(8.0, 11.5 + b, 1.0, 1.5, fill=(30, 44, 80))
        c.ellipse(12.2, 11.5 + b, 1.0, 1.5, fill=(30, 44, 80))
        c.circle(7.4, 8.8 + b, 1.3, fill=rgba(PAL["white"], 0.85))
        frames.append(c.finish())
    return Sprite("collectible", [anim("idle", frames, fps=6, ox=10, oy=28)])


def particle(kind):
    c = Canvas(10, 10)
    if kind == "red":
        c.glow(5, 5, 5, rgba(PAL["red_glow"], 0.8))
        c.circle(5, 5, 2.2, fill=[PAL["ember"], PAL["red"]], grad="rad")
    elif kind == "green":
        c.glow(5, 5, 5, rgba(PAL["green_glow"], 0.8))
        c.circle(5, 5, 2.0, fill=[(230, 255, 220), PAL["green_glow"]], grad="rad")
    elif kind == "yellow":
        c.glow(5, 5, 5, rgba(PAL["yellow"], 0.6))
        c.poly([(5, 0.5), (5.9, 4.1), (9.5, 5), (5.9, 5.9), (5, 9.5), (4.1, 5.9), (0.5, 5), (4.1, 4.1)],
               fill=[PAL["gold_light"], PAL["yellow"]])
    else:
        c.poly([(2.5, 4), (4.5, 2), (7.5, 2.8), (8, 6), (6, 8), (3, 7.5)], fill=[PAL["soil_light"], PAL["soil_dark"]],
               outline=O, ow=0.6)
        c.circle(4.3, 3.8, 0.8, fill=rgba(lighten(PAL["soil_light"], 0.3)))
    return Sprite("particle_" + kind, [anim("idle", [c.finish()], fps=0, ox=5, oy=5)])


def pigeon(c, peck=0.0, step=0.0):
    gy = 42
    c.shadow(24, gy, 12, 3, 0.4)
    grey = [(196, 198, 210), (118, 120, 138)]
    for s in (-1, 1):
        fx = 22 + s * 3 + step * s
        c.line([(fx, 36), (fx + 0.5, gy - 0.5)], 1.0, fill=(210, 110, 110))
        c.line([(fx - 1.5, gy - 0.3), (fx + 2.5, gy - 0.3)], 0.9, fill=(210, 110, 110))
    c.poly([(6, 26), (12, 22), (14, 30), (8, 32)], fill=[(90, 92, 110), (60, 60, 74)], outline=O, ow=0.8)
    c.ellipse(22, 29, 12, 8, fill=grey, outline=O, grad="rad")
    c.poly([(13, 25), (27, 25), (24, 32), (12, 31)], fill=[(160, 162, 180), (110, 112, 128)], outline=O, ow=0.7)
    c.line([(15, 28), (25, 28.5)], 0.6, fill=(60, 60, 74))
    c.line([(16, 30.5), (24, 31)], 0.6, fill=(60, 60, 74))
    hx, hy = 31 + peck * 4, 17 + peck * 7
    c.poly([(26, 24), (hx - 2, hy + 2), (hx + 2, hy + 3), (32, 27)], fill=[(110, 170, 140), (120, 90, 160)], outline=O, ow=0.7)
    c.circle(hx, hy, 4.2, fill=grey, outline=O, grad="rad")
    c.poly([(hx + 3.5, hy - 0.5), (hx + 7, hy + 0.6), (hx + 3.5, hy + 1.5)], fill=(70, 60, 60), outline=O, ow=0.4)
    c.circle(hx + 3.6, hy - 0.6, 0.9, fill=PAL["white"])
    c.circle(hx + 1.3, hy - 1.0, 1.1, fill=(236, 130, 40))
    c.circle(hx + 1.3, hy - 1.0, 0.5, fill=(20, 10, 10))


def make_golab():
    W, H = 48, 46
    frames = []
    for k, (pk, st) in enumerate([(0, 0), (0.3, 0.5), (1.0, 0), (0.3, -0.5)]):
        c = Canvas(W, H)
        pigeon(c, pk, st)
        frames.append(c.finish())
    return Sprite("golab", [anim("idle", frames, fps=4, ox=24, oy=42)])


def make_units():
    return {
        "sprite/unit_enemy_infantry.xml": make_infantry(),
        "sprite/unit_enemy_armored.xml": make_armored(),
        "sprite/unit_player_acolyte.xml": make_acolyte(),
        "sprite/projectile.xml": make_projectile(),
        "sprite/collectible.xml": make_collectible(),
        "sprite/particle_red.xml": particle("red"),
        "sprite/particle_green.xml": particle("green"),
        "sprite/particle_yellow.xml": particle("yellow"),
        "sprite/particle_spawn.xml": particle("spawn"),
        "sprite/golab.xml": make_golab(),
    }
