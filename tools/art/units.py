# The battle's unit clips: four races x four kinds, each drawn from jointed vector parts (legs,
# body, head, arms, weapon, shield) posed by keyframes, and the death cloud over a fallen cluster.
import math
import random

import cairo

import battle_common as C

RACES = ["Human", "Ork", "Elf", "Evil"]
KINDS = ["Tank1", "Warrior1", "Axe1", "Archer1"]
ACTIONS = ["idle1", "idle2", "attack1", "block1", "death1", "walk1"]
FRAMES = {"idle1": 1, "idle2": 1, "attack1": 6, "block1": 3, "death1": 5, "walk1": 4}
SCALE = 1.12  # drawing scale of every figure (outlines stay 2 px)
LIFTED = ("Warrior1", "Archer1")  # the game lifts these two kinds by 20 px


def lift_of(kind):
    return 20 if kind in LIFTED else 0


# Where each clip's canvas stands in its cluster (top-left corner, before the lift). The art is
# placed so that a unit's feet stay on the same spot whatever clip it plays.
OFFSETS = {
    "Human": {"Tank1": [(-133, 23), (-131, 24), (-188, -57), (-135, -2), (-153, 15), (-136, 20)],
              "Warrior1": [(-108, 87), (-105, 90), (-153, 79), (-125, 85), (-125, 92), (-107, 88)],
              "Axe1": [(-236, 34), (-228, 47), (-269, 16), (-228, 19), (-227, 19), (-233, 36)],
              "Archer1": [(-190, 109), (-190, 111), (-195, 100), (-213, 112), (-214, 110), (-189, 111)]},
    "Ork": {"Tank1": [(-106, 25), (-103, 19), (-154, 9), (-115, 25), (-118, 9), (-108, 23)],
            "Warrior1": [(-92, 95), (-87, 95), (-145, 94), (-102, 98), (-122, 93), (-98, 93)],
            "Axe1": [(-163, 31), (-160, 25), (-228, 10), (-173, 35), (-173, 35), (-167, 31)],
            "Archer1": [(-166, 102), (-171, 101), (-171, 92), (-203, 106), (-204, 102), (-169, 100)]},
    "Elf": {"Tank1": [(-127, -9), (-110, -9), (-166, -70), (-154, -29), (-130, -19), (-118, -10)],
            "Warrior1": [(-102, 87), (-119, 85), (-123, 75), (-102, 87), (-117, 99), (-107, 87)],
            "Axe1": [(-226, 47), (-213, 44), (-250, 12), (-226, 47), (-226, 47), (-227, 48)],
            "Archer1": [(-194, 95), (-194, 95), (-195, 78), (-195, 95), (-206, 96), (-194, 95)]},
    "Evil": {"Tank1": [(-114, 21), (-105, 31), (-193, -14), (-111, 19), (-119, 5), (-118, 22)],
             "Warrior1": [(-99, 61), (-94, 88), (-117, 62), (-92, 70), (-114, 65), (-101, 62)],
             "Axe1": [(-191, 22), (-191, 22), (-215, 22), (-218, 14), (-217, 15), (-192, 20)],
             "Archer1": [(-183, 97), (-190, 98), (-188, 97), (-190, 97), (-190.8, 100), (-186, 95.85)]},
}

# ---------------------------------------------------------------- looks

STEEL = (0.70, 0.74, 0.80)
DARK_STEEL = (0.40, 0.43, 0.50)
LEATHER = (0.45, 0.28, 0.15)
WOOD = (0.52, 0.33, 0.17)

STYLE = {
    "Human": dict(skin=(0.96, 0.76, 0.60), cloth=(0.17, 0.36, 0.78), cloth2=(0.10, 0.20, 0.48),
                  metal=STEEL, trim=(0.95, 0.72, 0.22), hair=(0.55, 0.33, 0.15), bulk=1.0, tall=1.0,
                  eye=(0.15, 0.20, 0.35)),
    "Ork": dict(skin=(0.44, 0.66, 0.20), cloth=(0.58, 0.20, 0.10), cloth2=(0.30, 0.22, 0.14),
                metal=(0.66, 0.36, 0.16), trim=(0.90, 0.84, 0.66), hair=(0.15, 0.12, 0.10), bulk=1.18,
                tall=0.95, eye=(0.85, 0.20, 0.05)),
    "Elf": dict(skin=(0.98, 0.86, 0.74), cloth=(0.08, 0.56, 0.56), cloth2=(0.04, 0.34, 0.36),
                metal=(0.84, 0.88, 0.92), trim=(0.62, 0.92, 0.86), hair=(0.92, 0.88, 0.70), bulk=0.88,
                tall=1.06, eye=(0.10, 0.45, 0.40)),
    "Evil": dict(skin=(0.80, 0.76, 0.82), cloth=(0.52, 0.20, 0.72), cloth2=(0.26, 0.10, 0.38),
                 metal=(0.27, 0.21, 0.34), trim=(0.74, 0.42, 0.95), hair=(0.10, 0.05, 0.12), bulk=1.0,
                 tall=1.02, eye=(1.0, 0.18, 0.12)),
}

# Body sizes per kind (design px): thigh, shin, torso, head radius, limb radius, chest, waist
BUILD = {
    "Tank1": dict(thigh=14, shin=13, torso=28, head=14.5, limb=7.0, chest=32, waist=26, arm=14),
    "Warrior1": dict(thigh=13, shin=12, torso=23, head=14, limb=5.4, chest=25, waist=19, arm=13),
    "Axe1": dict(thigh=14, shin=13, torso=25, head=14.5, limb=6.2, chest=29, waist=22, arm=14),
    "Archer1": dict(thigh=12, shin=11, torso=20, head=13, limb=4.8, chest=21, waist=17, arm=12),
}


def T(c):
    return C.tones(c)


# ---------------------------------------------------------------- poses
# Angles in degrees. Limbs: 0 points down, 90 forward (right), 180 up. lean: torso tilt forward.
# wa: weapon direction, sa: shield tilt. bx, by: body shift; rot: whole-figure rotation about
# (px, 0); ground: 1 keeps the lowest foot on the ground.

BASE = dict(bx=0, by=0, lean=4, head=0, na1=25, na2=70, fa1=-15, fa2=30, nl1=8, nl2=0, fl1=-8, fl2=-4,
            wa=120, sa=0, rot=0, px=0, ground=1, dim=0, arrow=-1, draw=0, bow=0)


def P(**kw):
    d = dict(BASE)
    d.update(kw)
    return d


def walk_keys(base):
    keys = []
    for i in range(7):
        ph = i / 6.0 * 2 * math.pi
        s = math.sin(ph)
        k = dict(base)
        k.update(nl1=base["nl1"] + 26 * s, nl2=base["nl1"] + 26 * s - 22 * max(0, -math.cos(ph)) - 6,
                 fl1=base["fl1"] - 26 * s, fl2=base["fl1"] - 26 * s - 22 * max(0, math.cos(ph)) - 6,
                 lean=base["lean"] + 4, by=-2.0 * abs(math.cos(ph)))
        k["na1"] = base["na1"] - 10 * s
        k["fa1"] = base["fa1"] + 12 * s
        keys.append((i / 6.0, k))
    return keys


def poses(kind):
    """Keyframes per action: [(t in 0..1, pose)]."""
    if kind == "Tank1":
        idle = P(na1=40, na2=80, sa=0, fa1=-40, fa2=-5, wa=165, lean=3)
        idle2 = P(na1=25, na2=50, sa=-8, fa1=-5, fa2=10, wa=175, lean=0)
        attack = [(0, idle), (0.2, P(na1=45, na2=85, fa1=-150, fa2=-170, wa=-165, lean=-8, bx=-3)),
                  (0.45, P(na1=45, na2=85, fa1=-165, fa2=-185, wa=-140, lean=-10, bx=-4)),
                  (0.62, P(na1=20, na2=40, sa=8, fa1=112, fa2=100, wa=100, lean=16, bx=9, nl1=30, fl1=-18)),
                  (0.8, P(na1=22, na2=45, sa=6, fa1=95, fa2=80, wa=75, lean=12, bx=7, nl1=24, fl1=-16)),
                  (1.0, idle)]
        block = [(0, idle), (0.3, P(na1=70, na2=110, sa=-10, fa1=-30, fa2=20, wa=160, lean=-4, bx=-4, nl1=18,
                                    fl1=-16, by=2)),
                 (0.7, P(na1=75, na2=115, sa=-12, fa1=-30, fa2=20, wa=160, lean=-6, bx=-5, nl1=20, fl1=-18,
                         by=3)), (1.0, idle)]
    elif kind == "Warrior1":
        idle = P(na1=30, na2=80, wa=135, fa1=-25, fa2=10, lean=4)
        idle2 = P(na1=10, na2=30, wa=172, fa1=-10, fa2=5, lean=0)
        attack = [(0, idle), (0.2, P(na1=150, na2=190, wa=230, fa1=-40, fa2=-20, lean=-8, bx=-4)),
                  (0.42, P(na1=165, na2=205, wa=245, fa1=-45, fa2=-30, lean=-10, bx=-5)),
                  (0.6, P(na1=75, na2=85, wa=95, fa1=-50, fa2=-40, lean=18, bx=12, nl1=34, fl1=-22)),
                  (0.78, P(na1=40, na2=45, wa=60, fa1=-45, fa2=-20, lean=14, bx=9, nl1=28, fl1=-20)),
                  (1.0, idle)]
        block = [(0, idle), (0.3, P(na1=70, na2=125, wa=165, fa1=-20, fa2=60, lean=-6, bx=-4, nl1=16, fl1=-16,
                                    by=2)),
                 (0.7, P(na1=74, na2=130, wa=168, fa1=-20, fa2=65, lean=-8, bx=-5, nl1=18, fl1=-18, by=3)),
                 (1.0, idle)]
    elif kind == "Axe1":
        idle = P(na1=30, na2=65, fa1=20, fa2=75, wa=135, lean=5)
        idle2 = P(na1=40, na2=150, fa1=30, fa2=125, wa=232, lean=0)
        attack = [(0, idle), (0.2, P(na1=150, na2=170, fa1=140, fa2=165, wa=200, lean=-10, bx=-5)),
                  (0.45, P(na1=170, na2=190, fa1=160, fa2=185, wa=225, lean=-14, bx=-6)),
                  (0.62, P(na1=70, na2=80, fa1=60, fa2=75, wa=95, lean=22, bx=12, nl1=34, fl1=-24)),
                  (0.8, P(na1=45, na2=50, fa1=38, fa2=48, wa=70, lean=18, bx=10, nl1=30, fl1=-22)),
                  (1.0, idle)]
        block = [(0, idle), (0.3, P(na1=72, na2=118, fa1=48, fa2=108, wa=172, lean=-6, bx=-4, nl1=16,
                                    fl1=-16, by=2)),
                 (0.7, P(na1=76, na2=122, fa1=52, fa2=112, wa=174, lean=-8, bx=-5, nl1=18, fl1=-18, by=3)),
                 (1.0, idle)]
    else:  # archer
        idle = P(na1=70, na2=80, fa1=20, fa2=60, lean=2, bow=1)
        idle2 = P(na1=15, na2=25, fa1=-10, fa2=10, lean=0, bow=0)
        attack = [(0, idle), (0.2, P(na1=88, na2=90, fa1=70, fa2=110, lean=-2, bow=1, draw=0.4, arrow=0)),
                  (0.42, P(na1=90, na2=90, fa1=92, fa2=150, lean=-5, bow=1, draw=1.0, arrow=0, bx=-2)),
                  (0.55, P(na1=90, na2=90, fa1=70, fa2=100, lean=-2, bow=1, draw=0, arrow=0.45, bx=-3)),
                  (0.72, P(na1=86, na2=88, fa1=55, fa2=80, lean=0, bow=1, draw=0, arrow=1.0, bx=-2)),
                  (0.73, P(na1=86, na2=88, fa1=55, fa2=80, lean=0, bow=1, draw=0, arrow=-1, bx=-2)),
                  (1.0, idle)]
        block = [(0, idle), (0.3, P(na1=120, na2=165, fa1=100, fa2=160, lean=-10, bx=-5, nl1=20, nl2=-10,
                                    fl1=-30, fl2=-40, by=6, bow=2)),
                 (0.7, P(na1=122, na2=168, fa1=102, fa2=162, lean=-12, bx=-6, nl1=22, nl2=-12, fl1=-32,
                         fl2=-42, by=7, bow=2)), (1.0, idle)]
    death = [(0, idle),
             (0.18, dict(idle, lean=-16, bx=-6, head=-14, na1=-20, fa1=-40, nl1=14, fl1=-12)),
             (0.45, dict(idle, lean=10, bx=2, by=14, head=10, na1=10, na2=20, fa1=0, fa2=10, nl1=80, nl2=0,
                         fl1=70, fl2=-10, ground=0, wa=100, sa=40)),
             (0.75, dict(idle, lean=10, by=14, head=20, na1=60, na2=60, fa1=50, fa2=60, nl1=40, nl2=10,
                         fl1=30, fl2=0, ground=0, rot=55, px=10, wa=150, sa=20, dim=0.3)),
             (1.0, dict(idle, lean=4, by=14, head=25, na1=120, na2=130, fa1=100, fa2=110, nl1=4, nl2=-8,
                        fl1=-6, fl2=-16, ground=0, rot=86, px=12, wa=178, sa=0, dim=0.55))]
    return {"idle1": [(0, idle)], "idle2": [(0, idle2)], "attack1": attack, "block1": block,
            "death1": death, "walk1": walk_keys(idle)}


# ---------------------------------------------------------------- the figure

def dirv(a):
    r = math.radians(a)
    return math.sin(r), math.cos(r)


def add(p, v, k=1.0):
    return p[0] + v[0] * k, p[1] + v[1] * k


class Figure:
    def __init__(self, race, kind):
        self.race, self.kind = race, kind
        self.st = STYLE[race]
        b = dict(BUILD[kind])
        tall, bulk = self.st["tall"], self.st["bulk"]
        for k in ("thigh", "shin", "torso", "arm"):
            b[k] *= tall
        for k in ("chest", "waist", "limb"):
            b[k] *= bulk
        if race == "Ork":
            b["head"] *= 1.08
        self.b = b

    def joints(self, p):
        b = self.b
        hip = (p["bx"], -(b["thigh"] + b["shin"]) + p["by"])
        legs = {}
        for side, a1, a2, dx in (("n", p["nl1"], p["nl2"], 2.5), ("f", p["fl1"], p["fl2"], -2.5)):
            h = (hip[0] + dx, hip[1])
            knee = add(h, dirv(a1), b["thigh"])
            foot = add(knee, dirv(a2), b["shin"])
            legs[side] = (h, knee, foot)
        shift = 0.0
        if p["ground"] >= 0.5:
            shift = -max(legs["n"][2][1], legs["f"][2][1])
        up = (math.sin(math.radians(p["lean"])), -math.cos(math.radians(p["lean"])))
        top = add(hip, up, b["torso"])
        neck = add(top, up, b["head"] * 0.55)
        hd = (math.sin(math.radians(p["lean"] + p["head"])), -math.cos(math.radians(p["lean"] + p["head"])))
        head = add(neck, hd, b["head"] * 0.75)
        arms = {}
        for side, a1, a2, dx in (("n", p["na1"], p["na2"], 1.5), ("f", p["fa1"], p["fa2"], -3.5)):
            sh = add(add(top, up, -3), (dx, 0))
            el = add(sh, dirv(a1), b["arm"])
            ha = add(el, dirv(a2), b["arm"] * 0.92)
            arms[side] = (sh, el, ha)
        j = dict(hip=hip, top=top, neck=neck, head=head, up=up, hd=hd, legs=legs, arms=arms)
        return j, shift

    # -- parts

    def leg(self, ctx, L, far):
        st, b = self.st, self.b
        h, k, f = L
        kd = -0.12 if far else 0.0
        armour = self.kind in ("Tank1", "Axe1") or self.race == "Evil"
        cloth = st["metal"] if self.kind == "Tank1" else st["cloth2"]
        C.paint(ctx, lambda c: C.capsule(c, h, k, b["limb"] * 1.15, b["limb"] * 0.95), T(C.shade(cloth, kd)))
        boot = st["metal"] if armour else LEATHER
        C.paint(ctx, lambda c: C.capsule(c, k, f, b["limb"] * 0.95, b["limb"] * 0.85), T(C.shade(boot, kd)))
        C.paint(ctx, lambda c: C.ellipse(c, f[0] + b["limb"] * 0.9, f[1] - b["limb"] * 0.2, b["limb"] * 1.7,
                                         b["limb"] * 0.85), T(C.shade(C.shade(boot, -0.25), kd)))
        if armour:
            pad = st["trim"] if self.kind == "Tank1" and self.race == "Human" else C.shade(st["metal"], 0.1)
            C.paint(ctx, lambda c: C.ellipse(c, k[0] + 1.5, k[1], b["limb"] * 0.8, b["limb"] * 0.75),
                    T(C.shade(pad, kd)))

    def arm(self, ctx, A, far):
        st, b = self.st, self.b
        s, e, h = A
        kd = -0.15 if far else 0.0
        sleeve = st["metal"] if self.kind in ("Tank1",) else st["cloth"]
        if self.race == "Ork" and self.kind != "Tank1":
            sleeve = st["skin"]
        C.paint(ctx, lambda c: C.capsule(c, s, e, b["limb"] * 1.0, b["limb"] * 0.85), T(C.shade(sleeve, kd)))
        fore = st["metal"] if self.kind in ("Tank1", "Axe1") or self.race == "Evil" else st["skin"]
        if self.race == "Ork" and self.kind != "Tank1":
            fore = st["skin"]
        if self.kind == "Archer1":
            fore = LEATHER
        C.paint(ctx, lambda c: C.capsule(c, e, h, b["limb"] * 0.85, b["limb"] * 0.75), T(C.shade(fore, kd)))
        hand = st["skin"] if self.race != "Evil" else (0.25, 0.22, 0.28)
        C.paint(ctx, lambda c: C.ellipse(c, h[0], h[1], b["limb"] * 0.95, b["limb"] * 0.95),
                T(C.shade(hand, kd)))
        if self.kind in ("Tank1", "Axe1") or self.race in ("Ork", "Evil"):
            pr = b["limb"] * (1.9 if self.kind == "Tank1" else 1.5)
            C.paint(ctx, lambda c: C.ellipse(c, s[0], s[1] + 1, pr, pr * 0.85),
                    T(C.shade(st["metal"] if not far else C.shade(st["metal"], -0.15), 0)))
            if self.race == "Evil" or (self.race == "Ork" and self.kind == "Tank1"):
                C.paint(ctx, lambda c: C.polygon(c, [(s[0] - pr * 0.5, s[1] - pr * 0.6), (s[0] - pr * 0.1,
                        s[1] - pr * 1.9), (s[0] + pr * 0.4, s[1] - pr * 0.6)]),
                        T(st["trim"] if self.race == "Ork" else (0.55, 0.50, 0.60)))

    def torso(self, ctx, j, p):
        st, b = self.st, self.b
        hip, top, up = j["hip"], j["top"], j["up"]
        nx, ny = -up[1], up[0]  # points to the figure's front when upright
        cw, ww = b["chest"] / 2, b["waist"] / 2

        def body(c):
            pts = [add(add(hip, (nx, ny), -ww), up, -3), add(add(hip, (nx, ny), ww), up, -3),
                   add(add(top, (nx, ny), cw * 0.95), up, -3), add(top, (nx, ny), cw * 0.3),
                   add(top, (nx, ny), -cw * 0.5), add(add(top, (nx, ny), -cw * 0.95), up, -4)]
            C.smooth(c, pts, tension=0.35)

        kind = self.kind
        main = st["metal"] if kind in ("Tank1",) else st["cloth"]
        if kind == "Axe1" and self.race in ("Ork", "Evil"):
            main = st["metal"]
        C.paint(ctx, body, T(main))
        # a tabard or chest plate in the side's colour
        mid = add(hip, up, b["torso"] * 0.55)
        if kind == "Tank1":
            C.paint(ctx, lambda c: C.smooth(c, [add(add(hip, (nx, ny), -ww * 0.6), up, -6),
                                                add(add(hip, (nx, ny), ww * 0.7), up, -6),
                                                add(add(mid, (nx, ny), cw * 0.6), up, 2),
                                                add(add(mid, (nx, ny), -cw * 0.5), up, 2)], tension=0.2),
                    T(st["cloth"]))
            C.line(ctx, [add(add(mid, (nx, ny), -cw * 0.3), up, 6), add(add(mid, (nx, ny), cw * 0.5), up, 6)],
                   st["trim"], 2.2)
        elif kind == "Archer1":
            C.line(ctx, [add(add(top, (nx, ny), -cw * 0.7), up, -4), add(add(hip, (nx, ny), ww * 0.8), up, 2)],
                   LEATHER, 3.0)
        else:
            C.paint(ctx, lambda c: C.ellipse(c, *add(mid, up, 2), cw * 0.55, b["torso"] * 0.3,
                                             math.radians(p["lean"])), T(st["metal"] if kind != "Axe1"
                                                                         else st["cloth2"]), rim=0.4)
        # belt
        C.outlined_line(ctx, [add(add(hip, (nx, ny), -ww), up, 1), add(add(hip, (nx, ny), ww), up, 1)],
                        LEATHER if self.race != "Evil" else (0.12, 0.10, 0.14), 3.5)
        C.paint(ctx, lambda c: C.rounded_rect(c, *add(add(hip, (nx, ny), ww * 0.15), up, 3), 5, 5, 1.2),
                T(st["trim"]))

    def head(self, ctx, j, p):
        st, b = self.st, self.b
        cx, cy = j["head"]
        r = b["head"]
        hd = j["hd"]
        a = math.radians(p["lean"] + p["head"])
        race, kind = self.race, self.kind
        fwd = (math.cos(a), math.sin(a))

        def at(u, v):  # u forward, v down, in head radii
            return cx + (fwd[0] * u + hd[0] * v) * r, cy + (fwd[1] * u + hd[1] * v) * r

        helm = kind in ("Tank1", "Warrior1", "Axe1") or race == "Evil"
        if race == "Ork":
            helm = kind in ("Tank1", "Axe1")
        if race == "Elf":
            hair = st["hair"]
            C.paint(ctx, lambda c: C.smooth(c, [at(-0.2, 0.9), at(-1.15, 0.1), at(-0.85, -1.15), at(-0.35, -0.7)],
                                            tension=0.5), T(C.shade(hair, -0.1)))
        C.paint(ctx, lambda c: C.ellipse(c, cx, cy, r, r * 1.02, a), T(st["skin"]))
        if race == "Elf":
            C.paint(ctx, lambda c: C.polygon(c, [at(-0.25, 0.05), at(-0.7, 0.85), at(0.05, 0.35)]), T(st["skin"]))
        if race == "Ork":
            C.paint(ctx, lambda c: C.smooth(c, [at(-0.3, -0.25), at(1.0, -0.2), at(1.05, -0.75), at(0.2, -0.9)],
                                            tension=0.4), T(C.shade(st["skin"], -0.08)))
            for u in (0.55, 0.85):
                C.paint(ctx, lambda c, u=u: C.polygon(c, [at(u - 0.12, -0.55), at(u, -0.05), at(u + 0.1, -0.55)]),
                        T(st["trim"]), rim=0.3)
        # eyes
        ex, ey = at(0.55, 0.12)
        if race == "Evil":
            C.glow_spot(ctx, ex, ey, r * 0.55, st["eye"], 0.8)
            C.flat(ctx, lambda c: C.ellipse(c, ex, ey, r * 0.16, r * 0.11, a), (1, 0.85, 0.6))
            ex2, ey2 = at(0.15, 0.1)
            C.glow_spot(ctx, ex2, ey2, r * 0.45, st["eye"], 0.7)
            C.flat(ctx, lambda c: C.ellipse(c, ex2, ey2, r * 0.13, r * 0.1, a), (1, 0.85, 0.6))
            C.line(ctx, [at(0.25, -0.4), at(0.65, -0.42)], (0.25, 0.15, 0.25), 1.6)
        else:
            C.flat(ctx, lambda c: C.ellipse(c, ex, ey, r * 0.13, r * 0.17, a), (1, 1, 1))
            C.flat(ctx, lambda c: C.ellipse(c, ex + fwd[0] * 0.8, ey, r * 0.08, r * 0.11, a), st["eye"])
            C.line(ctx, [at(0.35, 0.42), at(0.8, 0.36)], C.shade(st["hair"], -0.2), 1.8)
            if race != "Ork":
                C.paint(ctx, lambda c: C.ellipse(c, *at(0.98, -0.12), r * 0.2, r * 0.16, a), T(st["skin"]),
                        rim=0.3, line=1.4)
                C.line(ctx, [at(0.5, -0.52), at(0.78, -0.46)], C.shade(st["skin"], -0.55), 1.3)
            C.flat(ctx, lambda c: C.ellipse(c, *at(0.45, -0.3), r * 0.22, r * 0.13, a), (1.0, 0.45, 0.4), 0.25)
        if helm:
            metal = st["metal"]
            if race == "Human":
                C.paint(ctx, lambda c: C.smooth(c, [at(-1.1, -0.05), at(-0.95, 0.8), at(0.0, 1.18), at(0.95, 0.75),
                                                    at(1.12, 0.25), at(0.25, 0.32)], tension=0.45), T(metal))
                C.outlined_line(ctx, [at(0.78, 0.3), at(0.78, -0.42)], metal, 2.0)  # nose guard
                C.line(ctx, [at(-1.0, 0.22), at(1.05, 0.28)], st["trim"], 2.2)
                if kind == "Tank1":
                    C.paint(ctx, lambda c: C.smooth(c, [at(-0.1, 1.1), at(-0.9, 1.7), at(-1.9, 1.2), at(-1.2, 0.95),
                                                        at(-0.6, 1.2)], tension=0.5), T(C.hexc(0xD83A2A)))
            elif race == "Ork":
                C.paint(ctx, lambda c: C.smooth(c, [at(-1.05, -0.1), at(-0.9, 0.85), at(0.2, 1.12), at(1.0, 0.6),
                                                    at(0.95, 0.28), at(0.0, 0.35)], tension=0.4), T(metal))
                for s in (-1, 1):
                    C.paint(ctx, lambda c, s=s: C.smooth(c, [at(-0.2 + 0.45 * s, 0.85), at(-0.25 + 0.9 * s, 1.6),
                                                             at(-0.2 + 0.65 * s, 0.95)], tension=0.5),
                            T(st["trim"]), rim=0.4)
                for u in (-0.6, 0.0, 0.55):
                    C.flat(ctx, lambda c, u=u: C.ellipse(c, *at(u, 0.5), 1.3, 1.3), C.shade(metal, -0.5))
            elif race == "Elf":
                C.paint(ctx, lambda c: C.smooth(c, [at(-1.05, 0.0), at(-0.8, 0.9), at(0.2, 1.25), at(1.0, 0.7),
                                                    at(0.9, 0.35), at(-0.1, 0.5)], tension=0.5), T(metal))
                C.paint(ctx, lambda c: C.smooth(c, [at(-0.2, 1.2), at(0.2, 1.55), at(0.5, 1.1)], tension=0.5),
                        T(st["trim"]), line=1.6)
            else:  # Evil: horned dark helm with a slit
                C.paint(ctx, lambda c: C.smooth(c, [at(-1.08, -0.6), at(-1.0, 0.85), at(0.1, 1.2), at(1.1, 0.7),
                                                    at(1.1, -0.7), at(0.3, -1.05)], tension=0.35), T(metal))
                C.glow_spot(ctx, *at(0.62, 0.15), r * 0.5, st["eye"], 0.9)
                C.line(ctx, [at(0.2, 0.15), at(1.0, 0.15)], (1.0, 0.45, 0.3), 2.0)
                for s in (-1, 1):
                    C.paint(ctx, lambda c, s=s: C.smooth(c, [at(-0.1 + 0.5 * s, 0.95), at(0.1 + 1.1 * s, 1.9),
                                                             at(0.1 + 0.7 * s, 1.0)], tension=0.5),
                            T((0.82, 0.78, 0.72)), rim=0.4)
        else:
            if race == "Human":
                C.paint(ctx, lambda c: C.smooth(c, [at(-1.05, 0.1), at(-0.6, 1.0), at(0.6, 1.0), at(1.0, 0.45),
                                                    at(0.2, 0.6), at(-0.5, 0.3)], tension=0.5), T(st["hair"]))
                C.paint(ctx, lambda c: C.smooth(c, [at(-1.1, 0.1), at(-0.5, 1.3), at(0.9, 1.05), at(0.2, 0.75)],
                                                tension=0.5), T(st["cloth"]))  # cap
            elif race == "Ork":
                C.paint(ctx, lambda c: C.smooth(c, [at(-0.9, 0.7), at(0.1, 1.3), at(0.4, 0.8)], tension=0.5),
                        T(st["hair"]))
            elif race == "Elf":
                C.paint(ctx, lambda c: C.smooth(c, [at(-1.1, 0.0), at(-0.8, 1.05), at(0.3, 1.2), at(1.05, 0.6),
                                                    at(0.4, 0.7), at(-0.3, 0.6)], tension=0.5), T(st["cloth"]))

    # -- equipment

    def weapon(self, ctx, hand, p):
        st = self.st
        d = dirv(p["wa"])
        n = (-d[1], d[0])
        kind, race = self.kind, self.race
        if kind == "Warrior1" or kind == "Tank1":
            L = 40 if kind == "Warrior1" else 36
            w = 3.6 if kind == "Warrior1" else 3.8
            if race == "Ork":
                w *= 1.5
            base = add(hand, d, 5)
            tip = add(hand, d, L)
            blade = (0.86, 0.88, 0.92)
            if race == "Evil":
                blade = (0.55, 0.45, 0.65)
            if kind == "Tank1" and race in ("Ork", "Evil"):
                # a spiked mace
                C.paint(ctx, lambda c: C.capsule(c, add(hand, d, -5), add(hand, d, L - 8), 2.0, 2.0), T(WOOD))
                hc = add(hand, d, L - 4)
                for i in range(6):
                    a = i * math.pi / 3
                    C.paint(ctx, lambda c, a=a: C.polygon(c, [add(hc, (math.cos(a + 0.4), math.sin(a + 0.4)), 5),
                                                              add(hc, (math.cos(a), math.sin(a)), 10),
                                                              add(hc, (math.cos(a - 0.4), math.sin(a - 0.4)), 5)]),
                            T(C.shade(st["metal"], 0.1)), rim=0.3)
                C.paint(ctx, lambda c: C.ellipse(c, hc[0], hc[1], 6.5, 6.5), T(st["metal"]))
                return
            C.paint(ctx, lambda c: C.polygon(c, [add(base, n, w), add(tip, n, w * 0.6), add(tip, d, w * 1.8),
                                                 add(tip, n, -w * 0.6), add(base, n, -w)]), T(blade), rim=0.7)
            C.line(ctx, [add(base, d, 2), add(tip, d, -2)], C.shade(blade, 0.6), 1.0, 0.8)
            C.outlined_line(ctx, [add(add(hand, d, 4), n, 7), add(add(hand, d, 4), n, -7)], st["trim"], 2.6)
            C.outlined_line(ctx, [add(hand, d, -6), add(hand, d, 3)], LEATHER, 2.6)
            C.paint(ctx, lambda c: C.ellipse(c, *add(hand, d, -7), 2.6, 2.6), T(st["trim"]))
        elif kind == "Axe1":
            L = 62
            C.paint(ctx, lambda c: C.capsule(c, add(hand, d, -22), add(hand, d, L - 16), 2.4, 2.2), T(WOOD))
            head_c = add(hand, d, L - 20)
            blade = (0.84, 0.86, 0.90) if race != "Evil" else (0.50, 0.40, 0.60)
            if race == "Ork":
                blade = (0.68, 0.52, 0.40)
            bw = 1.15 if race == "Ork" else 1.0
            # crescent blade on the front side of the swing
            C.paint(ctx, lambda c: C.smooth(c, [add(head_c, d, -5), add(add(head_c, d, -12 * bw), n, -20 * bw),
                                                add(add(head_c, d, 2), n, -25 * bw),
                                                add(add(head_c, d, 16 * bw), n, -19 * bw), add(head_c, d, 8)],
                                            tension=0.35), T(blade), rim=0.7)
            if race in ("Ork", "Evil", "Human"):
                C.paint(ctx, lambda c: C.polygon(c, [add(head_c, d, -4), add(add(head_c, d, 0), n, 12),
                                                     add(head_c, d, 5)]), T(blade), rim=0.4)
            C.paint(ctx, lambda c: C.rounded_rect(c, head_c[0] - 4, head_c[1] - 4, 8, 8, 2), T(st["trim"]))
            C.paint(ctx, lambda c: C.polygon(c, [add(hand, d, L - 18), add(add(hand, d, L - 6), n, 2),
                                                 add(hand, d, L - 4), add(add(hand, d, L - 6), n, -2)]),
                    T(st["trim"]))

    def shield(self, ctx, hand, p):
        st, race = self.st, self.race
        h = 52 if race != "Ork" else 48
        w = 34 if race != "Ork" else 42
        cx, cy = hand[0] + 6, hand[1] - 2
        ctx.save()
        ctx.translate(cx, cy)
        ctx.rotate(math.radians(p["sa"]))

        def outline_path(c):
            if race == "Human":
                c.move_to(-w / 2, -h / 2)
                c.curve_to(-w / 6, -h / 2 - 5, w / 6, -h / 2 - 5, w / 2, -h / 2)
                c.curve_to(w / 2, h * 0.1, w / 3, h * 0.35, 0, h / 2)
                c.curve_to(-w / 3, h * 0.35, -w / 2, h * 0.1, -w / 2, -h / 2)
                c.close_path()
            elif race == "Ork":
                C.ellipse(c, 0, 0, w / 2, h / 2)
            elif race == "Elf":
                C.smooth(c, [(0, -h / 2 - 4), (w / 2, -h * 0.15), (w * 0.35, h * 0.3), (0, h / 2 + 4),
                             (-w * 0.35, h * 0.3), (-w / 2, -h * 0.15)], tension=0.45)
            else:
                C.polygon(c, [(-w / 2, -h / 2), (0, -h / 2 + 6), (w / 2, -h / 2), (w / 2 - 2, h * 0.15), (0, h / 2),
                              (-w / 2 + 2, h * 0.15)])

        face = {"Human": st["cloth"], "Ork": WOOD, "Elf": st["cloth"], "Evil": st["metal"]}[race]
        C.paint(ctx, outline_path, T(st["trim"] if race != "Evil" else (0.35, 0.30, 0.40)), rim=0.7)
        ctx.save()
        ctx.scale(0.8, 0.84)
        C.paint(ctx, outline_path, T(face), outline=False, rim=0.45)
        ctx.restore()
        if race == "Human":
            C.paint(ctx, lambda c: C.polygon(c, [(-3, -h * 0.32), (3, -h * 0.32), (3, -4), (w * 0.26, -4),
                                                 (w * 0.26, 2), (3, 2), (3, h * 0.3), (-3, h * 0.3), (-3, 2),
                                                 (-w * 0.26, 2), (-w * 0.26, -4), (-3, -4)]), T(st["trim"]), rim=0.4)
        elif race == "Ork":
            for i in range(5):
                C.line(ctx, [(-w / 2 + 4 + i * (w - 8) / 4, -h * 0.4), (-w / 2 + 4 + i * (w - 8) / 4, h * 0.4)],
                       C.shade(WOOD, -0.4), 1.2, 0.8)
            C.paint(ctx, lambda c: C.ellipse(c, 0, 0, 8, 8), T(st["metal"]))
            C.paint(ctx, lambda c: C.polygon(c, [(-3, -4), (0, -14), (3, -4)]), T(st["trim"]))
        elif race == "Elf":
            C.paint(ctx, lambda c: C.smooth(c, [(0, -h * 0.35), (w * 0.2, 0), (0, h * 0.35), (-w * 0.2, 0)],
                                            tension=0.5), T(st["metal"]), rim=0.5)
            C.line(ctx, [(0, -h * 0.3), (0, h * 0.3)], C.shade(st["trim"], -0.3), 1.2)
        else:
            C.flat(ctx, lambda c: C.ellipse(c, 0, -2, 7, 8), (0.85, 0.80, 0.78), outline=True)
            C.flat(ctx, lambda c: C.ellipse(c, -2.5, -3, 1.8, 2.2), (0.9, 0.1, 0.1))
            C.flat(ctx, lambda c: C.ellipse(c, 2.5, -3, 1.8, 2.2), (0.9, 0.1, 0.1))
            for s in (-1, 1):
                C.paint(ctx, lambda c, s=s: C.polygon(c, [(s * w / 2, -h / 2), (s * (w / 2 + 6), -h / 2 - 8),
                                                          (s * (w / 2 - 6), -h / 2 + 2)]), T((0.8, 0.76, 0.7)))
        ctx.restore()

    def bow_wood(self):
        if self.race == "Elf":
            return (0.85, 0.88, 0.90)
        return WOOD if self.race != "Evil" else (0.20, 0.14, 0.24)

    def bow(self, ctx, A, F, p):
        st = self.st
        hand = A[2]
        pull = F[2]
        span = 30 if self.race != "Elf" else 34
        top = (hand[0] + 4, hand[1] - span * 0.5)
        bot = (hand[0] + 4, hand[1] + span * 0.5)
        if p["bow"] == 2:
            top = (hand[0] + 12, hand[1] - span * 0.35)
            bot = (hand[0] - 12, hand[1] + span * 0.35)
        mid = (hand[0] + 9, hand[1])
        wood = self.bow_wood()
        sx = pull[0] if p["draw"] > 0.05 else (top[0] + bot[0]) / 2 - 3
        sy = pull[1] if p["draw"] > 0.05 else hand[1]
        C.line(ctx, [top, (sx, sy), bot], (0.95, 0.92, 0.85), 1.1)
        ctx.new_path()
        ctx.move_to(*top)
        ctx.curve_to(mid[0] + 6, top[1] + 4, mid[0] + 6, bot[1] - 4, *bot)
        path = ctx.copy_path()
        ctx.new_path()
        for wdt, col in ((5.6, C.OUTLINE), (3.2, wood)):
            ctx.append_path(path)
            ctx.set_line_width(wdt)
            ctx.set_line_cap(cairo.LINE_CAP_ROUND)
            ctx.set_source_rgb(*col)
            ctx.stroke()
        C.line(ctx, [(top[0] + 1, top[1] + 3), (mid[0] + 3, hand[1] - 6)], C.shade(wood, 0.5), 1.0, 0.8)
        C.paint(ctx, lambda c: C.ellipse(c, hand[0] + 2, hand[1], 3, 3.5), T(st["trim"]))
        if p["arrow"] == 0 or (p["draw"] > 0.05 and p["arrow"] < 0.05):
            ax0 = (sx, sy)
            self.arrow(ctx, ax0, (hand[0] + 16, hand[1]))

    def arrow(self, ctx, tail, tip):
        st = self.st
        C.outlined_line(ctx, [tail, tip], (0.75, 0.58, 0.32), 1.3)
        dx, dy = tip[0] - tail[0], tip[1] - tail[1]
        d = math.hypot(dx, dy) or 1
        u = (dx / d, dy / d)
        n = (-u[1], u[0])
        C.paint(ctx, lambda c: C.polygon(c, [add(tip, u, 5), add(tip, n, 2.6), add(tip, n, -2.6)]),
                T((0.85, 0.87, 0.92)), rim=0.3, line=1.4)
        for s in (-1, 1):
            C.paint(ctx, lambda c, s=s: C.polygon(c, [tail, add(add(tail, u, -4), n, 3 * s), add(tail, u, 4)]),
                    T(st["trim"] if self.race != "Human" else (0.9, 0.2, 0.2)), rim=0.2, line=1.2)

    # -- whole figure

    def lowest(self, j, p, shift):
        a = math.radians(p["rot"])
        ca, sa = math.cos(a), math.sin(a)
        b = self.b
        pts = [(j["head"], b["head"]), (j["top"], b["chest"] * 0.4), (j["hip"], b["waist"] * 0.4)]
        for side in ("n", "f"):
            pts += [(q, b["limb"]) for q in j["legs"][side][1:]]
        low = -1e9
        for (x, y), r in pts:
            x, y = x - p["px"], y + shift
            low = max(low, x * sa + y * ca + r)
        return low

    def draw(self, ctx, p, ox, oy):
        """Draws the figure with its feet anchor at (ox, oy)."""
        j, shift = self.joints(p)
        ctx.save()
        ctx.translate(ox, oy)
        ctx.scale(SCALE, SCALE)
        ctx.translate(0, shift)
        if p["rot"]:
            # a falling body rests on the ground: lift or sink it so its lowest part touches it
            ctx.translate(0, -self.lowest(j, p, shift))
            ctx.translate(p["px"], -shift)
            ctx.rotate(math.radians(p["rot"]))
            ctx.translate(-p["px"], shift)
        A, L = j["arms"], j["legs"]
        kind = self.kind
        # far side first, then the body, then the near side
        if (self.race, kind) in self.CAPED:
            self.cape(ctx, j, p)
        # a tank's sword arm comes round in front of the shield when it strikes
        striking = kind == "Tank1" and p["fa1"] > 60
        if kind != "Tank1":
            self.arm(ctx, A["f"], True)
        elif not striking:
            self.weapon(ctx, A["f"][2], p)
            self.arm(ctx, A["f"], True)
        self.leg(ctx, L["f"], True)
        self.torso(ctx, j, p)
        self.leg(ctx, L["n"], False)
        self.head(ctx, j, p)
        if kind == "Tank1":
            self.arm(ctx, A["n"], False)
            self.shield(ctx, A["n"][2], p)
            if striking:
                self.arm(ctx, A["f"], False)
                self.weapon(ctx, A["f"][2], p)
        elif kind in ("Warrior1", "Axe1"):
            self.weapon(ctx, A["n"][2], p)
            self.arm(ctx, A["n"], False)
        else:
            self.arm(ctx, A["n"], False)
            if p["bow"]:
                self.bow(ctx, A["n"], A["f"], p)
            else:
                self.bow_slung(ctx, j)
        ctx.restore()
        if p["arrow"] > 0:
            hand = A["n"][2]
            x0 = ox + (hand[0] + 10) * SCALE + p["arrow"] * 150
            y0 = oy + (shift + hand[1]) * SCALE - p["arrow"] * 6
            C.line(ctx, [(x0 - 40, y0 + 1), (x0 - 6, y0)], (1, 1, 0.9), 2.0, 0.35 * (1 - p["arrow"] * 0.5))
            self.arrow(ctx, (x0 - 22, y0), (x0, y0))

    def bow_slung(self, ctx, j):
        top = j["top"]
        wood = self.bow_wood()
        ctx.new_path()
        ctx.move_to(top[0] - 12, top[1] - 8)
        ctx.curve_to(top[0] - 18, top[1] + 8, top[0] - 14, top[1] + 22, top[0] - 4, top[1] + 30)
        path = ctx.copy_path()
        ctx.new_path()
        for wdt, col in ((5.4, C.OUTLINE), (3.0, wood)):
            ctx.append_path(path)
            ctx.set_line_width(wdt)
            ctx.set_source_rgb(*col)
            ctx.stroke()

    CAPED = {("Human", "Warrior1"), ("Elf", "Warrior1"), ("Elf", "Archer1"), ("Evil", "Warrior1"),
             ("Evil", "Tank1"), ("Human", "Tank1")}

    def cape(self, ctx, j, p):
        """A cloak hanging from the shoulders behind the body, flaring back as the unit leans."""
        st, b = self.st, self.b
        top, hip, up = j["top"], j["hip"], j["up"]
        n = (-up[1], up[0])
        cw = b["chest"] / 2
        flare = 4 + max(0.0, p["lean"]) * 0.5
        pts = [add(add(top, n, -cw * 0.1), up, 1), add(add(top, n, -cw * 0.85), up, -2),
               add(add(hip, up, -12), n, -cw - flare), add(add(hip, up, -15), n, -cw * 0.2)]
        col = st["cloth2"] if self.race != "Human" else C.hexc(0xC0302A)
        if self.race == "Evil":
            # ragged hem
            bot_l, bot_r = pts[2], pts[3]
            rag = [bot_l]
            for k in range(1, 4):
                t = k / 4.0
                q = (bot_l[0] + (bot_r[0] - bot_l[0]) * t, bot_l[1] + (bot_r[1] - bot_l[1]) * t)
                rag.append(add(q, up, 5 if k % 2 else -1))
            rag.append(bot_r)
            pts = pts[:2] + rag + [add(add(top, n, 0), up, -2)]
            C.paint(ctx, lambda c: C.polygon(c, pts), T(col), rim=0.4)
        else:
            C.paint(ctx, lambda c: C.smooth(c, pts, tension=0.3), T(col), rim=0.4)


# ---------------------------------------------------------------- clips

def frame_poses(kind, action):
    keys = poses(kind)[action]
    n = FRAMES[action]
    out = []
    for i in range(n):
        if n == 1:
            t = 0.0
        elif action == "walk1":
            t = i / n
        elif action == "death1":
            t = (i + 1) / n
        else:
            t = (i + 0.5) / n
        out.append(C.keyframes(keys, t))
    return out


SCRATCH = 320  # work canvas for measuring a pose
SCRATCH_ANCHOR = (150, 230)


def render(fig, p, w, h, ax, ay):
    s, ctx = C.surface(w, h)
    # ground shadow, fading as the unit falls
    sh = 1.0 - 0.6 * p.get("dim", 0)
    ctx.save()
    ctx.translate(ax + 4 + (p["rot"] / 90.0) * 20, ay)
    ctx.scale(1.0 + p["rot"] / 90.0 * 0.8, 0.28)
    C.radial(ctx, 0, 0, 30, [(0, (0.05, 0.03, 0.02), 0.42 * sh), (0.7, (0.05, 0.03, 0.02), 0.18 * sh),
                             (1, (0.05, 0.03, 0.02), 0)])
    ctx.restore()
    fig.draw(ctx, p, ax, ay)
    if p.get("dim", 0) > 0:
        # the fallen grow grey and dark
        d = p["dim"]
        ctx.save()
        ctx.set_operator(cairo.OPERATOR_ATOP)
        ctx.set_source_rgba(0.12, 0.10, 0.12, 0.45 * d)
        ctx.paint()
        ctx.restore()
    return s


def measure(fig, poses_):
    """Extents of the clip around the feet anchor: (left, up, right, down)."""
    l = u = r = d = 0
    for p in poses_:
        s = render(fig, p, SCRATCH * 2, SCRATCH, SCRATCH_ANCHOR[0], SCRATCH_ANCHOR[1])
        box = C.content_box(s)
        if box is None:
            continue
        l = max(l, SCRATCH_ANCHOR[0] - box[0])
        u = max(u, SCRATCH_ANCHOR[1] - box[1])
        r = max(r, box[2] - SCRATCH_ANCHOR[0])
        d = max(d, box[3] - SCRATCH_ANCHOR[1])
    return l, u, r, d


def layout(race, kind, ext):
    """Feet anchor in cluster coordinates, so that every clip's canvas (which starts at its fixed
    offset) holds the whole figure."""
    lift = lift_of(kind)
    fx = max(OFFSETS[race][kind][i][0] + ext[a][0] + 1 for i, a in enumerate(ACTIONS))
    fy = max(OFFSETS[race][kind][i][1] - lift + ext[a][1] + 1 for i, a in enumerate(ACTIONS))
    return fx, fy


_cache = {}

BACK_ROW = ("Tank1", "Axe1")   # drawn first, standing a little further away
ROW_GAP = (12, 24)             # the front row stands this much lower than the back row (min, max)


def formation(race):
    """Feet anchors of the four kinds of a race: each row on one ground line, the front row a
    little lower than the back row, every clip's figure inside its canvas."""
    if race in _cache:
        return _cache[race]
    figs, poses_, ext, feet = {}, {}, {}, {}
    for kind in KINDS:
        figs[kind] = Figure(race, kind)
        poses_[kind] = {a: frame_poses(kind, a) for a in ACTIONS}
        ext[kind] = {a: measure(figs[kind], poses_[kind][a]) for a in ACTIONS}
        feet[kind] = layout(race, kind, ext[kind])
    back = max(feet[k][1] for k in BACK_ROW)
    front = max(feet[k][1] for k in KINDS if k not in BACK_ROW)
    back = max(back, front - ROW_GAP[1])
    front = max(front, back + ROW_GAP[0])
    for kind in KINDS:
        feet[kind] = (feet[kind][0], back if kind in BACK_ROW else front)
    _cache[race] = (figs, poses_, ext, feet)
    return _cache[race]


def unit_clips(race, kind):
    figs, poses_, ext, feet = formation(race)
    fig, all_poses, ext, (fx, fy) = figs[kind], poses_[kind], ext[kind], feet[kind]
    lift = lift_of(kind)
    clips = {}
    for i, a in enumerate(ACTIONS):
        ox, oy = OFFSETS[race][kind][i]
        oy -= lift
        ax, ay = fx - ox, fy - oy
        w = C.even(ax + ext[a][2] + 1)
        h = C.even(ay + ext[a][3] + 1)
        clips[a] = [render(fig, p, w, h, ax, ay) for p in all_poses[a]]
    return clips, (fx, fy)


def death_cloud(n=8, w=240, h=190):
    """The dust that bursts where a cluster fell and the souls that rise from it (right-aligned to
    the cluster's origin; the game mirrors it for the right army)."""
    out = []
    rng = random.Random(7)
    puffs = [(rng.uniform(0.2, 0.8) * w, h - rng.uniform(26, 50), rng.uniform(0.7, 1.15)) for _ in range(9)]
    souls = [(w * (0.2 + 0.2 * k) + rng.uniform(-10, 10), rng.uniform(0.0, 0.25)) for k in range(4)]
    for i in range(n):
        t = i / (n - 1)
        s, ctx = C.surface(w, h)
        grow = C.ease(min(1.0, t * 2.2))
        a = (1 - C.ease(max(0.0, (t - 0.35) / 0.65))) * 0.9

        def dust(c):
            for x, y, k in puffs:
                r = (10 + 14 * grow) * k
                C.ellipse(c, x + (x - w / 2) * 0.12 * grow, y - 14 * t * k, r * 1.25, r)

        if a > 0.01:
            C.paint_union(ctx, dust, ((0.66, 0.62, 0.56), (0.84, 0.80, 0.74), (0.98, 0.96, 0.92)), rim=0.7, occl=0.4,
                          rim_w=4, outline=(0.30, 0.26, 0.24), line=1.0, alpha=a)
        for x, delay in souls:
            u = (t - delay) / (1 - delay)
            if u <= 0:
                continue
            y = h - 50 - u * (h - 80)
            al = math.sin(min(1.0, u) * math.pi) * 0.95
            sx = x + math.sin(u * 5 + x) * 8
            C.glow_spot(ctx, sx, y, 22, (0.6, 0.9, 1.0), al * 0.55)
            ctx.save()
            ctx.translate(sx, y)
            C.paint(ctx, lambda c: c.scale(0.9, 1.3) or _soul(c), ((0.45, 0.70, 0.85), (0.80, 0.95, 1.0), (1, 1, 1)),
                    rim=0.5, line=1.4, alpha=al)
            ctx.restore()
            C.sparkle(ctx, sx + 8, y - 10, 4, alpha=al)
        out.append(s)
    return out


def _soul(c, s=9.0):
    c.move_to(0, -s)
    c.curve_to(s * 0.3, -s * 0.4, s * 0.75, 0, s * 0.75, s * 0.35)
    c.curve_to(s * 0.75, s * 0.8, s * 0.38, s, 0, s)
    c.curve_to(-s * 0.38, s, -s * 0.75, s * 0.8, -s * 0.75, s * 0.35)
    c.curve_to(-s * 0.75, 0, -s * 0.3, -s * 0.4, 0, -s)
    c.close_path()


def generate(emit):
    for race in RACES:
        for kind in KINDS:
            clips, _ = unit_clips(race, kind)
            for a in ACTIONS:
                for i, s in enumerate(clips[a]):
                    emit("Unit%s%s_%s%04d" % (race, kind, a, i), s, "units_1")
    for i, s in enumerate(death_cloud()):
        emit("AssetDeathUnits%04d" % i, s, "units_1")
