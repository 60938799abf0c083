# Small deterministic synthesizer: oscillators, noise, envelopes, spectral filters and reverb
# in numpy. Every random draw comes from a generator seeded by a name, so renders repeat bit for bit.
import zlib

import numpy as np

SR = 44100


def samples(seconds):
    return int(round(seconds * SR))


def rng(name):
    return np.random.default_rng(zlib.crc32(name.encode("utf-8")))


def midi_hz(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


_NOTE_STEPS = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def note(name):
    """'C#4', 'Bb3', 'E5' -> midi number."""
    step = _NOTE_STEPS[name[0]]
    rest = name[1:]
    while rest and rest[0] in "#b":
        step += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return 12 * (int(rest) + 1) + step


# --- oscillators -------------------------------------------------------------------------------

TABLE_SIZE = 4096


def harmonic_table(amps, phases=None):
    """One period of a waveform from harmonic amplitudes (amps[0] is the fundamental)."""
    x = np.arange(TABLE_SIZE) / TABLE_SIZE
    out = np.zeros(TABLE_SIZE)
    for k, a in enumerate(amps):
        if a:
            ph = 0.0 if phases is None else phases[k]
            out += a * np.sin(2 * np.pi * (k + 1) * x + ph)
    return out


def saw_amps(f0, tilt=1.0, cutoff=8000.0, limit=None):
    """Harmonics of a soft saw: 1/k^tilt, rolled off above cutoff, none above 18 kHz."""
    top = limit or 18000.0
    count = max(1, int(top / max(f0, 1.0)))
    k = np.arange(1, count + 1)
    amps = 1.0 / k ** tilt / (1.0 + (k * f0 / cutoff) ** 2)
    return amps


def phase_of(freq, n, start=0.0):
    """Phase in cycles of an oscillator whose frequency may change per sample."""
    f = np.broadcast_to(np.asarray(freq, dtype=float), (n,))
    ph = np.cumsum(f) / SR
    return start + np.concatenate(([0.0], ph[:-1]))


def table_osc(table, freq, n, start=0.0):
    ph = phase_of(freq, n, start) % 1.0
    idx = ph * TABLE_SIZE
    i0 = idx.astype(np.int64) % TABLE_SIZE
    frac = idx - np.floor(idx)
    i1 = (i0 + 1) % TABLE_SIZE
    return table[i0] * (1 - frac) + table[i1] * frac


def sine(freq, n, start=0.0):
    return np.sin(2 * np.pi * phase_of(freq, n, start))


def noise(n, name):
    return rng(name).standard_normal(n)


# --- envelopes ---------------------------------------------------------------------------------

def env(points, n):
    """Piecewise linear envelope through (seconds, level) points; holds the last level."""
    ts = np.array([p[0] for p in points]) * SR
    vs = np.array([p[1] for p in points], dtype=float)
    return np.interp(np.arange(n), ts, vs)


def decay(n, tau, attack=0.002):
    t = np.arange(n) / SR
    e = np.exp(-t / tau)
    if attack > 0:
        e *= np.clip(t / attack, 0, 1)
    return e


def adsr(n, attack, decay_s, sustain, release, hold):
    """Attack, decay to sustain, hold until `hold` seconds, then release; n covers the tail."""
    t = np.arange(n) / SR
    a = np.clip(t / max(attack, 1e-4), 0, 1)
    d = sustain + (1 - sustain) * np.exp(-np.maximum(t - attack, 0) / max(decay_s, 1e-4))
    e = np.where(t < attack, a, d)
    held = e[min(n - 1, samples(hold))] if n else 0
    rel = held * np.exp(-np.maximum(t - hold, 0) / max(release, 1e-4))
    return np.where(t < hold, e, rel)


# --- spectral filters --------------------------------------------------------------------------

def lp_gain(f, fc, q=0.707, order=1):
    r = f / fc
    g = 1.0 / np.sqrt((1 - r ** 2) ** 2 + (r / q) ** 2)
    return g ** order


def hp_gain(f, fc, q=0.707, order=1):
    r = np.maximum(f, 1e-6) / fc
    g = r ** 2 / np.sqrt((1 - r ** 2) ** 2 + (r / q) ** 2)
    return g ** order


def bp_gain(f, fc, q=2.0):
    r = np.maximum(f, 1e-6) / fc
    return (r / q) / np.sqrt((1 - r ** 2) ** 2 + (r / q) ** 2)


def filt(x, gain_fn, circular=False):
    """Zero-phase filter by a magnitude response gain_fn(freqs). Linear unless circular."""
    n = len(x)
    size = n if circular else 1 << int(np.ceil(np.log2(n + SR // 10)))
    spec = np.fft.rfft(x, size)
    f = np.fft.rfftfreq(size, 1.0 / SR)
    y = np.fft.irfft(spec * gain_fn(f), size)
    return y[:n]


FRAME = 1024
HOP = 256


def sweep_filt(x, gain_fn):
    """Time-varying filter: gain_fn(freqs[bins], times[frames, 1]) -> gains per frame and bin."""
    n = len(x)
    pad = np.concatenate((np.zeros(FRAME), x, np.zeros(FRAME)))
    frames = (len(pad) - FRAME) // HOP + 1
    win = np.hanning(FRAME + 1)[:FRAME]
    idx = np.arange(FRAME)[None, :] + HOP * np.arange(frames)[:, None]
    spec = np.fft.rfft(pad[idx] * win, axis=1)
    f = np.fft.rfftfreq(FRAME, 1.0 / SR)[None, :]
    t = ((np.arange(frames) * HOP + FRAME / 2 - FRAME) / SR)[:, None]
    out_frames = np.fft.irfft(spec * gain_fn(f, t), FRAME, axis=1) * win
    out = np.zeros(len(pad))
    norm = np.zeros(len(pad))
    np.add.at(out, idx, out_frames)
    np.add.at(norm, idx, np.broadcast_to(win ** 2, out_frames.shape))
    out /= np.maximum(norm, 1e-3)
    return out[FRAME:FRAME + n]


# --- space -------------------------------------------------------------------------------------

def reverb_ir(seconds, name, damp=5000.0, predelay=0.012):
    """A room: early taps and an exponentially dying noise tail that darkens as it fades."""
    n = samples(seconds)
    r = rng(name)
    tail = r.standard_normal(n) * np.exp(-np.arange(n) / (SR * seconds / 6.9))
    tail = sweep_filt(tail, lambda f, t: lp_gain(f, damp / (1 + 6 * np.maximum(t, 0))))
    ir = np.zeros(n)
    start = samples(predelay)
    for k in range(8):
        at = start + int(r.uniform(0, 0.05) * SR)
        ir[at] += r.uniform(-1, 1) * 0.6 * (1 - k / 10)
    ir[start:] += tail[: n - start] * 0.25
    return ir / np.sqrt(np.sum(ir ** 2))


def convolve(x, ir, circular=False):
    if circular:
        n = len(x)
        h = np.zeros(n)
        h[: min(n, len(ir))] = ir[:n]
        return np.fft.irfft(np.fft.rfft(x) * np.fft.rfft(h), n)
    size = 1 << int(np.ceil(np.log2(len(x) + len(ir))))
    y = np.fft.irfft(np.fft.rfft(x, size) * np.fft.rfft(ir, size), size)
    return y[: len(x) + len(ir) - 1]


# --- levels ------------------------------------------------------------------------------------

def peak(x):
    return float(np.max(np.abs(x))) if len(x) else 0.0


def normalize(x, level_db):
    p = peak(x)
    return x * (10 ** (level_db / 20) / p) if p > 0 else x


def db(v):
    return 20 * np.log10(max(v, 1e-12))


def loudness(x, window=0.1):
    """The loudest short-window RMS: how loud a sound feels at its strongest moment."""
    w = samples(window)
    if len(x) <= w:
        return float(np.sqrt(np.mean(x ** 2)))
    c = np.concatenate(([0.0], np.cumsum(x.astype(float) ** 2)))
    return float(np.sqrt(np.max(c[w:] - c[:-w]) / w))


def fade_edges(x, fade_in=0.002, fade_out=0.02):
    x = x.copy()
    a, b = samples(fade_in), samples(fade_out)
    if a:
        x[:a] *= np.linspace(0, 1, a)
    if b:
        x[-b:] *= np.linspace(1, 0, b) ** 2
    return x


def write_wav(path, x):
    """Writes 16-bit PCM; x is mono (n,) or stereo (n, 2) in -1..1."""
    import wave
    data = np.clip(np.round(np.asarray(x) * 32767), -32767, 32767).astype("<i2")
    channels = 1 if data.ndim == 1 else data.shape[1]
    with wave.open(str(path), "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(data.tobytes())
