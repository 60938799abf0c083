# Portraits of the side leaders ("AvatarsNoBorder"): the player's Human, Ork and Elf, then the
# computer's Human, Ork, Elf and Evil. All face right; the game mirrors the right-hand one.
import math

import cairo

import paint as P
import widgets as W

WIDTH, HEIGHT = 238, 172
SKIN = {
    "Human": ((0.62, 0.40, 0.28), (0.92, 0.72, 0.58), (1.0, 0.88, 0.78)),
    "Ork": ((0.16, 0.30, 0.08), (0.36, 0.58, 0.20), (0.62, 0.82, 0.40)),
    "Elf": ((0.62, 0.48, 0.40), (0.95, 0.84, 0.74), (1.0, 0.96, 0.90)),
    "Evil": ((0.30, 0.28, 0.32), (0.62, 0.60, 0.64), (0.88, 0.86, 0.90)),
}


def generate(emit):
    order = [("Human", False), ("Ork", False), ("Elf", False), ("Human", True), ("Ork", True), ("Elf", True), ("Evil", True)]
    for i, (side, enemy) in enumerate(order):
        emit("AvatarsNoBorder%04d" % i, portrait(side, enemy), "assets_2")


def portrait(side, enemy):
    w, h = WIDTH, HEIGHT
    s, ctx = P.surface(w, h)
    dark, main, light, acc, acc_l = P.PALETTE[side]
    # background: a lit banner cloth in the side's colour, darker and redder for enemies
    bg0, bg1 = (light, dark) if not enemy else ((min(1, main[0] + 0.35), main[1] * 0.6, main[2] * 0.6), (0.08, 0.02, 0.03))
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(P.radial(w * 0.35, h * 0.3, w * 0.8, bg0, bg1))
    ctx.fill()
    ctx.save()
    for k in range(9):
        ctx.new_path()
        ctx.move_to(-20 + k * 32, 0)
        ctx.line_to(-60 + k * 32, h)
        ctx.set_source_rgba(1, 1, 1, 0.05)
        ctx.set_line_width(10)
        ctx.stroke()
    ctx.restore()
    cx = w * 0.5
    {"Human": human, "Ork": ork, "Elf": elf, "Evil": evil}[side](ctx, cx, h, enemy)
    g = cairo.RadialGradient(w / 2, h / 2, h * 0.4, w / 2, h / 2, w * 0.7)
    g.add_color_stop_rgba(0, 0, 0, 0, 0)
    g.add_color_stop_rgba(1, 0, 0, 0, 0.55)
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(g)
    ctx.fill()
    return s


def shoulders(ctx, cx, h, tones, trim):
    path = lambda c: (c.move_to(cx - 110, h + 4), c.curve_to(cx - 100, h - 50, cx - 60, h - 62, cx, h - 64),
                      c.curve_to(cx + 60, h - 62, cx + 100, h - 50, cx + 110, h + 4), c.close_path())
    P.shadow(ctx, WIDTH, HEIGHT, path, dx=3, dy=4, radius=4)
    P.fill_shape(ctx, path, tones, (cx - 110, h - 64, 220, 68))
    for d in (-1, 1):
        pad = lambda c, d=d: P.ellipse(c, cx + d * 72, h - 36, 36, 24)
        P.fill_shape(ctx, pad, tones, (cx + d * 72 - 36, h - 60, 72, 48))
        ctx.new_path()
        P.ellipse(ctx, cx + d * 72, h - 36, 28, 17)
        ctx.set_source_rgba(*trim, 0.9)
        ctx.set_line_width(3)
        ctx.stroke()


def face(ctx, cx, cy, rx, ry, skin):
    P.fill_shape(ctx, lambda c: P.ellipse(c, cx, cy, rx, ry), skin, (cx - rx, cy - ry, 2 * rx, 2 * ry))


def eyes(ctx, cx, cy, dx, colour, glow=False, angry=True):
    for d in (-1, 1):
        ex = cx + d * dx + 4
        if glow:
            P.glow(ctx, WIDTH, HEIGHT, lambda c, ex=ex: P.ellipse(c, ex, cy, 7, 5), colour, radius=3, alpha=1)
        ctx.new_path()
        P.ellipse(ctx, ex, cy, 5.5, 4)
        ctx.set_source_rgb(*(colour if glow else (1, 1, 1)))
        ctx.fill()
        if not glow:
            ctx.new_path()
            P.ellipse(ctx, ex + 1.5, cy, 2.6, 3)
            ctx.set_source_rgb(*colour)
            ctx.fill()
        ctx.new_path()
        ctx.move_to(ex - 8, cy - 8 + (d * 3 if angry else 0))
        ctx.line_to(ex + 8, cy - 8 - (d * 3 if angry else 0))
        ctx.set_source_rgb(*P.OUTLINE)
        ctx.set_line_width(3)
        ctx.stroke()


def human(ctx, cx, h, enemy):
    dark, main, light, acc, acc_l = P.PALETTE["Human"]
    armour = P.SILVER if not enemy else ((0.22, 0.22, 0.26), (0.42, 0.42, 0.48), (0.70, 0.70, 0.76))
    shoulders(ctx, cx, h, armour, acc_l)
    # tabard
    tab = lambda c: P.polygon(c, [(cx - 40, h - 58), (cx + 40, h - 58), (cx + 34, h + 2), (cx - 34, h + 2)])
    P.fill_shape(ctx, tab, (dark, main, light) if not enemy else ((0.3, 0.02, 0.02), (0.6, 0.08, 0.06), (0.9, 0.3, 0.25)), (cx - 40, h - 58, 80, 60))
    P.fill_shape(ctx, lambda c: P.star_path(c, cx, h - 30, 14, 6), P.GOLD, (cx - 14, h - 44, 28, 28))
    face(ctx, cx + 4, 78, 34, 40, SKIN["Human"])
    # beard for the enemy lord, clean face for the player knight
    if enemy:
        P.fill_shape(ctx, lambda c: (c.move_to(cx - 26, 86), c.curve_to(cx - 20, 130, cx + 28, 130, cx + 34, 86),
                                     c.curve_to(cx + 20, 100, cx - 12, 100, cx - 26, 86), c.close_path()),
                     ((0.2, 0.12, 0.06), (0.38, 0.24, 0.12), (0.6, 0.42, 0.25)), (cx - 26, 86, 60, 40))
    eyes(ctx, cx, 76, 13, (0.2, 0.35, 0.7), angry=enemy)
    ctx.new_path()
    ctx.move_to(cx - 4, 100)
    ctx.curve_to(cx + 4, 104, cx + 10, 104, cx + 16, 99)
    ctx.set_source_rgb(*P.OUTLINE)
    ctx.set_line_width(2)
    ctx.stroke()
    # helmet with a plume
    helm = lambda c: (c.move_to(cx - 38, 78), c.curve_to(cx - 40, 30, cx - 10, 18, cx + 6, 18),
                      c.curve_to(cx + 30, 18, cx + 46, 36, cx + 44, 78), c.line_to(cx + 34, 70), c.curve_to(cx + 30, 48, cx - 26, 44, cx - 28, 70), c.close_path())
    plume = lambda c: (c.move_to(cx - 4, 22), c.curve_to(cx - 30, -4, cx - 70, 6, cx - 84, 30), c.curve_to(cx - 60, 20, cx - 34, 26, cx - 12, 36), c.close_path())
    P.fill_shape(ctx, plume, (dark, main, light) if not enemy else ((0.3, 0.02, 0.02), (0.7, 0.1, 0.08), (1, 0.4, 0.3)), (cx - 84, 0, 80, 36))
    P.fill_shape(ctx, helm, armour, (cx - 40, 18, 86, 60))
    P.fill_shape(ctx, lambda c: P.rounded_rect(c, cx - 40, 50, 86, 8, 3), P.GOLD, (cx - 40, 50, 86, 8))
    P.gloss(ctx, helm, (cx - 40, 18, 86, 60), 0.35)


def ork(ctx, cx, h, enemy):
    dark, main, light, acc, acc_l = P.PALETTE["Ork"]
    rust = ((0.32, 0.14, 0.04), acc, acc_l) if not enemy else ((0.15, 0.08, 0.04), (0.35, 0.18, 0.08), (0.6, 0.35, 0.18))
    shoulders(ctx, cx, h, rust, (0.3, 0.3, 0.3))
    # spikes on the pauldrons
    for d in (-1, 1):
        for k in range(3):
            x = cx + d * (52 + k * 16)
            P.fill_shape(ctx, lambda c, x=x: P.polygon(c, [(x - 6, h - 52), (x, h - 76 + k * 6), (x + 6, h - 52)]), P.SILVER, (x - 6, h - 76, 12, 24))
    skin = SKIN["Ork"] if not enemy else ((0.10, 0.22, 0.10), (0.25, 0.45, 0.25), (0.5, 0.7, 0.45))
    # ears
    for d in (-1, 1):
        ear = lambda c, d=d: P.polygon(c, [(cx + d * 34, 66), (cx + d * 62, 50), (cx + d * 38, 84)])
        P.fill_shape(ctx, ear, skin, (cx - 62, 50, 124, 34))
    head = lambda c: (c.move_to(cx - 38, 60), c.curve_to(cx - 40, 26, cx + 44, 22, cx + 42, 60),
                      c.curve_to(cx + 46, 100, cx + 34, 124, cx + 4, 126), c.curve_to(cx - 28, 124, cx - 42, 100, cx - 38, 60), c.close_path())
    P.fill_shape(ctx, head, skin, (cx - 42, 26, 88, 100))
    # heavy brow and glowing eyes for the enemy
    ctx.new_path()
    ctx.move_to(cx - 32, 64)
    ctx.curve_to(cx - 10, 56, cx + 18, 56, cx + 38, 64)
    ctx.set_source_rgba(*skin[0], 1)
    ctx.set_line_width(6)
    ctx.stroke()
    eyes(ctx, cx, 72, 14, (0.95, 0.75, 0.1) if not enemy else (1, 0.2, 0.1), glow=enemy)
    # nose and mouth with tusks
    ctx.new_path()
    P.ellipse(ctx, cx + 6, 90, 9, 6)
    ctx.set_source_rgba(*skin[0], 0.8)
    ctx.fill()
    ctx.new_path()
    ctx.move_to(cx - 18, 106)
    ctx.curve_to(cx - 4, 112, cx + 16, 112, cx + 28, 104)
    ctx.set_source_rgb(*P.OUTLINE)
    ctx.set_line_width(3)
    ctx.stroke()
    for x in (cx - 12, cx + 22):
        P.fill_shape(ctx, lambda c, x=x: P.polygon(c, [(x - 5, 108), (x, 90), (x + 5, 108)]),
                     ((0.75, 0.70, 0.55), (0.96, 0.93, 0.82), (1, 1, 1)), (x - 5, 90, 10, 18))
    # iron cap
    cap = lambda c: (c.move_to(cx - 40, 52), c.curve_to(cx - 36, 14, cx + 40, 10, cx + 44, 52), c.close_path())
    P.fill_shape(ctx, cap, rust, (cx - 40, 12, 84, 40))
    for x in range(int(cx - 30), int(cx + 40), 14):
        W.stud(ctx, x, 46, 3, P.SILVER)
    P.fill_shape(ctx, lambda c: P.polygon(c, [(cx - 6, 16), (cx + 2, -6), (cx + 10, 16)]), P.SILVER, (cx - 6, -6, 16, 22))


def elf(ctx, cx, h, enemy):
    dark, main, light, acc, acc_l = P.PALETTE["Elf"]
    cloak = (dark, main, light) if not enemy else ((0.02, 0.12, 0.12), (0.06, 0.28, 0.28), (0.3, 0.55, 0.52))
    shoulders(ctx, cx, h, cloak, acc_l)
    hair = ((0.55, 0.45, 0.20), (0.92, 0.82, 0.50), (1, 0.97, 0.80)) if not enemy else ((0.25, 0.25, 0.30), (0.70, 0.72, 0.78), (0.95, 0.96, 1))
    # long hair behind
    P.fill_shape(ctx, lambda c: (c.move_to(cx - 36, 50), c.curve_to(cx - 56, 100, cx - 50, 140, cx - 40, 150),
                                 c.line_to(cx + 44, 150), c.curve_to(cx + 56, 120, cx + 54, 80, cx + 40, 50), c.close_path()),
                 hair, (cx - 56, 50, 112, 100))
    skin = SKIN["Elf"]
    for d in (-1, 1):
        ear = lambda c, d=d: P.polygon(c, [(cx + d * 30, 72), (cx + d * 66, 40), (cx + d * 32, 90)])
        P.fill_shape(ctx, ear, skin, (cx - 66, 40, 132, 50))
    face(ctx, cx + 2, 80, 30, 40, skin)
    eyes(ctx, cx, 78, 12, (0.1, 0.55, 0.45) if not enemy else (0.6, 0.9, 1.0), glow=enemy, angry=enemy)
    ctx.new_path()
    ctx.move_to(cx - 2, 104)
    ctx.curve_to(cx + 4, 107, cx + 10, 107, cx + 14, 103)
    ctx.set_source_rgb(*P.OUTLINE)
    ctx.set_line_width(2)
    ctx.stroke()
    # fringe and a silver circlet with a gem
    P.fill_shape(ctx, lambda c: (c.move_to(cx - 32, 66), c.curve_to(cx - 36, 30, cx + 36, 26, cx + 34, 66),
                                 c.curve_to(cx + 14, 48, cx - 10, 48, cx - 32, 66), c.close_path()), hair, (cx - 36, 28, 72, 38))
    ctx.new_path()
    ctx.move_to(cx - 30, 56)
    ctx.curve_to(cx - 10, 48, cx + 14, 48, cx + 34, 56)
    for col, lw in ((P.OUTLINE, 6), (P.SILVER[1], 4), (P.SILVER[2], 1.5)):
        ctx.set_source_rgb(*col)
        ctx.set_line_width(lw)
        ctx.stroke_preserve()
    ctx.new_path()
    W.gem(ctx, cx + 2, 51, 7, ((0.02, 0.3, 0.3), (0.1, 0.7, 0.65), (0.6, 1, 0.95)) if not enemy else ((0.3, 0.02, 0.1), (0.7, 0.1, 0.3), (1, 0.5, 0.7)))


def evil(ctx, cx, h, enemy):
    dark, main, light, acc, acc_l = P.PALETTE["Evil"]
    shoulders(ctx, cx, h, ((0.05, 0.02, 0.08), (0.18, 0.08, 0.26), (0.45, 0.25, 0.6)), (0.6, 0.1, 0.15))
    # hood
    hood = lambda c: (c.move_to(cx - 56, 150), c.curve_to(cx - 62, 60, cx - 30, 10, cx + 8, 8),
                      c.curve_to(cx + 46, 10, cx + 64, 60, cx + 58, 150), c.close_path())
    P.shadow(ctx, WIDTH, HEIGHT, hood, dx=3, dy=4, radius=4)
    P.fill_shape(ctx, hood, (dark, main, light), (cx - 62, 8, 124, 142))
    ctx.new_path()
    P.ellipse(ctx, cx + 4, 84, 34, 44)
    ctx.set_source(P.radial(cx + 4, 84, 44, (0.02, 0.0, 0.04), (0.1, 0.04, 0.14)))
    ctx.fill()
    # a skull face in the shadow of the hood
    ctx.new_path()
    P.skull_path(ctx, cx + 4, 86, 56)
    ctx.set_source(P.lit(cx - 24, 60, 56, 56, *SKIN["Evil"]))
    ctx.fill_preserve()
    ctx.set_source_rgb(*P.OUTLINE)
    ctx.set_line_width(2)
    ctx.stroke()
    for d in (-1, 1):
        ex = cx + 4 + d * 11
        ctx.new_path()
        P.ellipse(ctx, ex, 82, 8, 8)
        ctx.set_source_rgb(0.05, 0.0, 0.05)
        ctx.fill()
        P.glow(ctx, WIDTH, HEIGHT, lambda c, ex=ex: P.ellipse(c, ex, 82, 5, 5), acc_l, radius=4, alpha=1)
        ctx.new_path()
        P.ellipse(ctx, ex, 82, 3, 3)
        ctx.set_source_rgb(1, 0.7, 0.6)
        ctx.fill()
    for k in range(4):
        ctx.new_path()
        ctx.move_to(cx - 8 + k * 8, 104)
        ctx.line_to(cx - 8 + k * 8, 112)
        ctx.set_source_rgb(*P.OUTLINE)
        ctx.set_line_width(2)
        ctx.stroke()
    # a red gem clasp
    W.gem(ctx, cx + 4, h - 26, 10, ((0.35, 0.0, 0.05), (0.8, 0.08, 0.15), (1, 0.5, 0.55)))
