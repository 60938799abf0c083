# Contact sheets and a mock battle scene of the battle art, for looking at it before packing:
# writes build/art/preview/*.png. Run with /usr/bin/python3 tools/art/preview_battle.py [module...]
import os
import re
import sys

import cairo

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
OUT = os.path.join(ROOT, "build", "art", "preview")

import battle_common as C  # noqa: E402


def collect(mods):
    pics = {}
    hints = {}
    for m in mods:
        mod = __import__(m)

        def emit(name, s, atlas=None):
            assert name not in pics, name
            assert s.get_width() % 2 == 0 and s.get_height() % 2 == 0, name
            pics[name] = s
            hints[name] = atlas
        mod.generate(emit)
    return pics, hints


def groups(pics):
    g = {}
    for n in sorted(pics):
        m = re.match(r"^(.*?)(\d{4})$", n)
        g.setdefault(m.group(1) if m else n, []).append(n)
    return g


def checker(ctx, w, h, c1=(0.55, 0.6, 0.55), c2=(0.5, 0.55, 0.5), k=16):
    ctx.set_source_rgb(*c1)
    ctx.paint()
    ctx.set_source_rgb(*c2)
    for y in range(0, h, k):
        for x in range((y // k) % 2 * k, w, 2 * k):
            ctx.rectangle(x, y, k, k)
    ctx.fill()


def sheet(pics, names_by_row, path, scale=1.0, label=True, bg=None):
    rows = []
    for row in names_by_row:
        ws = [pics[n].get_width() * scale for n in row]
        hs = [pics[n].get_height() * scale for n in row]
        rows.append((row, ws, max(hs) if hs else 0))
    W = int(max(sum(ws) + 6 * len(ws) for _, ws, _ in rows)) + 10
    H = int(sum(h + 8 for _, _, h in rows)) + 10
    s = cairo.ImageSurface(cairo.FORMAT_ARGB32, W, H)
    ctx = cairo.Context(s)
    if bg:
        ctx.set_source_rgb(*bg)
        ctx.paint()
    else:
        checker(ctx, W, H)
    y = 5
    for row, ws, h in rows:
        x = 5
        for n, w in zip(row, ws):
            ctx.save()
            ctx.translate(x, y)
            ctx.scale(scale, scale)
            ctx.rectangle(0, 0, pics[n].get_width(), pics[n].get_height())
            ctx.set_source_rgba(1, 1, 1, 0.08)
            ctx.fill()
            ctx.set_source_surface(pics[n], 0, 0)
            ctx.paint()
            ctx.restore()
            x += w + 6
        y += h + 8
    os.makedirs(OUT, exist_ok=True)
    s.write_to_png(path)
    print("wrote", path)


def shelf_fits(sizes, page=2048, pad=2):
    """A pessimistic shelf packing: True when every trimmed rectangle fits one page."""
    sizes = sorted(sizes, key=lambda s: (-s[1], -s[0]))
    x = y = shelf = 0
    for w, h in sizes:  # gaps between pictures only, none at the page's edges
        if x + w > page:
            y += shelf + pad
            x = shelf = 0
        if y + h > page:
            return False, y
        x += w + pad
        shelf = max(shelf, h)
    return True, y + shelf


def trimmed(s):
    b = C.content_box(s)
    if b is None:
        return 2, 2
    x0, y0 = b[0] // 2 * 2, b[1] // 2 * 2
    return C.even(b[2]) - x0, C.even(b[3]) - y0


def budget(pics, hints):
    per = {}
    for n, s in pics.items():
        per.setdefault(hints[n], []).append(trimmed(s))
    for atlas, sizes in sorted(per.items(), key=lambda kv: str(kv[0])):
        area = sum(w * h for w, h in sizes)
        ok, used = shelf_fits(sizes)
        print("%-9s %4d pictures, %.2f Mtexels trimmed (%.0f%% of a page), shelf pack %s (height %d)"
              % (atlas, len(sizes), area / 1e6, 100 * area / 2048 ** 2, "fits" if ok else "DOES NOT FIT", used))


def first(pics, g, prefix):
    names = g.get(prefix)
    return pics[names[0]] if names else None


def battle_mock(pics, left="Human", right="Evil", bg=1, action_left="idle", path=None):
    import units as U
    g = groups(pics)
    s = cairo.ImageSurface(cairo.FORMAT_ARGB32, 1024, 768)
    ctx = cairo.Context(s)
    ctx.set_source_rgb(0.2, 0.25, 0.2)
    ctx.paint()
    b = first(pics, g, "AssetScreenGameBG%d" % bg)
    if b:
        ctx.set_source_surface(b, 0, 0)
        ctx.paint()

    def cluster_width(race):
        xs0, xs1 = [], []
        for kind in U.KINDS:
            ox, _ = U.OFFSETS[race][kind][0]
            w = pics["Unit%s%s_idle10000" % (race, kind)].get_width()
            xs0.append(ox)
            xs1.append(ox + w)
        return max(xs1) - min(xs0)

    for side, race in (("left", left), ("right", right)):
        width = cluster_width(race)
        spacing = 20 if race == "Ork" else -20
        x = 492 if side == "left" else 532
        for ci in range(5):
            for kind in U.KINDS:
                a = "idle1" if ci == 0 else "idle2"
                if ci == 0 and action_left != "idle":
                    a = action_left
                i = U.ACTIONS.index(a)
                ox, oy = U.OFFSETS[race][kind][i]
                oy -= U.lift_of(kind)
                names = g["Unit%s%s_%s" % (race, kind, a)]
                fr = pics[names[min(len(names) - 1, 3)]]
                ctx.save()
                ctx.translate(x, 110)
                if side == "right":
                    ctx.scale(-1, 1)
                ctx.set_source_surface(fr, ox, oy)
                ctx.paint()
                ctx.restore()
            x = x - (width + spacing) if side == "left" else x + (width + spacing)
    f = first(pics, g, "AssetScreenGameBG%d_front" % bg)
    if f:
        ctx.set_source_surface(f, 0, 0)
        ctx.paint()
    # the board
    ctx.rectangle(299, 328, 429, 429)
    ctx.set_source_rgba(0, 0, 0, 0.55)
    ctx.fill()
    kinds = ["Attack", "Defence", "Yellow", "Blue", "Green", "Evil", "Uni", "Freez"]
    order = [0, 3, 4, 2, 1, 5]
    for r in range(6):
        for c in range(6):
            k = kinds[order[(r * 2 + c * 3 + r * c) % 6]] if (r, c) not in ((2, 2), (3, 4)) else \
                ("Uni" if (r, c) == (2, 2) else "Freez")
            p = first(pics, g, "AssetPuzzleBox" + k)
            if p:
                ctx.set_source_surface(p, 299 + c * 71, 328 + r * 71)
                ctx.paint()
    sel = first(pics, g, "AssetSelectBox")
    if sel:
        ctx.set_source_surface(sel, 299 + 71, 328 + 71)
        ctx.paint()
    s.write_to_png(path)
    print("wrote", path)


def main():
    mods = sys.argv[1:] or [m for m in ("battlebg", "board", "units") if os.path.exists(os.path.join(HERE, m + ".py"))]
    pics, hints = collect(mods)
    g = groups(pics)
    budget(pics, hints)
    os.makedirs(OUT, exist_ok=True)
    if "units" in mods:
        import units as U
        for race in U.RACES:
            rows = []
            for kind in U.KINDS:
                row = []
                for a in U.ACTIONS:
                    row += g["Unit%s%s_%s" % (race, kind, a)]
                rows.append(row)
            sheet(pics, rows, os.path.join(OUT, "units_%s.png" % race))
        sheet(pics, [g["AssetDeathUnits"]], os.path.join(OUT, "deathunits.png"))
    if "board" in mods:
        rows = [[n for n in g[k]] for k in sorted(g) if k.startswith("AssetPuzzleBox") and not k.endswith("Dead")]
        rows = [[n for r in rows for n in r]]
        rows += [g[k] for k in sorted(g) if k.endswith("Dead")]
        rows += [g["AssetSelectBox"][:20]]
        sheet(pics, rows, os.path.join(OUT, "board.png"), bg=(0.08, 0.08, 0.1))
        rows = [[g[k][0] for k in sorted(g) if k.startswith("AssetMedal")] + g["AssetLimiter"]]
        rows += [g[k] for k in sorted(g) if k.startswith("AssetMagic")]
        sheet(pics, rows, os.path.join(OUT, "spells.png"), scale=0.6)
    if "battlebg" in mods:
        for i in range(1, 6):
            sheet(pics, [["AssetScreenGameBG%d" % i], ["AssetScreenGameBG%d_front" % i]],
                  os.path.join(OUT, "bg%d.png" % i), scale=0.5)
    if "units" in mods:
        pairs = [("Human", "Evil", 1), ("Ork", "Elf", 2), ("Elf", "Human", 3), ("Human", "Ork", 4),
                 ("Elf", "Evil", 5)]
        for left, right, bg in pairs:
            battle_mock(pics, left, right, bg, path=os.path.join(OUT, "battle_%s_%s.png" % (left, right)))
        battle_mock(pics, "Ork", "Human", 1, "attack1", os.path.join(OUT, "battle_attack.png"))


if __name__ == "__main__":
    main()
