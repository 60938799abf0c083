# Pages of the help popup ("AssetHelpImg": the board, the values, spells, medals, the armies) and of
# the spell help popup ("AssetHelpSpellImg", one per spell, id = 3 x magic + kind).
import math

import cairo

import paint as P
import widgets as W
import ui

INK = (0.30, 0.17, 0.06)
# The help page clip stands at x 0 of the popup; its frames are 744 wide so that the popup, which
# centres the size of its contents, centres the panel. The drawing sits in the middle 480.
PAGE_W, PAGE_H, LEFT = 744, 240, 132

BLOCKS = {
    "attack": (P.SILVER, lambda c, x, y, s: W.icon_sword(c, x, y, s)),
    "defence": (((0.22, 0.10, 0.40), (0.48, 0.28, 0.78), (0.78, 0.65, 1.0)), lambda c, x, y, s: W.icon_shield(c, x, y, s, P.SILVER)),
    "fire": (P.MAGIC[0], lambda c, x, y, s: W.elem_shape(c, 0, x, y, s, ((0.75, 0.5, 0.1), (1, 0.85, 0.3), (1, 1, 0.8)))),
    "water": (P.MAGIC[1], lambda c, x, y, s: W.elem_shape(c, 1, x, y, s, ((0.6, 0.8, 0.95), (0.9, 0.97, 1), (1, 1, 1)))),
    "earth": (P.MAGIC[2], lambda c, x, y, s: W.elem_shape(c, 2, x, y, s, ((0.6, 0.85, 0.3), (0.85, 1, 0.55), (1, 1, 0.9)))),
    "uni": (((0.55, 0.50, 0.40), (0.95, 0.92, 0.85), (1, 1, 1)), lambda c, x, y, s: c.new_path() or
            P.fill_shape(c, lambda cc: P.star_path(cc, x, y, s * 0.45, s * 0.2), P.GOLD, (x - s / 2, y - s / 2, s, s))),
    "evil": (((0.02, 0.02, 0.02), (0.16, 0.10, 0.12), (0.40, 0.18, 0.20)), None),
}


def block(ctx, kind, x, y, s):
    tones, glyph = BLOCKS[kind]
    path = lambda c: P.rounded_rect(c, x - s / 2, y - s / 2, s, s, s * 0.2)
    P.fill_shape(ctx, path, tones, (x - s / 2, y - s / 2, s, s))
    P.gloss(ctx, path, (x - s / 2, y - s / 2, s, s), 0.3)
    if glyph:
        glyph(ctx, x, y, s * 0.72)
    else:
        ctx.new_path()
        P.skull_path(ctx, x, y, s * 0.62)
        ctx.set_source_rgb(0.92, 0.9, 0.85)
        ctx.fill()
        for d in (-1, 1):
            ctx.new_path()
            P.ellipse(ctx, x + d * s * 0.12, y - s * 0.05, s * 0.08, s * 0.09)
            ctx.set_source_rgb(0.8, 0.05, 0.08)
            ctx.fill()


def generate(emit):
    pages = [board_page, values_page, spells_page, medals_page, armies_page]
    for i, fn in enumerate(pages):
        s, ctx = P.surface(PAGE_W, PAGE_H)
        ctx.translate(LEFT, 0)
        fn(ctx)
        emit("AssetHelpImg%04d" % i, s, "assets_3")
    for i in range(9):
        emit("AssetHelpSpellImg%04d" % i, spell_page(*divmod(i, 3)), "assets_3")


def lines(ctx, texts, y, size=19):
    for k, t in enumerate(texts):
        P.caption(ctx, t, 240, y + k * size * 1.35, size, top=INK, bottom=INK, outline=(0.99, 0.95, 0.82), stroke=1,
                  shadow_alpha=0, bold=False)


def swap_arrow(ctx, x0, y0, x1, y1):
    ctx.save()
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    for col, lw in ((P.OUTLINE, 7), ((1, 0.85, 0.3), 4)):
        ctx.new_path()
        ctx.move_to(x0, y0)
        ctx.curve_to(x0, y0 - 30, x1, y1 - 30, x1, y1)
        ctx.set_source_rgb(*col)
        ctx.set_line_width(lw)
        ctx.stroke()
    ctx.restore()
    P.fill_shape(ctx, lambda c: P.polygon(c, [(x1 - 8, y1 - 10), (x1 + 8, y1 - 10), (x1, y1 + 2)]), P.GOLD, (x1 - 8, y1 - 10, 16, 12))


def board_page(ctx):
    rows = [["fire", "water", "earth", "fire", "attack"],
            ["attack", "fire", "fire", "water", "defence"],
            ["earth", "defence", "water", "earth", "fire"]]
    s = 40
    x0, y0 = 240 - 2.5 * s + s / 2, 26
    for r, row in enumerate(rows):
        for c, k in enumerate(row):
            block(ctx, k, x0 + c * s, y0 + r * s + s / 2, s - 4)
    # swapping the fire at row 0 col 3 with the water below makes a line of three
    swap_arrow(ctx, x0 + 3 * s, y0 + s * 0.5 - 14, x0 + 3 * s, y0 + s * 1.5 - 14)
    ctx.new_path()
    P.rounded_rect(ctx, x0 - s / 2 + 40 - 4, y0 + s - 4, s * 3 + 8, s + 8, 10)
    ctx.set_source_rgba(1, 0.9, 0.3, 0.9)
    ctx.set_line_width(3)
    ctx.stroke()
    lines(ctx, ["Swap two neighbouring blocks to line up", "three or more of a kind. They burst and",
                "power your army; new blocks fall in."], 168)


def values_page(ctx):
    items = [("attack", "Swords raise your attack"), ("defence", "Shields raise your defence"), ("uni", "Stars fit any line and pop medals")]
    for i, (k, text) in enumerate(items):
        y = 30 + i * 44
        block(ctx, k, 70, y, 36)
        P.caption(ctx, text, 100, y, 20, top=INK, bottom=INK, outline=(0.99, 0.95, 0.82), stroke=1, shadow_alpha=0,
                  bold=False, anchor="left")
    W.icon_heart(ctx, 70, 162, 32)
    P.caption(ctx, "Life: when it runs out, the battle is lost", 100, 162, 18, top=INK, bottom=INK,
              outline=(0.99, 0.95, 0.82), stroke=1, shadow_alpha=0, bold=False, anchor="left")
    lines(ctx, ["Attack and defence return to their start at each new turn."], 208, 17)


def spells_page(ctx):
    for i, k in enumerate(("fire", "water", "earth")):
        block(ctx, k, 70 + i * 46, 50, 38)
    W.icon_arrow(ctx, 200, 50, 40)
    # a filling mana slot and the spell it casts
    for m in range(3):
        bar = ui.bar(P.MAGIC[m], 120, 16)
        ctx.set_source_surface(bar, 240, 26 + m * 20)
        ctx.paint()
    W.icon_arrow(ctx, 384, 50, 40)
    icon = ui.spell_icon(0, 1, 64)
    ctx.set_source_surface(icon, 408, 18)
    ctx.paint()
    lines(ctx, ["Fire, water and earth blocks fill the mana", "of your three spells. A full slot casts its",
                "spell when the board settles. Tap an icon", "to read what its spell does."], 110, 18)


def medals_page(ctx):
    for i in range(4):
        block(ctx, "water", 70 + i * 42, 50, 38)
    ctx.new_path()
    P.rounded_rect(ctx, 48, 28, 4 * 42 + 2, 44, 10)
    ctx.set_source_rgba(1, 0.9, 0.3, 0.9)
    ctx.set_line_width(3)
    ctx.stroke()
    W.icon_arrow(ctx, 274, 50, 40)
    for i, m in enumerate((0, 3, 4)):
        ui.medal_badge(ctx, 330 + i * 56, 44, 22, m)
    lines(ctx, ["Every block of a line beyond the third", "pops a medal: more attack, defence, mana",
                "or life drained from the enemy. Buy", "stronger medals in the medal shop."], 108, 18)


def armies_page(ctx):
    W.icon_shield(ctx, 120, 52, 70, ((0.05, 0.15, 0.40), (0.18, 0.36, 0.72), (0.45, 0.65, 0.95)))
    W.icon_crossed_swords(ctx, 240, 52, 70)
    W.icon_shield(ctx, 360, 52, 70, ((0.10, 0.04, 0.14), (0.32, 0.14, 0.48), (0.62, 0.38, 0.85)))
    lines(ctx, ["When the board settles, your army charges:", "your attack minus the enemy's defence is",
                "taken from the enemy's life. Win the battle", "to earn coins and open the next level."], 112, 18)


def spell_page(magic, kind):
    w, h = 500, 270
    s, ctx = P.surface(w, h)
    name, desc = W.SPELL_NAMES[(magic, kind)]
    tones = P.MAGIC[magic]
    P.glow(ctx, w, h, lambda c: P.ellipse(c, 96, 120, 70, 70), tones[2], radius=14, alpha=0.8)
    icon = ui.spell_icon(magic, kind, 140)
    ctx.set_source_surface(icon, 26, 48)
    ctx.paint()
    P.caption(ctx, name.upper(), 330, 56, 34, max_width=300)
    P.caption(ctx, ["FIRE", "WATER", "EARTH"][magic] + " MAGIC", 330, 96, 18, top=tones[1], bottom=tones[0],
              outline=(0.99, 0.95, 0.82), stroke=1, shadow_alpha=0)
    for k, t in enumerate(desc):
        P.caption(ctx, t, 330, 146 + k * 28, 19, top=INK, bottom=INK, outline=(0.99, 0.95, 0.82), stroke=1,
                  shadow_alpha=0, bold=False, max_width=310)
    P.caption(ctx, "Buy levels in the spell shop", 330, 228, 15, top=(0.45, 0.3, 0.12), bottom=(0.45, 0.3, 0.12),
              outline=(1, 0.96, 0.86), stroke=1, shadow_alpha=0, bold=False)
    return s
