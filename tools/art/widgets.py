# Building blocks of the menus: plaque and round buttons, framed panels, ribbons, gems and the
# small icons (coin, heart, shield, sword, spell glyphs) shared by screens, popups and help pages.
import math

import cairo

import paint as P

BUTTON_COLOURS = {
    "gold": ((0.50, 0.26, 0.02), (0.86, 0.56, 0.12), (1.0, 0.84, 0.40)),
    "blue": ((0.05, 0.14, 0.38), (0.16, 0.36, 0.74), (0.46, 0.68, 0.98)),
    "green": ((0.08, 0.28, 0.05), (0.22, 0.56, 0.14), (0.55, 0.85, 0.32)),
    "red": ((0.36, 0.04, 0.03), (0.72, 0.14, 0.08), (0.98, 0.45, 0.30)),
    "purple": ((0.18, 0.06, 0.30), (0.42, 0.20, 0.62), (0.72, 0.50, 0.92)),
    "stone": P.STONE,
    "wood": P.WOOD,
}


def plaque(ctx, x, y, w, h, colour="blue", radius=None, rim=P.GOLD, rim_w=5):
    """A raised button body: gold rim, lit body, gloss; no shadow."""
    r = radius if radius is not None else h * 0.32
    path_o = lambda c: P.rounded_rect(c, x, y, w, h, r)
    P.fill_shape(ctx, path_o, rim, (x, y, w, h), rim=True)
    ix, iy, iw, ih = x + rim_w, y + rim_w, w - 2 * rim_w, h - 2 * rim_w
    path_i = lambda c: P.rounded_rect(c, ix, iy, iw, ih, max(2, r - rim_w))
    tones = BUTTON_COLOURS[colour] if isinstance(colour, str) else colour
    ctx.save()
    ctx.new_path()
    path_i(ctx)
    g = P.vgrad(iy, iy + ih, [(0, tones[2]), (0.45, tones[1]), (1, tones[0])])
    ctx.set_source(g)
    ctx.fill_preserve()
    ctx.set_source_rgba(*P.OUTLINE, 0.9)
    ctx.set_line_width(1.5)
    ctx.stroke()
    ctx.restore()
    P.gloss(ctx, path_i, (ix, iy, iw, ih), 0.32)


def button(w, h, text, colour="blue", size=None, icon=None, text_colours=None):
    """A caption button picture of w x h with room for its drop shadow inside."""
    s, ctx = P.surface(w, h)
    m = 4
    bw, bh = w - 2 * m - 4, h - 2 * m - 5
    path = lambda c: P.rounded_rect(c, m, m, bw, bh, bh * 0.32)
    P.shadow(ctx, w, h, path, dx=3, dy=5, radius=3, alpha=0.5)
    plaque(ctx, m, m, bw, bh, colour)
    cx, cy = m + bw / 2, m + bh / 2
    size = size or int(bh * 0.46)
    if icon:
        isz = bh * 0.55
        tw = P.text_width(text, size) if text else 0
        total = isz + (10 + tw if text else 0)
        ix = cx - total / 2 + isz / 2
        icon(ctx, ix, cy, isz)
        cx = ix + isz / 2 + 10 + tw / 2
    if text:
        tc = text_colours or {}
        P.caption(ctx, text, cx, cy, size, max_width=bw - 24, **tc)
    return s


def round_button(d, icon, colour="blue", off=False):
    """A round gold-rimmed button with an icon. Off: the face goes grey, the icon stays whole
    but dimmed and moves up-left, and a small red badge with a cross sits at the lower right,
    so each switch still shows what it switches."""
    s, ctx = P.surface(d, d)
    m = 3
    r = (d - 2 * m - 4) / 2
    cx, cy = m + r, m + r
    path = lambda c: P.ellipse(c, cx, cy, r, r)
    P.shadow(ctx, d, d, path, dx=2, dy=4, radius=3, alpha=0.5)
    P.fill_shape(ctx, path, P.GOLD, (cx - r, cy - r, 2 * r, 2 * r))
    ri = r - 5
    tones = BUTTON_COLOURS["stone" if off else colour]
    path_i = lambda c: P.ellipse(c, cx, cy, ri, ri)
    ctx.new_path()
    path_i(ctx)
    ctx.set_source(P.radial(cx - ri * 0.3, cy - ri * 0.4, ri * 1.5, tones[2], tones[0]))
    ctx.fill_preserve()
    ctx.set_source_rgba(*P.OUTLINE, 0.9)
    ctx.set_line_width(1.5)
    ctx.stroke()
    P.gloss(ctx, path_i, (cx - ri, cy - ri, 2 * ri, 2 * ri), 0.3)
    if not off:
        icon(ctx, cx, cy, ri * 1.2)
        return s
    ctx.push_group()
    icon(ctx, cx - ri * 0.14, cy - ri * 0.14, ri * 1.1)
    ctx.pop_group_to_source()
    ctx.paint_with_alpha(0.85)
    off_badge(ctx, cx + ri * 0.6, cy + ri * 0.6, ri * 0.42)
    return s


def off_badge(ctx, cx, cy, br):
    """A small red disc with a white cross: "switched off"."""
    ctx.new_path()
    P.ellipse(ctx, cx, cy, br + 1.5, br + 1.5)
    ctx.set_source_rgb(*P.OUTLINE)
    ctx.fill()
    ctx.new_path()
    P.ellipse(ctx, cx, cy, br, br)
    ctx.set_source(P.radial(cx - br * 0.3, cy - br * 0.4, br * 1.4, (1.0, 0.5, 0.4), (0.62, 0.06, 0.04)))
    ctx.fill()
    ctx.save()
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_source_rgb(1, 0.97, 0.92)
    ctx.set_line_width(max(1.6, br * 0.34))
    k = br * 0.45
    ctx.move_to(cx - k, cy - k)
    ctx.line_to(cx + k, cy + k)
    ctx.move_to(cx + k, cy - k)
    ctx.line_to(cx - k, cy + k)
    ctx.stroke()
    ctx.restore()


def frame_panel(ctx, x, y, w, h, body="navy", rim=P.GOLD, rim_w=8, radius=18, corners=True, seed=1, grain=True):
    """A framed panel: gold moulding, an inset body (navy, parchment or stone) and corner studs."""
    path = lambda c: P.rounded_rect(c, x, y, w, h, radius)
    P.fill_shape(ctx, path, rim, (x, y, w, h))
    ix, iy, iw, ih = x + rim_w, y + rim_w, w - 2 * rim_w, h - 2 * rim_w
    tones = {"navy": P.NAVY, "parchment": P.PARCHMENT, "stone": P.STONE, "wood": P.WOOD}.get(body, body)
    ctx.save()
    ctx.new_path()
    P.rounded_rect(ctx, ix, iy, iw, ih, max(2, radius - rim_w))
    ctx.clip_preserve()
    g = P.radial(ix + iw * 0.35, iy + ih * 0.3, max(iw, ih) * 0.85, tones[2], tones[0])
    ctx.set_source(g)
    ctx.fill()
    if grain:
        tex = P.noise_texture(int(iw) + int(iw) % 2, int(ih) + int(ih) % 2, seed, alpha=0.06)
        ctx.set_source_surface(tex, ix, iy)
        ctx.paint()
    # inner shadow along the top-left edge: the body is set into the frame
    g = cairo.LinearGradient(ix, iy, ix + 14, iy + 14)
    g.add_color_stop_rgba(0, 0, 0, 0, 0.45)
    g.add_color_stop_rgba(1, 0, 0, 0, 0)
    ctx.set_source(g)
    ctx.rectangle(ix, iy, iw, ih)
    ctx.fill()
    ctx.restore()
    ctx.new_path()
    P.rounded_rect(ctx, ix, iy, iw, ih, max(2, radius - rim_w))
    ctx.set_source_rgb(*P.OUTLINE)
    ctx.set_line_width(2)
    ctx.stroke()
    if corners:
        for (cx, cy) in ((x + rim_w / 2 + 4, y + rim_w / 2 + 4), (x + w - rim_w / 2 - 4, y + rim_w / 2 + 4),
                         (x + rim_w / 2 + 4, y + h - rim_w / 2 - 4), (x + w - rim_w / 2 - 4, y + h - rim_w / 2 - 4)):
            stud(ctx, cx, cy, rim_w * 0.9)


def stud(ctx, cx, cy, r, tones=None):
    p = lambda c: P.ellipse(c, cx, cy, r, r)
    P.fill_shape(ctx, p, tones or ((0.55, 0.05, 0.05), (0.85, 0.15, 0.12), (1.0, 0.6, 0.5)), (cx - r, cy - r, 2 * r, 2 * r))
    ctx.new_path()
    P.ellipse(ctx, cx - r * 0.35, cy - r * 0.35, r * 0.3, r * 0.25)
    ctx.set_source_rgba(1, 1, 1, 0.8)
    ctx.fill()


def gem(ctx, cx, cy, r, tones):
    """A faceted round gem lit from the top left."""
    pts = [(cx + r * math.cos(a), cy + r * math.sin(a)) for a in [i * math.pi / 4 + math.pi / 8 for i in range(8)]]
    P.fill_shape(ctx, lambda c: P.polygon(c, pts), tones, (cx - r, cy - r, 2 * r, 2 * r))
    inner = [(cx + r * 0.55 * math.cos(a), cy + r * 0.55 * math.sin(a)) for a in [i * math.pi / 4 + math.pi / 8 for i in range(8)]]
    ctx.new_path()
    P.polygon(ctx, inner)
    ctx.set_source_rgba(*tones[2], 0.55)
    ctx.fill()
    ctx.new_path()
    P.ellipse(ctx, cx - r * 0.3, cy - r * 0.35, r * 0.22, r * 0.14)
    ctx.set_source_rgba(1, 1, 1, 0.9)
    ctx.fill()


def ribbon(ctx, x, y, w, h, tones=None):
    """A banner ribbon with folded tails, for titles."""
    tones = tones or ((0.40, 0.05, 0.05), (0.70, 0.12, 0.10), (0.95, 0.40, 0.30))
    t = h * 0.6
    for side in (-1, 1):
        ex = x if side < 0 else x + w
        pts = [(ex - side * t * 0.2, y + h * 0.25), (ex + side * t, y + h * 0.25), (ex + side * t * 0.55, y + h * 0.72),
               (ex + side * t, y + h * 1.2), (ex - side * t * 0.2, y + h * 1.2)]
        P.fill_shape(ctx, lambda c, pts=pts: P.polygon(c, pts), (tones[0], tones[0], tones[1]), (x, y, w, h), rim=False)
    path = lambda c: (c.move_to(x, y), c.curve_to(x + w * 0.3, y - h * 0.12, x + w * 0.7, y - h * 0.12, x + w, y),
                      c.line_to(x + w, y + h), c.curve_to(x + w * 0.7, y + h * 0.88, x + w * 0.3, y + h * 0.88, x, y + h),
                      c.close_path())
    P.fill_shape(ctx, path, tones, (x, y, w, h))
    ctx.save()
    ctx.set_source_rgba(*P.GOLD[2], 0.8)
    ctx.set_line_width(2)
    for off in (5, h - 5):
        ctx.move_to(x + 6, y + off - (3 if off < h / 2 else 4))
        ctx.curve_to(x + w * 0.3, y + off - h * 0.12 - 2, x + w * 0.7, y + off - h * 0.12 - 2, x + w - 6, y + off - (3 if off < h / 2 else 4))
        ctx.stroke()
    ctx.restore()


# ---------------------------------------------------------------- icons (centred at cx, cy, size s)

def icon_coin(ctx, cx, cy, s):
    r = s / 2
    P.fill_shape(ctx, lambda c: P.ellipse(c, cx, cy, r, r), P.GOLD, (cx - r, cy - r, s, s))
    ctx.new_path()
    P.ellipse(ctx, cx, cy, r * 0.68, r * 0.68)
    ctx.set_source_rgba(*P.GOLD[0], 0.7)
    ctx.set_line_width(max(1.5, s * 0.06))
    ctx.stroke()
    ctx.new_path()
    P.star_path(ctx, cx, cy, r * 0.45, r * 0.2)
    ctx.set_source_rgba(*P.GOLD[0], 0.75)
    ctx.fill()


def icon_heart(ctx, cx, cy, s):
    P.fill_shape(ctx, lambda c: P.heart_path(c, cx, cy + s * 0.05, s), ((0.5, 0.02, 0.05), (0.88, 0.12, 0.16), (1, 0.55, 0.55)),
                 (cx - s / 2, cy - s / 2, s, s))


def icon_shield(ctx, cx, cy, s, tones=None):
    P.fill_shape(ctx, lambda c: P.shield_path(c, cx, cy, s * 0.8, s * 0.95),
                 tones or ((0.22, 0.10, 0.40), (0.48, 0.28, 0.78), (0.78, 0.65, 1.0)), (cx - s / 2, cy - s / 2, s, s))
    ctx.new_path()
    P.shield_path(ctx, cx, cy, s * 0.5, s * 0.62)
    ctx.set_source_rgba(*P.GOLD[2], 0.7)
    ctx.set_line_width(max(1.5, s * 0.05))
    ctx.stroke()


def icon_sword(ctx, cx, cy, s):
    P.fill_shape(ctx, lambda c: P.sword_path(c, cx, cy, s * 1.1), P.SILVER, (cx - s / 2, cy - s / 2, s, s))


def icon_crossed_swords(ctx, cx, cy, s):
    P.fill_shape(ctx, lambda c: P.sword_path(c, cx, cy, s * 1.05, -math.pi / 4), P.SILVER, (cx - s / 2, cy - s / 2, s, s))
    P.fill_shape(ctx, lambda c: P.sword_path(c, cx, cy, s * 1.05, math.pi / 4), P.SILVER, (cx - s / 2, cy - s / 2, s, s))


def icon_note(ctx, cx, cy, s):
    tones = ((0.75, 0.7, 0.6), (0.97, 0.94, 0.86), (1, 1, 1))
    def path(c):
        c.move_to(cx - s * 0.18, cy + s * 0.28)
        c.line_to(cx - s * 0.18, cy - s * 0.32)
        c.line_to(cx + s * 0.32, cy - s * 0.42)
        c.line_to(cx + s * 0.32, cy + s * 0.18)
        c.line_to(cx + s * 0.24, cy + s * 0.18)
        c.line_to(cx + s * 0.24, cy - s * 0.22)
        c.line_to(cx - s * 0.1, cy - s * 0.15)
        c.line_to(cx - s * 0.1, cy + s * 0.28)
        c.close_path()
        P.ellipse(c, cx - s * 0.26, cy + s * 0.3, s * 0.15, s * 0.11)
        P.ellipse(c, cx + s * 0.16, cy + s * 0.2, s * 0.15, s * 0.11)
    P.fill_shape(ctx, path, tones, (cx - s / 2, cy - s / 2, s, s), rim=False)


def icon_speaker(ctx, cx, cy, s):
    tones = ((0.75, 0.7, 0.6), (0.97, 0.94, 0.86), (1, 1, 1))
    pts = [(cx - s * 0.4, cy - s * 0.14), (cx - s * 0.2, cy - s * 0.14), (cx + s * 0.05, cy - s * 0.38),
           (cx + s * 0.05, cy + s * 0.38), (cx - s * 0.2, cy + s * 0.14), (cx - s * 0.4, cy + s * 0.14)]
    P.fill_shape(ctx, lambda c: P.polygon(c, pts), tones, (cx - s / 2, cy - s / 2, s, s), rim=False)
    ctx.save()
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    for rr in (0.2, 0.34):
        for col, lw in ((P.OUTLINE, s * 0.11), ((0.97, 0.94, 0.86), s * 0.06)):
            ctx.new_path()
            ctx.arc(cx + s * 0.05, cy, s * rr, -0.8, 0.8)
            ctx.set_source_rgb(*col)
            ctx.set_line_width(lw)
            ctx.stroke()
    ctx.restore()


def icon_cross(ctx, cx, cy, s, colour=(0.98, 0.95, 0.88)):
    ctx.save()
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    for col, lw in ((P.OUTLINE, s * 0.26), (colour, s * 0.15)):
        ctx.set_source_rgb(*col)
        ctx.set_line_width(lw)
        ctx.move_to(cx - s * 0.28, cy - s * 0.28)
        ctx.line_to(cx + s * 0.28, cy + s * 0.28)
        ctx.move_to(cx + s * 0.28, cy - s * 0.28)
        ctx.line_to(cx - s * 0.28, cy + s * 0.28)
        ctx.stroke()
    ctx.restore()


def icon_info(ctx, cx, cy, s):
    P.caption(ctx, "i", cx, cy, int(s * 0.95), top=(1, 1, 1), bottom=(0.85, 0.9, 1.0), outline=P.OUTLINE)


def icon_question(ctx, cx, cy, s):
    P.caption(ctx, "?", cx, cy, int(s * 0.9), top=(1, 1, 1), bottom=(0.85, 0.9, 1.0), outline=P.OUTLINE)


def icon_arrow(ctx, cx, cy, s, direction=1):
    d = direction
    pts = [(cx - d * s * 0.35, cy - s * 0.16), (cx + d * s * 0.02, cy - s * 0.16), (cx + d * s * 0.02, cy - s * 0.38),
           (cx + d * s * 0.42, cy), (cx + d * s * 0.02, cy + s * 0.38), (cx + d * s * 0.02, cy + s * 0.16),
           (cx - d * s * 0.35, cy + s * 0.16)]
    P.fill_shape(ctx, lambda c: P.polygon(c, pts), ((0.7, 0.65, 0.55), (0.97, 0.94, 0.86), (1, 1, 1)),
                 (cx - s / 2, cy - s / 2, s, s), rim=False)


def icon_replay(ctx, cx, cy, s):
    ctx.save()
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    for col, lw in ((P.OUTLINE, s * 0.2), ((0.97, 0.94, 0.86), s * 0.11)):
        ctx.new_path()
        ctx.arc(cx, cy, s * 0.3, -0.3, 4.3)
        ctx.set_source_rgb(*col)
        ctx.set_line_width(lw)
        ctx.stroke()
    ctx.restore()
    a = -0.3
    tx, ty = cx + s * 0.3 * math.cos(a), cy + s * 0.3 * math.sin(a)
    pts = [(tx - s * 0.2, ty - s * 0.02), (tx + s * 0.18, ty - s * 0.05), (tx + s * 0.02, ty + s * 0.26)]
    P.fill_shape(ctx, lambda c: P.polygon(c, pts), ((0.7, 0.65, 0.55), (0.97, 0.94, 0.86), (1, 1, 1)),
                 (cx - s / 2, cy - s / 2, s, s), rim=False)


def icon_magic_glyph(ctx, magic, kind, cx, cy, s):
    """The glyph of a spell: kind 0 random (falling shards), 1 boom (burst), 2 replace (turning arrows)."""
    tones = P.MAGIC[magic]
    white = ((0.75, 0.72, 0.68), (0.98, 0.96, 0.92), (1, 1, 1))
    if kind == 0:
        for i, (dx, dy, sc) in enumerate(((-0.22, -0.18, 0.34), (0.2, -0.05, 0.42), (-0.08, 0.22, 0.3))):
            elem_shape(ctx, magic, cx + dx * s, cy + dy * s, s * sc, white if i == 1 else tones)
        ctx.save()
        ctx.set_source_rgba(1, 1, 1, 0.9)
        ctx.set_line_width(max(1.5, s * 0.03))
        ctx.set_line_cap(cairo.LINE_CAP_ROUND)
        for dx in (-0.3, 0.05, 0.35):
            ctx.move_to(cx + dx * s, cy - s * 0.42)
            ctx.line_to(cx + dx * s - s * 0.08, cy - s * 0.28)
        ctx.stroke()
        ctx.restore()
    elif kind == 1:
        P.fill_shape(ctx, lambda c: P.star_path(c, cx, cy, s * 0.46, s * 0.22, 9), (tones[1], tones[2], (1, 1, 0.9)),
                     (cx - s / 2, cy - s / 2, s, s))
        elem_shape(ctx, magic, cx, cy, s * 0.34, white)
    else:
        ctx.save()
        ctx.set_line_cap(cairo.LINE_CAP_ROUND)
        for a0 in (0.3, math.pi + 0.3):
            for col, lw in ((P.OUTLINE, s * 0.16), ((1, 1, 1), s * 0.09)):
                ctx.new_path()
                ctx.arc(cx, cy, s * 0.33, a0, a0 + 2.2)
                ctx.set_source_rgb(*col)
                ctx.set_line_width(lw)
                ctx.stroke()
            a = a0 + 2.2
            tx, ty = cx + s * 0.33 * math.cos(a), cy + s * 0.33 * math.sin(a)
            nx, ny = -math.sin(a), math.cos(a)
            pts = [(tx + nx * s * 0.15, ty + ny * s * 0.15), (tx + math.cos(a) * s * 0.12, ty + math.sin(a) * s * 0.12),
                   (tx - math.cos(a) * s * 0.12, ty - math.sin(a) * s * 0.12)]
            P.fill_shape(ctx, lambda c, pts=pts: P.polygon(c, pts), white, (cx - s / 2, cy - s / 2, s, s), rim=False)
        ctx.restore()
        elem_shape(ctx, magic, cx, cy, s * 0.36, tones)


def elem_shape(ctx, magic, cx, cy, s, tones):
    fn = {0: P.flame_path, 1: P.drop_path, 2: P.leaf_path}[magic]
    P.fill_shape(ctx, lambda c: fn(c, cx, cy, s), tones, (cx - s / 2, cy - s / 2, s, s))


SPELL_NAMES = {
    (0, 0): ("Fire Rain", ["Burning shards destroy sword", "blocks, lone ones first."]),
    (0, 1): ("Fireball", ["A blast of fire destroys", "every block around its target."]),
    (0, 2): ("Kindle", ["Turns water blocks", "into fire blocks."]),
    (1, 0): ("Hail", ["Ice shards destroy shield", "blocks, lone ones first."]),
    (1, 1): ("Tidal Blast", ["A wave bursts on the board and", "destroys the blocks around it."]),
    (1, 2): ("Frost", ["Freezes water blocks: no side", "can move them until they thaw."]),
    (2, 0): ("Soul Drain", ["Destroys random blocks and", "drains life from the enemy."]),
    (2, 1): ("Earthquake", ["The ground breaks open and", "swallows the blocks around it."]),
    (2, 2): ("Golden Earth", ["Turns attack and defence", "blocks into star blocks."]),
}
