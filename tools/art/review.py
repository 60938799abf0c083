# Review sheets for people: every atlas page on a checkerboard, and every screen and popup drawn
# from its layout records with the packed art (build/art/). Nothing here is shipped.
import os
import xml.etree.ElementTree as ET

import numpy as np
from PIL import Image, ImageDraw

import paint as P

OUT = os.path.join(P.ROOT, "build", "art")
LAYOUT = os.path.join(P.ROOT, "data", "layout", "elements.xml")


def checker(w, h, c=16):
    y, x = np.mgrid[0:h, 0:w]
    v = np.where(((x // c) + (y // c)) % 2 == 0, 0.55, 0.45).astype(np.float32)
    return np.dstack([v, v, v, np.ones_like(v)])


def over(dst, src_premul, x=0, y=0):
    h, w = src_premul.shape[:2]
    H, W = dst.shape[:2]
    x0, y0, x1, y1 = max(0, x), max(0, y), min(W, x + w), min(H, y + h)
    if x0 >= x1 or y0 >= y1:
        return
    s = src_premul[y0 - y:y1 - y, x0 - x:x1 - x]
    d = dst[y0:y1, x0:x1]
    d[:] = s + d * (1 - s[:, :, 3:4])


def save(img, path, scale=1.0):
    a = np.clip(img[:, :, :3], 0, 1)
    im = Image.fromarray((a * 255 + 0.5).astype(np.uint8), "RGB")
    if scale != 1.0:
        im = im.resize((int(im.width * scale), int(im.height * scale)), Image.LANCZOS)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    im.save(path)


def sheets(pages, pictures, where):
    for atlas, page in pages.items():
        h, w = page.shape[:2]
        img = checker(w, h)
        over(img, page)
        save(img, os.path.join(OUT, "atlas_%s.png" % atlas), scale=min(1.0, 1024 / max(w, h)))


def layout():
    recs = {}
    for e in ET.parse(LAYOUT).getroot():
        recs[e.get("key")] = e
    return recs


def frames_of(pictures, prefix):
    names = sorted([n for n in pictures if n.startswith(prefix)], key=str.lower)
    return [pictures[n] for n in names]


# Screens: (name, [(key, frame, mirrored)]) ; popups: (name, backdrop screen, [(key, frame, mirrored)])
SCREENS = [
    ("main_menu", ["AssetScreenMainMenu_bg", "MainMenuMoreGame", "MainMenuTopScore", "AssetButtonNewgameBig",
                   "BtnCredits", "MenuButtonSound", ("MenuButtonMusic", 1)]),
    ("slots", ["AssetBackBg", "SlotDragonLeft", ("SlotDragonRight", 0, True), "SlotPanelDown", "SlotKoronaTop",
               "SlotKoronaDown", "SlotBtnExit", ("PlacePortraitSlot1", 0), ("AssetSlot1", 1), "AssetSlot2",
               ("PlacePortraitSlot3", 2), ("AssetSlot3", 1), "AssetButtonDeleteSlot1", ("AssetButtonDeleteSlot3", 1),
               ("ScreenSlot_tf_level_value1", "LEVEL 4"), ("ScreenSlot_tf_money_value1", "1250"),
               ("ScreenSlot_tf_empty2", "NEW GAME"), ("ScreenSlot_tf_level_value3", "LEVEL 17"),
               ("ScreenSlot_tf_money_value3", "0")]),
    ("side_select", ["AssetBackBg"] + sum([[("Avatar%d" % n, n - 1), "FrameAvatar%d" % n,
                                             ["AssetRockGreen", "AssetRockRed", "AssetRockBlue"][n - 1],
                                             ("ScreenClass_tf_avatar%d" % n, ["HUMAN", "ORK", "ELF"][n - 1]),
                                             ("AssetLifeLineLeft%d" % n, 0, False, 0.5 + 0.2 * n),
                                             ("AssetDefenseLineLeft%d" % n, 0, False, 0.9 - 0.15 * n),
                                             ("AssetAttackLineLeft%d" % n, 0, False, 0.5 + 0.1 * n)] for n in (1, 2, 3)], [])
     + ["SlotBtnExit"]),
    ("map", ["AssetBackBg", "AssetBgMap", "AssetBgPanelForButton", "MapButtonExit"]
     + [("level%d" % i, 1 if i < 7 else (2 if i == 7 else 0)) for i in range(1, 23)]
     + ["ButtonShop", "ButtonMedals", "AlertShop", "AlertMedals", ("AssetFinger@level7", 0)]),
    ("spell_shop", ["AssetScreenShopMagic_bg", "shop_btnClose", "shop_btnReset", ("ScreenShop_tf_reset", "RESET"),
                    ("ScreenShop_tf_moneyAll", "2450"), ("shopSpellIcon1", 0), ("shopSpellIcon2", 4), ("shopSpellIcon3", 8),
                    "shopSpellHelp1", "shopSpellHelp2", "shopSpellHelp3"]
     + [("frame%d" % i, (i % 3) if i in (0, 4, 8) else 3) for i in range(9)]
     + [("ScreenShop_tf_money%d" % i, str([0, 550, 750, 1000][(i * 7) % 4])) for i in range(9)]
     + [("ScreenShop_tf_value%d" % i, str(3 + i % 4)) for i in (0, 2, 3, 5, 6, 8)]
     + [("level_indicator%d" % i, i % 4) for i in range(9)] + ["btnbuy%d" % i for i in range(9)]),
    ("medal_shop", ["AssetBackBg", "SlotDragonLeft", ("SlotDragonRight", 0, True), "AssetBgPanelDown2",
                    "AssetBgPanelForMoney", "AssetBgPanelForButton2", "AssetMedals", "medal_btnClose", "medal_btnReset",
                    ("SceenMedalsUpgrades_tf_moneyAll", "1800"), ("ScreenShop_tf_reset", "RESET")]
     + sum([[("medal_indicator%d" % i, i % 5), ("SceenMedalsUpgrades_tf_money%d" % i, str(550 + 100 * i)),
             "medal_btnbuy%d" % i] for i in range(6)], [])),
    ("credits", ["AssetBackBg", "CreditsDragonLeft", ("CreditsDragonRight", 0, True), "credits_btnClose",
                 "CreditsPanelDown", "CreditsKoronaDown", ("ScreenCredits_tf_header", "CREDITS"),
                 ("ScreenCredits_tf_credits1", "PRODUCERS"), ("ScreenCredits_tf_credits2", "ANNA MARSH & TOM REED"),
                 ("ScreenCredits_tf_credits3", "PROGRAMMING"), ("ScreenCredits_tf_credits4", "OLEG VANE"),
                 ("ScreenCredits_tf_credits5", "ART WORK & ANIMATION"), ("ScreenCredits_tf_credits6", "LIA STORM"),
                 ("ScreenCredits_tf_credits8", "SOUND & MUSIC"), ("ScreenCredits_tf_credits9", "PETER GALE"), "CreditsLogo"]),
    ("final_victory", ["AssetScreenVictory_bg", "btnVictoryPlay"]),
    ("battle", ["AssetScreenGameBG1", "AssetScreenGameBG1_front", ("AvatarLeft", 0), ("AvatarRight", 6, True, 1, True),
                "GameInterfaceLeft", ("GameInterfaceRight", 0, True), ("AssetTurnLeft", 1), ("AssetTurnRight", 0, True),
                ("Mana1_left", 0, False, 0.6), ("Mana2_left", 1, False, 0.3), ("Mana3_left", 2, False, 1.0),
                ("Mana1_right", 0, False, 0.2), ("Mana2_right", 1, False, 0.8), ("Mana3_right", 2, False, 0.5),
                ("AssetLifeLineLeft", 0, False, 0.8), ("AssetLifeLineRight", 0, True, 0.6, 200),
                ("AssetDefenseLineLeft", 0, False, 0.5), ("AssetDefenseLineRight", 0, True, 0.7, 200),
                ("AssetAttackLineLeft", 0, False, 0.6), ("AssetAttackLineRight", 0, True, 0.4, 200),
                "GamePanelDown", "GamePanelDownRight", ("SpellIcon1_left", 0), ("SpellIcon2_left", 4), ("SpellIcon3_left", 8),
                ("SpellIcon1_right", 3), ("SpellIcon2_right", 7), ("SpellIcon3_right", 2),
                ("IndLevel1_left", 1), ("IndLevel2_left", 2), ("IndLevel3_left", 3), ("IndLevel1_right", 0),
                ("IndLevel2_right", 1), ("IndLevel3_right", 2), "FieldPuzzle", "@board", "stonesLeft", "stonesRight",
                "GameButtonSound", "GameButtonMusic", "gameButtonHelp", "GameButtonExit",
                ("ScreenGame_tfLiveLeft", "96"), ("ScreenGame_tfDefenseLeft", "12"), ("ScreenGame_tfAttackLeft", "30"),
                ("ScreenGame_tfLiveRight", "80"), ("ScreenGame_tfDefenseRight", "15"), ("ScreenGame_tfAttackRight", "22"),
                ("ScreenGame_tfMana1_left", "7 / 12"), ("ScreenGame_tfMana2_left", "3 / 12"), ("ScreenGame_tfMana3_left", "18 / 18"),
                ("ScreenGame_tfMana1_right", "2 / 12"), ("ScreenGame_tfMana2_right", "10 / 14"), ("ScreenGame_tfMana3_right", "6 / 12")]),
]
POPUPS = [
    ("popup_help", "battle", ["help_bg", ("PopupHelp_tf_header", "HELP"), "help_close", ("help_arrow_left", 0, True),
                              ("help_arrow_left@help_arrow_right", 0), ("help_images", 0), ("help_radioButtons", 0)]),
    ("popup_help2", "battle", ["help_bg", ("PopupHelp_tf_header", "HELP"), "help_close", ("help_arrow_left", 0, True),
                               ("help_arrow_left@help_arrow_right", 0), ("help_images", 1), ("help_radioButtons", 1)]),
    ("popup_help3", "battle", ["help_bg", ("PopupHelp_tf_header", "HELP"), "help_close", ("help_arrow_left", 0, True),
                               ("help_arrow_left@help_arrow_right", 0), ("help_images", 2), ("help_radioButtons", 2)]),
    ("popup_help4", "battle", ["help_bg", ("PopupHelp_tf_header", "HELP"), "help_close", ("help_arrow_left", 0, True),
                               ("help_arrow_left@help_arrow_right", 0), ("help_images", 3), ("help_radioButtons", 3)]),
    ("popup_help5", "battle", ["help_bg", ("PopupHelp_tf_header", "HELP"), "help_close", ("help_arrow_left", 0, True),
                               ("help_arrow_left@help_arrow_right", 0), ("help_images", 4), ("help_radioButtons", 4)]),
    ("popup_spell_help", "spell_shop", ["help_spell_bg", ("PopupHelpSpell_tf_header", "HELP"), "help_spell_close",
                                        ("help_spell_images", 5)]),
    ("popup_victory", "battle", ["AssetFormVictoryBg", "VApple", "VGooglePlay", "victory_btn_more_games",
                                 "victory_btn_continue", "victory_btn_map", "victory_btn_replay",
                                 ("PopupVictory_tf_header", "VICTORY"), ("PopupVictory_tf_money", "340")]),
    ("popup_fail", "battle", ["AssetFormFailBg", ("PopupFail_tf_header", "FAIL"), "FApple", "FGooglePlay",
                              "fail_btn_more_games", "fail_btn_continue", "fail_btn_map", "fail_btn_replay"]),
]


def draw_items(canvas, items, recs, pictures, ox=0, oy=0, want_bounds=False):
    bounds = []
    for it in items:
        if isinstance(it, str):
            it = (it,)
        key = it[0]
        if key == "@board":
            board(canvas, pictures)
            continue
        place_key = key
        if "@" in key:
            key, place_key = key.split("@")
        rec = recs.get(key)
        if rec is None:
            print("mock-up: no record", key)
            continue
        if rec.tag == "text":
            text = it[1] if len(it) > 1 else key
            txt(canvas, rec, text, ox, oy)
            x, y = float(rec.get("x")), float(rec.get("y"))
            bounds.append((x, y, x + float(rec.get("width")), y + float(rec.get("height"))))
            continue
        frame = it[1] if len(it) > 1 else 0
        mirrored = it[2] if len(it) > 2 else False
        sx = it[3] if len(it) > 3 else 1.0
        shift = it[4] if len(it) > 4 else False
        fr = frames_of(pictures, rec.get("texture"))
        if not fr:
            print("mock-up: no texture", rec.get("texture"))
            continue
        p = fr[min(frame, len(fr) - 1)]
        img = p.rgba
        if sx != 1.0:
            w = max(2, int(p.fw * sx))
            im = Image.fromarray((img * 255).astype(np.uint8), "RGBA").resize((w, p.fh), Image.BILINEAR)
            img = np.asarray(im, dtype=np.float32) / 255.0
        if key.startswith("PlacePortraitSlot"):
            im = Image.fromarray((img * 255).astype(np.uint8), "RGBA").resize((238, 172), Image.BILINEAR)
            img = np.asarray(im, dtype=np.float32) / 255.0
        if key.startswith("AssetFinger"):
            lr = recs[place_key]
            x, y = float(lr.get("x")), float(lr.get("y")) - p.fh
        else:
            pr = recs[place_key]
            x, y = float(pr.get("x")), float(pr.get("y"))
        w = img.shape[1]
        if mirrored:
            img = img[:, ::-1]
            if shift is True:
                x += p.fw * sx
            elif shift:
                x += shift
            x -= w
        bounds.append((x, y, x + w, y + img.shape[0]))
        over(canvas, img, int(round(x + ox)), int(round(y + oy)))
    return bounds


def txt(canvas, rec, text, ox, oy):
    x, y = float(rec.get("x")) + ox, float(rec.get("y")) + oy
    w, h = int(float(rec.get("width"))), int(float(rec.get("height")))
    size = int(rec.get("size"))
    colour = int(rec.get("color"), 16)
    f = P.font(size, bold=False)
    img = Image.new("RGBA", (w + 2, h + 2), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    l, t, r, b = f.getbbox(text)
    tw = r - l
    while tw > w and size > 6:
        size -= 1
        f = P.font(size, bold=False)
        l, t, r, b = f.getbbox(text)
        tw = r - l
    asc, desc = f.getmetrics()
    tx = {"left": 2, "center": (w - tw) / 2, "right": w - tw - 2}[rec.get("align")] - l
    ty = (h - (asc + desc)) / 2
    d.text((tx, ty), text, font=f, fill=((colour >> 16) & 255, (colour >> 8) & 255, colour & 255, 255))
    a = np.asarray(img, dtype=np.float32) / 255.0
    a[:, :, :3] *= a[:, :, 3:4]
    over(canvas, a, int(round(x)), int(round(y)))


def board(canvas, pictures):
    kinds = ["AssetPuzzleBoxAttack", "AssetPuzzleBoxBlue", "AssetPuzzleBoxGreen", "AssetPuzzleBoxYellow",
             "AssetPuzzleBoxDefence", "AssetPuzzleBoxEvil"]
    dark = np.zeros((429, 429, 4), np.float32)
    dark[:, :, 3] = 1
    over(canvas, dark, 299, 328)
    for r in range(6):
        for c in range(6):
            fr = [pictures[n] for n in sorted(pictures) if n == kinds[(r * 7 + c * 3 + r * c) % 6]
                  or n.startswith(kinds[(r * 7 + c * 3 + r * c) % 6] + "0")]
            if fr:
                over(canvas, fr[0].rgba, 299 + c * 71, 328 + r * 71)


def mockups(pictures):
    recs = layout()
    rendered = {}
    for name, items in SCREENS:
        canvas = np.zeros((768, 1024, 4), np.float32)
        canvas[:, :, 3] = 1
        draw_items(canvas, items, recs, pictures)
        rendered[name] = canvas
        save(canvas, os.path.join(OUT, "screen_%s.png" % name))
    for name, back, items in POPUPS:
        canvas = rendered[back].copy()
        canvas[:, :, :3] *= 0.3
        layer = np.zeros((900, 1200, 4), np.float32)
        bounds = draw_items(layer, items, recs, pictures, ox=100, oy=100)
        x0 = min(b[0] for b in bounds)
        y0 = min(b[1] for b in bounds)
        x1 = max(b[2] for b in bounds)
        y1 = max(b[3] for b in bounds)
        W, H = x1 - x0, y1 - y0
        # The popup layer pivots its panel on the half of its bounding box's size, then centres it.
        px, py = 512 - W / 2, 384 - H / 2
        over(canvas, layer, int(round(px - 100)), int(round(py - 100)))
        save(canvas, os.path.join(OUT, "screen_%s.png" % name))
