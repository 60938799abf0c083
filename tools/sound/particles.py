#!/usr/bin/python3
"""Writes the battle's particle configuration "magic1" and its soft white particle texture.

Usage: particles.py FOLDER   (writes FOLDER/magic1.pex and FOLDER/magic1.png)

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


def config_xml():
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<particleEmitterConfig>"]
    for element, attrs in CONFIG:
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


def main(argv):
    if len(argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    folder = pathlib.Path(argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    (folder / "magic1.pex").write_text(config_xml())
    texture().save(folder / TEXTURE, format="PNG", optimize=False)
    print("particles.py: %s and %s" % (folder / "magic1.pex", folder / TEXTURE))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
