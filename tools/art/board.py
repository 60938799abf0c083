# The board's pictures: the eight block kinds and their dying clips, the glint, the bomb, the
# selection frame, the medals that pop from cleared blocks, the default marker of the value bars
# and the spell clips played over the armies.
import math
import random

import cairo

import battle_common as C

CELL = 72  # 71 px cells; one even canvas with the tile centred on the cell
MID = 35.5
TILE = 64

KINDS = {
    # kind: tile colour, symbol
    "Attack": ((0.45, 0.50, 0.58), "swords"),
    "Defence": ((0.58, 0.32, 0.76), "shield"),
    "Yellow": ((1.00, 0.50, 0.06), "flame"),
    "Blue": ((0.20, 0.52, 0.95), "drop"),
    "Green": ((0.30, 0.72, 0.10), "leaf"),
    "Uni": ((0.98, 0.90, 0.62), "star"),
    "Evil": ((0.16, 0.08, 0.10), "skull"),
    "Freez": ((0.62, 0.84, 0.98), "crystal"),
}


# ---------------------------------------------------------------- symbols (centred on 0, 0; size ~1)

def sym_drop(c, s):
    c.move_to(0, -1.0 * s)
    c.curve_to(0.25 * s, -0.55 * s, 0.7 * s, -0.1 * s, 0.7 * s, 0.3 * s)
    c.curve_to(0.7 * s, 0.72 * s, 0.38 * s, 0.98 * s, 0, 0.98 * s)
    c.curve_to(-0.38 * s, 0.98 * s, -0.7 * s, 0.72 * s, -0.7 * s, 0.3 * s)
    c.curve_to(-0.7 * s, -0.1 * s, -0.25 * s, -0.55 * s, 0, -1.0 * s)
    c.close_path()


def sym_leaf(c, s):
    c.move_to(-0.72 * s, 0.78 * s)
    c.curve_to(-0.85 * s, -0.1 * s, -0.3 * s, -0.85 * s, 0.82 * s, -0.86 * s)
    c.curve_to(0.85 * s, 0.2 * s, 0.2 * s, 0.85 * s, -0.55 * s, 0.6 * s)
    c.close_path()


def sym_shield(c, s):
    c.move_to(-0.75 * s, -0.8 * s)
    c.curve_to(-0.25 * s, -0.68 * s, 0.25 * s, -0.68 * s, 0.75 * s, -0.8 * s)
    c.curve_to(0.8 * s, 0.15 * s, 0.55 * s, 0.65 * s, 0, 0.98 * s)
    c.curve_to(-0.55 * s, 0.65 * s, -0.8 * s, 0.15 * s, -0.75 * s, -0.8 * s)
    c.close_path()


def sym_sword(c, s, a):
    c.save()
    c.rotate(a)
    w = 0.11 * s
    c.move_to(0, -1.0 * s)
    c.line_to(w, -0.82 * s)
    c.line_to(w, 0.42 * s)
    c.line_to(0.32 * s, 0.42 * s)
    c.line_to(0.32 * s, 0.54 * s)
    c.line_to(w * 0.8, 0.54 * s)
    c.line_to(w * 0.8, 0.82 * s)
    c.line_to(w * 1.5, 0.92 * s)
    c.line_to(0, 1.02 * s)
    c.line_to(-w * 1.5, 0.92 * s)
    c.line_to(-w * 0.8, 0.82 * s)
    c.line_to(-w * 0.8, 0.54 * s)
    c.line_to(-0.32 * s, 0.54 * s)
    c.line_to(-0.32 * s, 0.42 * s)
    c.line_to(-w, 0.42 * s)
    c.line_to(-w, -0.82 * s)
    c.close_path()
    c.restore()


def sym_skull(c, s):
    c.move_to(0, -0.9 * s)
    c.curve_to(0.55 * s, -0.9 * s, 0.82 * s, -0.5 * s, 0.8 * s, -0.05 * s)
    c.curve_to(0.78 * s, 0.25 * s, 0.6 * s, 0.35 * s, 0.48 * s, 0.42 * s)
    c.line_to(0.45 * s, 0.8 * s)
    c.line_to(-0.45 * s, 0.8 * s)
    c.line_to(-0.48 * s, 0.42 * s)
    c.curve_to(-0.6 * s, 0.35 * s, -0.78 * s, 0.25 * s, -0.8 * s, -0.05 * s)
    c.curve_to(-0.82 * s, -0.5 * s, -0.55 * s, -0.9 * s, 0, -0.9 * s)
    c.close_path()


def sym_crystal(c, s, k=0.16):
    for i in range(6):
        a = i * math.pi / 3
        d = (math.cos(a), math.sin(a))
        n = (-d[1], d[0])
        c.move_to(n[0] * k * s, n[1] * k * s)
        c.line_to(d[0] * s + n[0] * k * 0.5 * s, d[1] * s + n[1] * k * 0.5 * s)
        c.line_to(d[0] * s * 1.05, d[1] * s * 1.05)
        c.line_to(d[0] * s - n[0] * k * 0.5 * s, d[1] * s - n[1] * k * 0.5 * s)
        c.line_to(-n[0] * k * s, -n[1] * k * s)
        c.close_path()


# ---------------------------------------------------------------- tiles

def tile_path(c, cx, cy, size, r=13):
    C.rounded_rect(c, cx - size / 2, cy - size / 2, size, size, r)


def draw_tile(ctx, kind, cx=MID, cy=MID, size=TILE, flash=0.0):
    col, symbol = KINDS[kind]
    if kind == "Freez":
        draw_tile(ctx, "Blue", cx, cy, size)
        draw_ice(ctx, cx, cy, size)
        return
    dark, main, light = C.shade(col, -0.5), col, C.shade(col, 0.5)
    if kind == "Evil":
        dark, main, light = (0.05, 0.02, 0.03), (0.22, 0.06, 0.08), (0.55, 0.14, 0.16)
    if kind == "Uni":
        dark, main, light = (0.80, 0.55, 0.15), (0.98, 0.85, 0.50), (1.0, 0.98, 0.90)
    # tile body: bevelled gem with a soft inner glow
    C.paint(ctx, lambda c: tile_path(c, cx, cy, size), (dark, main, light), rim=0.6, occl=0.45)
    ctx.save()
    tile_path(ctx, cx, cy, size - 10, 9)
    g = cairo.RadialGradient(cx - size * 0.15, cy - size * 0.18, 2, cx, cy, size * 0.6)
    g.add_color_stop_rgba(0, light[0], light[1], light[2], 0.55)
    g.add_color_stop_rgba(1, dark[0], dark[1], dark[2], 0.35)
    ctx.set_source(g)
    ctx.fill()
    ctx.restore()
    # glossy highlight on the upper left
    ctx.save()
    ctx.new_path()
    tile_path(ctx, cx, cy, size - 4, 11)
    ctx.clip()
    g = cairo.LinearGradient(cx, cy - size / 2, cx, cy)
    g.add_color_stop_rgba(0, 1, 1, 1, 0.38)
    g.add_color_stop_rgba(1, 1, 1, 1, 0.0)
    ctx.set_source(g)
    C.ellipse(ctx, cx - size * 0.12, cy - size * 0.42, size * 0.55, size * 0.3)
    ctx.fill()
    ctx.restore()
    draw_symbol(ctx, kind, cx, cy, size)
    if flash > 0:
        ctx.save()
        tile_path(ctx, cx, cy, size)
        ctx.set_source_rgba(1, 1, 0.95, flash)
        ctx.fill()
        ctx.restore()


def draw_symbol(ctx, kind, cx, cy, size):
    k = size / 64.0
    s = 22 * k
    W, H = CELL * 2, CELL * 2
    symbols = {"Defence": sym_shield, "Yellow": C.flame, "Blue": sym_drop, "Green": sym_leaf, "Evil": sym_skull}
    if kind == "Attack":
        steel = ((0.42, 0.45, 0.52), (0.86, 0.89, 0.94), (1, 1, 1))

        def both(c):
            for a in (math.radians(40), math.radians(-40)):
                c.save()
                c.translate(cx, cy)
                sym_sword(c, s * 1.05, a)
                c.restore()

        C.shadow_of(ctx, W, H, lambda c: C.flat(c, both, (0, 0, 0)), 2, 3, 3, 0.55)
        for a in (math.radians(40), math.radians(-40)):
            C.paint(ctx, lambda c, a=a: (c.translate(cx, cy), sym_sword(c, s * 1.05, a)), steel, rim=0.5)
        for a in (math.radians(40), math.radians(-40)):
            ctx.save()
            ctx.translate(cx, cy)
            ctx.rotate(a)
            C.paint(ctx, lambda c: C.rounded_rect(c, -0.34 * s, 0.4 * s, 0.68 * s, 0.16 * s, 1.5),
                    ((0.5, 0.32, 0.06), (0.95, 0.72, 0.2), (1, 0.92, 0.6)), rim=0.3, line=1.6)
            ctx.restore()
        return
    if kind == "Uni":
        gold = ((0.70, 0.42, 0.05), (1.0, 0.80, 0.20), (1.0, 0.97, 0.75))
        C.glow_of(ctx, W, H, lambda c: C.flat(c, lambda cc: C.star(cc, cx, cy, s * 1.05, s * 0.45), (1, 1, 1)),
                  (1, 1, 0.8), 5, 0.9)
        C.paint(ctx, lambda c: C.star(c, cx, cy + 1, s * 1.05, s * 0.45), gold, rim=0.6)
        C.paint(ctx, lambda c: C.star(c, cx, cy + 1, s * 0.55, s * 0.24), ((0.9, 0.85, 0.8), (1, 1, 1), (1, 1, 1)),
                outline=False, rim=0.2)
        return
    fn = symbols[kind]
    light_sym = {
        "Defence": ((0.42, 0.22, 0.58), (0.86, 0.74, 0.98), (1, 0.96, 1)),
        "Yellow": ((0.85, 0.25, 0.02), (1.0, 0.78, 0.22), (1, 0.98, 0.7)),
        "Blue": ((0.12, 0.40, 0.85), (0.70, 0.90, 1.0), (1, 1, 1)),
        "Green": ((0.16, 0.45, 0.05), (0.62, 0.92, 0.30), (0.92, 1, 0.7)),
        "Evil": ((0.55, 0.50, 0.45), (0.92, 0.88, 0.80), (1, 1, 0.96)),
    }[kind]

    def place(c):
        c.translate(cx, cy)
        fn(c, s)

    C.shadow_of(ctx, W, H, lambda c: C.flat(c, place, (0, 0, 0)), 2, 3, 3, 0.55)
    C.paint(ctx, place, light_sym, rim=0.6)
    ctx.save()
    ctx.translate(cx, cy)
    if kind == "Yellow":
        C.paint(ctx, lambda c: (c.translate(0.05 * s, 0.35 * s), C.flame(c, s * 0.45)),
                ((1, 0.6, 0.1), (1, 0.95, 0.6), (1, 1, 1)), outline=False, rim=0.2)
    elif kind == "Blue":
        C.flat(ctx, lambda c: C.ellipse(c, -0.28 * s, 0.28 * s, 0.12 * s, 0.22 * s, 0.3), (1, 1, 1), 0.85)
    elif kind == "Green":
        C.line(ctx, [(-0.72 * s, 0.78 * s), (-0.1 * s, 0.05 * s), (0.55 * s, -0.6 * s)],
               (0.16, 0.42, 0.05), 2.2)
        for t in (0.25, 0.5, 0.72):
            x0, y0 = -0.72 * s + 1.27 * s * t, 0.78 * s - 1.38 * s * t
            C.line(ctx, [(x0, y0), (x0 + 0.2 * s, y0 + 0.22 * s)], (0.16, 0.42, 0.05), 1.4)
            C.line(ctx, [(x0, y0), (x0 - 0.22 * s, y0 - 0.18 * s)], (0.16, 0.42, 0.05), 1.4)
    elif kind == "Defence":
        C.paint(ctx, lambda c: (c.scale(0.62, 0.62), sym_shield(c, s)),
                ((0.38, 0.16, 0.52), (0.64, 0.36, 0.84), (0.85, 0.65, 1.0)), rim=0.4, line=1.6)
        C.line(ctx, [(0, -0.38 * s), (0, 0.45 * s)], (1, 0.85, 0.4), 2.2)
        C.line(ctx, [(-0.3 * s, -0.08 * s), (0.3 * s, -0.08 * s)], (1, 0.85, 0.4), 2.2)
    elif kind == "Evil":
        for ex in (-0.33, 0.33):
            C.glow_spot(ctx, ex * s, -0.05 * s, 0.35 * s, (1, 0.1, 0.05), 0.9)
            C.flat(ctx, lambda c, ex=ex: C.ellipse(c, ex * s, -0.05 * s, 0.2 * s, 0.22 * s), (0.15, 0.0, 0.0))
            C.flat(ctx, lambda c, ex=ex: C.ellipse(c, ex * s, -0.02 * s, 0.09 * s, 0.09 * s), (1, 0.25, 0.1))
        C.flat(ctx, lambda c: C.polygon(c, [(0, 0.2 * s), (0.12 * s, 0.4 * s), (-0.12 * s, 0.4 * s)]),
               (0.2, 0.05, 0.05))
        for tx in (-0.24, 0, 0.24):
            C.line(ctx, [(tx * s, 0.58 * s), (tx * s, 0.8 * s)], (0.25, 0.2, 0.18), 1.4)
    ctx.restore()


def draw_ice(ctx, cx, cy, size):
    """Ice over a block: a frosted pane with cracks and a six-armed crystal."""
    ctx.save()
    tile_path(ctx, cx, cy, size + 2, 14)
    g = cairo.LinearGradient(cx - size / 2, cy - size / 2, cx + size / 2, cy + size / 2)
    g.add_color_stop_rgba(0, 0.95, 0.99, 1.0, 0.78)
    g.add_color_stop_rgba(0.5, 0.70, 0.88, 1.0, 0.55)
    g.add_color_stop_rgba(1, 0.45, 0.70, 0.95, 0.70)
    ctx.set_source(g)
    ctx.fill()
    ctx.restore()
    rng = random.Random(11)
    ctx.save()
    tile_path(ctx, cx, cy, size, 13)
    ctx.clip()
    for _ in range(7):
        a = rng.uniform(0, 2 * math.pi)
        x, y = cx + math.cos(a) * size * 0.5, cy + math.sin(a) * size * 0.5
        pts = [(x, y)]
        for _ in range(3):
            x += (cx - x) * 0.3 + rng.uniform(-6, 6)
            y += (cy - y) * 0.3 + rng.uniform(-6, 6)
            pts.append((x, y))
        C.line(ctx, pts, (1, 1, 1), 1.2, 0.7)
    ctx.restore()

    def cr(c):
        c.translate(cx, cy)
        sym_crystal(c, size * 0.36)

    C.glow_of(ctx, CELL * 2, CELL * 2, lambda c: C.flat(c, cr, (1, 1, 1)), (0.8, 0.95, 1.0), 4, 0.9)
    C.paint_union(ctx, cr, ((0.45, 0.70, 0.92), (0.88, 0.97, 1.0), (1, 1, 1)), rim=0.5, line=1.0, rim_w=1.5)
    C.paint(ctx, lambda c: C.star(c, cx, cy, size * 0.12, size * 0.06, 6), ((0.6, 0.8, 1), (1, 1, 1), (1, 1, 1)),
            rim=0.2, line=1.4)
    ctx.save()
    tile_path(ctx, cx, cy, size + 2, 14)
    ctx.set_line_width(2)
    ctx.set_source_rgba(0.12, 0.25, 0.45, 1)
    ctx.stroke()
    ctx.restore()
    C.sparkle(ctx, cx - size * 0.3, cy - size * 0.3, 7)
    C.sparkle(ctx, cx + size * 0.3, cy + size * 0.22, 5, alpha=0.8)


def block(kind, scale=1.0, alpha=1.0, flash=0.0):
    s, ctx = C.surface(CELL, CELL)
    # soft drop shadow of the whole tile, down and to the right
    if scale > 0.01:
        C.shadow_of(ctx, CELL, CELL, lambda c: C.flat(c, lambda cc: tile_path(cc, MID, MID, TILE * scale), (0, 0, 0)),
                    1.5, 2.5, 2, 0.5 * alpha)
        ctx.save()
        ctx.translate(MID, MID)
        ctx.scale(scale, scale)
        ctx.translate(-MID, -MID)
        draw_tile(ctx, kind, flash=flash)
        ctx.restore()
    return C.fade(s, alpha)


def dying(kind, n=12):
    """Burst, shrink, fade: a flash and a ring, the tile shrinking away, sparks flying out."""
    col = KINDS[kind][0]
    spark = C.shade(col, 0.5) if kind != "Evil" else (1.0, 0.3, 0.2)
    out = []
    for i in range(n):
        t = i / (n - 1)
        if t < 0.25:
            sc, al, fl = 1.0 + 0.1 * (t / 0.25), 1.0, 0.6 * (t / 0.25)
        else:
            u = (t - 0.25) / 0.75
            sc, al, fl = 1.1 - 0.85 * C.ease(u), 1.0 - u ** 1.5, 0.6 * (1 - u)
        s = block(kind, sc, al, fl)
        ctx = cairo.Context(s)
        # expanding ring
        rr = 10 + 28 * C.ease(min(1, t * 1.6))
        ra = max(0.0, 1 - t * 1.5)
        if ra > 0:
            ctx.new_path()
            ctx.arc(MID, MID, rr, 0, 2 * math.pi)
            ctx.set_line_width(4 * ra + 1)
            ctx.set_source_rgba(1, 1, 0.9, 0.85 * ra)
            ctx.stroke()
        rng = random.Random(5)
        for k in range(10):
            a = k * 2 * math.pi / 10 + rng.uniform(-0.2, 0.2)
            d = 14 + 20 * C.ease(t) * rng.uniform(0.7, 1.0)
            r = 4.5 * (1 - t) + 1
            x, y = MID + math.cos(a) * d, MID + math.sin(a) * d
            on = min(1.0, t * 4) * (1 - t)
            C.glow_spot(ctx, x, y, r * 2.2, spark, 0.8 * on)
            C.sparkle(ctx, x, y, r * 1.3, alpha=on)
        out.append(s)
    return out


def blick():
    """The highlight over a targeted block (drawn with additive blending)."""
    s, ctx = C.surface(CELL, CELL)
    ctx.save()
    tile_path(ctx, MID, MID, TILE + 4, 15)
    g = cairo.RadialGradient(MID, MID, 4, MID, MID, 46)
    g.add_color_stop_rgba(0, 1.0, 0.95, 0.7, 0.15)
    g.add_color_stop_rgba(0.7, 1.0, 0.85, 0.4, 0.45)
    g.add_color_stop_rgba(1, 1.0, 0.8, 0.3, 0.9)
    ctx.set_source(g)
    ctx.fill()
    ctx.restore()
    ctx.save()
    tile_path(ctx, MID, MID, TILE, 13)
    ctx.set_line_width(3)
    ctx.set_source_rgba(1, 0.95, 0.7, 0.95)
    ctx.stroke()
    ctx.restore()
    C.sparkle(ctx, MID - 18, MID - 18, 11)
    C.sparkle(ctx, MID + 20, MID + 16, 7, alpha=0.8)
    return s


def bomb(n=8):
    out = []
    for i in range(n):
        t = i / n
        s, ctx = C.surface(CELL, CELL)
        pulse = 0.5 + 0.5 * math.sin(t * 2 * math.pi)
        C.glow_spot(ctx, MID, MID + 4, 36, (1.0, 0.3, 0.05), 0.35 + 0.35 * pulse)
        k = 1.0 + 0.06 * pulse
        cx, cy, r = MID - 1, MID + 6, 20 * k
        C.shadow_of(ctx, CELL, CELL, lambda c: C.flat(c, lambda cc: C.ellipse(cc, cx, cy, r, r), (0, 0, 0)), 2, 3, 2,
                    0.5)
        C.paint(ctx, lambda c: C.ellipse(c, cx, cy, r, r), ((0.02, 0.02, 0.04), (0.18, 0.18, 0.24), (0.5, 0.52, 0.62)),
                rim=0.6)
        C.flat(ctx, lambda c: C.ellipse(c, cx - 7, cy - 8, 6, 4, -0.6), (1, 1, 1), 0.5)
        C.paint(ctx, lambda c: C.rounded_rect(c, cx + 6, cy - r - 3, 10, 9, 2),
                ((0.3, 0.3, 0.35), (0.6, 0.62, 0.7), (0.9, 0.92, 1)), rim=0.3, line=1.6)
        fuse = [(cx + 11, cy - r - 3), (cx + 15, cy - r - 10), (cx + 22, cy - r - 12)]
        C.line(ctx, fuse, C.OUTLINE, 4.4)
        C.line(ctx, fuse, (0.75, 0.6, 0.35), 2.2)
        fx, fy = fuse[-1]
        C.glow_spot(ctx, fx, fy, 12 + 4 * pulse, (1, 0.6, 0.1), 0.9)
        rng = random.Random(i)
        for _ in range(5):
            a = rng.uniform(0, 2 * math.pi)
            d = rng.uniform(3, 9)
            C.sparkle(ctx, fx + math.cos(a) * d, fy + math.sin(a) * d, rng.uniform(2.5, 5), (1, 0.9, 0.5))
        C.sparkle(ctx, fx, fy, 7 + 3 * pulse)
        out.append(s)
    return out


def select_box(n=30):
    """The frame around the picked block, pulsing (played at 60 frames per second)."""
    out = []
    for i in range(n):
        t = i / n
        p = 0.5 + 0.5 * math.cos(t * 2 * math.pi)
        s, ctx = C.surface(CELL, CELL)
        C.glow_of(ctx, CELL, CELL, lambda c: (tile_path(c, MID, MID, 64, 13), c.set_line_width(5),
                                              c.set_source_rgb(1, 1, 1), c.stroke()), (1.0, 0.85, 0.3), 4,
                  0.6 + 0.4 * p)
        ctx.new_path()
        tile_path(ctx, MID, MID, 64, 13)
        ctx.set_line_width(6)
        ctx.set_source_rgb(*C.OUTLINE)
        ctx.stroke()
        tile_path(ctx, MID, MID, 64, 13)
        ctx.set_line_width(3.2)
        g = cairo.LinearGradient(0, 0, CELL, CELL)
        g.add_color_stop_rgb(0, 1, 0.97, 0.75)
        g.add_color_stop_rgb(0.5, 1.0, 0.78 + 0.15 * p, 0.25)
        g.add_color_stop_rgb(1, 0.75, 0.45, 0.08)
        ctx.set_source(g)
        ctx.stroke()
        # a twinkle running round the frame
        a = t * 2 * math.pi
        per = (MID + 31 * max(-1, min(1, 1.5 * math.cos(a))), MID + 31 * max(-1, min(1, 1.5 * math.sin(a))))
        C.sparkle(ctx, per[0], per[1], 8, alpha=0.9)
        for cx, cy in ((MID - 31, MID - 31), (MID + 31, MID - 31), (MID - 31, MID + 31), (MID + 31, MID + 31)):
            C.paint(ctx, lambda c, cx=cx, cy=cy: C.star(c, cx, cy, 5.5, 2.4, 4, 0),
                    ((0.7, 0.45, 0.05), (1, 0.82, 0.3), (1, 1, 0.8)), rim=0.3, line=1.4)
        out.append(s)
    return out


# ---------------------------------------------------------------- medals

MEDALS = {
    # name: disc colour, emblem
    "Attack": ((0.62, 0.66, 0.74), "swords"),
    "Defense": ((0.60, 0.34, 0.78), "shield"),
    "Vampire": ((0.85, 0.10, 0.12), "fang"),
    "Fire": ((1.0, 0.50, 0.06), "flame"),
    "Water": ((0.22, 0.55, 0.96), "drop"),
    "Earth": ((0.32, 0.72, 0.12), "leaf"),
}
MEDAL_W, MEDAL_H = 140, 160


def medal(name):
    col, emblem = MEDALS[name]
    s, ctx = C.surface(MEDAL_W, MEDAL_H)
    cx, cy, r = 70, 88, 46
    gold = ((0.55, 0.32, 0.04), (0.95, 0.72, 0.20), (1.0, 0.95, 0.65))

    def ribbons(c):
        for sgn in (-1, 1):
            C.polygon(c, [(cx + sgn * 8, cy - 20), (cx + sgn * 40, 4), (cx + sgn * 30, 2), (cx + sgn * 24, 10),
                          (cx + sgn * 14, 4), (cx - sgn * 4, cy - 30)])

    C.shadow_of(ctx, MEDAL_W, MEDAL_H, lambda c: (C.flat(c, ribbons, (0, 0, 0)),
                                                  C.flat(c, lambda cc: C.ellipse(cc, cx, cy, r + 6, r + 6), (0, 0, 0))),
                3, 5, 4, 0.5)
    C.paint(ctx, ribbons, C.tones(C.shade(col, -0.1)), rim=0.5)
    # sunburst rim
    C.paint(ctx, lambda c: C.star(c, cx, cy, r + 8, r + 1, 24, 0), gold, rim=0.5)
    C.paint(ctx, lambda c: C.ellipse(c, cx, cy, r, r), gold, rim=0.7)
    C.paint(ctx, lambda c: C.ellipse(c, cx, cy, r - 7, r - 7), (C.shade(col, -0.55), col, C.shade(col, 0.4)),
            rim=0.4, occl=0.5)
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(1.25, 1.25)
    ctx.translate(-MID, -MID)
    if emblem == "fang":
        def fang(c):
            c.move_to(MID, MID - 22)
            c.curve_to(MID + 16, MID - 4, MID + 16, MID + 14, MID, MID + 18)
            c.curve_to(MID - 16, MID + 14, MID - 16, MID - 4, MID, MID - 22)
            c.close_path()
        C.shadow_of(ctx, MEDAL_W, MEDAL_H, lambda c: C.flat(c, fang, (0, 0, 0)), 2, 3, 3, 0.5)
        C.paint(ctx, fang, ((0.45, 0.0, 0.02), (0.95, 0.15, 0.15), (1, 0.6, 0.55)), rim=0.6)
        for sx in (-6, 6):
            C.paint(ctx, lambda c, sx=sx: C.polygon(c, [(MID + sx - 4, MID - 2), (MID + sx + 4, MID - 2),
                                                        (MID + sx, MID + 9)]),
                    ((0.7, 0.7, 0.7), (1, 1, 1), (1, 1, 1)), rim=0.2, line=1.4)
        C.flat(ctx, lambda c: C.ellipse(c, MID - 5, MID - 10, 3, 5, 0.4), (1, 1, 1), 0.7)
    else:
        kind = {"swords": "Attack", "shield": "Defence", "flame": "Yellow", "drop": "Blue", "leaf": "Green"}[emblem]
        draw_symbol(ctx, kind, MID, MID, 64)
    ctx.restore()
    ctx.save()
    C.ellipse(ctx, cx - 12, cy - 20, 24, 12, -0.5)
    ctx.set_source_rgba(1, 1, 1, 0.22)
    ctx.fill()
    ctx.restore()
    C.sparkle(ctx, cx - 30, cy - 30, 10)
    return s


def limiter():
    """The marker that shows a value bar's starting value."""
    s, ctx = C.surface(14, 30)

    def pin(c):
        C.polygon(c, [(7, 28), (2, 20), (2, 4), (4, 2), (10, 2), (12, 4), (12, 20)])

    C.paint(ctx, pin, ((0.55, 0.32, 0.04), (0.98, 0.78, 0.25), (1, 0.97, 0.7)), rim=0.5)
    C.line(ctx, [(7, 6), (7, 20)], (1, 1, 0.9), 1.2, 0.8)
    return s


# ---------------------------------------------------------------- spell clips over the armies

def magic_fire(n=10, w=240, h=200):
    """Fire intro: a pillar of flame bursting up around the caster's front cluster."""
    out = []
    rng0 = random.Random(3)
    flames = [(rng0.uniform(0.15, 0.85), rng0.uniform(0.5, 1.0), rng0.uniform(0, 1)) for _ in range(14)]
    for i in range(n):
        t = i / (n - 1)
        s, ctx = C.surface(w, h)
        grow = C.ease(min(1, t * 2.5))
        fade = 1 - C.ease(max(0, (t - 0.65) / 0.35))
        cx, base = w / 2, h - 24
        C.glow_spot(ctx, cx, base - 40, 130 * grow, (1.0, 0.45, 0.05), 0.55 * fade)
        ctx.save()
        ctx.translate(cx, base)
        ctx.scale(1.0, 0.3)
        C.radial(ctx, 0, 0, 110 * grow, [(0, (1, 0.9, 0.4), 0.9 * fade), (0.6, (1, 0.45, 0.05), 0.5 * fade),
                                         (1, (1, 0.3, 0), 0)])
        ctx.restore()
        for fx, fh, ph in flames:
            x = w * (0.5 + (fx - 0.5) * 1.1)
            hh = (60 + 110 * fh) * grow * (0.8 + 0.2 * math.sin((t * 3 + ph) * 2 * math.pi)) * fade
            if hh < 4:
                continue
            sc = hh / 2.0
            ctx.save()
            ctx.translate(x, base - sc * 0.95)
            ctx.scale(sc * 0.28 / 1.0, sc / 1.0)
            C.paint(ctx, lambda c: C.flame(c, 1.0), ((0.85, 0.18, 0.02), (1.0, 0.55, 0.08), (1, 0.95, 0.55)),
                    rim=0.4, line=2.0, alpha=0.9 * fade)
            ctx.restore()
        rng = random.Random(i + 40)
        for _ in range(int(14 * fade) + 2):
            x = rng.uniform(0.15, 0.85) * w
            y = base - rng.uniform(20, 180) * grow
            C.glow_spot(ctx, x, y, rng.uniform(4, 9), (1, 0.7, 0.2), 0.9 * fade)
            C.sparkle(ctx, x, y, rng.uniform(2, 5), (1, 0.9, 0.5), fade)
        out.append(s)
    return out


def magic_water(n=10, w=240, h=200):
    """Water intro: a rising whirl of water with a splash at the feet and bubbles."""
    out = []
    for i in range(n):
        t = i / (n - 1)
        s, ctx = C.surface(w, h)
        grow = C.ease(min(1, t * 2.2))
        fade = 1 - C.ease(max(0, (t - 0.65) / 0.35))
        cx, base = w / 2, h - 24
        C.glow_spot(ctx, cx, base - 60, 120 * grow, (0.3, 0.65, 1.0), 0.45 * fade)
        for k in range(4):
            ph = t * 2 * math.pi * 1.2 + k * math.pi / 2
            pts = []
            for j in range(14):
                u = j / 13
                y = base - u * 175 * grow
                rad = (30 + 70 * u) * (0.6 + 0.4 * grow)
                x = cx + math.sin(ph + u * 4) * rad
                pts.append((x, y))
            ctx.new_path()
            C.smooth(ctx, pts, closed=False)
            path = ctx.copy_path()
            for wdt, col, a in ((11, (0.05, 0.18, 0.45), 0.9), (7, (0.25, 0.6, 1.0), 0.9), (3, (0.85, 0.96, 1), 0.9)):
                ctx.new_path()
                ctx.append_path(path)
                ctx.set_line_width(wdt * (0.5 + 0.5 * grow))
                ctx.set_line_cap(cairo.LINE_CAP_ROUND)
                ctx.set_source_rgba(col[0], col[1], col[2], a * fade)
                ctx.stroke()
        # splash crown at the feet
        for k in range(9):
            a = math.pi + k * math.pi / 8
            d = 40 + 60 * grow
            x, y = cx + math.cos(a) * d, base + math.sin(a) * d * 0.35
            ctx.save()
            ctx.translate(x, y - 6)
            ctx.rotate(a + math.pi / 2)
            C.paint(ctx, lambda c: sym_drop(c, 8 * grow + 1), ((0.1, 0.35, 0.8), (0.45, 0.78, 1.0), (1, 1, 1)),
                    rim=0.4, line=1.6, alpha=fade)
            ctx.restore()
        rng = random.Random(i + 70)
        for _ in range(10):
            x = rng.uniform(0.2, 0.8) * w
            y = base - rng.uniform(10, 180) * grow
            r = rng.uniform(2.5, 6)
            C.paint(ctx, lambda c: C.ellipse(c, x, y, r, r), ((0.3, 0.6, 0.95), (0.7, 0.9, 1), (1, 1, 1)), rim=0.4,
                    line=1.2, alpha=0.8 * fade)
        out.append(s)
    return out


def magic_vampire1(n=12, w=240, h=150):
    """Earth drain over the enemy: thorny roots burst from the ground and pull out red life."""
    out = []
    for i in range(n):
        t = i / (n - 1)
        s, ctx = C.surface(w, h)
        grow = C.ease(min(1, t * 2.5))
        fade = 1 - C.ease(max(0, (t - 0.7) / 0.3))
        cx, base = w / 2, 90
        ctx.save()
        ctx.translate(cx, base)
        ctx.scale(1, 0.3)
        C.radial(ctx, 0, 0, 110, [(0, (0.1, 0.3, 0.05), 0.7 * fade * grow), (1, (0.1, 0.3, 0.05), 0)])
        ctx.restore()
        rng = random.Random(9)
        for k in range(7):
            x0 = cx + (k - 3) * 28 + rng.uniform(-6, 6)
            hgt = rng.uniform(40, 75) * grow
            bend = rng.uniform(-18, 18)
            pts = [(x0 - 6, base + 6), (x0 + bend * 0.5 - 3, base - hgt * 0.5), (x0 + bend, base - hgt),
                   (x0 + bend * 0.5 + 3, base - hgt * 0.5), (x0 + 6, base + 6)]
            C.paint(ctx, lambda c: C.smooth(c, pts, tension=0.4), ((0.12, 0.25, 0.04), (0.32, 0.58, 0.12),
                                                                  (0.7, 0.9, 0.4)), rim=0.4, alpha=fade)
            for j in (0.35, 0.65):
                px, py = x0 + bend * j, base - hgt * j
                C.paint(ctx, lambda c: C.polygon(c, [(px - 2, py), (px + 7, py - 4), (px + 1, py + 3)]),
                        ((0.3, 0.2, 0.05), (0.75, 0.65, 0.4), (1, 0.95, 0.8)), rim=0.2, line=1.2, alpha=fade)
        for k in range(8):
            ph = (t * 1.4 + k / 8.0) % 1.0
            x = cx + math.sin(k * 2.3) * 70 * (1 - ph)
            y = base - 10 - ph * 100
            a = math.sin(ph * math.pi) * fade * grow
            C.glow_spot(ctx, x, y, 12, (1, 0.15, 0.1), a * 0.8)
            C.paint(ctx, lambda c: C.ellipse(c, x, y, 4.5, 4.5), ((0.5, 0, 0), (1, 0.2, 0.15), (1, 0.7, 0.6)),
                    rim=0.3, line=1.2, alpha=a)
        out.append(s)
    return out


def magic_vampire2(n=10, w=220, h=150):
    """The drained life arrives over the caster: a green and gold glow with falling motes."""
    out = []
    for i in range(n):
        t = i / (n - 1)
        s, ctx = C.surface(w, h)
        fade = math.sin(min(1.0, t * 1.05) * math.pi) ** 0.7
        cx, cy = w / 2, 80
        C.glow_spot(ctx, cx, cy, 100, (0.6, 1.0, 0.3), 0.5 * fade)
        ctx.save()
        ctx.translate(cx, cy + 50)
        ctx.scale(1, 0.3)
        ctx.new_path()
        ctx.arc(0, 0, 40 + 50 * t, 0, 2 * math.pi)
        ctx.set_line_width(6)
        ctx.set_source_rgba(1, 0.9, 0.4, 0.8 * fade)
        ctx.stroke()
        ctx.restore()
        rng = random.Random(21)
        for k in range(14):
            x = cx + rng.uniform(-80, 80)
            y0 = rng.uniform(0, 1)
            y = 10 + ((y0 + t * 1.2) % 1.0) * 120
            r = rng.uniform(3, 6)
            col = (1, 0.3, 0.25) if k % 3 == 0 else (0.8, 1, 0.4)
            C.glow_spot(ctx, x, y, r * 3, col, 0.6 * fade)
            C.sparkle(ctx, x, y, r * 1.6, (1, 1, 0.8), fade)
        for k in range(3):
            a = t * 4 + k * 2.1
            C.paint(ctx, lambda c: (c.translate(cx + math.cos(a) * 50, cy + math.sin(a) * 20),
                                    c.scale(0.5, 0.5), sym_leaf(c, 16)),
                    ((0.16, 0.45, 0.05), (0.5, 0.85, 0.2), (0.9, 1, 0.6)), rim=0.4, line=1.6, alpha=fade)
        out.append(s)
    return out


def generate(emit):
    for kind in KINDS:
        emit("AssetPuzzleBox" + kind, block(kind), "assets_2")
        for i, s in enumerate(dying(kind)):
            emit("AssetPuzzleBox%sDead%04d" % (kind, i), s, "assets_3")
    emit("AssetPuzzleBoxBlick", blick(), "assets_2")
    for i, s in enumerate(bomb()):
        emit("AssetPuzzleBoxBomb%04d" % i, s, "assets_2")
    for i, s in enumerate(select_box()):
        emit("AssetSelectBox%04d" % i, s, "assets_2")
    for name in MEDALS:
        emit("AssetMedal" + name, medal(name), "assets_2")
    emit("AssetLimiter", limiter(), "assets_2")
    for prefix, fn in (("AssetMagicAttack", magic_fire), ("AssetMagicWater", magic_water),
                       ("AssetMagicVampire1", magic_vampire1), ("AssetMagicVampire2", magic_vampire2)):
        for i, s in enumerate(fn()):
            emit("%s%04d" % (prefix, i), s, "assets_2")
