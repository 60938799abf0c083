# Checks the shipped atlases the way the game reads them: every texture prefix that the layout
# table, the unit clips, the board and the battle ask for answers exactly its own frames (first
# atlas in load order wins), at both scales; x1 pages are exactly half of x2; pages fit 2048;
# and the layout table keeps its records and the positions the game reads directly.
import os
import re
import sys
import xml.etree.ElementTree as ET

import numpy as np
from PIL import Image

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.getcwd()
ATLASES = ["assets_1", "assets_2", "assets_3", "assets_4", "units_1"]
FRAME = re.compile(r"^(.*?)(\d{4})$")

# Prefixes the game asks for without a layout record of their own.
BATTLE_EXTRA = ["AssetFieldPuzzle", "AssetGamePanelDown", "AssetLimiter", "AssetMedalNumber", "AssetMagicVampire1",
                "AssetMagicVampire2", "AssetPuzzleBoxBlick", "AssetPuzzleBoxBomb", "AssetMedalWater", "AssetMedalFire",
                "AssetMedalEarth", "AssetMedalAttack", "AssetMedalDefense", "AssetMedalVampire", "AssetDeathUnits"]
BOARD_KINDS = ["AssetPuzzleBoxAttack", "AssetPuzzleBoxBlue", "AssetPuzzleBoxGreen", "AssetPuzzleBoxYellow",
               "AssetPuzzleBoxDefence", "AssetPuzzleBoxEvil", "AssetPuzzleBoxUni", "AssetPuzzleBoxFreez"]
# Drawn by the unit and board modules; their absence is reported apart while that art is not in.
UNIT_OWNED = re.compile(r"^(Unit|AssetPuzzleBox|AssetSelectBox|AssetMedal(Water|Fire|Earth|Attack|Defense|Vampire)$|"
                        r"AssetLimiter|AssetMagic(Attack|Water|Vampire)|AssetScreenGameBG|AssetDeathUnits)")
FRAMES = {"AssetBtnSound": 2, "AssetBtnMusic": 2, "AssetSlot": 2, "AssetButtonDeleteSlot": 2, "AvatarsNoBorder": 7,
          "AssetLevelButton": 3, "AssetTurn": 3, "SpellIcons": 9, "AssetHelpSpellImg": 9, "AssetManaLine": 3,
          "AssetMagicIndicator": 4, "AssetShopIndicator": 4, "AssetMedalLevel": 5, "AssetMedalNumber": 4}
AT_LEAST = {"AssetShopFrame": 4}

passed = failed = 0


def check(ok, what):
    global passed, failed
    if ok:
        passed += 1
    else:
        failed += 1
        print("FAIL:", what)


def load():
    atlases = []
    for a in ATLASES:
        xml = os.path.join(ROOT, "assets", "dep", "xml", a + ".xml")
        root = ET.parse(xml).getroot()
        subs = {}
        for e in root.iter("SubTexture"):
            vals = {k: int(e.get(k)) for k in ("x", "y", "width", "height", "frameX", "frameY", "frameWidth", "frameHeight")}
            subs[e.get("name")] = vals
        atlases.append((a, subs))
    return atlases


def premul(path):
    a = np.asarray(Image.open(path).convert("RGBA"), dtype=np.float64) / 255.0
    a[:, :, :3] *= a[:, :, 3:4]
    return a


def check_pages(atlases):
    for a, subs in atlases:
        x2 = os.path.join(ROOT, "assets", "dep", "png", "x2", a + ".png")
        x1 = os.path.join(ROOT, "assets", "dep", "png", "x1", a + ".png")
        i2, i1 = Image.open(x2), Image.open(x1)
        check(i2.width <= 2048 and i2.height <= 2048, "%s page %dx%d within 2048" % (a, i2.width, i2.height))
        check(i1.size == (i2.width // 2, i2.height // 2) and i2.width % 2 == 0 and i2.height % 2 == 0,
              "%s x1 page is exactly half of x2 (%s vs %s)" % (a, i1.size, i2.size))
        bad = [n for n, v in subs.items() if any(x % 2 for x in v.values())]
        check(not bad, "%s: every x2 value even so x1 is exactly half (odd: %s)" % (a, bad[:5]))
        outside = [n for n, v in subs.items() if v["x"] < 0 or v["y"] < 0 or v["x"] + v["width"] > i2.width
                   or v["y"] + v["height"] > i2.height or v["width"] <= 0 or v["height"] <= 0]
        check(not outside, "%s: sub-textures inside the page (%s)" % (a, outside[:5]))
        frames = [n for n, v in subs.items() if v["frameX"] > 0 or v["frameY"] > 0
                  or -v["frameX"] + v["width"] > v["frameWidth"] or -v["frameY"] + v["height"] > v["frameHeight"]]
        check(not frames, "%s: trimmed pictures lie inside their frames (%s)" % (a, frames[:5]))
        rects = sorted((v["x"], v["y"], v["x"] + v["width"], v["y"] + v["height"], n) for n, v in subs.items())
        overlap = []
        for i, r in enumerate(rects):
            for s in rects[i + 1:]:
                if s[0] >= r[2]:
                    break
                if s[1] < r[3] and r[1] < s[3]:
                    overlap.append((r[4], s[4]))
        check(not overlap, "%s: no two sub-textures overlap (%s)" % (a, overlap[:3]))
        p2, p1 = premul(x2), premul(x1)
        h, w = p1.shape[:2]
        avg = p2[:h * 2, :w * 2].reshape(h, 2, w, 2, 4).mean(axis=(1, 3))
        check(np.abs(avg - p1).max() <= 3.0 / 255, "%s: x1 pixels are the 2 x 2 average of x2" % a)


# Positions that the game reads straight from the table, and the styles other code relies on.
FIXED = {"FieldPuzzle": (282, 313), "BlackPanelLeft": (0.4, 625.5), "BlackPanelRight": (738.6, 625.5),
         "help_arrow_left": (120, 146), "help_arrow_right": (618, 147), "AssetBackBg": (-0.45, 0),
         "gameButtonHelp": (958, 6), "GameButtonHelp": (263.95, 482.3)}
DECIMALS = re.compile(r"^-?\d+(\.\d{1,2})?$")


def check_layout():
    root = ET.parse(os.path.join(ROOT, "data", "layout", "elements.xml")).getroot()
    recs = list(root)
    keys = [e.get("key") for e in recs]
    check(len(recs) == 391 and len(set(keys)) == 391, "layout: 391 records with distinct keys (%d, %d)" % (len(recs), len(set(keys))))
    pics = [e for e in recs if e.tag == "picture"]
    texts = [e for e in recs if e.tag == "text"]
    check(len(pics) == 327 and len(texts) == 64 and len(pics) + len(texts) == len(recs),
          "layout: 327 picture and 64 text records (%d, %d)" % (len(pics), len(texts)))
    check(all(("_tf" in e.get("key")) == (e.tag == "text") for e in recs), "layout: text records are the keys with _tf")
    bad = [e.get("key") for e in pics if not e.get("texture") or not DECIMALS.match(e.get("x", "")) or not DECIMALS.match(e.get("y", ""))]
    check(not bad, "layout: picture records have a texture and a position (%s)" % bad[:3])
    fields = ("size", "align", "color", "x", "y", "width", "height", "bold")
    bad = [e.get("key") for e in texts if any(e.get(f) is None for f in fields) or e.get("align") not in ("left", "center", "right")
           or int(e.get("size")) not in (12, 18, 20, 25, 28, 29, 35, 40, 45) or e.get("bold") != "false"]
    check(not bad, "layout: text styles are complete (%s)" % bad[:3])
    by = {e.get("key"): e for e in recs}
    for k, (x, y) in FIXED.items():
        e = by.get(k)
        check(e is not None and float(e.get("x")) == x and float(e.get("y")) == y, "layout: %s stands at (%s, %s)" % (k, x, y))
    for n in range(1, 23):
        check(("level%d" % n) in by, "layout: record level%d" % n)


def layout_prefixes():
    root = ET.parse(os.path.join(ROOT, "data", "layout", "elements.xml")).getroot()
    return sorted({e.get("texture") for e in root if e.tag == "picture"})


def answer(atlases, prefix):
    """What the game gets for a prefix: matches of the first atlas that has any, by lower-cased name."""
    for a, subs in atlases:
        m = [n for n in subs if n.startswith(prefix)]
        if m:
            return a, sorted(m, key=str.lower)
    return None, []


def member(name, prefix):
    return name == prefix or (FRAME.match(name) is not None and FRAME.match(name).group(1) == prefix)


def main():
    atlases = load()
    check_pages(atlases)
    check_layout()
    everything = {}
    for a, subs in atlases:
        for n in subs:
            check(n not in everything, "%s is in one atlas only (%s and %s)" % (n, everything.get(n), a))
            everything[n] = a
    unit_art = bool(atlases[-1][1])
    queries = set(layout_prefixes()) | set(BATTLE_EXTRA) | set(BOARD_KINDS) | {k + "Dead" for k in BOARD_KINDS} | {"AssetSelectBox"}
    waiting = []
    for q in sorted(queries):
        atlas, got = answer(atlases, q)
        if not got and not unit_art and UNIT_OWNED.match(q):
            waiting.append(q)
            continue
        own = sorted([n for n in everything if member(n, q)], key=str.lower)
        check(bool(got), "prefix %s answers some frames" % q)
        if not got:
            continue
        check(got == own, "prefix %s answers exactly its own frames from %s (got %s, own %s)" % (q, atlas, got[:4], own[:4]))
        numbered = [n for n in own if n != q]
        if numbered:
            want = ["%s%04d" % (q, i) for i in range(len(numbered))]
            check(numbered == want and q not in own, "prefix %s frames run 0000..%04d without a bare picture" % (q, len(numbered) - 1))
        if q in FRAMES:
            check(len(got) == FRAMES[q], "prefix %s has %d frames (has %d)" % (q, FRAMES[q], len(got)))
        if q in AT_LEAST:
            check(len(got) >= AT_LEAST[q], "prefix %s has at least %d frames" % (q, AT_LEAST[q]))
    help_pages = len(answer(atlases, "AssetHelpImg")[1])
    check(help_pages > 0 and help_pages == len(answer(atlases, "AssetRadioButtons")[1]),
          "help pages and page dots have the same count")
    lib = ET.parse(os.path.join(ROOT, "data", "library", "library.xml")).getroot()
    classes = {e.get("name"): e for e in lib}
    for c in ("AssetError", "AssetFirstPreroll", "AssetCloseButton", "AssetBg1", "AssetBg2", "AssetPreloader", "AssetItem",
              "AssetShadow", "AssetNotification", "AssetItemFoo", "AssetUpdateGameButton", "AssetNew"):
        check(c in classes, "library class %s exists" % c)
    for c, child in (("AssetError", "btn"), ("AssetFirstPreroll", "begun"), ("AssetNotification", "txt"), ("AssetItemFoo", "img")):
        check(c in classes and any(k.get("name") == child for k in classes[c]), "library class %s has its child %s" % (c, child))
    files = [v for e in lib.iter() for k, v in e.attrib.items() if k in ("file", "up", "down")]
    missing = [f for f in files if not os.path.exists(os.path.join(ROOT, "data", "library", f))]
    check(not missing, "library pictures exist (%s)" % missing[:3])
    for f in ("preroll/preroll.png", "preroll/preroll2.png"):
        check(os.path.exists(os.path.join(ROOT, "assets", f)), "device picture %s exists" % f)
    if waiting:
        print("skipped %d unit and board prefixes: their art is not generated on this branch yet" % len(waiting))
    print("%d passed, %d failed" % (passed, failed))
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
