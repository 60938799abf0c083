#!/usr/bin/python3
"""Writes the battle's particle configuration "magic1" and its soft white particle texture,
and the block bursts' eight particle pairs (NAME.pex, registered as NAME + "Config", and
NAME.png, registered as NAME + "Particle").

Usage: particles.py FOLDER   (writes FOLDER/magic1.pex, FOLDER/magic1.png and the pairs)

The effects tint every particle with one colour (alpha 1 at birth, 0.5 at death, the explosion
1) and override capacity, spread, speed and lifespan per effect; this file gives the rest. Its
capacity is large so that the emission rate (capacity / lifespan, about 830 per second) fills
the small capacities the effects set within their short emission times: a block burst gets
all five particles, the explosion all three, a trail puff its single one.
"""
import pathlib
import sys

import numpy as np
from PIL import Image

TEXTURE = "magic1.png"
TEXTURE_SIZE = 64

# (element, attributes) in the particle-designer layout; angles in degrees, sizes in pixels
CONFIG = [
    ("texture", {"name": TEXTURE}),
    ("sourcePosition", {"x": 0, "y": 0}),
    ("sourcePositionVariance", {"x": 6, "y": 6}),
    # bursts leave in every direction; the spell burst sets its own direction
    ("angle", {"value": 270}),
    ("angleVariance", {"value": 180}),
    ("speed", {"value": 120}),
    ("speedVariance", {"value": 40}),
    # y grows downwards on the stage: a negative pull lets sparks drift up as they fade
    ("gravity", {"x": 0, "y": -250}),
    # a little drag and swirl so the explosion's sparks slow down and curl
    ("radialAcceleration", {"value": -120}),
    ("radialAccelVariance", {"value": 40}),
    ("tangentialAcceleration", {"value": 0}),
    ("tangentialAccelVariance", {"value": 60}),
    ("startColor", {"red": 1, "green": 1, "blue": 1, "alpha": 1}),
    ("startColorVariance", {"red": 0.06, "green": 0.06, "blue": 0.06, "alpha": 0}),
    ("finishColor", {"red": 1, "green": 1, "blue": 1, "alpha": 0.5}),
    ("finishColorVariance", {"red": 0, "green": 0, "blue": 0, "alpha": 0}),
    ("maxParticles", {"value": 500}),
    ("startParticleSize", {"value": 44}),
    ("startParticleSizeVariance", {"value": 12}),
    ("finishParticleSize", {"value": 16}),
    ("FinishParticleSizeVariance", {"value": 6}),
    ("rotationStart", {"value": 0}),
    ("rotationStartVariance", {"value": 180}),
    ("rotationEnd", {"value": 0}),
    ("rotationEndVariance", {"value": 180}),
    # the bursts' own lifespan: gone well within a second
    ("particleLifeSpan", {"value": 0.6}),
    ("particleLifespanVariance", {"value": 0.2}),
    ("duration", {"value": -1}),
    ("emitterType", {"value": 0}),
    ("maxRadius", {"value": 60}),
    ("maxRadiusVariance", {"value": 10}),
    ("minRadius", {"value": 0}),
    ("minRadiusVariance", {"value": 0}),
    ("rotatePerSecond", {"value": 0}),
    ("rotatePerSecondVariance", {"value": 0}),
    # plain alpha blending keeps the dark tints (attack grey, defence violet) visible on
    # bright battlefields, where additive light would vanish
    ("blendFuncSource", {"value": 770}),
    ("blendFuncDestination", {"value": 771}),
]


def config_xml(config=None):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<particleEmitterConfig>"]
    for element, attrs in (config or CONFIG):
        text = " ".join('%s="%s"' % (k, v) for k, v in attrs.items())
        lines.append("  <%s %s/>" % (element, text))
    lines.append("</particleEmitterConfig>")
    return "\n".join(lines) + "\n"


def texture():
    """A white puff: an opaque core easing into a soft halo that reaches zero at the rim."""
    c = (TEXTURE_SIZE - 1) / 2
    y, x = np.mgrid[0:TEXTURE_SIZE, 0:TEXTURE_SIZE]
    r = np.hypot(x - c, y - c) / (TEXTURE_SIZE / 2)
    halo = np.clip(1 - r, 0, 1) ** 1.2
    core = np.exp(-(r / 0.38) ** 2)
    alpha = np.clip(0.8 * halo + 0.5 * core, 0, 1)
    alpha[r >= 1] = 0
    rgba = np.zeros((TEXTURE_SIZE, TEXTURE_SIZE, 4), dtype=np.uint8)
    rgba[..., :3] = 255
    rgba[..., 3] = np.round(alpha * 255).astype(np.uint8)
    return Image.fromarray(rgba, "RGBA")


# --- the block bursts' pairs ------------------------------------------------------------------
# A burst rises from a block and, in flight, trails behind its emitter; the game tints every
# particle (alpha 0.7) by the block's kind, so the pictures are white shapes that read by form:
# a four-pointed sparkle for mana, a blade spark for attack, a ring for defence, a heart for
# life and a ragged smoke puff for evil.
PAIR_SIZE = 32


def pair_config(name, **settings):
    """magic1's layout with a pair's own values; emission lasts 0.4 s in place."""
    values = {
        "texture": {"name": name + ".png"},
        "sourcePositionVariance": {"x": 10, "y": 10},
        "angle": {"value": 90},
        "angleVariance": {"value": 60},
        "speed": {"value": 60},
        "speedVariance": {"value": 25},
        "gravity": {"x": 0, "y": 40},
        "radialAcceleration": {"value": 0},
        "radialAccelVariance": {"value": 0},
        "tangentialAcceleration": {"value": 0},
        "tangentialAccelVariance": {"value": 20},
        "finishColor": {"red": 1, "green": 1, "blue": 1, "alpha": 0},
        "maxParticles": {"value": 40},
        "startParticleSize": {"value": 22},
        "startParticleSizeVariance": {"value": 6},
        "finishParticleSize": {"value": 8},
        "FinishParticleSizeVariance": {"value": 3},
        "particleLifeSpan": {"value": 0.5},
        "particleLifespanVariance": {"value": 0.15},
        "duration": {"value": 0.4},
        "blendFuncSource": {"value": 770},
        "blendFuncDestination": {"value": 1},
    }
    values.update(settings)
    return [(element, values.get(element, attrs)) for element, attrs in CONFIG]


def _grid(size):
    c = (size - 1) / 2
    y, x = np.mgrid[0:size, 0:size]
    return (x - c) / (size / 2), (y - c) / (size / 2)


def _image(alpha):
    alpha = np.clip(alpha, 0, 1)
    rgba = np.zeros(alpha.shape + (4,), dtype=np.uint8)
    rgba[..., :3] = 255
    rgba[..., 3] = np.round(alpha * 255).astype(np.uint8)
    return Image.fromarray(rgba, "RGBA")


def sparkle():
    x, y = _grid(PAIR_SIZE)
    r = np.hypot(x, y)
    rays = np.exp(-(np.abs(x) / 0.08) ** 2) * np.clip(1 - np.abs(y), 0, 1) + \
        np.exp(-(np.abs(y) / 0.08) ** 2) * np.clip(1 - np.abs(x), 0, 1)
    return _image(0.9 * rays + np.exp(-(r / 0.3) ** 2))


def blade():
    x, y = _grid(PAIR_SIZE)
    # a slanted streak, bright at its head
    u, v = (x + y) / np.sqrt(2), (x - y) / np.sqrt(2)
    streak = np.exp(-(v / 0.12) ** 2) * np.clip(1 - np.abs(u), 0, 1) * (0.55 + 0.45 * np.clip(u + 0.2, 0, 1))
    return _image(streak + 0.6 * np.exp(-(np.hypot(x, y) / 0.22) ** 2))


def ring():
    x, y = _grid(PAIR_SIZE)
    r = np.hypot(x, y)
    return _image(np.exp(-((r - 0.62) / 0.14) ** 2) + 0.25 * np.clip(1 - r / 0.62, 0, 1))


def heart():
    # the curve (x² + y² − 1)³ = x² y³ spans about ±1.14 across and −1 to 1.25 up; drawn
    # four times larger and averaged down for a soft edge
    big = PAIR_SIZE * 4
    x, y = _grid(big)
    x, y = x * 1.45, -y * 1.45 + 0.12
    inside = ((x ** 2 + y ** 2 - 1) ** 3 - x ** 2 * y ** 3 < 0).astype(np.float64)
    return _image(inside.reshape(PAIR_SIZE, 4, PAIR_SIZE, 4).mean(axis=(1, 3)))


def smoke():
    x, y = _grid(PAIR_SIZE)
    a = np.arctan2(y, x)
    edge = 0.72 + 0.12 * np.sin(5 * a) + 0.06 * np.sin(9 * a + 1.3)
    r = np.hypot(x, y)
    return _image(np.clip((edge - r) / 0.25, 0, 1) * (0.55 + 0.45 * np.clip(1 - r, 0, 1)))


def pairs():
    """(name, configuration, texture) of each registered pair."""
    mana = dict(angleVariance={"value": 180}, speed={"value": 45})
    tint = lambda r, g, b: {"startColor": {"red": r, "green": g, "blue": b, "alpha": 1},
                            "finishColor": {"red": r, "green": g, "blue": b, "alpha": 0}}
    return [
        ("MagicMana", pair_config("MagicMana", **mana), sparkle()),
        ("MagicManaRed", pair_config("MagicManaRed", **mana, **tint(1, 0.3, 0.2)), sparkle()),
        ("MagicManaGreen", pair_config("MagicManaGreen", **mana, **tint(0.3, 1, 0.3)), sparkle()),
        ("MagicManaBlue", pair_config("MagicManaBlue", **mana, **tint(0.3, 0.6, 1)), sparkle()),
        ("Attack", pair_config("Attack", speed={"value": 110}, angleVariance={"value": 180},
                               gravity={"x": 0, "y": -120}, particleLifeSpan={"value": 0.35},
                               rotationStartVariance={"value": 180}), blade()),
        ("Defense", pair_config("Defense", speed={"value": 20}, startParticleSize={"value": 30},
                                finishParticleSize={"value": 40}, particleLifeSpan={"value": 0.6}), ring()),
        ("Live", pair_config("Live", speed={"value": 50}, angleVariance={"value": 30},
                             rotationStartVariance={"value": 20}, rotationEndVariance={"value": 20}), heart()),
        ("Evil", pair_config("Evil", speed={"value": 30}, angleVariance={"value": 180},
                             startParticleSize={"value": 28}, finishParticleSize={"value": 36},
                             blendFuncDestination={"value": 771}), smoke()),
    ]


def main(argv):
    if len(argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    folder = pathlib.Path(argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    (folder / "magic1.pex").write_text(config_xml())
    texture().save(folder / TEXTURE, format="PNG", optimize=False)
    print("particles.py: %s and %s" % (folder / "magic1.pex", folder / TEXTURE))
    for name, config, picture in pairs():
        (folder / (name + ".pex")).write_text(config_xml(config))
        picture.save(folder / (name + ".png"), format="PNG", optimize=False)
    print("particles.py: %d block burst pairs" % len(pairs()))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
