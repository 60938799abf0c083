#!/usr/bin/env bash
# Checks the shipped sound library and particle configuration: every sound class the game asks
# for is in the pack, the pack is well formed, effects are short, audible and unclipped, the
# music loops are long enough and meet at their ends without a click.
# Usage: sound.test.sh [BUILD_DIR]   (run from the repository root)
set -uo pipefail
cd "$(dirname "$0")/../.."
PY=/usr/bin/python3
if [ ! -x "$PY" ] || ! "$PY" -c 'import numpy' 2>/dev/null; then
  echo "skipped: /usr/bin/python3 with numpy is missing"
  exit 77
fi
if ! command -v oggdec >/dev/null; then
  echo "skipped: oggdec (vorbis-tools) is missing"
  exit 77
fi
work="$(mktemp -d "${TMPDIR:-/tmp}/sound-test.XXXXXX")"
trap 'rm -rf "$work"' EXIT

"$PY" - "$work" "${SOUND_PACK:-assets/dep/snd/sound.pack}" "${PARTICLES:-data/particles}" <<'EOF'
import pathlib
import struct
import subprocess
import sys
import wave
import xml.etree.ElementTree as ET

import numpy as np

work, pack_path, particles = (pathlib.Path(a) for a in sys.argv[1:4])
passed = failed = 0


def check(ok, what):
    global passed, failed
    if ok:
        passed += 1
    else:
        failed += 1
        print("FAIL:", what)
    return ok


MUSIC = {"SoundMusicMenu", "SoundMusicGame"}
EFFECTS = {
    "SoundBlocksReturn", "SoundVictoryLevel", "SoundFreez", "SoundMoveBlocks",
    "SountTurnChange3", "SoundMedal", "SoundBlicks", "SoundDeleteBlocks", "SoundExplode",
    "SoundReplaceBlocks", "SoundAttackEvil", "SoundAttackOrks", "SoundAttackHumans",
    "SoundAttackElfs", "SoundDamageEvil", "SoundDamageOrks", "SoundDamageElfs", "SoundDeathEvil",
    "SoundDeathOrks", "SoundDeathHuman", "SoundDeathElfs", "SoundSpellFire", "SoundSpellWater",
    "SoundSpellEarth", "SoundAddFire", "SoundAddWater", "SoundAddEarth", "SoundAddAttack",
    "SoundAddDefense", "SoundAddLife", "SoundBuy", "SoundSelect", "SoundSelectLevel",
}


def parse(data):
    """The library's index, read independently of the tool that writes it."""
    if data[:8] != b"VDSND1\0\0":
        raise ValueError("bad magic %r" % data[:8])
    (count,) = struct.unpack_from("<I", data, 8)
    pos = 12
    entries = []
    for _ in range(count):
        (length,) = struct.unpack_from("<H", data, pos)
        name = data[pos + 2:pos + 2 + length].decode("utf-8")
        pos += 2 + length
        offset, size = struct.unpack_from("<II", data, pos)
        pos += 8
        entries.append((name, offset, size))
    return entries, pos


# --- the pack ----------------------------------------------------------------------------------
data = pack_path.read_bytes() if pack_path.is_file() else b""
check(len(data) > 0, "sound library %s exists" % pack_path)
try:
    entries, index_end = parse(data)
except (ValueError, struct.error, UnicodeDecodeError) as e:
    check(False, "sound library parses: %s" % e)
    print("%d passed, %d failed" % (passed, failed))
    sys.exit(1)
names = [e[0] for e in entries]
check(names == sorted(names, key=lambda n: n.encode()), "index sorted by name")
check(len(set(names)) == len(names), "names unique")
missing = (MUSIC | EFFECTS) - set(names)
check(not missing, "every class the game asks for is packed (missing: %s)" % sorted(missing))
extra = set(names) - (MUSIC | EFFECTS)
check(not extra, "no class nobody asks for (extra: %s)" % sorted(extra))
expect = index_end
layout_ok = True
for name, offset, size in entries:
    if offset != expect or size == 0 or offset + size > len(data) or \
            data[offset:offset + 4] != b"OggS":
        layout_ok = False
        print("  bad entry", name, offset, size)
    expect = offset + size
check(layout_ok and expect == len(data), "entries are Ogg files laid end to end after the index")
check(len(data) < 6 * 1024 * 1024, "library stays small (%d bytes)" % len(data))


def decode(name, blob):
    ogg = work / (name + ".ogg")
    wav = work / (name + ".wav")
    ogg.write_bytes(blob)
    subprocess.run(["oggdec", "-Q", "-o", str(wav), str(ogg)], check=True)
    with wave.open(str(wav), "rb") as w:
        ch, rate, width = w.getnchannels(), w.getframerate(), w.getsampwidth()
        raw = w.readframes(w.getnframes())
    x = np.frombuffer(raw, dtype="<i2").astype(float) / 32768
    return x.reshape(-1, ch), rate, width


def loudest(x, window):
    c = np.concatenate(([0.0], np.cumsum(x ** 2)))
    if len(x) <= window:
        return float(np.sqrt(c[-1] / max(len(x), 1)))
    return float(np.sqrt(np.max(c[window:] - c[:-window]) / window))


sounds = {}
for name, offset, size in entries:
    try:
        sounds[name] = decode(name, data[offset:offset + size])
    except (subprocess.CalledProcessError, wave.Error, EOFError) as e:
        check(False, "%s decodes: %s" % (name, e))

# --- the music loops ---------------------------------------------------------------------------
music_rms = []
for name in sorted(MUSIC & set(sounds)):
    x, rate, _ = sounds[name]
    seconds = len(x) / rate
    check(rate == 44100, "%s is 44.1 kHz" % name)
    check(60 <= seconds <= 120, "%s lasts 60 to 120 s (%.1f)" % (name, seconds))
    for ch in range(x.shape[1]):
        s = x[:, ch]
        steps = np.abs(np.diff(s))
        # the jump from the last sample to the first, and its departure from the slope before it
        jump = abs(s[0] - s[-1])
        bend = np.abs(s[2:] - 2 * s[1:-1] + s[:-2])
        wrap_bend = abs(s[0] - 2 * s[-1] + s[-2])
        check(jump <= np.percentile(steps, 99.9) and wrap_bend <= np.percentile(bend, 99.9),
              "%s channel %d flows from its end into its start (jump %.4f, bend %.4f)"
              % (name, ch, jump, wrap_bend))
        # no fade to silence or swell at the seam: the last and first 50 ms are equally alive
        w = rate // 20
        head, tail = np.sqrt(np.mean(s[:w] ** 2)), np.sqrt(np.mean(s[-w:] ** 2))
        check(min(head, tail) > 0.3 * max(head, tail) and min(head, tail) > 0.01,
              "%s channel %d keeps playing across the loop point" % (name, ch))
    check(np.max(np.abs(x)) < 0.999, "%s is not clipped" % name)
    music_rms.append(float(np.sqrt(np.mean(x ** 2))))

# --- the effects -------------------------------------------------------------------------------
floor = 20 * np.log10(min(music_rms)) if music_rms else -20.0
for name in sorted(EFFECTS & set(sounds)):
    x, rate, _ = sounds[name]
    s = x[:, 0]
    check(rate == 44100 and x.shape[1] == 1, "%s is mono 44.1 kHz" % name)
    check(len(s) / rate < 1.0, "%s is under a second (%.3f s)" % (name, len(s) / rate))
    p = float(np.max(np.abs(s))) if len(s) else 0.0
    check(p > 0.1, "%s is not silent (peak %.3f)" % (name, p))
    check(p < 0.999, "%s is not clipped (peak %.3f)" % (name, p))
    loud = 20 * np.log10(max(loudest(s, rate // 10), 1e-9))
    check(loud <= floor + 6.5, "%s is at most 6 dB louder than the music (%.1f dB against %.1f)"
          % (name, loud, floor))

# --- the particle configuration ----------------------------------------------------------------
pex = particles / "magic1.pex"
try:
    root = ET.parse(pex).getroot()
    ok = root.tag == "particleEmitterConfig"
except (ET.ParseError, OSError) as e:
    root, ok = None, False
    print("  ", e)
check(ok, "magic1.pex is a particle emitter configuration")
if root is not None:
    def value(tag, attr="value"):
        el = root.find(tag)
        return float(el.get(attr)) if el is not None and el.get(attr) is not None else None

    needed = ["emitterType", "maxParticles", "angle", "angleVariance", "speed", "speedVariance",
              "radialAcceleration", "tangentialAcceleration", "startParticleSize",
              "finishParticleSize", "particleLifeSpan", "duration", "blendFuncSource",
              "blendFuncDestination", "maxRadius", "minRadius", "rotatePerSecond",
              "rotationStart", "rotationEnd"]
    absent = [t for t in needed if value(t) is None]
    check(not absent, "magic1.pex has its fields (absent: %s)" % absent)
    colours = all(value(t, c) is not None for t in ("startColor", "finishColor")
                  for c in ("red", "green", "blue", "alpha"))
    gravity = value("gravity", "x") is not None and value("gravity", "y") is not None
    check(colours and gravity, "magic1.pex has colours and gravity")
    life = (value("particleLifeSpan") or 0) + (value("particleLifespanVariance") or 0)
    check(0 < life <= 1.0, "magic1 particles die within a second (%.2f s)" % life)
    tex = root.find("texture")
    tex_path = particles / (tex.get("name") if tex is not None else "")
    png = tex_path.read_bytes() if tex_path.is_file() else b""
    check(png[:8] == b"\x89PNG\r\n\x1a\n", "magic1's texture %s is a PNG" % tex_path)
    if png:
        width, height = struct.unpack(">II", png[16:24])
        colour_type = png[25]
        check(width == height and width >= 16 and colour_type == 6,
              "magic1's texture is a square RGBA picture (%dx%d, type %d)"
              % (width, height, colour_type))

print("%d passed, %d failed" % (passed, failed))
sys.exit(1 if failed else 0)
EOF
