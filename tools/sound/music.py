# The two music loops, written as chords, melodies and drum patterns and rendered circularly,
# so that every tail (releases, reverb) wraps into the start and the loop point is seamless.
import numpy as np

from synth import (SR, adsr, bp_gain, convolve, decay, env, filt, harmonic_table, hp_gain,
                   lp_gain, midi_hz, noise, note, reverb_ir, rng, samples, saw_amps, sine,
                   table_osc)

# --- score notation ----------------------------------------------------------------------------

CHORD_STEPS = {"": (0, 4, 7), "m": (0, 3, 7), "7": (0, 4, 7, 10), "m7": (0, 3, 7, 10),
               "maj7": (0, 4, 7, 11), "sus4": (0, 5, 7)}


def chord(symbol):
    """'Em' -> (root pitch class as a midi number in octave 2, steps)."""
    root = symbol[0]
    rest = symbol[1:]
    if rest[:1] in ("#", "b"):
        root += rest[0]
        rest = rest[1:]
    return note(root + "2"), CHORD_STEPS[rest]


def line(text):
    """'E5:1.5 F#5:.5 r:1 | ...' -> [(beat, beats, midi or None)]; bars are only for reading."""
    out = []
    beat = 0.0
    for tok in text.replace("|", " ").split():
        name, dur = tok.split(":")
        d = float(dur)
        out.append((beat, d, None if name == "r" else note(name)))
        beat += d
    return out, beat


# --- instruments (mono note renderers: frequency, seconds held, velocity -> samples) ------------

def _tables(f0, tilt, cutoff):
    return harmonic_table(saw_amps(f0, tilt, cutoff, limit=12000))


def pad(f, hold, vel, seed):
    n = samples(hold + 1.2)
    r = rng(seed)
    table = _tables(f, 1.4, 1400)
    out = np.zeros(n)
    for det in (-0.006, 0.0, 0.0055):
        out += table_osc(table, f * (1 + det), n, r.uniform())
    return out * adsr(n, 0.35, 0.6, 0.8, 0.5, hold) * vel / 3


def strings(f, hold, vel, seed):
    """Short bowed notes for the battle ostinato: a quick swell and a soft saw."""
    n = samples(hold + 0.25)
    r = rng(seed)
    table = _tables(f, 1.15, 2600)
    out = table_osc(table, f, n, r.uniform()) + table_osc(table, f * 1.004, n, r.uniform())
    return out * adsr(n, 0.012, 0.09, 0.45, 0.06, hold) * vel / 2


def bass(f, hold, vel, seed):
    n = samples(hold + 0.3)
    t = np.arange(n) / SR
    table = harmonic_table([1.0, 0.45, 0.2, 0.1, 0.05])
    e = adsr(n, 0.006, 0.35, 0.55, 0.08, hold)
    bite = 1 + 0.6 * np.exp(-t / 0.03)
    return table_osc(table, f, n, rng(seed).uniform()) * e * vel * np.minimum(bite, 1.6)


def harp(f, hold, vel, seed):
    """A plucked string: many harmonics, the upper ones fading fast."""
    n = samples(min(hold, 1.5) + 1.6)
    out = np.zeros(n)
    r = rng(seed)
    for k in range(1, 13):
        fk = f * k * (1 + 0.0004 * k * k)
        if fk > 12000:
            break
        out += sine(fk, n, r.uniform()) * decay(n, 1.4 / (1 + 0.55 * k * k ** 0.3), 0.002) / k ** 1.3
    return out * vel


def flute(f, hold, vel, seed):
    n = samples(hold + 0.35)
    t = np.arange(n) / SR
    r = rng(seed)
    depth = 0.005 * np.clip((t - 0.25) / 0.4, 0, 1)
    vib = 1 + depth * np.sin(2 * np.pi * 5.2 * t + r.uniform(0, 6))
    table = harmonic_table([1.0, 0.32, 0.12, 0.05, 0.02])
    tone = table_osc(table, f * vib, n, r.uniform())
    breath = filt(r.standard_normal(n), lambda fr: bp_gain(fr, f * 2, 4.0)) * 0.08
    e = adsr(n, 0.06, 0.3, 0.8, 0.12, hold)
    return (tone + breath) * e * (1 + 0.1 * np.sin(2 * np.pi * 5.2 * t)) * vel


def brass(f, hold, vel, seed):
    """A horn: its tone opens as it swells and darkens as it fades."""
    n = samples(hold + 0.3)
    t = np.arange(n) / SR
    r = rng(seed)
    vib = 1 + 0.004 * np.clip((t - 0.2) / 0.3, 0, 1) * np.sin(2 * np.pi * 5.5 * t + r.uniform(0, 6))
    ph = r.uniform()
    dark = table_osc(_tables(f, 1.6, 700), f * vib, n, ph)
    bright = table_osc(_tables(f, 1.1, 2600), f * vib, n, ph)
    e = adsr(n, 0.04, 0.25, 0.75, 0.1, hold)
    mix = np.clip(e * 1.1, 0, 1) ** 1.5
    return (dark * (1 - mix) + bright * mix) * e * vel


def bell(f, hold, vel, seed):
    n = samples(2.0)
    out = np.zeros(n)
    for k, (ratio, a) in enumerate(((1, 1.0), (2.0, 0.35), (3.0, 0.12), (4.2, 0.08))):
        out += a * sine(f * ratio, n) * decay(n, 1.1 / (1 + 1.2 * k), 0.002)
    return out * vel


# --- drums (one fixed sample per kind) ---------------------------------------------------------

def kick(soft=False):
    n = samples(0.45)
    t = np.arange(n) / SR
    f = 48 + 90 * np.exp(-t / 0.035)
    body = sine(f, n) * decay(n, 0.22 if soft else 0.28, 0.001)
    click = filt(noise(n, "kick") * decay(n, 0.004), lambda fr: lp_gain(fr, 3000, 0.7, 2))
    return body + click * (0.1 if soft else 0.25)


def snare():
    n = samples(0.3)
    tone = sine(185, n) * decay(n, 0.06, 0.001) * 0.6
    rattle = filt(noise(n, "snare"), lambda f: bp_gain(f, 3500, 0.8)) * decay(n, 0.09, 0.001)
    return tone + rattle * 1.3


def rim():
    n = samples(0.12)
    return (sine(820, n) * decay(n, 0.015, 0.0005) +
            filt(noise(n, "rim"), lambda f: bp_gain(f, 2500, 2.0)) * decay(n, 0.01, 0.0005))


def hat(open_=False):
    n = samples(0.3)
    x = filt(noise(n, "hat"), lambda f: hp_gain(f, 7500, 0.7, 2))
    return x * decay(n, 0.11 if open_ else 0.03, 0.0005) * 0.6


def shaker():
    n = samples(0.12)
    x = filt(noise(n, "shaker"), lambda f: bp_gain(f, 6500, 1.2))
    return x * env([(0, 0), (0.02, 1), (0.1, 0)], n) * 0.5


def tom(f0):
    n = samples(0.6)
    t = np.arange(n) / SR
    f = f0 * (1 + 0.4 * np.exp(-t / 0.05))
    skin = filt(noise(n, "tom%d" % f0), lambda fr: lp_gain(fr, 800, 0.7, 2)) * decay(n, 0.05)
    return sine(f, n) * decay(n, 0.3, 0.001) + skin * 0.4


def crash():
    n = samples(2.2)
    x = filt(noise(n, "crash"), lambda f: hp_gain(f, 4000, 0.7, 1) * lp_gain(f, 12000, 0.7, 1))
    return x * decay(n, 0.7, 0.002) * 0.35


# --- the mixer ---------------------------------------------------------------------------------

class Loop:
    """A stereo buffer of exactly one loop; anything reaching past the end wraps to the start."""

    def __init__(self, name, bpm, bars, beats_per_bar=4):
        self.spb = 60.0 / bpm
        self._feel = rng(name + "_feel")
        self.bar = beats_per_bar
        self.length = samples(bars * beats_per_bar * self.spb)
        self.tracks = {}
        self._notes = {}

    def at(self, beat):
        return samples(beat * self.spb) % self.length

    def add(self, track, start, x):
        buf = self.tracks.setdefault(track, np.zeros(self.length))
        n = len(x)
        first = min(n, self.length - start)
        buf[start:start + first] += x[:first]
        rest = x[first:]
        while len(rest):
            k = min(len(rest), self.length)
            buf[:k] += rest[:k]
            rest = rest[k:]

    def play(self, track, inst, events, bar0, vel=1.0, transpose=0, seed=""):
        """events: [(beat, beats, midi)] from `line`, placed from bar0 on."""
        for beat, beats, m in events:
            if m is None:
                continue
            b = bar0 * self.bar + beat
            # a repeated note is the same recording, as a sampler would play it
            key = (inst.__name__, m + transpose, beats, vel, seed)
            if key not in self._notes:
                self._notes[key] = inst(midi_hz(m + transpose), beats * self.spb * 0.95, vel,
                                        "%s%s%d" % (seed, track, m))
            self.add(track, self.at(b), self._notes[key])

    def hit(self, track, sample, beat, vel=1.0):
        # a drummer is never quite a machine: a few milliseconds and a little force either way
        late = int(self._feel.uniform(-0.003, 0.003) * SR)
        force = vel * (1 + self._feel.uniform(-0.08, 0.08))
        self.add(track, (self.at(beat) + late) % self.length, sample * force)

    def mix(self, pans, gains, sends, reverb_seconds, name):
        """Pans -1..1 per track, gains, reverb sends -> the stereo loop at peak 0.8, which leaves
        the encoder headroom."""
        out = np.zeros((self.length, 2))
        wet = np.zeros(self.length)
        for track, buf in self.tracks.items():
            g = gains.get(track, 1.0)
            p = pans.get(track, 0.0)
            left = np.cos((p + 1) * np.pi / 4)
            right = np.sin((p + 1) * np.pi / 4)
            out[:, 0] += buf * g * left
            out[:, 1] += buf * g * right
            wet += buf * g * sends.get(track, 0.0)
        for ch in (0, 1):
            ir = reverb_ir(reverb_seconds, "%s_room%d" % (name, ch), damp=4500)
            out[:, ch] += convolve(wet, ir, circular=True)
        # gentle cleanup of rumble and fizz on the master
        for ch in (0, 1):
            out[:, ch] = filt(out[:, ch], lambda f: hp_gain(f, 35, 0.7, 1) * lp_gain(f, 14000),
                              circular=True)
        out /= np.max(np.abs(out)) + 1e-12
        out = np.tanh(out * 1.2) / np.tanh(1.2)  # soft knee on the loudest peaks
        return out * 0.8


def voicing(symbol, octave_base, count=3):
    root, steps = chord(symbol)
    base = root + 12 * (octave_base - 2)
    return [base + s for s in steps[:count]]


def arpeggio(symbol, pattern, step=0.5):
    root, steps = chord(symbol)
    tones = [root + 12 + steps[0], root + 12 + steps[2], root + 24 + steps[0],
             root + 24 + steps[1], root + 24 + steps[2], root + 36 + steps[0]]
    if len(steps) > 3:
        tones[5] = root + 24 + steps[3]
    return [(k * step, step * 1.6, tones[i]) for k, i in enumerate(pattern)]


# --- the menu theme: a calm E minor air over harp and strings, 92 bpm, 32 bars -----------------

MENU_A = ["Em", "C", "G", "D", "Em", "C", "Am", "B7"]
MENU_B = ["C", "D", "Bm", "Em", "Am", "D", "G", "B7"]

MENU_TUNE_A = (
    "E5:1.5 F#5:.5 G5:1 B5:1 | G5:1 A5:.5 G5:.5 E5:2 | D5:1 G5:1 B5:1.5 A5:.5 | A5:3 r:1 |"
    "E5:1.5 F#5:.5 G5:1 B5:1 | C6:1.5 B5:.5 G5:1 E5:1 | A5:1 C6:1 B5:.5 A5:.5 G5:1 |"
    " F#5:2 D#5:1 B4:1")
MENU_TUNE_A2 = (
    "E5:1.5 F#5:.5 G5:1 B5:1 | G5:1 A5:.5 G5:.5 E5:2 | D5:1 G5:1 B5:1.5 A5:.5 | A5:3 r:1 |"
    "E5:1.5 F#5:.5 G5:1 B5:1 | C6:1.5 B5:.5 G5:1 E5:1 | A5:1 C6:1 A5:1 E5:1 |"
    " G5:1 F#5:1 D#5:1 F#5:1")
MENU_TUNE_B = (
    "C6:2 G5:1 E5:.5 G5:.5 | A5:2 F#5:1 D5:1 | B5:1.5 A5:.5 F#5:1 D5:1 | E5:1 G5:1 B5:2 |"
    "C6:1.5 B5:.5 A5:1 E5:1 | F#5:1 A5:1 D6:2 | B5:1 A5:.5 G5:.5 D5:1 G5:1 | F#5:3 D#5:1")
MENU_COUNTER = (
    "B4:4 | C5:4 | D5:4 | F#5:4 | G5:4 | E5:4 | E5:4 | D#5:4")


def menu_loop():
    song = MENU_A + MENU_A + MENU_B + MENU_A
    loop = Loop("menu", 92, len(song))
    for bar, sym in enumerate(song):
        section = bar // 8
        for m in voicing(sym, 4):
            loop.play("pad", pad, [(0, 4, m)], bar, 0.22, seed="menu")
        r, steps = chord(sym)
        loop.play("bass", bass, [(0, 1.5, r), (1.5, 0.5, r), (2, 2, r + 7)], bar,
                  0.55 if section else 0.45, seed="menu")
        harp_pattern = [0, 1, 2, 3, 4, 3, 2, 1] if section != 2 else [0, 2, 3, 4, 5, 4, 3, 2]
        loop.play("harp", harp, arpeggio(sym, harp_pattern), bar, 0.28, seed="menu")
        # soft percussion from the second section on
        if section >= 1:
            for k in range(8):
                loop.hit("shaker", shaker(), bar * 4 + k * 0.5, 0.7 if k % 2 else 0.45)
            loop.hit("kick", kick(True), bar * 4 + 0, 0.8)
            loop.hit("kick", kick(True), bar * 4 + 2.5, 0.45)
            loop.hit("rim", rim(), bar * 4 + 1, 0.35)
            loop.hit("rim", rim(), bar * 4 + 3, 0.35)
        else:
            loop.hit("shaker", shaker(), bar * 4 + 1, 0.4)
            loop.hit("shaker", shaker(), bar * 4 + 3, 0.4)
    tune_a, _ = line(MENU_TUNE_A)
    tune_a2, _ = line(MENU_TUNE_A2)
    tune_b, _ = line(MENU_TUNE_B)
    counter, _ = line(MENU_COUNTER)
    loop.play("flute", flute, tune_a, 0, 0.55, seed="menu")
    loop.play("flute", flute, tune_a2, 8, 0.6, seed="menu2")
    loop.play("harp2", harp, tune_a2, 8, 0.18, transpose=-12, seed="menu")
    loop.play("flute", flute, tune_b, 16, 0.62, seed="menu")
    loop.play("bells", bell, tune_a, 24, 0.22, seed="menu")
    loop.play("flute", flute, counter, 24, 0.3, seed="menu")
    loop.hit("crash", crash(), 16 * 4, 0.35)
    return loop.mix(
        pans={"pad": 0.0, "bass": 0.0, "harp": -0.35, "harp2": 0.3, "flute": 0.15, "bells": -0.2,
              "shaker": 0.4, "kick": 0.0, "rim": -0.25, "crash": 0.2},
        gains={"pad": 1.0, "bass": 0.85, "harp": 1.0, "flute": 0.9, "bells": 1.8, "kick": 0.8,
               "shaker": 0.6, "rim": 1.2, "harp2": 1.0, "crash": 0.6},
        sends={"pad": 0.4, "harp": 0.45, "harp2": 0.45, "flute": 0.5, "bells": 0.6, "bass": 0.1,
               "rim": 0.3, "shaker": 0.2, "kick": 0.05, "crash": 0.3},
        reverb_seconds=2.6, name="menu")


# --- the battle theme: a driving D minor march, 144 bpm, 40 bars ---------------------------------

BATTLE_INTRO = ["Dm", "Dm", "Bb", "A"]
BATTLE_A = ["Dm", "Bb", "C", "Dm", "Dm", "Bb", "Gm", "A"]
BATTLE_B = ["Bb", "C", "Am", "Dm", "Gm", "C", "F", "A"]
BATTLE_TURN = ["Gm", "Bb", "A", "A"]

BATTLE_TUNE_A = (
    "D5:1.5 A4:.5 D5:1 E5:.5 F5:.5 | F5:1.5 E5:.5 D5:1 Bb4:1 | C5:1 E5:1 G5:1.5 F5:.5 |"
    " E5:1 D5:2 r:1 | A5:1.5 G5:.5 F5:1 E5:.5 F5:.5 | D5:1.5 F5:.5 Bb5:2 |"
    " G5:1 F5:.5 E5:.5 D5:1 Bb4:1 | E5:2 C#5:1 A4:1")
BATTLE_TUNE_A2 = (
    "D5:1.5 A4:.5 D5:1 E5:.5 F5:.5 | F5:1.5 E5:.5 D5:1 Bb4:1 | C5:1 E5:1 G5:1.5 F5:.5 |"
    " E5:1 D5:2 r:1 | A5:1.5 G5:.5 F5:1 E5:.5 F5:.5 | D5:1.5 F5:.5 Bb5:2 |"
    " G5:1 A5:1 Bb5:1 G5:1 | A5:2 E5:1 C#5:1")
BATTLE_TUNE_B = (
    "D5:1 F5:1 Bb5:2 | C6:1.5 Bb5:.5 G5:1 E5:1 | A5:1.5 G5:.5 E5:2 | F5:1 E5:1 D5:2 |"
    " Bb5:1 A5:.5 G5:.5 D5:1 G5:1 | G5:1.5 A5:.5 Bb5:1 C6:1 | C6:2 A5:1 F5:1 | E5:1.5 C#5:.5 A4:2")
BATTLE_HORNS = "A4:4 | A4:4 | F4:4 | E4:4"
BATTLE_HORNS_TURN = "Bb4:4 | F4:4 | E4:4 | C#4:4"


def battle_loop():
    song = BATTLE_INTRO + BATTLE_A + BATTLE_A + BATTLE_B + BATTLE_A + BATTLE_TURN
    loop = Loop("battle", 144, len(song))
    sections = ["intro"] * 4 + ["a"] * 8 + ["a2"] * 8 + ["b"] * 8 + ["a3"] * 8 + ["turn"] * 4
    k_sample, s_sample, h_sample, ho_sample = kick(), snare(), hat(), hat(True)
    toms = [tom(150), tom(115), tom(90)]
    for bar, sym in enumerate(song):
        sec = sections[bar]
        r, steps = chord(sym)
        # ostinato: eighth notes on the chord, accented on the beats
        tones = voicing(sym, 4)
        pattern = [0, 0, 2, 0, 1, 0, 2, 1]
        for k, i in enumerate(pattern):
            loop.play("ostinato", strings, [(k * 0.5, 0.4, tones[i])], bar,
                      0.5 if k % 2 == 0 else 0.32, seed="battle")
        # galloping bass with octave leaps
        b = r
        for k, m in enumerate([b, b, b + 12, b, b, b, b + 12, b + 7 if len(steps) == 3 else b]):
            loop.play("bass", bass, [(k * 0.5, 0.45, m)], bar, 0.6 if k % 2 == 0 else 0.45,
                      seed="battle")
        for m in voicing(sym, 3):
            loop.play("pad", pad, [(0, 4, m)], bar, 0.2, seed="battle")
        # drums
        base = bar * 4
        loop.hit("kick", k_sample, base, 1.0)
        loop.hit("kick", k_sample, base + 2, 0.9)
        if sec != "intro":
            loop.hit("kick", k_sample, base + 2.5, 0.6)
            loop.hit("snare", s_sample, base + 1, 0.8)
            loop.hit("snare", s_sample, base + 3, 0.85)
        for k in range(8):
            loop.hit("hat", ho_sample if k == 7 else h_sample, base + k * 0.5,
                     0.55 if k % 2 else 0.35)
        if bar % 4 == 3:
            for k, t in enumerate(range(4)):
                loop.hit("toms", toms[min(k // 2, 2)], base + 3 + t * 0.25, 0.6 + 0.1 * k)
        if sec in ("turn",) and bar % 2 == 1:
            for k in range(4):
                loop.hit("toms", toms[2], base + 2 + k * 0.25, 0.5 + 0.1 * k)
        if bar in (4, 12, 20, 28):
            loop.hit("crash", crash(), base, 0.8)
    tune_a, _ = line(BATTLE_TUNE_A)
    tune_a2, _ = line(BATTLE_TUNE_A2)
    tune_b, _ = line(BATTLE_TUNE_B)
    horns, _ = line(BATTLE_HORNS)
    loop.play("lead", brass, tune_a, 4, 0.55, seed="battle")
    loop.play("lead", brass, tune_a2, 12, 0.6, seed="battle2")
    loop.play("lead2", strings, tune_a2, 12, 0.25, transpose=12, seed="battle")
    loop.play("lead", brass, tune_b, 20, 0.62, seed="battle")
    loop.play("lead", brass, tune_a2, 28, 0.6, seed="battle3")
    loop.play("lead2", brass, tune_a2, 28, 0.35, transpose=-12, seed="battle")
    loop.play("horns", brass, horns, 0, 0.35, transpose=-12, seed="battle")
    horns_turn, _ = line(BATTLE_HORNS_TURN)
    loop.play("horns", brass, horns_turn, 36, 0.35, transpose=-12, seed="battle2")
    return loop.mix(
        pans={"ostinato": -0.3, "bass": 0.0, "pad": 0.1, "kick": 0.0, "snare": 0.05,
              "hat": 0.35, "toms": -0.2, "crash": 0.25, "lead": 0.1, "lead2": -0.2,
              "horns": -0.1},
        gains={"ostinato": 0.8, "bass": 0.7, "pad": 0.8, "kick": 0.85, "snare": 0.9,
               "hat": 0.55, "toms": 0.55, "crash": 0.45, "lead": 1.1, "lead2": 0.7,
               "horns": 0.7},
        sends={"ostinato": 0.25, "bass": 0.05, "pad": 0.35, "kick": 0.05, "snare": 0.25,
               "hat": 0.1, "toms": 0.2, "crash": 0.2, "lead": 0.35, "lead2": 0.35,
               "horns": 0.4},
        reverb_seconds=1.8, name="battle")


MUSIC = {
    "SoundMusicMenu": menu_loop,
    "SoundMusicGame": battle_loop,
}
