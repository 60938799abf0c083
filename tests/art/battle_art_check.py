# Checks of the battle art modules (tools/art/units.py, board.py, battlebg.py); see battle_art.test.sh.
import hashlib
import os
import re
import subprocess
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
ART = os.path.join(ROOT, "tools", "art")
sys.path.insert(0, ART)

ATLASES = ["assets_1", "assets_2", "assets_3", "assets_4", "units_1"]
RACES = ["Human", "Ork", "Elf", "Evil"]
KINDS = ["Tank1", "Warrior1", "Axe1", "Archer1"]
ACTIONS = ["idle1", "idle2", "attack1", "block1", "death1", "walk1"]
BLOCKS = ["Attack", "Defence", "Yellow", "Blue", "Green", "Evil", "Uni", "Freez"]
FRAME = re.compile(r"^(.*?)(\d{4})$")

failures = []


def fail(msg):
    failures.append(msg)
    print("FAIL:", msg)


def collect():
    import units
    import board
    import battlebg
    pics, hints = {}, {}
    for mod in (units, board, battlebg):
        def emit(name, s, atlas=None):
            if name in pics:
                fail("%s emitted twice" % name)
            pics[name] = s
            hints[name] = atlas
        mod.generate(emit)
    return pics, hints


def digest():
    pics, _ = collect()
    h = hashlib.sha256()
    for n in sorted(pics):
        s = pics[n]
        s.flush()
        h.update(n.encode())
        h.update(b"%d %d " % (s.get_width(), s.get_height()))
        h.update(bytes(s.get_data()))
    return h.hexdigest()


def alpha(s):
    import numpy as np
    s.flush()
    a = np.ndarray((s.get_height(), s.get_stride() // 4, 4), np.uint8, buffer=s.get_data())
    return a[:, :s.get_width(), 3]


def main():
    if len(sys.argv) > 1 and sys.argv[1] == "--digest":
        print(digest())
        return 0
    # Same bytes whatever the interpreter's hash seed: two fresh runs in parallel.
    runs = [subprocess.Popen([sys.executable, __file__, "--digest"], stdout=subprocess.PIPE,
                             env=dict(os.environ, PYTHONHASHSEED=str(seed))) for seed in (1, 2)]
    pics, hints = collect()
    groups = {}
    for n in sorted(pics):
        m = FRAME.match(n)
        groups.setdefault(m.group(1) if m else n, []).append(n)

    wanted = ["Unit%s%s_%s" % (r, k, a) for r in RACES for k in KINDS for a in ACTIONS]
    wanted += ["AssetDeathUnits", "AssetPuzzleBoxBlick", "AssetPuzzleBoxBomb", "AssetSelectBox", "AssetLimiter",
               "AssetMagicAttack", "AssetMagicWater", "AssetMagicVampire1", "AssetMagicVampire2"]
    wanted += ["AssetPuzzleBox" + b for b in BLOCKS] + ["AssetPuzzleBox%sDead" % b for b in BLOCKS]
    wanted += ["AssetMedal" + m for m in ("Attack", "Defense", "Vampire", "Fire", "Water", "Earth")]
    wanted += ["AssetScreenGameBG%d" % i for i in range(1, 6)] + ["AssetScreenGameBG%d_front" % i for i in range(1, 6)]
    for g in wanted:
        if g not in groups:
            fail("no picture for %s" % g)
    for g, names in groups.items():
        numbered = [n for n in names if n != g]
        if numbered and [n[len(g):] for n in numbered] != ["%04d" % i for i in range(len(numbered))]:
            fail("%s: frames are not numbered 0000.. without gaps" % g)
        if numbered and g in names:
            fail("%s is both a single picture and a clip" % g)
        sizes = {(pics[n].get_width(), pics[n].get_height()) for n in names}
        if len(sizes) != 1:
            fail("%s: frames of different canvas sizes %s" % (g, sorted(sizes)))
        for w, h in sizes:
            if w % 2 or h % 2:
                fail("%s: odd canvas %dx%d" % (g, w, h))
        if hints[names[0]] not in ATLASES or len({hints[n] for n in names}) != 1:
            fail("%s: no single atlas hint" % g)
    for a in ("death1", "walk1", "attack1", "block1"):
        for r in RACES:
            for k in KINDS:
                if len(groups.get("Unit%s%s_%s" % (r, k, a), [])) < 2:
                    fail("Unit%s%s_%s is not animated" % (r, k, a))

    # A name that begins with another group's name must be packed in a later atlas, or asking
    # for the shorter name would answer the longer one's frames.
    for short in groups:
        for long_ in groups:
            if long_ != short and long_.startswith(short):
                a, b = hints[groups[short][0]], hints[groups[long_][0]]
                if not ATLASES.index(a) < ATLASES.index(b):
                    fail("%s (%s) must come before %s (%s)" % (short, a, long_, b))

    # Unit clips: the canvas starts at the fixed layout offset, so a figure touching an edge is cut
    # off; and the feet (the bottom of the ground shadow) stand on one line in every clip.
    import units
    for r in RACES:
        for k in KINDS:
            bottoms = []
            for i, a in enumerate(ACTIONS):
                ox, oy = units.OFFSETS[r][k][i]
                if k in ("Warrior1", "Archer1"):
                    oy -= 20
                for n in groups.get("Unit%s%s_%s" % (r, k, a), []):
                    al = alpha(pics[n])
                    if al[0, :].any() or al[:, 0].any() or al[-1, :].any() or al[:, -1].any():
                        fail("%s: the figure touches the canvas edge" % n)
                    rows = al.max(axis=1).nonzero()[0]
                    if a != "death1" and len(rows):
                        bottoms.append((oy + rows[-1], n))
            if bottoms:
                lo, hi = min(bottoms), max(bottoms)
                if hi[0] - lo[0] > 2:
                    fail("Unit%s%s: feet move between clips (%s at %.1f, %s at %.1f)" % (r, k, lo[1], lo[0], hi[1],
                                                                                         hi[0]))

    # Every unit frame and the death cloud on one 2048 page (a pessimistic shelf packing with
    # 2-texel gaps).
    import battle_common as C
    sizes = []
    for n, s in pics.items():
        if hints[n] == "units_1":
            b = C.content_box(s)
            if b:
                sizes.append((C.even(b[2]) - b[0] // 2 * 2, C.even(b[3]) - b[1] // 2 * 2))
    sizes.sort(key=lambda wh: (-wh[1], -wh[0]))
    x = y = shelf = 0
    for w, h in sizes:
        if x + w > 2048:
            y, x, shelf = y + shelf + 2, 0, 0
        x, shelf = x + w + 2, max(shelf, h)
    if y + shelf > 2048:
        fail("unit frames need %d rows of a 2048 page" % (y + shelf))

    outs = [p.communicate()[0].decode().strip() for p in runs]
    if any(p.returncode for p in runs) or outs[0] != outs[1] or not outs[0]:
        fail("two runs drew different pictures (%s)" % outs)

    print("%d pictures in %d groups; %d problems" % (len(pics), len(groups), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
