# Checks of the battle art modules (tools/art/units.py, board.py, battlebg.py); see battle_art.test.sh.
import hashlib
import os
import subprocess
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
ART = os.path.join(ROOT, "tools", "art")
sys.path.insert(0, ART)

import make  # noqa: E402
import preview_battle  # noqa: E402

RACES = ["Human", "Ork", "Elf", "Evil"]
KINDS = ["Tank1", "Warrior1", "Axe1", "Archer1"]
ACTIONS = ["idle1", "idle2", "attack1", "block1", "death1", "walk1"]
BLOCKS = ["Attack", "Defence", "Yellow", "Blue", "Green", "Evil", "Uni", "Freez"]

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


def digest(pics):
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
        print(digest(collect()[0]))
        return 0
    # Same bytes whatever the interpreter's hash seed: a fresh run, in parallel, under a seed
    # other than this one's.
    seed = os.environ.get("PYTHONHASHSEED", "random")
    other = str((int(seed) + 1) % 2 ** 32) if seed.isdigit() else "1"
    run = subprocess.Popen([sys.executable, __file__, "--digest"], stdout=subprocess.PIPE,
                           env=dict(os.environ, PYTHONHASHSEED=other))
    pics, hints = collect()
    ours = digest(pics)
    groups = {}
    for n in sorted(pics):
        groups.setdefault(make.group_of(n), []).append(n)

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
        if hints[names[0]] not in make.ATLASES or len({hints[n] for n in names}) != 1:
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
                if not make.ATLASES.index(a) < make.ATLASES.index(b):
                    fail("%s (%s) must come before %s (%s)" % (short, a, long_, b))

    # Unit clips: the canvas starts at the fixed layout offset, so a figure touching an edge is cut
    # off; and the feet (the bottom of the ground shadow) stand on one line in every clip.
    import units
    for r in RACES:
        for k in KINDS:
            bottoms = []
            for i, a in enumerate(ACTIONS):
                ox, oy = units.OFFSETS[r][k][i]
                oy -= units.lift_of(k)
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
    fits, used = preview_battle.shelf_fits([preview_battle.trimmed(s) for n, s in pics.items()
                                            if hints[n] == "units_1"], 2048, 2)
    if not fits:
        fail("unit frames overflow a 2048 page (%d rows packed before the one that does not fit)" % used)

    theirs = run.communicate()[0].decode().strip()
    if run.returncode or theirs != ours:
        fail("two runs drew different pictures (%s, under PYTHONHASHSEED=%s: %s)" % (ours, other, theirs))

    print("%d pictures in %d groups; %d problems" % (len(pics), len(groups), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
