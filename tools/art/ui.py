# Menu and battle interface pictures: buttons with their captions, switches, panels, frames, bars,
# indicators, ornaments (crowns, dragons) and popup panels.
import math

import cairo

import paint as P
import widgets as W


def generate(emit):
    buttons(emit)
    switches(emit)
    ornaments(emit)
    slots(emit)
    side_select(emit)
    map_parts(emit)
    shop_parts(emit)
    medal_parts(emit)
    popups(emit)
    battle_parts(emit)


# ---------------------------------------------------------------- buttons

def buttons(emit):
    emit("AssetButtonNewgameBig", W.button(310, 104, "PLAY", "gold", size=50,
                                           text_colours=dict(top=(1, 1, 0.9), bottom=(1, 0.85, 0.5), outline=(0.35, 0.14, 0.0))), "assets_1")
    emit("BtnCredits", W.button(240, 70, "CREDITS", "blue"), "assets_1")
    emit("AssetButtonMoregamesBig", W.button(240, 70, "MORE GAMES", "blue"), "assets_1")
    emit("AssetButtonTopscoreBig", W.button(240, 70, "TOP SCORES", "blue"), "assets_1")
    emit("BtnWalk", W.button(240, 70, "WALKTHROUGH", "purple"), "assets_1")
    emit("BtnExit", W.button(126, 54, "EXIT", "red", icon=lambda c, x, y, s: W.icon_arrow(c, x, y, s, -1)), "assets_1")
    emit("BtnMenu", W.button(126, 58, "MENU", "blue"), "assets_1")
    emit("AssetButtonReplay", W.button(126, 58, "REPLAY", "purple"), "assets_1")
    emit("AssetButtonContinue", W.button(126, 58, "NEXT", "gold",
                                         icon=lambda c, x, y, s: W.icon_arrow(c, x, y, s, 1)), "assets_1")
    emit("AssetButtonMoreGames", W.button(200, 56, "MORE GAMES", "blue"), "assets_1")
    emit("AssetShopBtnBuy", W.button(110, 44, "BUY", "green",
                                     icon=lambda c, x, y, s: W.icon_coin(c, x, y, s * 0.9)), "assets_1")
    emit("ButtonMapUpgrade", W.button(200, 66, "SPELLS", "purple"), "assets_1")
    emit("ButtonMapUpgradeMedal", W.button(200, 66, "MEDALS", "gold"), "assets_2")
    emit("AssetButtonReset", W.button(172, 58, "", "wood"), "assets_1")
    emit("AssetButtonClose", W.round_button(64, lambda c, x, y, s: W.icon_cross(c, x, y, s), "red"), "assets_1")
    emit("AssetHelpBtnClose", W.round_button(52, lambda c, x, y, s: W.icon_cross(c, x, y, s), "red"), "assets_1")
    emit("AssetMedalInfo", W.round_button(40, W.icon_info, "blue"), "assets_1")
    emit("AssetButtonInfo", W.round_button(56, W.icon_question, "blue"), "assets_1")
    emit("AssetButtonAppStore", store_badge(180, 56, "App Store", "Download on the", phone=True), "assets_1")
    emit("AssetButtonGooglePlay", store_badge(180, 56, "Google Play", "Get it on", phone=False), "assets_1")
    emit("AssetButtonWendlock", maker_logo(220, 110), "assets_1")
    # The arrow of the help pages points right; the left one is the same picture mirrored.
    s, ctx = P.surface(48, 96)
    pts = [(6, 8), (42, 48), (6, 88), (14, 48)]
    P.shadow(ctx, 48, 96, lambda c: P.polygon(c, pts), dx=2, dy=3, radius=2)
    P.fill_shape(ctx, lambda c: P.polygon(c, pts), P.GOLD, (6, 8, 36, 80))
    inner = [(14, 24), (34, 48), (14, 72), (19, 48)]
    ctx.new_path()
    P.polygon(ctx, inner)
    ctx.set_source_rgba(0.55, 0.10, 0.06, 0.9)
    ctx.fill()
    emit("AssetArrow", s, "assets_1")


def store_badge(w, h, big, small, phone):
    s, ctx = P.surface(w, h)
    path = lambda c: P.rounded_rect(c, 3, 3, w - 8, h - 9, 12)
    P.shadow(ctx, w, h, path, dx=2, dy=4, radius=3)
    P.fill_shape(ctx, path, ((0.02, 0.02, 0.03), (0.10, 0.10, 0.12), (0.32, 0.32, 0.36)), (3, 3, w - 8, h - 9))
    ctx.new_path()
    P.rounded_rect(ctx, 6, 6, w - 14, h - 15, 9)
    ctx.set_source_rgba(0.8, 0.8, 0.85, 0.8)
    ctx.set_line_width(1.5)
    ctx.stroke()
    ix, iy = 28, h / 2 - 3
    if phone:
        P.fill_shape(ctx, lambda c: P.rounded_rect(c, ix - 10, iy - 16, 20, 32, 4), P.SILVER, (ix - 10, iy - 16, 20, 32))
        ctx.rectangle(ix - 7, iy - 12, 14, 22)
        ctx.set_source_rgb(0.2, 0.45, 0.8)
        ctx.fill()
    else:
        pts = [(ix - 10, iy - 15), (ix + 14, iy), (ix - 10, iy + 15)]
        P.fill_shape(ctx, lambda c: P.polygon(c, pts), ((0.05, 0.4, 0.3), (0.15, 0.75, 0.55), (0.6, 1, 0.8)), (ix - 10, iy - 15, 24, 30))
    P.caption(ctx, small, 108, 15, 11, top=(0.9, 0.9, 0.92), bottom=(0.8, 0.8, 0.84), outline=(0, 0, 0), stroke=1, shadow_alpha=0, bold=False)
    P.caption(ctx, big, 108, 31, 21, top=(1, 1, 1), bottom=(0.85, 0.85, 0.9), outline=(0, 0, 0), stroke=1, shadow_alpha=0)
    return s


def maker_logo(w, h):
    s, ctx = P.surface(w, h)
    path = lambda c: P.rounded_rect(c, 6, 14, w - 14, h - 30, 20)
    P.shadow(ctx, w, h, path, dx=3, dy=5, radius=4)
    W.plaque(ctx, 6, 14, w - 14, h - 30, "purple")
    cx = w / 2 - 2
    W.gem(ctx, cx, 16, 13, ((0.4, 0.02, 0.05), (0.85, 0.1, 0.15), (1, 0.6, 0.6)))
    P.caption(ctx, "WENDLOCK", cx, 50, 30, max_width=w - 40)
    P.caption(ctx, "GAMES", cx, 76, 16, top=(1, 1, 1), bottom=(0.8, 0.85, 1), outline=(0.1, 0.05, 0.2))
    return s


def switches(emit):
    for name, icon in (("AssetBtnSound", W.icon_speaker), ("AssetBtnMusic", W.icon_note)):
        for f, off in enumerate((False, True)):
            emit("%s%04d" % (name, f), W.round_button(56, icon, "blue", off=off), "assets_1")


# ---------------------------------------------------------------- ornaments

def crown(ctx, cx, base_y, w, h, gems=True):
    """A golden crown standing on base_y."""
    x0 = cx - w / 2
    band_h = h * 0.28
    pts = [(x0, base_y - band_h)]
    n = 5
    for i in range(n):
        px = x0 + w * (i + 0.5) / n
        tip = base_y - h * (1.0 if i == n // 2 else (0.8 if i % 2 == 0 else 0.6))
        pts += [(x0 + w * i / n + w * 0.03, base_y - band_h - h * 0.05), (px, tip), (x0 + w * (i + 1) / n - w * 0.03, base_y - band_h - h * 0.05)]
    pts += [(x0 + w, base_y - band_h)]
    body = lambda c: (P.polygon(c, pts + [(x0 + w, base_y), (x0, base_y)]))
    P.fill_shape(ctx, body, P.GOLD, (x0, base_y - h, w, h))
    P.fill_shape(ctx, lambda c: P.rounded_rect(c, x0 - 4, base_y - band_h, w + 8, band_h, 5), P.GOLD, (x0, base_y - band_h, w, band_h))
    if gems:
        for i in range(n):
            px = x0 + w * (i + 0.5) / n
            tip = base_y - h * (1.0 if i == n // 2 else (0.8 if i % 2 == 0 else 0.6))
            W.stud(ctx, px, tip, max(3, h * 0.06), ((0.5, 0.4, 0.05), (1, 0.95, 0.6), (1, 1, 1)))
        tones = [((0.4, 0.02, 0.05), (0.85, 0.1, 0.15), (1, 0.6, 0.6)), ((0.02, 0.15, 0.45), (0.15, 0.4, 0.9), (0.6, 0.8, 1)),
                 ((0.02, 0.3, 0.1), (0.1, 0.65, 0.3), (0.6, 1, 0.7))]
        for i, gx in enumerate((cx - w * 0.3, cx, cx + w * 0.3)):
            W.gem(ctx, gx, base_y - band_h / 2, band_h * 0.36, tones[i % 3] if i != 1 else tones[0])


def scroll_wing(ctx, cx, cy, w, h, direction):
    """A curled golden flourish, for crowns and panel tops."""
    d = direction
    ctx.save()
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    for col, lw in ((P.OUTLINE, 9), (P.GOLD[0], 7), (P.GOLD[2], 3)):
        ctx.new_path()
        ctx.move_to(cx, cy)
        ctx.curve_to(cx + d * w * 0.3, cy - h * 0.6, cx + d * w * 0.8, cy - h * 0.2, cx + d * w * 0.9, cy + h * 0.2)
        ctx.curve_to(cx + d * w, cy + h * 0.5, cx + d * w * 0.7, cy + h * 0.6, cx + d * w * 0.65, cy + h * 0.3)
        ctx.set_source_rgb(*col)
        ctx.set_line_width(lw)
        ctx.stroke()
    ctx.restore()


def dragon(w, h):
    """A rearing dragon in profile facing right, coiled round a pillar: the menus' side ornament."""
    s, ctx = P.surface(w, h)
    body = ((0.30, 0.06, 0.04), (0.62, 0.14, 0.08), (0.95, 0.45, 0.22))
    belly = ((0.55, 0.38, 0.10), (0.88, 0.70, 0.32), (1, 0.92, 0.62))
    # pillar
    pil = lambda c: P.rounded_rect(c, 14, 120, 40, h - 130, 6)
    P.shadow(ctx, w, h, pil, dx=4, dy=6, radius=5)
    P.fill_shape(ctx, pil, P.STONE, (14, 120, 40, h - 130))
    for y in range(150, h - 20, 60):
        ctx.move_to(16, y)
        ctx.line_to(52, y)
    ctx.set_source_rgba(0, 0, 0, 0.35)
    ctx.set_line_width(2)
    ctx.stroke()
    P.fill_shape(ctx, lambda c: P.rounded_rect(c, 6, 108, 56, 20, 5), P.GOLD, (6, 108, 56, 20))
    P.fill_shape(ctx, lambda c: P.rounded_rect(c, 6, h - 26, 56, 22, 5), P.GOLD, (6, h - 26, 56, 22))

    # wing behind
    def wing(c):
        c.move_to(50, 150)
        c.curve_to(40, 80, 60, 20, 110, 6)
        c.curve_to(100, 40, 128, 50, 144, 44)
        c.curve_to(126, 70, 140, 90, 146, 110)
        c.curve_to(120, 112, 116, 140, 120, 160)
        c.curve_to(96, 150, 76, 160, 50, 150)
        c.close_path()
    P.shadow(ctx, w, h, wing, dx=3, dy=5, radius=4)
    P.fill_shape(ctx, wing, ((0.25, 0.05, 0.05), (0.45, 0.10, 0.08), (0.75, 0.30, 0.18)), (40, 6, 106, 160))
    ctx.save()
    ctx.set_source_rgba(0.15, 0.02, 0.02, 0.7)
    ctx.set_line_width(2)
    for tx, ty in ((110, 6), (144, 44), (146, 110)):
        ctx.move_to(54, 148)
        ctx.line_to(tx, ty)
    ctx.stroke()
    ctx.restore()

    # serpentine body coiling round the pillar
    def coil(c):
        c.move_to(60, 170)
        c.curve_to(130, 190, 130, 260, 60, 280)
        c.curve_to(0, 300, 0, 360, 60, 380)
        c.curve_to(120, 400, 110, 450, 50, h - 30)
        c.line_to(34, h - 40)
        c.curve_to(90, 440, 96, 410, 50, 398)
        c.curve_to(-20, 370, -10, 290, 50, 262)
        c.curve_to(100, 240, 100, 200, 40, 192)
        c.close_path()
    P.shadow(ctx, w, h, coil, dx=4, dy=6, radius=5)
    P.fill_shape(ctx, coil, body, (0, 170, 130, h - 170))
    ctx.save()
    ctx.new_path()
    coil(ctx)
    ctx.clip()
    for y in range(176, h - 30, 14):
        ctx.new_path()
        ctx.arc(70, y, 60, 0.2, 1.2)
        ctx.set_source_rgba(1, 0.8, 0.5, 0.18)
        ctx.set_line_width(2)
        ctx.stroke()
    ctx.restore()

    # neck and head
    def neck(c):
        c.move_to(40, 196)
        c.curve_to(30, 150, 50, 110, 84, 92)
        c.line_to(104, 112)
        c.curve_to(80, 130, 70, 160, 76, 186)
        c.close_path()
    P.fill_shape(ctx, neck, body, (30, 92, 74, 104))
    P.fill_shape(ctx, lambda c: (c.move_to(58, 190), c.curve_to(52, 150, 64, 124, 88, 106), c.line_to(96, 114),
                                 c.curve_to(76, 132, 70, 160, 74, 186), c.close_path()), belly, (52, 106, 44, 84), outline=False)

    def head(c):
        c.move_to(70, 86)
        c.curve_to(80, 66, 104, 60, 122, 66)
        c.line_to(146, 80)
        c.curve_to(148, 88, 144, 92, 136, 92)
        c.line_to(118, 94)
        c.line_to(132, 104)
        c.curve_to(120, 110, 104, 112, 92, 110)
        c.curve_to(80, 108, 70, 100, 70, 86)
        c.close_path()
    P.shadow(ctx, w, h, head, dx=3, dy=4, radius=3)
    P.fill_shape(ctx, head, body, (70, 60, 78, 52))
    # horns
    for hx, hy, tx, ty in ((84, 70, 62, 34), (96, 66, 84, 28)):
        pts = [(hx - 5, hy), (tx, ty), (hx + 6, hy + 2)]
        P.fill_shape(ctx, lambda c, pts=pts: P.polygon(c, pts), belly, (tx, ty, 20, 40))
    # eye and nostril
    ctx.new_path()
    P.ellipse(ctx, 104, 78, 5, 4)
    ctx.set_source_rgb(1, 0.85, 0.2)
    ctx.fill()
    ctx.new_path()
    P.ellipse(ctx, 105, 78, 1.5, 3.5)
    ctx.set_source_rgb(0.1, 0.0, 0.0)
    ctx.fill()
    ctx.new_path()
    P.ellipse(ctx, 138, 82, 2, 1.5)
    ctx.set_source_rgb(0.15, 0.02, 0.02)
    ctx.fill()
    # teeth
    for tx in (122, 128):
        ctx.new_path()
        P.polygon(ctx, [(tx, 93), (tx + 3, 99), (tx + 5, 93)])
        ctx.set_source_rgb(1, 0.98, 0.9)
        ctx.fill()
    # spines along the coil
    for y in (210, 300, 400):
        pts = [(56, y), (36, y - 14), (50, y + 8)]
        P.fill_shape(ctx, lambda c, pts=pts: P.polygon(c, pts), belly, (36, y - 14, 20, 22))
    return s


def ornaments(emit):
    emit("AssetDragon", dragon(150, 480), "assets_2")
    # crown over the top edge of the slot screen
    s, ctx = P.surface(260, 96)
    scroll_wing(ctx, 118, 62, 110, 40, -1)
    scroll_wing(ctx, 142, 62, 110, 40, 1)
    P.shadow(ctx, 260, 96, lambda c: P.rounded_rect(c, 70, 20, 120, 70, 10), dx=3, dy=5, radius=5, alpha=0.4)
    crown(ctx, 130, 88, 116, 80)
    emit("AssetUpKorona", s, "assets_2")
    # lower ornament: a crest on the bottom panel
    s, ctx = P.surface(300, 110)
    scroll_wing(ctx, 140, 70, 130, 44, -1)
    scroll_wing(ctx, 160, 70, 130, 44, 1)
    sh = lambda c: P.shield_path(c, 150, 60, 76, 96)
    P.shadow(ctx, 300, 110, sh, dx=3, dy=5, radius=4)
    P.fill_shape(ctx, sh, P.GOLD, (112, 12, 76, 96))
    ctx.new_path()
    P.shield_path(ctx, 150, 58, 58, 76)
    ctx.set_source(P.lit(121, 20, 58, 76, *PALETTE_BLUE))
    ctx.fill()
    W.icon_crossed_swords(ctx, 150, 56, 44)
    emit("AssetDownCorona", s, "assets_2")
    # bottom panels: carved stone with a gold trim
    for name, h, atlas in (("AssetBgPanelDown", 96, "assets_2"), ("AssetBgPanelDown2", 112, "assets_1")):
        s, ctx = P.surface(1024, h)
        bottom_panel(ctx, 1024, h)
        emit(name, s, atlas)


PALETTE_BLUE = (P.PALETTE["Human"][0], P.PALETTE["Human"][1], P.PALETTE["Human"][2])


def bottom_panel(ctx, w, h):
    g = cairo.LinearGradient(0, 0, 0, 30)
    g.add_color_stop_rgba(0, 0, 0, 0, 0)
    g.add_color_stop_rgba(1, 0, 0, 0, 0.5)
    ctx.rectangle(0, 0, w, 30)
    ctx.set_source(g)
    ctx.fill()
    top = 14
    body = lambda c: (c.move_to(0, top + 10), c.curve_to(w * 0.3, top, w * 0.7, top, w, top + 10), c.line_to(w, h), c.line_to(0, h), c.close_path())
    ctx.new_path()
    body(ctx)
    ctx.set_source(P.vgrad(top, h, [(0, P.WOOD[2]), (0.25, P.WOOD[1]), (1, P.WOOD[0])]))
    ctx.fill()
    ctx.save()
    ctx.new_path()
    body(ctx)
    ctx.clip()
    grain = P.noise_texture(w, h, 7, alpha=0.10)
    ctx.set_source_surface(grain, 0, 0)
    ctx.paint()
    for y in range(top + 22, h, 16):
        ctx.move_to(0, y)
        ctx.curve_to(w * 0.3, y - 3, w * 0.6, y + 3, w, y - 1)
    ctx.set_source_rgba(0, 0, 0, 0.18)
    ctx.set_line_width(1.5)
    ctx.stroke()
    ctx.restore()
    ctx.new_path()
    ctx.move_to(0, top + 10)
    ctx.curve_to(w * 0.3, top, w * 0.7, top, w, top + 10)
    for col, lw in ((P.OUTLINE, 9), (P.GOLD[1], 6), (P.GOLD[2], 2)):
        ctx.set_source_rgb(*col)
        ctx.set_line_width(lw)
        ctx.stroke_preserve()
    ctx.new_path()
    for x in range(40, w, 120):
        W.stud(ctx, x, top + 8 - 3 * math.sin(math.pi * x / w) * 1.0, 5, ((0.45, 0.27, 0.05), (0.85, 0.62, 0.2), (1, 0.92, 0.6)))


# ---------------------------------------------------------------- save slots

def slot_frame(open_window):
    w, h = 500, 180
    s, ctx = P.surface(w, h)
    outer = lambda c: P.rounded_rect(c, 4, 2, w - 12, h - 6, 22)
    P.shadow(ctx, w, h, outer, dx=4, dy=4, radius=3)
    W.frame_panel(ctx, 4, 2, w - 12, h - 6, body="navy", rim_w=9, radius=22, seed=11)
    # portrait window (x 16..254 on the screen is x 16..254 here: the slot stands 16 px left of it)
    wx, wy, ww, wh = 22, 10, 226, 156
    if open_window:
        ctx.save()
        ctx.set_operator(cairo.OPERATOR_CLEAR)
        P.rounded_rect(ctx, wx, wy, ww, wh, 12)
        ctx.fill()
        ctx.restore()
    else:
        ctx.new_path()
        P.rounded_rect(ctx, wx, wy, ww, wh, 12)
        ctx.set_source(P.radial(wx + ww / 2, wy + wh / 2, ww * 0.7, (0.20, 0.24, 0.40), (0.04, 0.05, 0.12)))
        ctx.fill()
        ctx.new_path()
        P.ellipse(ctx, wx + ww / 2, wy + wh / 2 - 4, 36, 36)
        ctx.set_source_rgba(1, 0.85, 0.5, 0.10)
        ctx.fill()
    # the window's golden moulding
    ctx.new_path()
    P.rounded_rect(ctx, wx, wy, ww, wh, 12)
    for col, lw in ((P.OUTLINE, 8), (P.GOLD[1], 5), (P.GOLD[2], 1.5)):
        ctx.set_source_rgb(*col)
        ctx.set_line_width(lw)
        ctx.stroke_preserve()
    ctx.new_path()
    if open_window:
        # level and coin icons before the two texts; a divider between them
        W.icon_crossed_swords(ctx, 282, 33, 30)
        W.icon_coin(ctx, 282, 117, 28)
        ctx.move_to(272, 76)
        ctx.line_to(470, 76)
        for col, lw in ((P.OUTLINE, 4), (P.GOLD[1], 2)):
            ctx.set_source_rgb(*col)
            ctx.set_line_width(lw)
            ctx.stroke_preserve()
        ctx.new_path()
        W.gem(ctx, 371, 76, 7, ((0.4, 0.02, 0.05), (0.85, 0.1, 0.15), (1, 0.6, 0.6)))
    else:
        # an empty slot: the new-game label sits across the middle
        W.ribbon(ctx, 128, 56, 246, 52)
    return s


def slots(emit):
    emit("AssetSlot0000", slot_frame(False), "assets_2")
    emit("AssetSlot0001", slot_frame(True), "assets_2")
    for f in range(2):
        s, ctx = P.surface(60, 60)
        cx = cy = 28
        if f == 1:
            P.glow(ctx, 60, 60, lambda c: P.ellipse(c, cx, cy, 24, 24), (1, 0.75, 0.1), radius=4, alpha=1)
        b = W.round_button(56, lambda c, x, y, s: W.icon_cross(c, x, y, s * (0.9 if f == 0 else 1.05)),
                           "stone" if f == 0 else "red")
        ctx.set_source_surface(b, 0, 0)
        ctx.paint()
        emit("AssetButtonDeleteSlot%04d" % f, s, "assets_2")


# ---------------------------------------------------------------- side selection

BAR_TONES = {
    "AssetLifeLineLeft": ((0.45, 0.02, 0.04), (0.85, 0.12, 0.12), (1, 0.55, 0.45)),
    "AssetDefenseLineLeft": ((0.20, 0.08, 0.42), (0.46, 0.28, 0.80), (0.80, 0.68, 1)),
    "AssetAttackLineLeft": ((0.40, 0.22, 0.02), (0.92, 0.62, 0.12), (1, 0.92, 0.50)),
}


def bar(tones, w=200, h=18):
    """A value bar: its length is scaled by the game, so the art is the full bar."""
    s, ctx = P.surface(w, h)
    path = lambda c: P.rounded_rect(c, 1, 1, w - 2, h - 2, (h - 2) / 2)
    ctx.new_path()
    path(ctx)
    ctx.set_source(P.vgrad(1, h - 1, [(0, tones[2]), (0.45, tones[1]), (1, tones[0])]))
    ctx.fill_preserve()
    ctx.set_source_rgb(*P.OUTLINE)
    ctx.set_line_width(2)
    ctx.stroke()
    ctx.new_path()
    P.rounded_rect(ctx, 6, 3, w - 12, h * 0.3, h * 0.15)
    ctx.set_source_rgba(1, 1, 1, 0.45)
    ctx.fill()
    return s


def unit_frame():
    w, h = 290, 480
    s, ctx = P.surface(w, h)
    outer = lambda c: P.rounded_rect(c, 4, 4, w - 12, h - 12, 24)
    P.shadow(ctx, w, h, outer, dx=4, dy=6, radius=5)
    W.frame_panel(ctx, 4, 4, w - 12, h - 12, body="navy", rim_w=10, radius=24, seed=21)
    # window for the portrait (portrait at +26, +70 of the frame)
    wx, wy, ww, wh = 32, 76, 226, 160
    ctx.save()
    ctx.set_operator(cairo.OPERATOR_CLEAR)
    P.rounded_rect(ctx, wx, wy, ww, wh, 12)
    ctx.fill()
    ctx.restore()
    ctx.new_path()
    P.rounded_rect(ctx, wx, wy, ww, wh, 12)
    for col, lw in ((P.OUTLINE, 9), (P.GOLD[1], 6), (P.GOLD[2], 2)):
        ctx.set_source_rgb(*col)
        ctx.set_line_width(lw)
        ctx.stroke_preserve()
    ctx.new_path()
    # crown on top
    crown(ctx, w / 2, 52, 90, 44)
    # name plate (text at y 352.5 - 90 = 262.5, 51.7 high)
    W.ribbon(ctx, 30, 264, 226, 48)
    # bar troughs with their icons (bars at x +61, y 336 / 372 / 408)
    for i, icon in enumerate((W.icon_heart, lambda c, x, y, s: W.icon_shield(c, x, y, s), W.icon_sword)):
        y = 336 + 36 * i
        ctx.new_path()
        P.rounded_rect(ctx, 58, y - 3, 206, 24, 12)
        ctx.set_source_rgba(0, 0, 0, 0.55)
        ctx.fill_preserve()
        ctx.set_source_rgba(*P.GOLD[1], 0.9)
        ctx.set_line_width(2)
        ctx.stroke()
        icon(ctx, 38, y + 9, 30)
    return s


def rock(tones):
    w, h = 120, 100
    s, ctx = P.surface(w, h)
    base = lambda c: P.polygon(c, [(8, 86), (20, 60), (50, 52), (84, 56), (110, 66), (114, 88), (60, 96)])
    P.shadow(ctx, w, h, base, dx=3, dy=4, radius=3)
    P.fill_shape(ctx, base, P.STONE, (8, 52, 106, 44))
    crystals = [((60, 8), (44, 60), (60, 74), (76, 60)), ((34, 30), (24, 66), (38, 76), (50, 62)),
                ((88, 26), (74, 62), (86, 76), (100, 64))]
    for pts in sorted(crystals, key=lambda p: p[0][1], reverse=True):
        P.fill_shape(ctx, lambda c, pts=pts: P.polygon(c, list(pts)), tones, (pts[1][0], pts[0][1], 32, 68))
        ctx.new_path()
        ctx.move_to(*pts[0])
        ctx.line_to(pts[2][0], pts[2][1])
        ctx.set_source_rgba(1, 1, 1, 0.5)
        ctx.set_line_width(1.5)
        ctx.stroke()
    P.glow(ctx, w, h, lambda c: P.ellipse(c, 40, 26, 4, 4), (1, 1, 1), radius=2, alpha=0.9)
    return s


def side_select(emit):
    emit("AssetFrameUnitType", unit_frame(), "assets_2")
    emit("AssetRockGreen", rock(((0.05, 0.30, 0.08), (0.20, 0.70, 0.30), (0.70, 1.0, 0.70))), "assets_2")
    emit("AssetRockRed", rock(((0.40, 0.02, 0.04), (0.85, 0.15, 0.12), (1.0, 0.65, 0.55))), "assets_2")
    emit("AssetRockBlue", rock(((0.02, 0.15, 0.45), (0.15, 0.45, 0.90), (0.65, 0.85, 1.0))), "assets_2")
    for name, tones in BAR_TONES.items():
        emit(name, bar(tones), "assets_2")


# ---------------------------------------------------------------- level map

def level_button(state):
    s, ctx = P.surface(60, 60)
    cx, cy, r = 29, 28, 24
    path = lambda c: P.ellipse(c, cx, cy, r, r)
    P.shadow(ctx, 60, 60, path, dx=2, dy=4, radius=2)
    if state == 2:
        P.glow(ctx, 60, 60, lambda c: P.ellipse(c, cx, cy, r + 2, r + 2), (1, 0.9, 0.3), radius=3, alpha=1)
    rim = P.GOLD if state != 0 else P.STONE
    P.fill_shape(ctx, path, rim, (cx - r, cy - r, 2 * r, 2 * r))
    ri = r - 5
    tones = {0: ((0.16, 0.16, 0.18), (0.30, 0.30, 0.34), (0.48, 0.48, 0.52)),
             1: ((0.05, 0.30, 0.08), (0.22, 0.62, 0.20), (0.60, 0.92, 0.45)),
             2: ((0.45, 0.05, 0.04), (0.86, 0.18, 0.10), (1, 0.6, 0.4))}[state]
    ctx.new_path()
    P.ellipse(ctx, cx, cy, ri, ri)
    ctx.set_source(P.radial(cx - 6, cy - 7, ri * 1.6, tones[2], tones[0]))
    ctx.fill_preserve()
    ctx.set_source_rgb(*P.OUTLINE)
    ctx.set_line_width(1.5)
    ctx.stroke()
    if state == 0:
        lock = lambda c: P.rounded_rect(c, cx - 9, cy - 3, 18, 14, 3)
        ctx.new_path()
        ctx.arc(cx, cy - 4, 6, math.pi, 2 * math.pi)
        ctx.set_source_rgb(*P.OUTLINE)
        ctx.set_line_width(5)
        ctx.stroke_preserve()
        ctx.set_source_rgb(*P.SILVER[1])
        ctx.set_line_width(2.5)
        ctx.stroke()
        P.fill_shape(ctx, lock, P.SILVER, (cx - 9, cy - 3, 18, 14))
    elif state == 1:
        P.fill_shape(ctx, lambda c: P.star_path(c, cx, cy + 1, 14, 6), P.GOLD, (cx - 14, cy - 14, 28, 28))
    else:
        W.icon_crossed_swords(ctx, cx, cy, 28)
    P.gloss(ctx, lambda c: P.ellipse(c, cx, cy, ri, ri), (cx - ri, cy - ri, 2 * ri, 2 * ri), 0.3)
    return s


def finger(frame, frames):
    s, ctx = P.surface(60, 64)
    bob = 6 * math.sin(2 * math.pi * frame / frames)
    oy = 4 + bob
    skin = ((0.60, 0.36, 0.22), (0.93, 0.72, 0.55), (1, 0.9, 0.8))
    def hand(c):
        x = 30
        c.move_to(x - 6, oy + 50)  # fingertip at the bottom, pointing down at the level
        c.curve_to(x - 8, oy + 56, x + 4, oy + 56, x + 3, oy + 48)
        c.line_to(x + 4, oy + 24)
        c.curve_to(x + 16, oy + 22, x + 20, oy + 14, x + 18, oy + 6)
        c.line_to(x + 16, oy)
        c.line_to(x - 16, oy)
        c.curve_to(x - 20, oy + 10, x - 16, oy + 22, x - 6, oy + 24)
        c.close_path()
    P.shadow(ctx, 60, 64, hand, dx=3, dy=3, radius=2)
    P.fill_shape(ctx, hand, skin, (10, oy, 40, 56))
    ctx.new_path()
    for k in range(3):
        ctx.move_to(22 + k * 7, oy + 6)
        ctx.line_to(22 + k * 7, oy + 18)
    ctx.set_source_rgba(0.45, 0.25, 0.15, 0.7)
    ctx.set_line_width(1.5)
    ctx.stroke()
    P.fill_shape(ctx, lambda c: P.rounded_rect(c, 12, oy - 4, 36, 8, 3), P.PALETTE["Human"][1:3] + (P.GOLD[2],), (12, oy - 4, 36, 8))
    return s


def alert(frame, frames):
    s, ctx = P.surface(44, 44)
    k = 0.5 + 0.5 * math.sin(2 * math.pi * frame / frames)
    r = 15 + 3 * k
    cx, cy = 21, 21
    P.glow(ctx, 44, 44, lambda c: P.ellipse(c, cx, cy, r, r), (1, 0.8, 0.2), radius=3, alpha=0.5 + 0.5 * k)
    P.fill_shape(ctx, lambda c: P.ellipse(c, cx, cy, r, r), ((0.5, 0.04, 0.02), (0.9, 0.16, 0.08), (1, 0.6, 0.4)), (cx - r, cy - r, 2 * r, 2 * r))
    P.caption(ctx, "!", cx, cy, int(20 + 4 * k), top=(1, 1, 1), bottom=(1, 0.9, 0.6), outline=P.OUTLINE)
    return s


def map_parts(emit):
    for st in range(3):
        emit("AssetLevelButton%04d" % st, level_button(st), "assets_2")
    for f in range(10):
        emit("AssetFinger%04d" % f, finger(f, 10), "assets_2")
    for f in range(10):
        emit("AssetAlert%04d" % f, alert(f, 10), "assets_2")
    s, ctx = P.surface(500, 100)
    P.shadow(ctx, 500, 100, lambda c: P.rounded_rect(c, 10, 14, 476, 78, 26), dx=3, dy=5, radius=4)
    W.frame_panel(ctx, 10, 14, 476, 78, body="wood", rim_w=7, radius=26, seed=31)
    emit("AssetBgPanelForButton", s, "assets_2")


# ---------------------------------------------------------------- spell shop

def shop_frame(kind):
    """kind 0..2: chosen, in the colour of its column; 3: not chosen."""
    w, h = 290, 140
    s, ctx = P.surface(w, h)
    path = lambda c: P.rounded_rect(c, 5, 5, w - 10, h - 10, 16)
    if kind < 3:
        colour = [(1, 0.55, 0.15), (0.35, 0.75, 1), (0.5, 1, 0.4)][kind]
        P.glow(ctx, w, h, path, colour, radius=4, alpha=1)
        ctx.save()
        ctx.set_operator(cairo.OPERATOR_CLEAR)
        P.rounded_rect(ctx, 12, 12, w - 24, h - 24, 10)
        ctx.fill()
        ctx.restore()
    ctx.new_path()
    path(ctx)
    for col, lw in ((P.OUTLINE, 7), (P.GOLD[1] if kind < 3 else P.GOLD[0], 4), (P.GOLD[2] if kind < 3 else P.GOLD[1], 1.5)):
        ctx.set_source_rgb(*col)
        ctx.set_line_width(lw)
        ctx.stroke_preserve()
    ctx.new_path()
    if kind < 3:
        for (x, y) in ((12, 12), (w - 12, 12), (12, h - 12), (w - 12, h - 12)):
            W.stud(ctx, x, y, 5, ((0.45, 0.27, 0.05), (0.95, 0.7, 0.2), (1, 0.95, 0.7)))
    return s


BRIGHT_GOLD = ((0.62, 0.38, 0.04), (1.0, 0.80, 0.22), (1.0, 1.0, 0.75))


def pips(w, h, n, lit_count, colour):
    s, ctx = P.surface(w, h)
    step = (w - 8) / n
    r = min(step * 0.36, h * 0.38)
    for i in range(n):
        cx, cy = 4 + step * (i + 0.5), h / 2 - 1
        on = i < lit_count
        path = lambda c, cx=cx, cy=cy: P.star_path(c, cx, cy, r, r * 0.48) if on else P.ellipse(c, cx, cy, r * 0.55, r * 0.55)
        if on:
            P.glow(ctx, w, h, path, colour[2], radius=2, alpha=0.8)
            P.fill_shape(ctx, path, colour, (cx - r, cy - r, 2 * r, 2 * r))
        else:
            ctx.new_path()
            path(ctx)
            ctx.set_source_rgba(0, 0, 0, 0.55)
            ctx.fill_preserve()
            ctx.set_source_rgba(*P.GOLD[1], 0.8)
            ctx.set_line_width(1.5)
            ctx.stroke()
    return s


def shop_parts(emit):
    for k in range(4):
        emit("AssetShopFrame%04d" % k, shop_frame(k), "assets_3")
    for lv in range(4):
        emit("AssetShopIndicator%04d" % lv, pips(100, 34, 3, lv, BRIGHT_GOLD), "assets_3")
    for i in range(9):
        magic, kind = divmod(i, 3)
        emit("SpellIcons%04d" % i, spell_icon(magic, kind, 72), "assets_1")


def spell_icon(magic, kind, d):
    s, ctx = P.surface(d, d)
    m = 3
    path = lambda c: P.rounded_rect(c, m, m, d - 2 * m - 3, d - 2 * m - 3, 14)
    P.shadow(ctx, d, d, path, dx=2, dy=3, radius=2)
    P.fill_shape(ctx, path, P.GOLD, (m, m, d - 2 * m - 3, d - 2 * m - 3))
    tones = P.MAGIC[magic]
    ix, iy, iw = m + 5, m + 5, d - 2 * m - 13
    ctx.new_path()
    P.rounded_rect(ctx, ix, iy, iw, iw, 10)
    ctx.set_source(P.radial(ix + iw * 0.35, iy + iw * 0.3, iw, tones[1], (tones[0][0] * 0.5, tones[0][1] * 0.5, tones[0][2] * 0.5)))
    ctx.fill_preserve()
    ctx.set_source_rgb(*P.OUTLINE)
    ctx.set_line_width(1.5)
    ctx.stroke()
    W.icon_magic_glyph(ctx, magic, kind, ix + iw / 2, iy + iw / 2, iw * 0.9)
    P.gloss(ctx, lambda c: P.rounded_rect(c, ix, iy, iw, iw, 10), (ix, iy, iw, iw), 0.25)
    return s


# ---------------------------------------------------------------- medal shop

MEDAL_NAMES = ["ATTACK", "BLOCK", "VAMPIRE", "FIRE", "WATER", "EARTH"]


def medal_badge(ctx, cx, cy, r, i):
    """The six medals: gold rim, a coloured face with the medal's sign."""
    faces = [((0.30, 0.32, 0.36), (0.60, 0.64, 0.70), (0.90, 0.92, 0.96)),
             ((0.20, 0.08, 0.40), (0.46, 0.28, 0.78), (0.78, 0.65, 1.0)),
             ((0.30, 0.02, 0.05), (0.62, 0.06, 0.12), (0.95, 0.40, 0.45)),
             P.MAGIC[0], P.MAGIC[1], P.MAGIC[2]]
    # ribbon tails
    for d in (-1, 1):
        pts = [(cx + d * r * 0.2, cy + r * 0.5), (cx + d * r * 0.75, cy + r * 1.35), (cx + d * r * 0.45, cy + r * 1.2),
               (cx + d * r * 0.25, cy + r * 1.45), (cx - d * r * 0.15, cy + r * 0.6)]
        P.fill_shape(ctx, lambda c, pts=pts: P.polygon(c, pts), faces[i], (cx - r, cy, 2 * r, r * 1.5))
    P.fill_shape(ctx, lambda c: P.star_path(c, cx, cy, r, r * 0.86, 12), P.GOLD, (cx - r, cy - r, 2 * r, 2 * r))
    ri = r * 0.72
    P.fill_shape(ctx, lambda c: P.ellipse(c, cx, cy, ri, ri), faces[i], (cx - ri, cy - ri, 2 * ri, 2 * ri))
    s = r * 0.95
    if i == 0:
        W.icon_crossed_swords(ctx, cx, cy, s)
    elif i == 1:
        W.icon_shield(ctx, cx, cy, s * 0.9, P.SILVER)
    elif i == 2:
        W.icon_heart(ctx, cx, cy, s * 0.75)
        for d in (-1, 1):
            ctx.new_path()
            P.polygon(ctx, [(cx + d * s * 0.1, cy + s * 0.05), (cx + d * s * 0.16, cy + s * 0.28), (cx + d * s * 0.22, cy + s * 0.05)])
            ctx.set_source_rgb(1, 1, 0.95)
            ctx.fill()
    else:
        W.elem_shape(ctx, i - 3, cx, cy, s * 0.85, ((0.75, 0.72, 0.68), (0.98, 0.96, 0.92), (1, 1, 1)))
    P.gloss(ctx, lambda c: P.ellipse(c, cx, cy, ri, ri), (cx - ri, cy - ri, 2 * ri, 2 * ri), 0.3)


def medal_parts(emit):
    # The medal table; rows are centred on y 142.5, 241.5, 338, 435.6, 534, 630 of the screen.
    w, h = 630, 600
    ox, oy = 196, 86
    s, ctx = P.surface(w, h)
    P.shadow(ctx, w, h, lambda c: P.rounded_rect(c, 6, 6, w - 16, h - 16, 26), dx=4, dy=6, radius=5)
    W.frame_panel(ctx, 6, 6, w - 16, h - 16, body="navy", rim_w=10, radius=26, seed=41)
    rows = [142.5, 241.5, 338, 435.6, 534, 630]
    for i, cy in enumerate(rows):
        y = cy - oy
        ctx.new_path()
        P.rounded_rect(ctx, 22, y - 42, w - 48, 84, 14)
        ctx.set_source_rgba(0, 0, 0, 0.28 if i % 2 == 0 else 0.18)
        ctx.fill()
        medal_badge(ctx, 74, y - 8, 30, i)
        W.icon_coin(ctx, 394 - ox - 10, y, 24)
        P.caption(ctx, MEDAL_NAMES[i], 443 - ox, y + 31, 15, top=(0.95, 0.9, 0.8), bottom=(0.8, 0.72, 0.55), stroke=2)
        # the trough behind the level stars
        ctx.new_path()
        P.rounded_rect(ctx, 512 - ox - 4, y - 20, 148, 40, 12)
        ctx.set_source_rgba(0, 0, 0, 0.35)
        ctx.fill()
    emit("AssetMedals", s, "assets_3")
    for lv in range(5):
        emit("AssetMedalLevel%04d" % lv, pips(140, 36, 4, lv, BRIGHT_GOLD), "assets_3")
    for name, (w, h) in (("AssetBgPanelForMoney", (190, 82)), ("AssetBgPanelForButton2", (196, 84))):
        s, ctx = P.surface(w, h)
        P.shadow(ctx, w, h, lambda c: P.rounded_rect(c, 4, 4, w - 12, h - 12, 20), dx=3, dy=4, radius=3)
        W.frame_panel(ctx, 4, 4, w - 12, h - 12, body="wood", rim_w=6, radius=20, seed=51)
        if name == "AssetBgPanelForMoney":
            W.icon_coin(ctx, 34, h / 2 - 2, 34)
        emit(name, s, "assets_3")
    for lv in range(1, 5):
        s, ctx = P.surface(36, 36)
        P.fill_shape(ctx, lambda c: P.ellipse(c, 17, 17, 15, 15), ((0.5, 0.04, 0.02), (0.85, 0.14, 0.08), (1, 0.55, 0.4)), (2, 2, 30, 30))
        P.caption(ctx, str(lv), 17, 17, 20, top=(1, 1, 1), bottom=(1, 0.9, 0.6), outline=P.OUTLINE, stroke=2)
        emit("AssetMedalNumber%04d" % (lv - 1), s, "assets_3")


# ---------------------------------------------------------------- popups

def popup_panel(w, h, body, header_y, header_w, tones=None):
    s, ctx = P.surface(w, h)
    top = 0
    P.shadow(ctx, w, h, lambda c: P.rounded_rect(c, 8, top + 8, w - 22, h - 22, 28), dx=5, dy=8, radius=6, alpha=0.55)
    W.frame_panel(ctx, 8, top + 8, w - 22, h - 22, body=body, rim_w=12, radius=28, seed=61)
    return s, ctx


def popups(emit):
    # help panel 594 x 400: title ribbon under the header text (y 19..84), picture well, dots row
    s, ctx = popup_panel(594, 400, "parchment", 19, 299)
    W.ribbon(ctx, 152, 24, 282, 56, tones=P.PALETTE["Human"][:3])
    ctx.new_path()
    P.rounded_rect(ctx, 52, 86, 488, 248, 12)
    ctx.set_source_rgba(0.35, 0.22, 0.08, 0.35)
    ctx.fill()
    emit("AssetFormHelpBg", s, "assets_3")
    for n in range(5):
        emit("AssetRadioButtons%04d" % n, dots(150, 26, 5, n), "assets_3")
    # victory panel 580 x 500: laurel crown on top, header ribbon at y 90, coins row at y 185
    w, h = 580, 500
    s, ctx = P.surface(w, h)
    P.shadow(ctx, w, h, lambda c: P.rounded_rect(c, 10, 60, w - 24, h - 74, 28), dx=5, dy=8, radius=6, alpha=0.55)
    W.frame_panel(ctx, 10, 60, w - 24, h - 74, body="parchment", rim_w=12, radius=28, seed=71)
    ctx.new_path()
    P.ellipse(ctx, w / 2 - 2, 60, 150, 60)
    ctx.set_source(P.radial(w / 2, 60, 150, (1, 0.95, 0.6, 0.6), (1, 0.9, 0.4, 0.0)))
    ctx.fill()
    laurel(ctx, w / 2 - 2, 66, 120)
    crown(ctx, w / 2 - 2, 62, 96, 54)
    W.ribbon(ctx, 132, 94, 312, 58, tones=P.GOLD)
    ctx.new_path()
    P.rounded_rect(ctx, 170, 180, 236, 74, 18)
    ctx.set_source_rgba(0.35, 0.22, 0.08, 0.3)
    ctx.fill()
    W.icon_coin(ctx, 222, 218, 44)
    emit("AssetFormVictoryBg", s, "assets_3")
    # fail panel 460 x 430: a broken sword on top, header ribbon at y 112
    w, h = 460, 430
    s, ctx = P.surface(w, h)
    P.shadow(ctx, w, h, lambda c: P.rounded_rect(c, 10, 70, w - 24, h - 84, 28), dx=5, dy=8, radius=6, alpha=0.55)
    W.frame_panel(ctx, 10, 70, w - 24, h - 84, body="stone", rim_w=12, radius=28, seed=81)
    sh = lambda c: P.shield_path(c, w / 2 - 2, 62, 96, 110)
    P.shadow(ctx, w, h, sh, dx=3, dy=5, radius=4)
    P.fill_shape(ctx, sh, P.PALETTE["Evil"][:3], (w / 2 - 50, 8, 96, 110))
    ctx.new_path()
    P.skull_path(ctx, w / 2 - 2, 58, 56)
    ctx.set_source(P.lit(w / 2 - 30, 30, 56, 56, (0.7, 0.68, 0.62), (0.92, 0.9, 0.84), (1, 1, 1)))
    ctx.fill_preserve()
    ctx.set_source_rgb(*P.OUTLINE)
    ctx.set_line_width(2)
    ctx.stroke()
    for ex in (-11, 11):
        ctx.new_path()
        P.ellipse(ctx, w / 2 - 2 + ex, 56, 7, 8)
        ctx.set_source_rgb(0.55, 0.02, 0.04)
        ctx.fill()
    W.ribbon(ctx, 72, 116, 312, 58, tones=((0.55, 0.52, 0.48), (0.80, 0.78, 0.74), (0.97, 0.96, 0.93)))
    emit("AssetFormFailBg", s, "assets_3")


def laurel(ctx, cx, cy, r):
    for d in (-1, 1):
        for k in range(7):
            a = math.pi / 2 + d * (0.5 + k * 0.3)
            x, y = cx + r * 0.9 * math.cos(a), cy - r * 0.35 * math.sin(a) + 10
            ctx.save()
            ctx.translate(x, y)
            ctx.rotate(-d * (0.6 + k * 0.25))
            P.fill_shape(ctx, lambda c: P.ellipse(c, 0, 0, 14, 6), P.MAGIC[2], (-14, -6, 28, 12))
            ctx.restore()


def dots(w, h, n, current):
    s, ctx = P.surface(w, h)
    step = w / n
    for i in range(n):
        cx, cy = step * (i + 0.5), h / 2 - 1
        r = 9 if i == current else 7
        tones = P.GOLD if i == current else ((0.25, 0.16, 0.08), (0.45, 0.32, 0.18), (0.62, 0.50, 0.34))
        if i == current:
            P.glow(ctx, w, h, lambda c: P.ellipse(c, cx, cy, r + 1, r + 1), (1, 0.85, 0.3), radius=2)
        P.fill_shape(ctx, lambda c: P.ellipse(c, cx, cy, r, r), tones, (cx - r, cy - r, 2 * r, 2 * r))
    return s


# ---------------------------------------------------------------- battle interface

def battle_parts(emit):
    # board frame: a carved stone rim around the 429 x 429 field at (17, 15) of the frame
    w, h = 464, 456
    s, ctx = P.surface(w, h)
    P.shadow(ctx, w, h, lambda c: P.rounded_rect(c, 2, 2, w - 6, h - 2, 22), dx=3, dy=5, radius=5, alpha=0.6)
    W.frame_panel(ctx, 2, 2, w - 6, h + 20, body=((0.02, 0.02, 0.04), (0.05, 0.05, 0.08), (0.12, 0.12, 0.18)),
                  rim=P.STONE, rim_w=13, radius=22, corners=False, seed=91)
    ctx.save()
    ctx.rectangle(0, 0, w, h)
    ctx.clip()
    ctx.new_path()
    P.rounded_rect(ctx, 4, 4, w - 10, h + 20, 20)
    ctx.set_source_rgba(*P.GOLD[1], 0.9)
    ctx.set_line_width(2)
    ctx.stroke()
    ctx.restore()
    for (x, y) in ((13, 13), (w - 17, 13)):
        W.gem(ctx, x, y, 10, ((0.4, 0.02, 0.05), (0.85, 0.1, 0.15), (1, 0.6, 0.6)))
    emit("AssetFieldPuzzle", s, "assets_4")
    # The field's own backing record is shown by no screen: a small dark tile keeps its prefix alive.
    s, ctx = P.surface(64, 64)
    ctx.new_path()
    P.rounded_rect(ctx, 2, 2, 60, 60, 10)
    ctx.set_source_rgba(0.02, 0.02, 0.05, 0.85)
    ctx.fill()
    emit("AssetFieldGame", s, "assets_4")

    # bottom panel (left and right alike): three spell sockets
    w, h = 282, 146
    s, ctx = P.surface(w, h)
    ctx.new_path()
    P.rounded_rect(ctx, 2, 8, w - 4, h + 20, 20)
    ctx.set_source(P.vgrad(8, h, [(0, P.WOOD[2]), (0.2, P.WOOD[1]), (1, P.WOOD[0])]))
    ctx.fill_preserve()
    ctx.set_source_rgb(*P.OUTLINE)
    ctx.set_line_width(2)
    ctx.stroke()
    ctx.new_path()
    P.rounded_rect(ctx, 4, 10, w - 8, h + 20, 18)
    ctx.set_source_rgba(*P.GOLD[1], 1)
    ctx.set_line_width(3)
    ctx.stroke()
    for k in range(3):
        x = [15, 106, 197][k]
        ctx.new_path()
        P.rounded_rect(ctx, x - 4, 8, 80, 124, 12)
        ctx.set_source_rgba(0, 0, 0, 0.45)
        ctx.fill()
        # the mana line lies beneath the panel: leave its slot open (left and right panels alike)
        ctx.save()
        ctx.set_operator(cairo.OPERATOR_CLEAR)
        P.rounded_rect(ctx, x - 6, 104, 84, 26, 10)
        ctx.fill()
        ctx.restore()
        ctx.new_path()
        P.rounded_rect(ctx, x - 6, 104, 84, 26, 10)
        for col, lw in ((P.OUTLINE, 6), (P.GOLD[1], 3)):
            ctx.set_source_rgb(*col)
            ctx.set_line_width(lw)
            ctx.stroke_preserve()
        ctx.new_path()
    emit("AssetGamePanelDown", s, "assets_4")
    s, ctx = P.surface(286, 142)
    ctx.new_path()
    P.rounded_rect(ctx, 2, 2, 282, 160, 16)
    ctx.set_source_rgba(0.02, 0.02, 0.03, 0.9)
    ctx.fill()
    emit("AssetBlackPanel", s, "assets_4")

    # side panel behind avatar and the three value lines (x -1.5 .. 260, y 148 .. 428)
    w, h = 262, 280
    s, ctx = P.surface(w, h)
    P.shadow(ctx, w, h, lambda c: P.rounded_rect(c, 2, 4, w - 12, h - 12, 20), dx=3, dy=5, radius=4)
    W.frame_panel(ctx, 2, 4, w - 12, h - 12, body="navy", rim_w=7, radius=20, corners=False, seed=101)
    # window for the portrait, which the game draws beneath the panel (avatar at +9.5, +12)
    ctx.save()
    ctx.set_operator(cairo.OPERATOR_CLEAR)
    P.rounded_rect(ctx, 14, 16, 228, 164, 12)
    ctx.fill()
    ctx.restore()
    ctx.new_path()
    P.rounded_rect(ctx, 14, 16, 228, 164, 12)
    for col, lw in ((P.OUTLINE, 8), (P.GOLD[1], 5), (P.GOLD[2], 1.5)):
        ctx.set_source_rgb(*col)
        ctx.set_line_width(lw)
        ctx.stroke_preserve()
    ctx.new_path()
    for i, icon in enumerate((W.icon_heart, lambda c, x, y, s: W.icon_shield(c, x, y, s), W.icon_sword)):
        y = 195 + 26 * i + 9
        ctx.new_path()
        P.rounded_rect(ctx, 23, 195 + 26 * i - 1, 204, 20, 10)
        ctx.set_source_rgba(0, 0, 0, 0.6)
        ctx.fill()
        icon(ctx, 238, y, 18)
    emit("AssetGameInterfaceLeft", s, "assets_4")

    for f in range(3):
        emit("AssetTurn%04d" % f, turn_marker(f), "assets_4")
    for f in range(10):
        emit("AssetBlickTurn%04d" % f, glint(f, 10), "assets_4")
    for m in range(3):
        emit("AssetManaLine%04d" % m, bar(P.MAGIC[m], 76, 20), "assets_4")
    for lv in range(4):
        emit("AssetMagicIndicator%04d" % lv, pips(72, 18, 3, lv, BRIGHT_GOLD), "assets_4")
    # a pile of rune stones at the board's lower corners
    s, ctx = P.surface(80, 70)
    stones = [(40, 54, 34, 14), (22, 46, 18, 16), (58, 44, 18, 18), (40, 32, 16, 18)]
    for (cx, cy, rx, ry) in stones:
        p = lambda c, cx=cx, cy=cy, rx=rx, ry=ry: P.ellipse(c, cx, cy, rx, ry)
        P.shadow(ctx, 80, 70, p, dx=2, dy=3, radius=2, alpha=0.35)
        P.fill_shape(ctx, p, P.STONE, (cx - rx, cy - ry, 2 * rx, 2 * ry))
    for (cx, cy) in ((40, 30), (58, 42)):
        ctx.new_path()
        ctx.move_to(cx - 4, cy - 6)
        ctx.line_to(cx + 2, cy + 4)
        ctx.line_to(cx + 5, cy - 4)
        ctx.set_source_rgba(0.4, 0.9, 1, 0.9)
        ctx.set_line_width(2)
        ctx.stroke()
    emit("AssetStones", s, "assets_4")


def turn_marker(frame):
    s, ctx = P.surface(56, 56)
    cx, cy, r = 27, 27, 23
    if frame == 1:
        P.glow(ctx, 56, 56, lambda c: P.ellipse(c, cx, cy, r, r), (0.5, 1, 0.4), radius=3, alpha=1)
    P.fill_shape(ctx, lambda c: P.ellipse(c, cx, cy, r, r), P.GOLD, (cx - r, cy - r, 2 * r, 2 * r))
    tones = {0: P.STONE, 1: ((0.05, 0.35, 0.08), (0.25, 0.72, 0.22), (0.7, 1, 0.55)), 2: ((0.45, 0.03, 0.03), (0.85, 0.12, 0.1), (1, 0.55, 0.45))}[frame]
    ri = r - 5
    ctx.new_path()
    P.ellipse(ctx, cx, cy, ri, ri)
    ctx.set_source(P.radial(cx - 5, cy - 6, ri * 1.6, tones[2], tones[0]))
    ctx.fill()
    if frame == 2:
        W.icon_cross(ctx, cx, cy, 28)
    else:
        pts = [(cx - 8, cy - 12), (cx + 12, cy), (cx - 8, cy + 12)]
        P.fill_shape(ctx, lambda c: P.polygon(c, pts), ((0.7, 0.65, 0.55), (0.97, 0.94, 0.86), (1, 1, 1)) if frame else P.STONE,
                     (cx - 8, cy - 12, 20, 24), rim=False)
    P.gloss(ctx, lambda c: P.ellipse(c, cx, cy, ri, ri), (cx - ri, cy - ri, 2 * ri, 2 * ri), 0.3)
    return s


def glint(frame, frames):
    s, ctx = P.surface(76, 76)
    t = frame / (frames - 1)
    a = math.sin(math.pi * t)
    cx = cy = 38
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(t * 1.2)
    for k in range(4):
        ctx.rotate(math.pi / 4 if k % 2 else math.pi / 2)
        L = (18 + 18 * a) * (1 if k % 2 == 0 else 0.6)
        g = cairo.LinearGradient(0, 0, L, 0)
        g.add_color_stop_rgba(0, 1, 1, 0.85, 0.95 * a)
        g.add_color_stop_rgba(1, 1, 1, 0.85, 0)
        ctx.set_source(g)
        ctx.move_to(0, -2.5)
        ctx.line_to(L, 0)
        ctx.line_to(0, 2.5)
        ctx.line_to(-L, 0)
        ctx.close_path()
        ctx.fill()
    ctx.restore()
    ctx.new_path()
    P.ellipse(ctx, cx, cy, 6 + 6 * a, 6 + 6 * a)
    ctx.set_source(P.radial(cx, cy, 6 + 6 * a, (1, 1, 0.9, a), (1, 0.9, 0.5, 0)))
    ctx.fill()
    return s
