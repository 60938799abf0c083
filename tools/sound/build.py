#!/usr/bin/python3
"""Renders every sound class, encodes it as Ogg Vorbis and packs the sound library.

Usage: build.py LIBRARY WORKDIR
  LIBRARY  the pack to write (the game's assets/dep/snd/sound.pack)
  WORKDIR  scratch and listening sheet (build/sound): wav/, ogg/, listen/report.txt and
           listen/effects.wav with every effect in a row
"""
import multiprocessing
import pathlib
import subprocess
import sys
import zlib

import numpy as np

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

import pack  # noqa: E402
from effects import EFFECTS  # noqa: E402
from music import MUSIC  # noqa: E402
from synth import SR, db, fade_edges, loudness, normalize, peak, samples, write_wav  # noqa: E402

EFFECT_QUALITY = "3"
MUSIC_QUALITY = "2"
EFFECT_PEAK_DB = -2.0
# how much louder than the music an effect may feel at its strongest moment
EFFECT_OVER_MUSIC_DB = 5.5
MAX_EFFECT_SECONDS = 0.98
# sounds heard at nearly every move sit a little lower, so a cascade does not drown the music
LEVEL_TRIM_DB = {
    "SoundAddFire": -3.0, "SoundAddWater": -3.0, "SoundAddEarth": -3.0, "SoundAddAttack": -3.0,
    "SoundAddDefense": -3.0, "SoundAddLife": -3.0, "SoundDeleteBlocks": -2.0,
    "SoundMoveBlocks": -2.0,
}


def _render(name):
    if name in MUSIC:
        return name, MUSIC[name]()
    return name, EFFECTS[name]()


def _finish_effect(name, x, music_rms_db):
    x = np.asarray(x, dtype=float)
    if len(x) > samples(MAX_EFFECT_SECONDS):
        x = x[: samples(MAX_EFFECT_SECONDS)]
    x = fade_edges(x - np.mean(x), 0.001, 0.015)
    x = normalize(x, EFFECT_PEAK_DB)
    over = db(loudness(x)) - (music_rms_db + EFFECT_OVER_MUSIC_DB)
    if over > 0:
        x = x * 10 ** (-over / 20)
    return x * 10 ** (LEVEL_TRIM_DB.get(name, 0.0) / 20)


def _encode(wav, ogg, name, quality):
    ogg.unlink(missing_ok=True)
    # a fixed stream serial keeps the bytes the same from run to run
    serial = str(zlib.crc32(name.encode("utf-8")) & 0x7FFFFFFF)
    subprocess.run(["oggenc", "-Q", "-q", quality, "--serial", serial, "-o", str(ogg), str(wav)],
                   check=True)


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    library = pathlib.Path(argv[1])
    work = pathlib.Path(argv[2])
    wav_dir, ogg_dir, listen = work / "wav", work / "ogg", work / "listen"
    for d in (wav_dir, ogg_dir, listen):
        d.mkdir(parents=True, exist_ok=True)
    for old in ogg_dir.glob("*.ogg"):
        old.unlink()

    names = list(MUSIC) + sorted(EFFECTS)
    with multiprocessing.get_context("fork").Pool(min(len(names), multiprocessing.cpu_count())) as pool:
        rendered = dict(pool.map(_render, names, chunksize=1))

    music_rms_db = min(db(float(np.sqrt(np.mean(rendered[m] ** 2)))) for m in MUSIC)
    lines = ["%-22s %8s %9s %9s %9s" % ("class", "seconds", "peak dB", "RMS dB", "loud dB")]
    row = []
    jobs = []
    for name in names:
        x = rendered[name]
        if name in EFFECTS:
            x = _finish_effect(name, x, music_rms_db)
            row += [x, np.zeros(samples(0.4))]
        mono = x.mean(axis=1) if x.ndim > 1 else x
        lines.append("%-22s %8.3f %9.1f %9.1f %9.1f" % (
            name, len(x) / SR, db(peak(x)), db(float(np.sqrt(np.mean(mono ** 2)))),
            db(loudness(mono))))
        wav = wav_dir / (name + ".wav")
        write_wav(wav, x)
        jobs.append((wav, ogg_dir / (name + ".ogg"), name,
                     MUSIC_QUALITY if name in MUSIC else EFFECT_QUALITY))
    with multiprocessing.get_context("fork").Pool(8) as pool:
        pool.starmap(_encode, jobs)

    entries = {p.stem: p.read_bytes() for p in sorted(ogg_dir.glob("*.ogg"))}
    library.parent.mkdir(parents=True, exist_ok=True)
    library.write_bytes(pack.pack(entries))

    write_wav(listen / "effects.wav", np.concatenate(row))
    lines.append("")
    lines.append("effects in a row: %s (in the order above, 0.4 s apart)" % (listen / "effects.wav"))
    lines.append("library: %s, %d sounds, %d bytes" % (library, len(entries),
                                                       library.stat().st_size))
    (listen / "report.txt").write_text("\n".join(lines) + "\n")
    print("\n".join(lines))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
