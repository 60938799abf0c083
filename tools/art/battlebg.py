# The five battlefields behind the armies and the board (meadow, forest, desert, snow pass,
# burning ruins), each with a front strip of foreground that is drawn over the armies' feet.
import math
import random

import cairo

import battle_common as C

W, H = 1024, 768
HORIZON = 205      # where the far land meets the battlefield
FRONT_TOP = 236    # the front strip lies between these two lines
FRONT_BOTTOM = 338


def vgrad(ctx, y0, y1, stops, x0=0, x1=W):
    g = cairo.LinearGradient(0, y0, 0, y1)
    for t, c in stops:
        g.add_color_stop_rgb(t, *c)
    ctx.rectangle(x0, y0, x1 - x0, y1 - y0)
    ctx.set_source(g)
    ctx.fill()


def ridge(ctx, seed, y, amp, colours, rough=3, step=8, outline=False, rim=0.35, top_only=True):
    """A band of hills from y (wavy top) down to the bottom of the picture."""
    rng = random.Random(seed)
    ph = [rng.uniform(0, 6.28) for _ in range(4)]
    fr = [rng.uniform(0.004, 0.008), rng.uniform(0.01, 0.02), rng.uniform(0.03, 0.05), rng.uniform(0.08, 0.12)]
    am = [amp, amp * 0.45, amp * 0.18 * rough / 3, amp * 0.06 * rough / 3]

    def path(c):
        c.move_to(-10, H + 10)
        for x in range(-10, W + 20, step):
            yy = y - sum(a * (0.5 + 0.5 * math.sin(x * f + p)) for a, f, p in zip(am, fr, ph))
            c.line_to(x, yy)
        c.line_to(W + 10, H + 10)
        c.close_path()

    C.paint(ctx, path, colours, outline=outline, rim=rim, occl=0.0, rim_w=3)


def clouds(ctx, seed, n, colour, y0=30, y1=150, alpha=0.95):
    """Puffy cartoon clouds, lit from the top left, with a soft shaded underside."""
    rng = random.Random(seed)
    for _ in range(n):
        cx, cy = rng.uniform(-50, W + 50), rng.uniform(y0, y1)
        wdt = rng.uniform(70, 150)
        puffs = []
        for k in range(7):
            x = cx + (k / 6.0 - 0.5) * wdt
            r = rng.uniform(16, 26) * (1.25 - abs(x - cx) / wdt)
            puffs.append((x, cy - r * 0.4 + rng.uniform(-4, 4), r))
        puffs.append((cx, cy + 4, wdt * 0.45))

        def shape(c, puffs=puffs):
            for x, y, r in puffs:
                C.ellipse(c, x, y, r * (1.5 if r > 40 else 1.0), r * (0.45 if r > 40 else 0.95))

        C.paint_union(ctx, shape, (C.shade(colour, -0.22), colour, (1, 1, 1)), rim=0.7, occl=0.45, rim_w=4,
                      outline=C.shade(colour, -0.3), line=1.0, alpha=alpha)


def sun(ctx, x, y, r, colour):
    C.radial(ctx, x, y, r * 6, [(0, colour, 0.55), (0.3, colour, 0.2), (1, colour, 0)])
    C.radial(ctx, x, y, r, [(0, (1, 1, 0.95), 1), (0.8, colour, 0.95), (1, colour, 0)])


def light_rays(ctx, x, y, n, colour, alpha, seed):
    rng = random.Random(seed)
    for _ in range(n):
        a = rng.uniform(0.35, 1.1)
        wdt = rng.uniform(0.03, 0.08)
        ctx.new_path()
        ctx.move_to(x, y)
        ctx.line_to(x + math.cos(a - wdt) * 1400, y + math.sin(a - wdt) * 1400)
        ctx.line_to(x + math.cos(a + wdt) * 1400, y + math.sin(a + wdt) * 1400)
        ctx.close_path()
        g = cairo.RadialGradient(x, y, 0, x, y, 900)
        g.add_color_stop_rgba(0, colour[0], colour[1], colour[2], alpha)
        g.add_color_stop_rgba(1, colour[0], colour[1], colour[2], 0)
        ctx.set_source(g)
        ctx.fill()


def swells(ctx, seed, y0, y1, colours):
    """Gentle lit mounds scattered over the field, smaller towards the horizon."""
    rng = random.Random(seed)
    for _ in range(9):
        y = rng.uniform(y0, y1)
        k = 0.5 + (y - y0) / (y1 - y0)
        x = rng.uniform(0, W)
        rw, rh = rng.uniform(60, 120) * k, rng.uniform(8, 14) * k

        def mound(c, x=x, y=y, rw=rw, rh=rh):
            c.move_to(x - rw, y)
            c.curve_to(x - rw * 0.5, y - rh * 1.6, x + rw * 0.4, y - rh * 1.7, x + rw, y)
            c.close_path()

        C.paint(ctx, mound, colours, outline=False, rim=0.6, occl=0.2, rim_w=2.5)


def castle(ctx, x, y, s, colours, banner):
    """A far castle on the hills: keep, two towers and a flag."""
    parts = [(x - 40 * s, y - 40 * s, 26 * s, 60 * s), (x + 14 * s, y - 48 * s, 26 * s, 68 * s),
             (x - 18 * s, y - 22 * s, 36 * s, 42 * s)]
    for px, py, pw, ph in parts:
        def body(c, px=px, py=py, pw=pw, ph=ph):
            c.move_to(px, py + ph)
            c.line_to(px, py)
            for k in range(4):
                c.line_to(px + pw * (k + 0.0) / 3.5, py)
                c.line_to(px + pw * (k + 0.0) / 3.5, py - 5 * s)
                c.line_to(px + pw * (k + 0.5) / 3.5, py - 5 * s)
                c.line_to(px + pw * (k + 0.5) / 3.5, py)
            c.line_to(px + pw, py)
            c.line_to(px + pw, py + ph)
            c.close_path()
        C.paint(ctx, body, colours, rim=0.4, line=1.5)
    for px, py, pw, ph in parts[:2]:
        C.paint(ctx, lambda c, px=px, py=py, pw=pw: C.polygon(c, [(px - 3 * s, py - 5 * s), (px + pw / 2, py - 30 * s),
                                                                 (px + pw + 3 * s, py - 5 * s)]),
                C.tones(C.mix(banner, (0.6, 0.65, 0.75), 0.4)), rim=0.4, line=1.5)
    fx, fy = parts[1][0] + parts[1][2] / 2, parts[1][1] - 30 * s
    C.line(ctx, [(fx, fy), (fx, fy - 14 * s)], (0.3, 0.3, 0.35), 1.5)
    C.paint(ctx, lambda c: C.polygon(c, [(fx, fy - 14 * s), (fx + 14 * s, fy - 10 * s), (fx, fy - 6 * s)]),
            C.tones((0.95, 0.75, 0.2)), rim=0.3, line=1.2)


def grain(ctx, seed, alpha=0.10, scale=40):
    C.texture_overlay(ctx, W, H, seed, scale, (0, 0, 0), (1, 1, 1), alpha)


def round_tree(ctx, x, y, s, leaf, trunk=(0.42, 0.26, 0.14), seed=0):
    C.paint(ctx, lambda c: C.polygon(c, [(x - 4 * s, y), (x - 2.5 * s, y - 30 * s), (x + 2.5 * s, y - 30 * s),
                                         (x + 4 * s, y)]), C.tones(trunk), rim=0.3)
    rng = random.Random(seed)
    blobs = [(x + rng.uniform(-14, 14) * s, y - (36 + rng.uniform(-8, 14)) * s, rng.uniform(11, 17) * s)
             for _ in range(5)]
    blobs.sort(key=lambda b: -b[1])

    def crown(c):
        for bx, by, br in blobs:
            C.ellipse(c, bx, by, br, br * 0.92)

    C.paint_union(ctx, crown, C.tones(leaf), rim=0.5, occl=0.4)


def pine(ctx, x, y, s, leaf, snow=None):
    C.paint(ctx, lambda c: C.rounded_rect(c, x - 3 * s, y - 12 * s, 6 * s, 14 * s, 1), C.tones((0.35, 0.22, 0.12)),
            rim=0.2)
    for k in range(3):
        top = y - (22 + k * 16) * s
        wdt = (26 - k * 6) * s
        pts = [(x - wdt, top + 20 * s), (x, top - 10 * s), (x + wdt, top + 20 * s)]
        C.paint(ctx, lambda c, pts=pts: C.polygon(c, pts), C.tones(leaf), rim=0.45)
        if snow:
            sp = [(x - wdt * 0.75, top + 12 * s), (x, top - 9 * s), (x + wdt * 0.45, top + 8 * s),
                  (x + wdt * 0.1, top + 5 * s), (x - wdt * 0.3, top + 11 * s)]
            C.paint(ctx, lambda c, sp=sp: C.smooth(c, sp, tension=0.3), C.tones(snow), rim=0.3, line=1.5)


def rock(ctx, x, y, s, colour, seed, moss=None):
    rng = random.Random(seed)
    n = 7
    pts = []
    for k in range(n):
        a = math.pi + k * math.pi / (n - 1)
        r = s * rng.uniform(0.75, 1.05)
        pts.append((x + math.cos(a) * r * 1.3, y + math.sin(a) * r * 0.9))
    pts.append((x + s * 1.2, y + 2))
    pts.append((x - s * 1.2, y + 2))
    C.paint(ctx, lambda c: C.smooth(c, pts, tension=0.25), C.tones(colour), rim=0.55, occl=0.45)
    if moss:
        C.paint(ctx, lambda c: C.smooth(c, [(x - s * 1.0, y - s * 0.55), (x - s * 0.2, y - s * 0.95),
                                            (x + s * 0.6, y - s * 0.75), (x, y - s * 0.55)], tension=0.4),
                C.tones(moss), rim=0.3, line=1.5)


def tuft(ctx, x, y, s, colour, seed):
    rng = random.Random(seed)

    def blades(c):
        for k in range(6):
            bx = x + (k - 2.5) * 3.2 * s
            h = rng.uniform(10, 19) * s
            lean = rng.uniform(-6, 6) * s
            c.move_to(bx - 2.2 * s, y)
            c.curve_to(bx - 1 * s, y - h * 0.5, bx + lean * 0.6, y - h * 0.8, bx + lean, y - h)
            c.curve_to(bx + lean * 0.5, y - h * 0.6, bx + 1 * s, y - h * 0.4, bx + 2.2 * s, y)
            c.close_path()

    C.paint(ctx, blades, C.tones(colour), rim=0.4, line=1.6)


def flower(ctx, x, y, colour, s=1.0):
    C.line(ctx, [(x, y), (x + 1, y - 8 * s)], (0.2, 0.45, 0.12), 1.6)
    for k in range(5):
        a = k * 2 * math.pi / 5
        C.flat(ctx, lambda c, a=a: C.ellipse(c, x + 1 + math.cos(a) * 2.6 * s, y - 9 * s + math.sin(a) * 2.6 * s,
                                             2.2 * s, 2.2 * s), colour, outline=True, line=1.0)
    C.flat(ctx, lambda c: C.ellipse(c, x + 1, y - 9 * s, 1.6 * s, 1.6 * s), (1, 0.9, 0.3))


def field(ctx, y0, top, bottom, seed, alpha=0.16):
    """The battlefield: a lit ground plane from y0 to the bottom with painterly mottling."""
    vgrad(ctx, y0, H, [(0, top), (1, bottom)])
    s, c = C.surface(W, H)
    c.rectangle(0, y0, W, H - y0)
    c.set_source_rgb(1, 1, 1)
    c.fill()
    C.texture_overlay(ctx, W, H, seed, 24, C.shade(bottom, -0.4), C.shade(top, 0.35), alpha, s)


def flagstones(ctx, y0, colour, seed):
    """A worn paved terrace below the battlefield, under the board and the panels; it recedes into
    shade towards the bottom so that the panels over it read well."""
    rng = random.Random(seed)
    colour = C.shade(colour, -0.22)
    y = y0
    row = 0
    # the terrace's front lip
    C.paint(ctx, lambda c: c.rectangle(-4, y0 - 8, W + 8, 12),
            C.tones(C.shade(colour, 0.1)), rim=0.5, occl=0.3)
    while y < H:
        hgt = 16 + row * 4
        x = -rng.uniform(0, 40)
        while x < W:
            wdt = rng.uniform(40, 70) * (1 + row * 0.18)
            col = C.shade(colour, rng.uniform(-0.1, 0.06) - row * 0.03)
            C.paint(ctx, lambda c, x=x, y=y, wdt=wdt, hgt=hgt: C.rounded_rect(c, x + 1.5, y + 1.5, wdt - 3, hgt - 3, 4),
                    C.tones(col), rim=0.25, occl=0.25, rim_w=2)
            x += wdt
        y += hgt
        row += 1
    g = cairo.LinearGradient(0, y0, 0, H)
    g.add_color_stop_rgba(0, 0, 0, 0, 0.0)
    g.add_color_stop_rgba(1, 0.02, 0.02, 0.04, 0.55)
    ctx.rectangle(0, y0, W, H - y0)
    ctx.set_source(g)
    ctx.fill()


# ---------------------------------------------------------------- the five scenes

def meadow(ctx):
    vgrad(ctx, 0, HORIZON + 40, [(0, (0.35, 0.62, 0.92)), (0.7, (0.68, 0.85, 0.98)), (1, (0.92, 0.95, 0.9))])
    sun(ctx, 120, 60, 26, (1.0, 0.95, 0.7))
    clouds(ctx, 1, 7, (1, 1, 1), 30, 130)
    ridge(ctx, 2, HORIZON - 25, 45, ((0.36, 0.52, 0.62), (0.52, 0.68, 0.76), (0.75, 0.85, 0.9)), rim=0.2)
    castle(ctx, 800, HORIZON - 48, 0.8, ((0.42, 0.52, 0.64), (0.58, 0.68, 0.78), (0.82, 0.88, 0.94)),
           (0.25, 0.40, 0.80))
    ridge(ctx, 3, HORIZON - 5, 30, ((0.22, 0.45, 0.20), (0.38, 0.62, 0.28), (0.62, 0.82, 0.45)), rim=0.35)
    for i, x in enumerate(range(30, W, 95)):
        round_tree(ctx, x + (i * 37) % 40, HORIZON + 4 - (i % 3) * 6, 0.7 + (i % 3) * 0.12,
                   (0.20, 0.46 + (i % 2) * 0.06, 0.16), seed=i)
    field(ctx, HORIZON, (0.50, 0.74, 0.30), (0.26, 0.48, 0.16), 11)
    swells(ctx, 14, HORIZON + 30, 360, ((0.30, 0.52, 0.18), (0.46, 0.70, 0.28), (0.68, 0.88, 0.45)))
    rng = random.Random(12)
    for _ in range(60):
        x, y = rng.uniform(0, W), rng.uniform(HORIZON + 20, H)
        flower(ctx, x, y, rng.choice([(1, 1, 1), (1, 0.85, 0.2), (0.95, 0.45, 0.6)]), 0.7 + (y - HORIZON) / 600)
    for k in range(12):
        tuft(ctx, rng.uniform(0, W), rng.uniform(HORIZON + 15, H), 0.9, (0.30, 0.58, 0.18), 100 + k)
    path_y = 330
    flagstones(ctx, path_y + 60, (0.62, 0.58, 0.50), 13)


def canopy(ctx, y, seed, colours, outline):
    """A band of foliage hanging from the top of the picture with a scalloped lower edge."""
    rng = random.Random(seed)
    pts = []
    x = W + 20
    while x > -40:
        pts.append((x, y + rng.uniform(-18, 18)))
        x -= rng.uniform(45, 85)

    def path(c):
        c.move_to(-20, -20)
        c.line_to(W + 20, -20)
        c.line_to(*pts[0])
        for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
            d = rng.uniform(18, 34)
            c.curve_to(x0 - 5, y0 + d, x1 + 5, y1 + d, x1, y1)
        c.line_to(-20, pts[-1][1])
        c.close_path()

    rng_state = rng.getstate()

    def build(c):
        rng.setstate(rng_state)
        path(c)

    C.paint(ctx, build, colours, outline=outline, rim=0.45, occl=0.0, rim_w=4)
    # clumps of leaves on the band, lit from the top left
    r2 = random.Random(seed + 1)
    for _ in range(26):
        lx, ly = r2.uniform(0, W), r2.uniform(0, y - 10)
        C.radial(ctx, lx - 6, ly - 6, r2.uniform(18, 30), [(0, colours[2], 0.35), (1, colours[2], 0)])


def trunk(ctx, x, top, bottom, wdt, colour, outline):
    def path(c):
        c.move_to(x - wdt / 2, top)
        c.line_to(x + wdt / 2, top)
        c.curve_to(x + wdt / 2, bottom - 30, x + wdt * 0.6, bottom - 8, x + wdt * 1.1, bottom)
        c.line_to(x - wdt * 1.1, bottom)
        c.curve_to(x - wdt * 0.6, bottom - 8, x - wdt / 2, bottom - 30, x - wdt / 2, top)
        c.close_path()

    C.paint(ctx, path, C.tones(colour), outline=outline, rim=0.5, occl=0.3, rim_w=3)
    if outline:
        for k in range(3):
            yy = top + (bottom - top) * (0.25 + 0.22 * k)
            C.line(ctx, [(x - wdt * 0.2, yy), (x + wdt * 0.1, yy + 14)], C.shade(colour, -0.45), 1.4, 0.7)


def forest(ctx):
    vgrad(ctx, 0, HORIZON + 40, [(0, (0.46, 0.64, 0.48)), (1, (0.82, 0.90, 0.70))])
    # far trees in the haze
    rng = random.Random(20)
    x = -20
    while x < W + 40:
        trunk(ctx, x, 0, HORIZON + 6, rng.uniform(12, 18), (0.42, 0.52, 0.44), False)
        x += rng.uniform(55, 90)
    canopy(ctx, 70, 21, ((0.30, 0.44, 0.32), (0.42, 0.58, 0.42), (0.70, 0.82, 0.62)), False)
    light_rays(ctx, 60, -40, 7, (1.0, 0.96, 0.72), 0.20, 5)
    ridge(ctx, 33, HORIZON + 4, 12, ((0.16, 0.32, 0.12), (0.28, 0.48, 0.20), (0.52, 0.72, 0.34)), rim=0.4)
    # near trunks framing the field
    for x, wdt in ((40, 34), (210, 26), (395, 22), (640, 24), (820, 28), (990, 36)):
        trunk(ctx, x, 0, HORIZON + 18, wdt, (0.40, 0.27, 0.16), True)
    canopy(ctx, 42, 22, ((0.10, 0.24, 0.10), (0.20, 0.40, 0.16), (0.46, 0.66, 0.30)), True)
    field(ctx, HORIZON + 12, (0.38, 0.56, 0.24), (0.20, 0.32, 0.12), 31)
    for x, wdt in ((40, 34), (210, 26), (395, 22), (640, 24), (820, 28), (990, 36)):
        for s in (-1, 1):
            C.paint(ctx, lambda c, x=x, wdt=wdt, s=s: C.smooth(c, [(x + s * wdt * 0.4, HORIZON + 14),
                                                                  (x + s * wdt * 1.6, HORIZON + 24),
                                                                  (x + s * wdt * 0.5, HORIZON + 22)], tension=0.4),
                    C.tones((0.36, 0.24, 0.14)), rim=0.3, line=1.6)
    light_rays(ctx, 60, -40, 4, (1.0, 0.98, 0.8), 0.12, 6)
    rng = random.Random(34)
    for k in range(10):
        rock(ctx, rng.uniform(0, W), rng.uniform(HORIZON + 40, H), rng.uniform(10, 18), (0.42, 0.44, 0.40), 200 + k,
             (0.35, 0.58, 0.2))
    for k in range(20):
        tuft(ctx, rng.uniform(0, W), rng.uniform(HORIZON + 15, H), 1.0, (0.26, 0.50, 0.16), 300 + k)
    for k in range(10):
        x, y = rng.uniform(0, W), rng.uniform(HORIZON + 30, H)
        C.paint(ctx, lambda c, x=x, y=y: C.rounded_rect(c, x - 2.5, y - 4, 5, 7, 2), C.tones((0.95, 0.92, 0.85)),
                rim=0.3, line=1.5)
        C.paint(ctx, lambda c, x=x, y=y: C.ellipse(c, x, y - 6, 7, 5), C.tones((0.85, 0.2, 0.15)), rim=0.5)
        C.flat(ctx, lambda c, x=x, y=y: C.ellipse(c, x - 2, y - 8, 1.4, 1.2), (1, 1, 1), 0.9)
    flagstones(ctx, 400, (0.50, 0.50, 0.44), 35)
    # fireflies in the shade
    for k in range(18):
        C.sparkle(ctx, rng.uniform(0, W), rng.uniform(70, HORIZON + 40), rng.uniform(3, 6), (1, 1, 0.6), 0.8)


def desert(ctx):
    vgrad(ctx, 0, HORIZON + 40, [(0, (0.42, 0.62, 0.90)), (0.6, (0.92, 0.82, 0.62)), (1, (1.0, 0.88, 0.66))])
    sun(ctx, 150, 70, 30, (1.0, 0.9, 0.55))
    clouds(ctx, 41, 3, (1, 0.97, 0.9), 40, 110, 0.6)
    # mesas far away
    ridge(ctx, 42, HORIZON - 20, 55, ((0.62, 0.40, 0.30), (0.80, 0.56, 0.42), (0.95, 0.78, 0.62)), rough=1, step=20,
          rim=0.3)
    for x, w, h in ((180, 70, 50), (760, 110, 70)):
        C.paint(ctx, lambda c, x=x, w=w, h=h: C.polygon(c, [(x - w, HORIZON - 5), (x, HORIZON - 5 - h),
                                                            (x + w, HORIZON - 5)]),
                ((0.62, 0.45, 0.25), (0.86, 0.68, 0.42), (1.0, 0.9, 0.7)), rim=0.5)
    ridge(ctx, 43, HORIZON + 10, 26, ((0.72, 0.52, 0.28), (0.92, 0.74, 0.46), (1.0, 0.92, 0.70)), rough=1, step=12,
          rim=0.5)
    field(ctx, HORIZON + 18, (0.95, 0.80, 0.52), (0.78, 0.58, 0.32), 44, 0.18)
    swells(ctx, 47, HORIZON + 35, 360, ((0.78, 0.58, 0.32), (0.93, 0.78, 0.50), (1.0, 0.93, 0.72)))
    rng = random.Random(45)
    for k in range(9):
        x, y = rng.uniform(0, W), rng.uniform(HORIZON + 20, H)
        s = 0.7 + (y - HORIZON) / 500
        cac = ((0.14, 0.34, 0.14), (0.30, 0.56, 0.24), (0.6, 0.8, 0.4))
        C.paint(ctx, lambda c, x=x, y=y, s=s: C.rounded_rect(c, x - 5 * s, y - 40 * s, 10 * s, 40 * s, 5 * s), cac)
        C.paint(ctx, lambda c, x=x, y=y, s=s: C.rounded_rect(c, x + 4 * s, y - 30 * s, 10 * s, 7 * s, 3 * s), cac,
                rim=0.2)
        C.paint(ctx, lambda c, x=x, y=y, s=s: C.rounded_rect(c, x + 9 * s, y - 40 * s, 7 * s, 16 * s, 3.5 * s), cac)
    for k in range(12):
        rock(ctx, rng.uniform(0, W), rng.uniform(HORIZON + 30, H), rng.uniform(8, 16), (0.72, 0.54, 0.36), 400 + k)
    # bleached bones of old battles
    for k in range(3):
        x, y = rng.uniform(60, W - 60), rng.uniform(HORIZON + 50, H - 40)
        C.paint(ctx, lambda c, x=x, y=y: C.ellipse(c, x, y, 10, 8), C.tones((0.95, 0.92, 0.85)), rim=0.4, line=1.6)
    flagstones(ctx, 420, (0.78, 0.64, 0.44), 46)


def snow(ctx):
    vgrad(ctx, 0, HORIZON + 40, [(0, (0.40, 0.55, 0.78)), (1, (0.85, 0.90, 0.96))])
    clouds(ctx, 51, 6, (0.95, 0.97, 1.0), 20, 120, 0.7)
    rng = random.Random(52)
    # jagged mountains with snow caps
    for layer, (y, col) in enumerate(((HORIZON - 40, (0.48, 0.56, 0.72)), (HORIZON - 10, (0.38, 0.44, 0.58)))):
        x = -60 + layer * 50
        while x < W + 60:
            w = rng.uniform(110, 180)
            h = rng.uniform(90, 150) - layer * 30
            peak = (x + w * rng.uniform(0.4, 0.6), y - h)
            C.paint(ctx, lambda c, x=x, w=w, peak=peak, y=y: C.polygon(c, [(x, y + 40), peak, (x + w * 1.2, y + 40)]),
                    C.tones(col), rim=0.5, outline=layer == 1)
            cap = [(peak[0] - w * 0.22, peak[1] + h * 0.32), peak, (peak[0] + w * 0.26, peak[1] + h * 0.34),
                   (peak[0] + w * 0.08, peak[1] + h * 0.26), (peak[0] - w * 0.05, peak[1] + h * 0.38)]
            C.paint(ctx, lambda c, cap=cap: C.polygon(c, cap), ((0.70, 0.78, 0.90), (0.94, 0.97, 1.0), (1, 1, 1)),
                    rim=0.3, outline=layer == 1, line=1.5)
            x += w * 0.85
    for i, x in enumerate(range(10, W, 70)):
        pine(ctx, x + (i * 29) % 30, HORIZON + 12 - (i % 2) * 6, 0.8 + (i % 3) * 0.1, (0.12, 0.32, 0.26),
             (0.92, 0.96, 1.0))
    field(ctx, HORIZON + 10, (0.96, 0.98, 1.0), (0.70, 0.80, 0.92), 53, 0.14)
    swells(ctx, 55, HORIZON + 30, 360, ((0.62, 0.72, 0.88), (0.88, 0.93, 1.0), (1, 1, 1)))
    for k, x in enumerate((30, 120, 930, 990)):
        pine(ctx, x, HORIZON + 60 + (k % 2) * 30, 1.0 + (k % 2) * 0.2, (0.12, 0.32, 0.26), (0.92, 0.96, 1.0))
    for k in range(10):
        rock(ctx, rng.uniform(0, W), rng.uniform(HORIZON + 40, H), rng.uniform(9, 16), (0.45, 0.50, 0.58), 500 + k,
             (0.95, 0.97, 1.0))
    flagstones(ctx, 410, (0.66, 0.72, 0.82), 54)
    for k in range(90):
        x, y = rng.uniform(0, W), rng.uniform(0, H)
        r = rng.uniform(1.2, 3.2)
        C.glow_spot(ctx, x, y, r * 2.2, (1, 1, 1), 0.8)


def ruins(ctx):
    vgrad(ctx, 0, HORIZON + 40, [(0, (0.16, 0.08, 0.10)), (0.55, (0.55, 0.20, 0.08)), (1, (0.98, 0.55, 0.18))])
    rng = random.Random(61)
    # smoke drifting across a burning sky
    for k in range(10):
        x, y = rng.uniform(0, W), rng.uniform(20, 150)
        C.radial(ctx, x, y, rng.uniform(60, 110), [(0, (0.12, 0.08, 0.08), 0.55), (1, (0.12, 0.08, 0.08), 0)])
    ridge(ctx, 62, HORIZON - 10, 30, ((0.20, 0.10, 0.10), (0.32, 0.16, 0.14), (0.6, 0.3, 0.2)), rim=0.3)
    # broken walls and towers against the glow
    stone = (0.36, 0.30, 0.30)
    for x, w, h, tower in ((90, 70, 120, True), (260, 140, 70, False), (560, 90, 140, True), (700, 160, 60, False),
                           (900, 80, 110, True)):
        base = HORIZON + 5
        pts = [(x, base), (x, base - h)]
        if tower:
            for k in range(4):
                pts += [(x + w * k / 4, base - h - 12), (x + w * (k + 0.5) / 4, base - h - 12),
                        (x + w * (k + 0.5) / 4, base - h)]
        pts += [(x + w * 0.7, base - h), (x + w * 0.78, base - h * 0.6), (x + w, base - h * 0.45), (x + w, base)]
        C.paint(ctx, lambda c, pts=pts: C.polygon(c, pts), C.tones(stone), rim=0.45)
        for k in range(2):
            wx, wy = x + w * (0.3 + 0.3 * k), base - h * 0.55
            C.paint(ctx, lambda c, wx=wx, wy=wy: C.rounded_rect(c, wx - 6, wy - 12, 12, 22, 6),
                    ((0.6, 0.15, 0.02), (1.0, 0.55, 0.1), (1, 0.9, 0.5)), rim=0.2, line=1.6)
    field(ctx, HORIZON + 5, (0.42, 0.30, 0.24), (0.20, 0.14, 0.12), 63, 0.2)
    for k in range(6):
        x, y = rng.uniform(20, W - 20), rng.uniform(HORIZON + 30, H - 20)
        fire(ctx, x, y, 0.8 + (y - HORIZON) / 500, k)
    for k in range(12):
        rock(ctx, rng.uniform(0, W), rng.uniform(HORIZON + 30, H), rng.uniform(8, 15), (0.30, 0.26, 0.26), 600 + k)
    flagstones(ctx, 410, (0.38, 0.32, 0.30), 64)
    for k in range(60):
        x, y = rng.uniform(0, W), rng.uniform(0, H)
        C.glow_spot(ctx, x, y, rng.uniform(2, 5), (1, 0.6, 0.2), 0.9)


def fire(ctx, x, y, s, seed):
    """A camp of flames on a charred log, glowing on the ground around it."""
    rng = random.Random(seed)
    C.glow_spot(ctx, x, y - 12 * s, 50 * s, (1, 0.5, 0.1), 0.45)
    C.paint(ctx, lambda c: C.rounded_rect(c, x - 13 * s, y - 4 * s, 26 * s, 7 * s, 3.5 * s),
            C.tones((0.25, 0.14, 0.08)), rim=0.3)
    for k, (dx, hs) in enumerate(((-7, 0.8), (6, 0.75), (0, 1.0))):
        fh = rng.uniform(0.85, 1.1) * hs * 13 * s
        ctx.save()
        ctx.translate(x + dx * s, y - 2 * s - fh * 0.95)
        ctx.scale(0.8, 1.0)
        C.paint(ctx, lambda c, fh=fh: C.flame(c, fh), ((0.85, 0.2, 0.02), (1.0, 0.55, 0.08), (1, 0.95, 0.55)),
                rim=0.4, line=1.6)
        ctx.restore()
    ctx.save()
    ctx.translate(x, y - 2 * s - 6 * s)
    C.paint(ctx, lambda c: C.flame(c, 6 * s), ((1, 0.6, 0.1), (1, 0.95, 0.6), (1, 1, 1)), outline=False, rim=0.2)
    ctx.restore()


SCENES = {1: meadow, 2: forest, 3: desert, 4: snow, 5: ruins}


def background(n):
    s, ctx = C.surface(W, H)
    SCENES[n](ctx)
    # the light falls from the top left: a warm wash there, a gentle shade at the far bottom right
    g = cairo.RadialGradient(0, 0, 50, 0, 0, 1200)
    g.add_color_stop_rgba(0, 1, 0.95, 0.8, 0.16)
    g.add_color_stop_rgba(0.6, 1, 0.95, 0.8, 0.0)
    g.add_color_stop_rgba(1, 0, 0, 0.05, 0.25)
    ctx.rectangle(0, 0, W, H)
    ctx.set_source(g)
    ctx.fill()
    grain(ctx, 70 + n, 0.05, 6)
    return s


# ---------------------------------------------------------------- front strips

FRONT = {
    1: dict(grass=(0.32, 0.62, 0.18), rock=(0.55, 0.54, 0.50), extra="flowers"),
    2: dict(grass=(0.24, 0.48, 0.14), rock=(0.40, 0.42, 0.38), extra="ferns"),
    3: dict(grass=(0.70, 0.62, 0.30), rock=(0.74, 0.56, 0.38), extra="dry"),
    4: dict(grass=(0.88, 0.93, 1.0), rock=(0.45, 0.50, 0.58), extra="drifts"),
    5: dict(grass=(0.32, 0.24, 0.20), rock=(0.34, 0.28, 0.28), extra="embers"),
}


def front(n):
    """Foreground along the armies' feet: clumps at the front edge of the field, with the middle
    kept open above the board."""
    spec = FRONT[n]
    s, ctx = C.surface(W, H)
    rng = random.Random(80 + n)
    lane = FRONT_BOTTOM - 18
    # clumps spread along the front edge, thinner near the centre where the board frame stands
    xs = []
    x = -10
    while x < W + 10:
        xs.append(x)
        x += rng.uniform(40, 80)
    for x in xs:
        y = lane + rng.uniform(-6, 10)
        if n == 4:
            if rng.random() < 0.5:
                tuft(ctx, x, y + 8, 1.0, (0.55, 0.62, 0.45), int(x) + 5)
        elif n == 5:
            rock(ctx, x, y + 8, rng.uniform(8, 14), spec["rock"], int(x) + 7)
        else:
            tuft(ctx, x, y + 8, rng.uniform(1.0, 1.4), spec["grass"], int(x) + 3)
        if rng.random() < 0.3:
            rock(ctx, x + rng.uniform(-15, 15), y + 12, rng.uniform(7, 12), spec["rock"], int(x) + 11,
                 spec["grass"] if n in (1, 2) else (0.95, 0.97, 1.0) if n == 4 else None)
        if spec["extra"] == "flowers" and rng.random() < 0.5:
            flower(ctx, x + rng.uniform(-10, 10), y + 8, rng.choice([(1, 1, 1), (1, 0.85, 0.2), (0.95, 0.45, 0.6)]),
                   1.3)
        if spec["extra"] == "ferns" and rng.random() < 0.35:
            tuft(ctx, x + 12, y + 10, 1.6, (0.18, 0.40, 0.12), int(x) + 17)
        if spec["extra"] == "embers" and rng.random() < 0.2:
            fire(ctx, x, y + 10, 0.6, int(x))
    if n == 4:
        rs = random.Random(90)
        pts = [(-10, FRONT_BOTTOM + 2)]
        for x in range(-10, W + 30, 30):
            pts.append((x, lane + 6 - 8 * abs(math.sin(x * 0.011 + 1.3)) - rs.uniform(0, 5)))
        pts.append((W + 10, FRONT_BOTTOM + 2))
        C.paint(ctx, lambda c: C.smooth(c, pts, tension=0.4), ((0.62, 0.74, 0.90), (0.92, 0.96, 1.0), (1, 1, 1)),
                rim=0.5)
    # side pieces that frame the board's top corners
    for side in (-1, 1):
        bx = W / 2 + side * 262
        by = FRONT_BOTTOM - 4
        if n == 4:
            pine(ctx, bx + side * 40, by + 4, 0.75, (0.12, 0.32, 0.26), (0.92, 0.96, 1.0))
        elif n == 5:
            fire(ctx, bx + side * 30, by, 0.9, 40 + side)
        elif n == 3:
            rock(ctx, bx + side * 30, by, 18, spec["rock"], 50 + side)
        else:
            rock(ctx, bx + side * 30, by, 16, spec["rock"], 60 + side, spec["grass"])
            tuft(ctx, bx + side * 10, by + 2, 1.5, spec["grass"], 70 + side)
    if n == 5:
        for k in range(25):
            C.glow_spot(ctx, rng.uniform(0, W), rng.uniform(FRONT_TOP, FRONT_BOTTOM), rng.uniform(2, 4), (1, 0.6, 0.2),
                        0.9)
    if n == 4:
        for k in range(40):
            C.glow_spot(ctx, rng.uniform(0, W), rng.uniform(FRONT_TOP - 10, FRONT_BOTTOM), rng.uniform(1.5, 3),
                        (1, 1, 1), 0.9)
    return s


def generate(emit):
    for n in range(1, 6):
        # The full picture and its front strip must live in different atlases (the shorter name
        # first), since one name begins with the other.
        emit("AssetScreenGameBG%d" % n, background(n), "assets_3" if n < 5 else "assets_2")
        emit("AssetScreenGameBG%d_front" % n, front(n), "assets_4")
