# Full-screen pictures of the menus: the shared night backdrop, the main menu, the spell shop's
# arcane library with its nine spell cards, the final victory and the parchment level map.
import math
import os
import xml.etree.ElementTree as ET

import cairo
import numpy as np

import paint as P
import widgets as W
import ui

W_, H_ = 1024, 768


def generate(emit):
    emit("AssetBackBg", backdrop(1024, 768), "assets_1")
    emit("AssetScreenMainMenu_bg", main_menu(), "assets_1")
    emit("AssetScreenShopMagic_bg", spell_shop(), "assets_3")
    emit("AssetScreenVictory_bg", final_victory(), "assets_3")
    emit("AssetBgMap", level_map(), "assets_2")


# ---------------------------------------------------------------- scenery

def sky(ctx, w, h, stops):
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(P.vgrad(0, h, stops))
    ctx.fill()


def stars(ctx, w, h, n, seed, alpha=0.9):
    rng = np.random.RandomState(seed)
    for _ in range(n):
        x, y = rng.rand() * w, rng.rand() ** 1.6 * h
        r = 0.6 + rng.rand() * 1.4
        ctx.new_path()
        P.ellipse(ctx, x, y, r, r)
        ctx.set_source_rgba(1, 1, 0.92, alpha * (0.4 + 0.6 * rng.rand()))
        ctx.fill()


def ridge(ctx, w, base, amp, seed, tones, jag=1.0, top_light=True, n=14):
    """A mountain range: a jagged silhouette lit from the top left."""
    rng = np.random.RandomState(seed)
    xs = np.linspace(-40, w + 40, n)
    ys = base - amp * (0.35 + 0.65 * rng.rand(n)) * jag
    pts = []
    for i in range(n - 1):
        pts.append((xs[i], ys[i]))
        mx = (xs[i] + xs[i + 1]) / 2 + (rng.rand() - 0.5) * 20
        my = max(ys[i], ys[i + 1]) + amp * 0.25 * rng.rand()
        pts.append((mx, my))
    pts.append((xs[-1], ys[-1]))

    def path(c):
        c.move_to(-40, base + 400)
        for p in pts:
            c.line_to(*p)
        c.line_to(w + 40, base + 400)
        c.close_path()
    ctx.new_path()
    path(ctx)
    ctx.set_source(P.vgrad(base - amp, base + amp * 0.6, [(0, tones[1]), (1, tones[0])]))
    ctx.fill()
    if top_light:
        # the lit left faces of the peaks
        ctx.save()
        for i in range(0, len(pts) - 1, 2):
            px, py = pts[i]
            if i + 1 < len(pts):
                qx, qy = pts[i + 1]
                if i > 0:
                    lx, ly = pts[i - 1]
                    ctx.move_to(px, py)
                    ctx.line_to(lx, ly)
                    ctx.line_to(px - (px - lx) * 0.2, py + (ly - py) * 1.2 + 30)
                    ctx.close_path()
        ctx.set_source_rgba(*tones[2], 0.35)
        ctx.fill()
        ctx.restore()
    ctx.new_path()
    for i, p in enumerate(pts):
        (ctx.move_to if i == 0 else ctx.line_to)(*p)
    ctx.set_source_rgba(*tones[2], 0.6)
    ctx.set_line_width(1.5)
    ctx.stroke()


def hills(ctx, w, base, amp, seed, tones, n=5):
    rng = np.random.RandomState(seed)
    ctx.new_path()
    ctx.move_to(-20, base + 500)
    ctx.line_to(-20, base)
    xs = np.linspace(-20, w + 20, n + 1)
    for i in range(n):
        x0, x1 = xs[i], xs[i + 1]
        a = amp * (0.5 + 0.5 * rng.rand())
        ctx.curve_to(x0 + (x1 - x0) * 0.3, base - a, x0 + (x1 - x0) * 0.7, base - a, x1, base + (rng.rand() - 0.5) * amp * 0.3)
    ctx.line_to(w + 20, base + 500)
    ctx.close_path()
    ctx.set_source(P.vgrad(base - amp, base + amp * 2, [(0, tones[2]), (0.3, tones[1]), (1, tones[0])]))
    ctx.fill()


def castle(ctx, x, base, s, tones, windows=True, flags=None):
    """A castle silhouette standing on base, s = scale (1 is about 220 px wide)."""
    parts = [(-110, 120, 40, 150), (-70, 80, 140, 100), (70, 120, 40, 150), (-30, 170, 60, 200), (-130, 60, 30, 70), (120, 60, 30, 70)]
    def path(c):
        for (dx, hh, ww, tip) in parts:
            x0 = x + dx * s
            c.rectangle(x0, base - hh * s, ww * s, hh * s)
            # battlements
            for k in range(int(ww / 10)):
                if k % 2 == 0:
                    c.rectangle(x0 + k * 10 * s, base - hh * s - 8 * s, 10 * s, 8 * s)
        for (dx, hh, ww, tip) in parts:
            if ww <= 60 and tip > hh:
                x0 = x + dx * s
                c.move_to(x0 - 4 * s, base - hh * s - 6 * s)
                c.line_to(x0 + ww * s / 2, base - tip * s - 30 * s)
                c.line_to(x0 + ww * s + 4 * s, base - hh * s - 6 * s)
                c.close_path()
    ctx.new_path()
    path(ctx)
    ctx.set_source(P.lit(x - 130 * s, base - 230 * s, 280 * s, 230 * s, *tones))
    ctx.fill_preserve()
    ctx.set_source_rgba(*P.OUTLINE, 0.8)
    ctx.set_line_width(2)
    ctx.stroke()
    if windows:
        for (wx, wy) in ((-15, 120), (5, 120), (-60, 60), (40, 60), (88, 90), (-98, 90), (-5, 160)):
            ctx.new_path()
            P.rounded_rect(ctx, x + wx * s, base - wy * s, 7 * s, 12 * s, 3 * s)
            ctx.set_source_rgba(1, 0.78, 0.35, 0.95)
            ctx.fill()
            P.glow(ctx, ctx.get_target().get_width(), ctx.get_target().get_height(),
                   lambda c, wx=wx, wy=wy: P.ellipse(c, x + wx * s + 3.5 * s, base - wy * s + 6 * s, 7 * s, 8 * s),
                   (1, 0.7, 0.3), radius=4 * s, alpha=0.5)
    if flags:
        for (dx, hh, ww, tip) in parts:
            if ww <= 60 and tip > hh:
                fx = x + (dx + ww / 2) * s
                fy = base - tip * s - 30 * s
                ctx.new_path()
                ctx.move_to(fx, fy)
                ctx.line_to(fx, fy - 24 * s)
                ctx.set_source_rgb(*P.OUTLINE)
                ctx.set_line_width(2)
                ctx.stroke()
                ctx.new_path()
                P.polygon(ctx, [(fx, fy - 24 * s), (fx + 22 * s, fy - 19 * s), (fx, fy - 13 * s)])
                ctx.set_source_rgb(*flags)
                ctx.fill()


def moon(ctx, w, h, cx, cy, r):
    P.glow(ctx, w, h, lambda c: P.ellipse(c, cx, cy, r * 1.6, r * 1.6), (0.8, 0.85, 1.0), radius=r * 0.8, alpha=0.35)
    ctx.new_path()
    P.ellipse(ctx, cx, cy, r, r)
    ctx.set_source(P.radial(cx - r * 0.3, cy - r * 0.3, r * 1.3, (1, 1, 0.95), (0.78, 0.8, 0.88)))
    ctx.fill()
    for (dx, dy, rr) in ((0.2, 0.1, 0.22), (-0.3, 0.3, 0.14), (0.35, -0.3, 0.1)):
        ctx.new_path()
        P.ellipse(ctx, cx + dx * r, cy + dy * r, rr * r, rr * r)
        ctx.set_source_rgba(0.6, 0.62, 0.72, 0.35)
        ctx.fill()


def clouds(ctx, w, y, seed, colour, alpha, n=5, scale=1.0):
    rng = np.random.RandomState(seed)
    for _ in range(n):
        cx, cy = rng.rand() * w, y + (rng.rand() - 0.5) * 60
        for k in range(5):
            ctx.new_path()
            P.ellipse(ctx, cx + (k - 2) * 40 * scale, cy - (2 - abs(k - 2)) * 12 * scale, 50 * scale, 22 * scale)
            ctx.set_source_rgba(*colour, alpha)
            ctx.fill()


def vignette(ctx, w, h, strength=0.7):
    g = cairo.RadialGradient(w / 2, h / 2, min(w, h) * 0.35, w / 2, h / 2, max(w, h) * 0.75)
    g.add_color_stop_rgba(0, 0, 0, 0, 0)
    g.add_color_stop_rgba(1, 0, 0, 0, strength)
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(g)
    ctx.fill()


def grain(ctx, w, h, seed, alpha=0.025):
    ctx.set_source_surface(P.noise_texture(w, h, seed, alpha=alpha), 0, 0)
    ctx.paint()


def trees(ctx, x0, x1, base, seed, tones, size=30, n=30):
    rng = np.random.RandomState(seed)
    for _ in range(n):
        x = x0 + rng.rand() * (x1 - x0)
        s = size * (0.7 + 0.6 * rng.rand())
        y = base + rng.rand() * 12
        pts = [(x, y - s * 1.6), (x + s * 0.5, y), (x - s * 0.5, y)]
        ctx.new_path()
        P.polygon(ctx, pts)
        ctx.set_source(P.lit(x - s / 2, y - s * 1.6, s, s * 1.6, *tones))
        ctx.fill_preserve()
        ctx.set_source_rgba(*P.OUTLINE, 0.6)
        ctx.set_line_width(1.2)
        ctx.stroke()


# ---------------------------------------------------------------- the shared backdrop

def backdrop(w, h, grainy=True):
    s, ctx = P.surface(w, h)
    sky(ctx, w, h, [(0, (0.03, 0.04, 0.12)), (0.45, (0.08, 0.12, 0.30)), (0.75, (0.22, 0.20, 0.36)), (1, (0.10, 0.08, 0.14))])
    stars(ctx, w, h * 0.6, 160, 3)
    moon(ctx, w, h, 150, 110, 46)
    clouds(ctx, w, 200, 5, (0.35, 0.38, 0.55), 0.18, n=6)
    ridge(ctx, w, 520, 170, 11, ((0.08, 0.09, 0.18), (0.18, 0.20, 0.34), (0.55, 0.58, 0.78)))
    castle(ctx, 790, 540, 0.95, ((0.04, 0.04, 0.08), (0.08, 0.08, 0.14), (0.22, 0.22, 0.32)))
    ridge(ctx, w, 600, 110, 17, ((0.05, 0.06, 0.10), (0.10, 0.12, 0.20), (0.35, 0.38, 0.52)))
    hills(ctx, w, 660, 60, 23, ((0.03, 0.04, 0.06), (0.06, 0.08, 0.12), (0.15, 0.18, 0.26)))
    # mist over the valley
    g = P.vgrad(520, 700, [(0, (0.5, 0.55, 0.75, 0.0)), (0.6, (0.5, 0.55, 0.75, 0.18)), (1, (0.5, 0.55, 0.75, 0.0))])
    ctx.rectangle(0, 520, w, 180)
    ctx.set_source(g)
    ctx.fill()
    # a quiet, darker middle where menus and texts stand
    g = cairo.RadialGradient(w / 2, h * 0.45, 50, w / 2, h * 0.45, w * 0.45)
    g.add_color_stop_rgba(0, 0.02, 0.02, 0.06, 0.45)
    g.add_color_stop_rgba(1, 0.02, 0.02, 0.06, 0.0)
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(g)
    ctx.fill()
    vignette(ctx, w, h, 0.75)
    if grainy:
        grain(ctx, w, h, 29)
    return s


# ---------------------------------------------------------------- main menu

def title(ctx, cx, cy):
    """The game's name on a blue and gold shield banner."""
    w, h = 560, 150
    W.ribbon(ctx, cx - w / 2 + 40, cy + 20, w - 80, 60, tones=P.PALETTE["Human"][:3])
    sh = lambda c: P.shield_path(c, cx, cy - 8, 150, 170)
    P.shadow(ctx, W_, H_, sh, dx=5, dy=8, radius=6)
    P.fill_shape(ctx, sh, P.GOLD, (cx - 75, cy - 93, 150, 170))
    ctx.new_path()
    P.shield_path(ctx, cx, cy - 10, 124, 142)
    ctx.set_source(P.lit(cx - 62, cy - 81, 124, 142, *P.PALETTE["Human"][:3]))
    ctx.fill()
    W.icon_crossed_swords(ctx, cx, cy - 18, 96)
    ui.crown(ctx, cx, cy - 90, 90, 48)
    P.caption(ctx, "VARDEMONT", cx, cy + 52, 84, top=(1, 0.96, 0.7), bottom=(0.95, 0.62, 0.12),
              outline=(0.22, 0.08, 0.02), stroke=6)


def main_menu():
    w, h = W_, H_
    s, ctx = P.surface(w, h)
    sky(ctx, w, h, [(0, (0.16, 0.24, 0.52)), (0.45, (0.55, 0.52, 0.70)), (0.66, (0.98, 0.72, 0.45)), (1, (0.45, 0.30, 0.25))])
    # low sun at the top left lights everything
    P.glow(ctx, w, h, lambda c: P.ellipse(c, 120, 250, 120, 120), (1, 0.9, 0.6), radius=60, alpha=0.55)
    ctx.new_path()
    P.ellipse(ctx, 120, 250, 42, 42)
    ctx.set_source(P.radial(110, 240, 50, (1, 1, 0.9), (1, 0.85, 0.5)))
    ctx.fill()
    clouds(ctx, w, 150, 8, (1, 0.92, 0.85), 0.30, n=6, scale=1.2)
    clouds(ctx, w, 330, 12, (1, 0.75, 0.6), 0.25, n=5)
    ridge(ctx, w, 470, 160, 41, ((0.30, 0.28, 0.45), (0.50, 0.46, 0.62), (0.95, 0.85, 0.85)))
    ridge(ctx, w, 540, 120, 43, ((0.18, 0.22, 0.32), (0.32, 0.36, 0.48), (0.85, 0.75, 0.70)))
    castle(ctx, 860, 560, 1.1, ((0.14, 0.12, 0.20), (0.32, 0.30, 0.42), (0.85, 0.72, 0.62)), flags=(0.2, 0.4, 0.85))
    hills(ctx, w, 600, 70, 47, ((0.08, 0.20, 0.08), (0.22, 0.42, 0.16), (0.55, 0.72, 0.30)))
    trees(ctx, 0, 300, 600, 51, ((0.04, 0.14, 0.05), (0.10, 0.30, 0.10), (0.35, 0.55, 0.25)), size=26, n=26)
    trees(ctx, 720, 1024, 610, 53, ((0.04, 0.14, 0.05), (0.10, 0.30, 0.10), (0.35, 0.55, 0.25)), size=24, n=22)
    hills(ctx, w, 690, 50, 57, ((0.05, 0.14, 0.05), (0.14, 0.30, 0.10), (0.38, 0.58, 0.22)))
    # a dark stone dais behind the menu buttons
    dais = lambda c: P.rounded_rect(c, 330, 300, 364, 380, 30)
    P.shadow(ctx, w, h, dais, dx=6, dy=10, radius=8, alpha=0.5)
    ctx.new_path()
    dais(ctx)
    ctx.set_source_rgba(0.04, 0.05, 0.12, 0.55)
    ctx.fill_preserve()
    ctx.set_source_rgba(*P.GOLD[1], 0.9)
    ctx.set_line_width(3)
    ctx.stroke()
    title(ctx, 512, 150)
    vignette(ctx, w, h, 0.45)
    grain(ctx, w, h, 59)
    return s


# ---------------------------------------------------------------- spell shop

COLUMN_TITLES = ["RAIN", "BLAST", "CHANGE"]


def spell_shop():
    w, h = W_, H_
    s, ctx = P.surface(w, h)
    sky(ctx, w, h, [(0, (0.10, 0.06, 0.20)), (0.5, (0.16, 0.10, 0.30)), (1, (0.06, 0.04, 0.12))])
    # an arcane circle glowing behind the cards
    ctx.save()
    ctx.translate(512, 380)
    for r, a in ((330, 0.10), (300, 0.16), (220, 0.08)):
        ctx.new_path()
        ctx.arc(0, 0, r, 0, 2 * math.pi)
        ctx.set_source_rgba(0.7, 0.5, 1.0, a)
        ctx.set_line_width(3)
        ctx.stroke()
    for k in range(12):
        ctx.rotate(math.pi / 6)
        ctx.new_path()
        P.star_path(ctx, 315, 0, 8, 3, 4)
        ctx.set_source_rgba(0.8, 0.6, 1, 0.18)
        ctx.fill()
    ctx.restore()
    # shelves at the sides
    for x in (0, w - 36):
        ctx.rectangle(x, 0, 36, h)
        ctx.set_source(P.lit(x, 0, 36, h, *P.WOOD))
        ctx.fill()
    # header band with the column titles
    W.frame_panel(ctx, 40, 10, 880, 116, body="navy", rim_w=7, radius=20, seed=201)
    for c in range(3):
        cx = 195 + 320 * c
        ctx.new_path()
        P.rounded_rect(ctx, cx - 44, 20, 88, 88, 16)
        ctx.set_source_rgba(0, 0, 0, 0.45)
        ctx.fill()
        P.caption(ctx, COLUMN_TITLES[c], cx - 100, 64, 24, anchor="center")
    # the nine spell cards; the frame clips draw their borders over them
    for i in range(9):
        magic, kind = divmod(i, 3)
        x0, y0 = 50 + 320 * kind, 140 + 161 * magic
        card(ctx, x0, y0, magic, kind, i)
    # coin purse at the bottom left, under the coin text (63..163, 692..734)
    W.frame_panel(ctx, 14, 680, 170, 68, body="wood", rim_w=6, radius=20, seed=211)
    W.icon_coin(ctx, 44, 713, 34)
    vignette(ctx, w, h, 0.5)
    grain(ctx, w, h, 67)
    return s


def card(ctx, x0, y0, magic, kind, i):
    cw, ch = 290, 140
    tones = P.MAGIC[magic]
    path = lambda c: P.rounded_rect(c, x0 + 5, y0 + 5, cw - 10, ch - 10, 16)
    P.shadow(ctx, W_, H_, path, dx=4, dy=6, radius=4)
    ctx.new_path()
    path(ctx)
    ctx.set_source(P.lit(x0, y0, cw, ch, P.NAVY[0], P.NAVY[1], P.NAVY[2]))
    ctx.fill()
    ctx.save()
    ctx.new_path()
    path(ctx)
    ctx.clip()
    ctx.set_source(P.radial(x0 + 56, y0 + 54, 120, (*tones[1], 0.45), (*tones[0], 0.0)))
    ctx.paint()
    ctx.restore()
    # the spell itself
    icon = ui.spell_icon(magic, kind, 84)
    ctx.set_source_surface(icon, x0 + 12, y0 + 10)
    ctx.paint()
    name = W.SPELL_NAMES[(magic, kind)][0].upper()
    P.caption(ctx, name, x0 + 196, y0 + 28, 19, max_width=170)
    # price: coin before the price text (text at +40, +100)
    W.icon_coin(ctx, x0 + 26, y0 + 114, 24)
    if kind != 1:
        # value badge under the value text (box at +141.75, +52.8, 22 x 24)
        cx, cy = x0 + 152.8, y0 + 64.8
        P.fill_shape(ctx, lambda c: P.ellipse(c, cx, cy, 17, 17), P.PARCHMENT, (cx - 17, cy - 17, 34, 34))
        ctx.new_path()
        P.ellipse(ctx, cx, cy, 13, 13)
        ctx.set_source_rgba(*P.GOLD[0], 0.6)
        ctx.set_line_width(1.5)
        ctx.stroke()
    # trough behind the level stars (indicator at +176, +48)
    ctx.new_path()
    P.rounded_rect(ctx, x0 + 176, y0 + 48, 100, 34, 12)
    ctx.set_source_rgba(0, 0, 0, 0.4)
    ctx.fill()


# ---------------------------------------------------------------- final victory

def final_victory():
    w, h = W_, H_
    s, ctx = P.surface(w, h)
    sky(ctx, w, h, [(0, (0.20, 0.30, 0.65)), (0.5, (0.95, 0.75, 0.45)), (0.7, (1.0, 0.88, 0.60)), (1, (0.55, 0.42, 0.25))])
    # sun rays from behind the castle
    ctx.save()
    ctx.translate(512, 430)
    for k in range(18):
        ctx.rotate(math.pi / 9)
        ctx.new_path()
        ctx.move_to(0, 0)
        ctx.line_to(900, -70)
        ctx.line_to(900, 70)
        ctx.close_path()
        ctx.set_source_rgba(1, 0.95, 0.75, 0.10)
        ctx.fill()
    ctx.restore()
    P.glow(ctx, w, h, lambda c: P.ellipse(c, 512, 430, 140, 140), (1, 0.95, 0.7), radius=50, alpha=0.7)
    clouds(ctx, w, 170, 71, (1, 0.95, 0.9), 0.35, n=6, scale=1.3)
    ridge(ctx, w, 520, 120, 73, ((0.45, 0.35, 0.40), (0.70, 0.58, 0.60), (1.0, 0.92, 0.85)))
    castle(ctx, 512, 600, 1.25, ((0.25, 0.20, 0.28), (0.50, 0.45, 0.52), (1.0, 0.92, 0.80)), flags=(0.85, 0.65, 0.15))
    hills(ctx, w, 590, 60, 77, ((0.10, 0.25, 0.08), (0.28, 0.50, 0.16), (0.62, 0.80, 0.32)))
    hills(ctx, w, 680, 40, 79, ((0.06, 0.18, 0.05), (0.18, 0.38, 0.12), (0.45, 0.66, 0.25)))
    # banners on both sides
    for bx in (120, 904):
        ctx.new_path()
        ctx.move_to(bx, 700)
        ctx.line_to(bx, 300)
        ctx.set_source_rgb(*P.OUTLINE)
        ctx.set_line_width(6)
        ctx.stroke()
        ctx.new_path()
        ctx.move_to(bx, 700)
        ctx.line_to(bx, 300)
        ctx.set_source_rgb(*P.WOOD[1])
        ctx.set_line_width(3)
        ctx.stroke()
        ban = lambda c, bx=bx: P.polygon(c, [(bx - 50, 320), (bx + 50, 320), (bx + 50, 520), (bx, 490), (bx - 50, 520)])
        P.shadow(ctx, w, h, ban, dx=4, dy=6, radius=4)
        P.fill_shape(ctx, ban, P.PALETTE["Human"][:3], (bx - 50, 320, 100, 200))
        P.fill_shape(ctx, lambda c, bx=bx: P.star_path(c, bx, 400, 26, 11), P.GOLD, (bx - 26, 374, 52, 52))
    # confetti
    rng = np.random.RandomState(83)
    for _ in range(120):
        x, y = rng.rand() * w, rng.rand() * h * 0.75
        col = [(1, 0.85, 0.3), (0.3, 0.6, 1), (1, 0.4, 0.4), (0.5, 0.95, 0.5)][rng.randint(4)]
        ctx.save()
        ctx.translate(x, y)
        ctx.rotate(rng.rand() * math.pi)
        ctx.rectangle(-4, -2, 8, 4)
        ctx.set_source_rgba(*col, 0.9)
        ctx.fill()
        ctx.restore()
    ui.crown(ctx, 512, 116, 150, 86)
    W.ribbon(ctx, 262, 126, 500, 84, tones=((0.45, 0.05, 0.05), (0.78, 0.14, 0.10), (1.0, 0.45, 0.32)))
    P.caption(ctx, "VICTORY!", 512, 166, 72, stroke=6)
    P.caption(ctx, "The war is won and the land is free", 512, 250, 30, top=(1, 1, 0.95), bottom=(1, 0.9, 0.7),
              outline=(0.25, 0.12, 0.05), stroke=3)
    vignette(ctx, w, h, 0.4)
    grain(ctx, w, h, 85)
    return s


# ---------------------------------------------------------------- level map

def level_positions():
    root = ET.parse(os.path.join(P.ROOT, "data", "layout", "elements.xml")).getroot()
    pos = {}
    for e in root:
        k = e.get("key")
        if k.startswith("level") and k[5:].isdigit():
            pos[int(k[5:])] = (float(e.get("x")) + 30, float(e.get("y")) + 30)
    return [pos[i] for i in sorted(pos)]


def level_map():
    w, h = 1000, 640
    ox, oy = 12, 8  # the map's place on the screen
    s, ctx = P.surface(w, h)
    # parchment with burnt, wavy edges
    def edge(c):
        rng = np.random.RandomState(91)
        pts = []
        for t in np.linspace(0, 1, 40, endpoint=False):
            pts.append((10 + t * (w - 20), 10 + rng.rand() * 8))
        for t in np.linspace(0, 1, 30, endpoint=False):
            pts.append((w - 10 - rng.rand() * 8, 10 + t * (h - 20)))
        for t in np.linspace(0, 1, 40, endpoint=False):
            pts.append((w - 10 - t * (w - 20), h - 12 - rng.rand() * 8))
        for t in np.linspace(0, 1, 30, endpoint=False):
            pts.append((10 + rng.rand() * 8, h - 10 - t * (h - 20)))
        P.polygon(c, pts)
    P.shadow(ctx, w, h, edge, dx=5, dy=7, radius=6, alpha=0.6)
    ctx.new_path()
    edge(ctx)
    ctx.set_source(P.radial(w * 0.4, h * 0.35, w * 0.75, P.PARCHMENT[2], P.PARCHMENT[0]))
    ctx.fill_preserve()
    ctx.save()
    ctx.clip()
    ctx.set_source_surface(P.noise_texture(w, h, 93, alpha=0.10), 0, 0)
    ctx.paint()
    g = cairo.RadialGradient(w / 2, h / 2, h * 0.35, w / 2, h / 2, w * 0.62)
    g.add_color_stop_rgba(0, 0.4, 0.25, 0.1, 0)
    g.add_color_stop_rgba(1, 0.35, 0.18, 0.05, 0.55)
    ctx.set_source(g)
    ctx.paint()
    terrain(ctx, w, h)
    road(ctx, [(x - ox, y - oy) for x, y in level_positions()])
    ctx.restore()
    ctx.new_path()
    edge(ctx)
    ctx.set_source_rgb(*P.OUTLINE)
    ctx.set_line_width(2.5)
    ctx.stroke()
    compass(ctx, 690, 560, 40)
    return s


def terrain(ctx, w, h):
    ink = (0.35, 0.22, 0.10)
    # lake and sea
    ctx.new_path()
    P.ellipse(ctx, 500, 470, 90, 50)
    ctx.set_source_rgba(0.35, 0.55, 0.70, 0.55)
    ctx.fill_preserve()
    ctx.set_source_rgba(*ink, 0.6)
    ctx.set_line_width(1.5)
    ctx.stroke()
    # forest in the south west
    rng = np.random.RandomState(95)
    for _ in range(40):
        x, y = 40 + rng.rand() * 260, 420 + rng.rand() * 180
        tree_glyph(ctx, x, y, 12 + rng.rand() * 6, (0.25, 0.45, 0.18))
    # mountains in the north
    for _ in range(14):
        x, y = 350 + rng.rand() * 300, 60 + rng.rand() * 110
        mountain_glyph(ctx, x, y, 26 + rng.rand() * 14, (0.55, 0.45, 0.35))
    # snow peaks in the north east
    for _ in range(10):
        x, y = 720 + rng.rand() * 240, 40 + rng.rand() * 80
        mountain_glyph(ctx, x, y, 30 + rng.rand() * 10, (0.85, 0.88, 0.95), snow=True)
    # desert dunes in the west
    for _ in range(9):
        x, y = 40 + rng.rand() * 200, 140 + rng.rand() * 160
        ctx.new_path()
        ctx.move_to(x - 18, y)
        ctx.curve_to(x - 6, y - 12, x + 6, y - 12, x + 18, y)
        ctx.set_source_rgba(0.75, 0.55, 0.25, 0.9)
        ctx.set_line_width(2)
        ctx.stroke()
    # burning ruins in the east
    for (x, y) in ((935, 322), (965, 350), (905, 372)):
        ctx.new_path()
        ctx.rectangle(x - 8, y - 14, 16, 14)
        ctx.set_source_rgba(0.3, 0.25, 0.25, 0.9)
        ctx.fill()
        W.elem_shape(ctx, 0, x, y - 22, 14, P.MAGIC[0])


def tree_glyph(ctx, x, y, s, col):
    ctx.new_path()
    P.polygon(ctx, [(x, y - s), (x + s * 0.45, y), (x - s * 0.45, y)])
    ctx.set_source_rgba(*col, 0.9)
    ctx.fill_preserve()
    ctx.set_source_rgba(0.2, 0.12, 0.05, 0.8)
    ctx.set_line_width(1.2)
    ctx.stroke()


def mountain_glyph(ctx, x, y, s, col, snow=False):
    ctx.new_path()
    P.polygon(ctx, [(x - s, y + s * 0.5), (x, y - s * 0.6), (x + s, y + s * 0.5)])
    ctx.set_source_rgba(*col, 0.95)
    ctx.fill_preserve()
    ctx.set_source_rgba(0.25, 0.15, 0.06, 0.85)
    ctx.set_line_width(1.5)
    ctx.stroke()
    ctx.new_path()
    P.polygon(ctx, [(x, y - s * 0.6), (x + s, y + s * 0.5), (x + s * 0.2, y + s * 0.5)])
    ctx.set_source_rgba(0, 0, 0, 0.18)
    ctx.fill()
    if snow:
        ctx.new_path()
        P.polygon(ctx, [(x - s * 0.35, y - s * 0.2), (x, y - s * 0.6), (x + s * 0.35, y - s * 0.2), (x, y - s * 0.3)])
        ctx.set_source_rgba(1, 1, 1, 0.95)
        ctx.fill()


def road(ctx, pts):
    """The road through the levels: a dashed trail of ink with the level numbers beside the stops."""
    ctx.save()
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.new_path()
    ctx.move_to(*pts[0])
    for a, b in zip(pts, pts[1:]):
        mx, my = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2
        ctx.curve_to(a[0] + (mx - a[0]) * 0.6, a[1] + (my - a[1]) * 1.2, mx, my, b[0], b[1])
    ctx.set_source_rgba(0.45, 0.30, 0.14, 0.5)
    ctx.set_line_width(14)
    ctx.stroke_preserve()
    ctx.set_dash([10, 8])
    ctx.set_source_rgba(0.30, 0.16, 0.05, 0.9)
    ctx.set_line_width(4)
    ctx.stroke()
    ctx.restore()
    for i, (x, y) in enumerate(pts):
        ctx.new_path()
        P.ellipse(ctx, x, y + 4, 34, 14)
        ctx.set_source_rgba(0.2, 0.1, 0.02, 0.35)
        ctx.fill()
        # the number sits on a small plate below the stop
        nx, ny = x, y + 40
        ctx.new_path()
        P.rounded_rect(ctx, nx - 15, ny - 11, 30, 22, 8)
        ctx.set_source_rgba(0.97, 0.9, 0.72, 0.95)
        ctx.fill_preserve()
        ctx.set_source_rgba(0.35, 0.2, 0.06, 0.9)
        ctx.set_line_width(1.5)
        ctx.stroke()
        P.caption(ctx, str(i + 1), nx, ny, 15, top=(0.35, 0.18, 0.04), bottom=(0.25, 0.12, 0.02), outline=(1, 0.95, 0.8),
                  stroke=1, shadow_alpha=0)


def compass(ctx, cx, cy, r):
    for k in range(4):
        a = k * math.pi / 2
        pts = [(cx + r * math.cos(a), cy + r * math.sin(a)), (cx + r * 0.2 * math.cos(a + math.pi / 4), cy + r * 0.2 * math.sin(a + math.pi / 4)),
               (cx, cy), (cx + r * 0.2 * math.cos(a - math.pi / 4), cy + r * 0.2 * math.sin(a - math.pi / 4))]
        P.fill_shape(ctx, lambda c, pts=pts: P.polygon(c, pts), P.GOLD if k % 2 == 0 else ((0.3, 0.18, 0.08), (0.5, 0.32, 0.15), (0.7, 0.5, 0.3)),
                     (cx - r, cy - r, 2 * r, 2 * r), rim=False)
    P.caption(ctx, "N", cx, cy - r - 10, 16, top=(0.35, 0.18, 0.04), bottom=(0.25, 0.12, 0.02), outline=(1, 0.95, 0.8), stroke=1, shadow_alpha=0)
