# The framework's own library pictures (built into the program under data/library/) and the
# device preroll and border pictures (assets/preroll/). These live outside the game atlases.
import os

import paint as P
import widgets as W
import screens
import ui

LIB = os.path.join(P.ROOT, "data", "library")
PREROLL = os.path.join(P.ROOT, "assets", "preroll")

HEADER = """<?xml version="1.0" encoding="utf-8"?>
<!--
  The framework's library classes, found by class name. Pictures are PNG files beside this file,
  drawn at one texel per design pixel (texture scale 1).
  <picture name="C" file="F"/>                 a picture class
  <button name="C" up="F" down="F"/>           a button class: up and down states
  <clip name="C" file="F"> children </clip>    a clip: its picture, then named children placed in
                                                the clip's coordinates (top-left x, y):
      <button name="N" up="F" down="F" x y/>   a native button
      <picture name="N" file="F" x y [mask="x y w h"]/>  a picture; with a mask it shows only
                                                inside that rectangle of the clip (a bar's fill)
      <text name="N" x y width height size color align/> an empty text field in the game font
      <holder name="N" x y width height/>      an empty container that receives a picture
-->
"""


def generate(write):
    os.makedirs(LIB, exist_ok=True)
    os.makedirs(PREROLL, exist_ok=True)
    entries = []

    def pic(name, surface, file=None):
        file = file or name + ".png"
        write(os.path.join(LIB, file), surface)
        return file

    # preroll: the splash shown while the game loads, and the border beside it on wide screens
    pre, border = preroll(), preroll_border()
    write(os.path.join(PREROLL, "preroll.png"), pre)
    write(os.path.join(PREROLL, "preroll2.png"), border)
    entries.append('<picture name="Preroll" file="%s"/>' % pic("preroll", pre, "preroll.png"))
    entries.append('<picture name="PrerollBorder" file="%s"/>' % pic("preroll2", border, "preroll2.png"))

    # load progress bar: 724 wide, its fill "begun" slides in from the left inside the mask and
    # starts out of sight, since nothing has loaded when the bar first shows
    bar, fill = progress_bar()
    entries.append('<clip name="AssetFirstPreroll" file="%s">\n    <picture name="begun" file="%s" x="-712" y="4" mask="4 4 716 24"/>\n  </clip>'
                   % (pic("AssetFirstPreroll", bar), pic("AssetFirstPreroll_begun", fill)))

    # browser error screen
    err, up, down = error_screen()
    entries.append('<clip name="AssetError" file="%s">\n    <button name="btn" up="%s" down="%s" x="362" y="520"/>\n  </clip>'
                   % (pic("AssetError", err), pic("AssetError_btn_up", up), pic("AssetError_btn_down", down)))

    # more-games views
    up = W.round_button(64, lambda c, x, y, s: W.icon_cross(c, x, y, s), "red")
    down = W.round_button(64, lambda c, x, y, s: W.icon_cross(c, x, y, s * 0.9), "purple")
    entries.append('<button name="AssetCloseButton" up="%s" down="%s"/>'
                   % (pic("AssetCloseButton_up", up), pic("AssetCloseButton_down", down)))
    entries.append('<picture name="AssetBg1" file="%s"/>' % pic("AssetBg1", games_board(1000, 760)))
    entries.append('<picture name="AssetBg2" file="%s"/>' % pic("AssetBg2", games_board(744, 1000)))
    entries.append('<picture name="AssetPreloader" file="%s"/>' % pic("AssetPreloader", spinner()))
    item, shadow_s, foo = tile_parts()
    entries.append('<picture name="AssetItem" file="%s"/>' % pic("AssetItem", item))
    entries.append('<picture name="AssetShadow" file="%s"/>' % pic("AssetShadow", shadow_s))
    entries.append('<clip name="AssetItemFoo" file="%s">\n    <holder name="img" x="5" y="5" width="140" height="140"/>\n  </clip>'
                   % pic("AssetItemFoo", foo))
    entries.append('<clip name="AssetNotification" file="%s">\n    <text name="txt" x="4" y="8" width="32" height="24" size="18" color="0xFFFFFF" align="center"/>\n  </clip>'
                   % pic("AssetNotification", badge()))
    entries.append('<clip name="AssetUpdateGameButton" file="%s"/>' % pic("AssetUpdateGameButton", W.button(142, 34, "UPDATE", "green", size=16)))
    entries.append('<clip name="AssetNew" file="%s"/>' % pic("AssetNew", new_badge()))

    # the in-game rating prompt: its panel, and three blank buttons whose captions are the
    # framework's rating phrases, drawn by the game in the current language
    entries.append('<picture name="AssetRateBox" file="%s"/>' % pic("AssetRateBox", rating_panel()))
    for name, colour in (("AssetRateBoxRate", "green"), ("AssetRateBoxLater", "blue"), ("AssetRateBoxNever", "red")):
        entries.append('<button name="%s" up="%s" down="%s"/>'
                       % (name, pic(name + "_up", W.button(RATE_BUTTON[0], RATE_BUTTON[1], "", colour)),
                          pic(name + "_down", W.button(RATE_BUTTON[0], RATE_BUTTON[1], "", "gold"))))
    with open(os.path.join(LIB, "library.xml"), "w") as f:
        f.write(HEADER + "<library>\n" + "".join("  %s\n" % e for e in entries) + "</library>\n")


RATE_BUTTON = (184, 64)


def rating_panel():
    w, h = 620, 340
    s, ctx = P.surface(w, h)
    P.shadow(ctx, w, h, lambda c: P.rounded_rect(c, 6, 30, w - 20, h - 42, 26), dx=4, dy=8, radius=6, alpha=0.55)
    W.frame_panel(ctx, 6, 30, w - 20, h - 42, body="parchment", rim_w=12, radius=26, seed=171, grain=False)
    W.ribbon(ctx, w / 2 - 190, 8, 370, 58)
    return s


def preroll():
    s, ctx = P.surface(1024, 768)
    bg = screens.backdrop(1024, 768, grainy=False)
    ctx.set_source_surface(bg, 0, 0)
    ctx.paint()
    screens.title(ctx, 512, 300)
    P.caption(ctx, "LOADING...", 512, 520, 34, top=(1, 1, 0.95), bottom=(0.9, 0.85, 0.7), outline=(0.1, 0.05, 0.1), stroke=3)
    return s


def preroll_border():
    w, h = 512, 768
    s, ctx = P.surface(w, h)
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(P.vgrad(0, h, [(0, (0.03, 0.04, 0.12)), (0.6, (0.08, 0.10, 0.24)), (1, (0.03, 0.03, 0.06))]))
    ctx.fill()
    screens.stars(ctx, w, h * 0.7, 60, 131, 0.6)
    return s


def progress_bar():
    s, ctx = P.surface(724, 32)
    ctx.new_path()
    P.rounded_rect(ctx, 1, 1, 722, 30, 14)
    ctx.set_source_rgba(0.02, 0.02, 0.06, 0.85)
    ctx.fill_preserve()
    for col, lw in ((P.OUTLINE, 2), (P.GOLD[1], 1)):
        ctx.set_source_rgb(*col)
        ctx.set_line_width(lw)
        ctx.stroke_preserve()
    fill = ui.bar(P.GOLD, 716, 24)
    return s, fill


def error_screen():
    s, ctx = P.surface(1024, 768)
    bg = screens.backdrop(1024, 768, grainy=False)
    ctx.set_source_surface(bg, 0, 0)
    ctx.paint()
    W.frame_panel(ctx, 192, 180, 640, 440, body="parchment", rim_w=12, radius=28, seed=141, grain=False)
    W.ribbon(ctx, 322, 200, 380, 62)
    P.caption(ctx, "OOPS!", 512, 231, 40)
    for k, t in enumerate(["The game could not start its graphics.", "Please turn on hardware acceleration",
                           "in your browser, or play the game", "on its own page."]):
        P.caption(ctx, t, 512, 320 + k * 40, 26, top=(0.3, 0.17, 0.06), bottom=(0.3, 0.17, 0.06),
                  outline=(1, 0.96, 0.86), stroke=2, shadow_alpha=0, bold=False)
    up = W.button(300, 76, "PLAY ON THE SITE", "gold", size=26)
    down = W.button(300, 76, "PLAY ON THE SITE", "red", size=26)
    return s, up, down


def games_board(w, h):
    s, ctx = P.surface(w, h)
    W.frame_panel(ctx, 4, 4, w - 8, h - 8, body="navy", rim_w=12, radius=30, seed=151, grain=False)
    W.ribbon(ctx, w / 2 - 170, 14, 340, 46)
    P.caption(ctx, "MORE GAMES", w / 2, 37, 30)
    return s


def spinner():
    s, ctx = P.surface(40, 40)
    import math
    for k in range(12):
        a = k * math.pi / 6
        ctx.new_path()
        ctx.move_to(20 + 9 * math.cos(a), 20 + 9 * math.sin(a))
        ctx.line_to(20 + 17 * math.cos(a), 20 + 17 * math.sin(a))
        ctx.set_source_rgba(1, 0.9, 0.5, 0.2 + 0.8 * k / 11)
        ctx.set_line_width(4)
        ctx.stroke()
    return s


def tile_parts():
    item, ctx = P.surface(150, 170)
    W.frame_panel(ctx, 0, 0, 150, 170, body="wood", rim_w=5, radius=14, corners=False, seed=161, grain=False)
    shadow_s, ctx = P.surface(160, 180)
    P.shadow(ctx, 160, 180, lambda c: P.rounded_rect(c, 2, 2, 150, 170, 14), dx=4, dy=6, radius=5, alpha=0.6)
    foo, ctx = P.surface(150, 170)
    W.frame_panel(ctx, 0, 0, 150, 170, body="wood", rim_w=5, radius=14, corners=False, seed=163, grain=False)
    ctx.new_path()
    P.rounded_rect(ctx, 4, 4, 142, 142, 8)
    ctx.set_source_rgb(*P.GOLD[1])
    ctx.set_line_width(2)
    ctx.stroke()
    return item, shadow_s, foo


def badge():
    s, ctx = P.surface(40, 40)
    P.fill_shape(ctx, lambda c: P.ellipse(c, 20, 20, 18, 18), ((0.5, 0.04, 0.02), (0.9, 0.16, 0.08), (1, 0.6, 0.4)), (2, 2, 36, 36))
    return s


def new_badge():
    s, ctx = P.surface(64, 64)
    P.fill_shape(ctx, lambda c: P.star_path(c, 32, 32, 30, 22, 12), ((0.5, 0.04, 0.02), (0.9, 0.16, 0.08), (1, 0.6, 0.4)), (2, 2, 60, 60))
    P.caption(ctx, "NEW", 32, 32, 18, top=(1, 1, 1), bottom=(1, 0.9, 0.6), outline=P.OUTLINE, stroke=2)
    return s
