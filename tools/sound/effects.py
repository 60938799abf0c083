# The game's sound effects, one recipe per sound class: clicks, coins, clashes, thuds, cries,
# sparkles, whooshes, a boom, a crystal, chimes and a fanfare, all mono at 44.1 kHz.
import numpy as np

from synth import (SR, adsr, bp_gain, convolve, decay, env, filt, harmonic_table, hp_gain,
                   lp_gain, midi_hz, noise, note, reverb_ir, rng, samples, saw_amps, sine,
                   sweep_filt, table_osc)


def _bell(freq, n, tau, ratios=(1.0, 2.76, 5.40, 8.93), amps=(1.0, 0.5, 0.25, 0.12)):
    """A struck bar: inharmonic partials, the higher ones dying sooner."""
    out = np.zeros(n)
    for k, (r, a) in enumerate(zip(ratios, amps)):
        out += a * sine(freq * r, n) * decay(n, tau / (1 + 0.9 * k), attack=0.001)
    return out


def _metal(n, partials, name, jitter=0.01):
    """A ringing metal body from (frequency, amplitude, decay) partials, slightly detuned."""
    r = rng(name)
    out = np.zeros(n)
    for f, a, tau in partials:
        f2 = f * (1 + r.uniform(-jitter, jitter))
        out += a * sine(f2, n, r.uniform()) * decay(n, tau, attack=0.0005)
        out += 0.5 * a * sine(f2 * 1.003, n, r.uniform()) * decay(n, tau * 0.8, attack=0.0005)
    return out


def _noise_burst(n, name, tau, lo=None, hi=None, q=0.707):
    x = noise(n, name) * decay(n, tau, attack=0.0005)
    if hi:
        x = filt(x, lambda f: lp_gain(f, hi, q, 2))
    if lo:
        x = filt(x, lambda f: hp_gain(f, lo, q, 2))
    return x


def _thump(n, f_start, f_end, tau, sweep=0.04):
    t = np.arange(n) / SR
    f = f_end + (f_start - f_end) * np.exp(-t / sweep)
    return sine(f, n) * decay(n, tau, attack=0.001)


def _whoosh(n, name, f_from, f_to, width=1.6, shape=None):
    """Air moving past: noise through a band that slides from f_from to f_to."""
    dur = n / SR
    x = noise(n, name)
    y = sweep_filt(x, lambda f, t: bp_gain(f, f_from * (f_to / f_from) ** np.clip(t / dur, 0, 1),
                                           width))
    if shape is None:
        shape = env([(0, 0), (dur * 0.45, 1), (dur, 0)], n) ** 1.5
    return y * shape


VOWELS = {
    "a": (730, 1090, 2440), "o": (570, 840, 2410), "u": (300, 870, 2240),
    "e": (530, 1840, 2480), "i": (270, 2290, 3010), "ae": (660, 1720, 2410),
}


def _voice(n, pitch, vowel_from, vowel_to, name, scale=1.0, rough=0.0, breath=0.1):
    """A cry: a glottal buzz with a falling pitch contour through moving vowel formants."""
    top = float(np.max(pitch))
    table = harmonic_table(saw_amps(top, tilt=1.2, cutoff=3500))
    r = rng(name)
    vib = 1 + 0.012 * np.sin(2 * np.pi * 5.5 * np.arange(n) / SR + r.uniform(0, 6))
    src = table_osc(table, pitch * vib, n)
    if rough:
        # irregular fold of the amplitude: a growl
        wob = filt(r.standard_normal(n), lambda f: lp_gain(f, 40, 0.7, 2))
        src *= 1 + rough * wob / (np.std(wob) + 1e-9)
    src += breath * noise(n, name + "breath")
    f_a = np.array(VOWELS[vowel_from]) * scale
    f_b = np.array(VOWELS[vowel_to]) * scale
    dur = n / SR

    def formants(f, t):
        m = np.clip(t / dur, 0, 1)
        g = 0
        for k, amp in enumerate((1.0, 0.6, 0.25)):
            fc = f_a[k] * (f_b[k] / f_a[k]) ** m
            g = g + amp * bp_gain(f, fc, 6.0 + 2 * k)
        return g

    return sweep_filt(src, formants)


# --- interface ---------------------------------------------------------------------------------

def select():
    n = samples(0.08)
    tick = _noise_burst(n, "select", 0.004, lo=1500, hi=6000)
    body = sine(1900, n) * decay(n, 0.012, 0.0005) * 0.6
    knock = sine(700, n) * decay(n, 0.02, 0.0008) * 0.4
    return tick * 0.5 + body + knock


def select_level():
    n = samples(0.32)
    out = np.zeros(n)
    for at, m in ((0.0, note("E6")), (0.07, note("B6"))):
        s = samples(at)
        out[s:] += _bell(midi_hz(m), n - s, 0.18, amps=(1.0, 0.25, 0.08, 0.03))
    return out


def buy():
    n = samples(0.6)
    out = np.zeros(n)
    hits = ((0.0, note("B5"), 0.06), (0.075, note("E6"), 0.45))
    for at, m, tau in hits:
        s = samples(at)
        m_n = n - s
        f = midi_hz(m)
        part = (sine(f, m_n) + 0.35 * sine(f * 2.0, m_n) + 0.2 * sine(f * 3.01, m_n) +
                0.1 * sine(f * 4.2, m_n)) * decay(m_n, tau, 0.0008)
        out[s:] += part
    out += _noise_burst(n, "buy", 0.003, lo=3000) * 0.3
    return out


def move_blocks():
    n = samples(0.26)
    air = _whoosh(n, "move", 600, 2400, 1.4)
    slide = _noise_burst(n, "move_tick", 0.01, lo=800, hi=3000) * 0.4
    return air + slide


def blocks_return():
    n = samples(0.4)
    out = np.zeros(n)
    table = harmonic_table([1.0, 0.3, 0.12])
    for at, a, b in ((0.0, 520, 380), (0.15, 420, 260)):
        s = samples(at)
        m = n - s
        t = np.arange(m) / SR
        f = b + (a - b) * np.exp(-t / 0.05)
        out[s:] += table_osc(table, f, m) * adsr(m, 0.005, 0.05, 0.4, 0.03, 0.11)
    return out


def turn_change():
    n = samples(0.9)
    out = _bell(midi_hz(note("G5")), n, 0.5) * 0.8
    s = samples(0.12)
    out[s:] += _bell(midi_hz(note("D6")), n - s, 0.45) * 0.7
    return out + convolve(out, reverb_ir(0.6, "turn"))[:n] * 0.3


def medal():
    n = samples(0.95)
    out = np.zeros(n)
    for k, m in enumerate(("C6", "E6", "G6", "C7")):
        s = samples(0.06 * k)
        out[s:] += _bell(midi_hz(note(m)), n - s, 0.35 + 0.05 * k) * (0.7 + 0.1 * k)
    shimmer = _noise_burst(n, "medal", 0.3, lo=7000) * env([(0, 0), (0.2, 1), (0.9, 0)], n)
    out += shimmer * 0.15
    return out + convolve(out, reverb_ir(0.7, "medal"))[:n] * 0.35


def _sparkle(n, name, base, count, spread, tau=0.06, span=None):
    """Glints: short high pings scattered over time, rising with base."""
    r = rng(name)
    out = np.zeros(n)
    span = span or n / SR * 0.7
    for k in range(count):
        at = samples(r.uniform(0, span))
        f = base * 2 ** (r.uniform(0, spread))
        m = n - at
        out[at:] += _bell(f, m, tau, amps=(1.0, 0.2, 0.05, 0.0)) * r.uniform(0.4, 1.0)
    return out


def blicks():
    n = samples(0.6)
    out = _sparkle(n, "blicks", 2000, 14, 1.5)
    out += _whoosh(n, "blicks_air", 3000, 8000, 2.0) * 0.25
    return out + convolve(out, reverb_ir(0.5, "blicks"))[:n] * 0.3


def delete_blocks():
    n = samples(0.28)
    pop = _thump(n, 900, 180, 0.07, 0.02) * 0.8
    crack = _noise_burst(n, "delete", 0.025, lo=600, hi=5000) * 0.6
    return pop + crack


def explode():
    n = samples(0.95)
    dur = n / SR
    rumble = sweep_filt(noise(n, "explode"),
                        lambda f, t: lp_gain(f, 4000 * np.exp(-np.maximum(t, 0) / 0.25) + 350,
                                             0.8, 2))
    rumble *= env([(0, 0), (0.004, 1), (0.08, 0.8), (dur, 0)], n) ** 1.6
    sub = _thump(n, 110, 32, 0.35, 0.08)
    crack = _noise_burst(n, "explode_crack", 0.02, lo=1000) * 0.5
    return np.tanh(1.6 * (rumble * 1.2 + sub * 0.45 + crack)) * 0.8


def replace_blocks():
    n = samples(0.6)
    t = np.arange(n) / SR
    table = harmonic_table([1.0, 0.0, 0.3, 0.0, 0.15])
    f = 300 * 2 ** (t / 0.6 * 2)
    wobble = 1 + 0.03 * np.sin(2 * np.pi * 18 * t)
    tone = table_osc(table, f * wobble, n) * env([(0, 0), (0.05, 1), (0.45, 0.7), (0.6, 0)], n)
    out = tone * 0.6 + _sparkle(n, "replace", 2500, 8, 1.2, span=0.4) * 0.5
    return out + convolve(out, reverb_ir(0.5, "replace"))[:n] * 0.3


def freez():
    n = samples(0.95)
    out = np.zeros(n)
    # glass: high partials with odd ratios, like a struck crystal
    glass = [(2637, 1.0, 0.45), (3951, 0.6, 0.35), (5274, 0.5, 0.3), (6640, 0.3, 0.22),
             (8372, 0.2, 0.15)]
    out += _metal(n, glass, "freez", 0.002)
    crackle = np.zeros(n)
    r = rng("freez_crackle")
    for _ in range(18):
        at = samples(r.uniform(0, 0.5))
        crackle[at:] += _noise_burst(n - at, "ice%d" % at, 0.003, lo=4000) * r.uniform(0.2, 0.7)
    out += crackle * 0.5
    out += _whoosh(n, "freez_air", 6000, 2500, 1.5) * 0.3
    return out + convolve(out, reverb_ir(0.8, "freez", damp=9000))[:n] * 0.4


def victory():
    n = samples(0.98)
    out = np.zeros(n)

    def brass(m, at, hold, amp):
        s = samples(at)
        k = n - s
        f = midi_hz(note(m))
        dark = harmonic_table(saw_amps(f, 1.3, 1200))
        bright = harmonic_table(saw_amps(f, 1.0, 4000))
        vib = 1 + 0.006 * np.sin(2 * np.pi * 5.5 * np.arange(k) / SR) * np.clip(
            np.arange(k) / SR / 0.3, 0, 1)
        e = adsr(k, 0.02, 0.15, 0.7, 0.12, hold)
        mix = np.clip(e, 0, 1)
        out[s:] += amp * e * (table_osc(dark, f * vib, k) * (1 - mix) +
                              table_osc(bright, f * vib, k) * mix)

    brass("G4", 0.00, 0.09, 0.6)
    brass("C5", 0.11, 0.09, 0.6)
    brass("E5", 0.22, 0.09, 0.6)
    for m in ("C5", "E5", "G5", "C6"):
        brass(m, 0.33, 0.45, 0.45)
    bells = _bell(midi_hz(note("C6")), n - samples(0.33), 0.4) * 0.25
    out[samples(0.33):] += bells
    return out + convolve(out, reverb_ir(0.8, "victory"))[:n] * 0.35


# --- units: attack clashes, block thuds, death cries -------------------------------------------

def attack_humans():
    # steel on steel: bright inharmonic ring over a sharp scrape
    n = samples(0.7)
    ring = _metal(n, [(1870, 1.0, 0.25), (2960, 0.8, 0.2), (4110, 0.6, 0.16), (5630, 0.45, 0.12),
                      (7250, 0.3, 0.09)], "human_clash")
    hit = _noise_burst(n, "human_hit", 0.015, lo=2500) * 0.9
    scrape = _whoosh(n, "human_scrape", 5000, 2500, 2.5,
                     env([(0, 0), (0.01, 1), (0.12, 0.3), (0.25, 0)], n)) * 0.5
    return ring * 0.55 + hit + scrape


def attack_orks():
    # a heavy club: a low swing, then a dull clank and a body blow
    n = samples(0.7)
    swing = _whoosh(n, "ork_swing", 250, 700, 1.2,
                    env([(0, 0), (0.12, 1), (0.18, 0.2), (0.22, 0)], n)) * 0.6
    s = samples(0.17)
    m = n - s
    clank = _metal(m, [(310, 1.0, 0.2), (475, 0.7, 0.15), (820, 0.4, 0.1), (1230, 0.2, 0.07)],
                   "ork_clank", 0.02)
    thud = _thump(m, 140, 55, 0.18)
    crunch = _noise_burst(m, "ork_crunch", 0.04, hi=1800) * 0.8
    out = swing
    out[s:] += clank * 0.9 + thud * 0.5 + crunch
    return out


def attack_elfs():
    # a light blade and a bowstring: quick high shing with a plucked twang under it
    n = samples(0.5)
    shing = _metal(n, [(3520, 1.0, 0.12), (5270, 0.7, 0.09), (7040, 0.5, 0.07),
                       (9400, 0.3, 0.05)], "elf_shing", 0.003)
    t = np.arange(n) / SR
    twang = table_osc(harmonic_table([1.0, 0.5, 0.3, 0.2, 0.1]),
                      330 * (1 + 0.08 * np.exp(-t / 0.02)), n) * decay(n, 0.12, 0.001)
    air = _whoosh(n, "elf_air", 4000, 9000, 2.0,
                  env([(0, 0), (0.03, 1), (0.15, 0)], n)) * 0.4
    return shing * 0.45 + twang * 0.35 + air


def attack_evil():
    # a dark cut: a low ring-modulated clang with a hiss that falls away
    n = samples(0.75)
    t = np.arange(n) / SR
    clang = _metal(n, [(233, 1.0, 0.3), (349, 0.8, 0.25), (523, 0.5, 0.18), (740, 0.35, 0.12)],
                   "evil_clang", 0.02)
    clang *= 0.6 + 0.4 * np.sin(2 * np.pi * 47 * t)
    slash = _whoosh(n, "evil_slash", 1800, 300, 1.3,
                    env([(0, 0), (0.02, 1), (0.3, 0.2), (0.5, 0)], n)) * 0.7
    sub = _thump(n, 90, 40, 0.3) * 0.25
    growl = _noise_burst(n, "evil_growl", 0.12, lo=250, hi=1200) * (1 + 0.7 * np.sin(2 * np.pi * 29 * t))
    return np.tanh(1.5 * (clang * 0.9 + slash + sub + growl * 0.5)) * 0.8


def damage_orks():
    # a heavy wooden shield taking a blow
    n = samples(0.4)
    return (_thump(n, 160, 70, 0.12) * 0.6 +
            _noise_burst(n, "ork_block", 0.03, lo=250, hi=1400) * 1.2 +
            _metal(n, [(190, 0.5, 0.1), (410, 0.4, 0.07), (690, 0.2, 0.05)], "ork_wood", 0.03))


def damage_elfs():
    # a light shield: a tight knock with a bright edge
    n = samples(0.3)
    return (_thump(n, 320, 170, 0.06) * 0.8 +
            _noise_burst(n, "elf_block", 0.012, lo=1200, hi=7000) * 0.5 +
            _metal(n, [(2600, 0.25, 0.06), (3900, 0.15, 0.04)], "elf_edge", 0.005))


def damage_evil():
    # a dark thud with a growl in it
    n = samples(0.45)
    t = np.arange(n) / SR
    body = _thump(n, 160, 70, 0.14) * 0.3
    growl = _noise_burst(n, "evil_block", 0.08, lo=200, hi=1100) * (1 + 0.8 * np.sin(2 * np.pi * 31 * t))
    ring = _metal(n, [(170, 0.5, 0.12), (262, 0.35, 0.09), (377, 0.2, 0.07)], "evil_ring", 0.02)
    return np.tanh(1.4 * (body + growl * 0.9 + ring * 0.6)) * 0.9


def _cry(dur, p_from, p_to, vow_a, vow_b, name, scale, rough=0.0, breath=0.1):
    n = samples(dur)
    t = np.arange(n) / SR
    pitch = p_to + (p_from - p_to) * np.exp(-t / (dur * 0.45))
    pitch *= env([(0, 0.92), (0.06, 1.04), (0.12, 1.0)], n)
    v = _voice(n, pitch, vow_a, vow_b, name, scale, rough, breath)
    shape = env([(0, 0), (0.03, 1), (dur * 0.55, 0.75), (dur, 0)], n)
    return v * shape


def death_human():
    return _cry(0.75, 190, 95, "a", "o", "death_human", 1.0, rough=0.1)


def death_orks():
    out = _cry(0.85, 115, 58, "o", "u", "death_ork", 0.85, rough=0.55, breath=0.15)
    return np.tanh(out * 2.0 / (np.max(np.abs(out)) + 1e-9))


def death_elfs():
    out = _cry(0.65, 360, 220, "ae", "e", "death_elf", 1.2, rough=0.0, breath=0.25)
    n = len(out)
    return out + convolve(out, reverb_ir(0.5, "death_elf", damp=8000))[:n] * 0.4


def death_evil():
    a = _cry(0.9, 95, 45, "o", "u", "death_evil_a", 0.8, rough=0.4, breath=0.2)
    b = _cry(0.9, 134, 64, "o", "u", "death_evil_b", 0.8, rough=0.4, breath=0.2)
    n = len(a)
    t = np.arange(n) / SR
    out = (a + b * 0.7) * (0.7 + 0.3 * np.sin(2 * np.pi * 23 * t))
    return out + convolve(out, reverb_ir(0.7, "death_evil", damp=2500))[:n] * 0.5


# --- magic: spell whooshes and mana sparkles ---------------------------------------------------

def spell_fire():
    # a flame bursting up: rising roar with crackle
    n = samples(0.85)
    dur = n / SR
    roar = sweep_filt(noise(n, "fire"),
                      lambda f, t: bp_gain(f, 300 + 2500 * np.clip(t / dur, 0, 1) ** 0.7, 0.9))
    roar *= env([(0, 0), (0.1, 1), (0.5, 0.8), (dur, 0)], n)
    crackle = np.zeros(n)
    r = rng("fire_crackle")
    for _ in range(30):
        at = samples(r.uniform(0.02, 0.7))
        crackle[at:] += _noise_burst(n - at, "flick%d" % at, 0.002, lo=2000) * r.uniform(0.3, 1)
    return roar + crackle * 0.4 + _thump(n, 200, 60, 0.2) * 0.4


def spell_water():
    # a wave: a broad whoosh with bubbling pitches
    n = samples(0.85)
    wave = _whoosh(n, "water", 500, 1500, 1.0) * 0.9
    r = rng("water_bubbles")
    bubbles = np.zeros(n)
    for _ in range(14):
        at = samples(r.uniform(0.05, 0.6))
        m = samples(0.06)
        if at + m > n:
            continue
        t = np.arange(m) / SR
        f = r.uniform(500, 1200) * (1 + 2.5 * t / 0.06)
        bubbles[at:at + m] += sine(f, m) * decay(m, 0.02, 0.002) * r.uniform(0.3, 0.8)
    return wave + bubbles * 0.5


def spell_earth():
    # ground heaving: a low rumble with stones knocking
    n = samples(0.85)
    dur = n / SR
    rumble = filt(noise(n, "earth"), lambda f: lp_gain(f, 220, 0.9, 2))
    rumble *= env([(0, 0), (0.15, 1), (0.6, 0.7), (dur, 0)], n) * (
        1 + 0.3 * np.sin(2 * np.pi * 9 * np.arange(n) / SR))
    r = rng("earth_stones")
    stones = np.zeros(n)
    for _ in range(9):
        at = samples(r.uniform(0.05, 0.6))
        m = n - at
        stones[at:] += (_thump(m, r.uniform(300, 500), r.uniform(120, 200), 0.04) +
                        _noise_burst(m, "stone%d" % at, 0.01, hi=2500) * 0.5) * r.uniform(0.3, 1)
    swell = _whoosh(n, "earth_air", 200, 600, 1.0) * 0.4
    return rumble * 1.3 + stones * 0.5 + swell


def _mana(root, flavour, name):
    """A mana sparkle: a quick upward run of chimes in the colour's own key and timbre."""
    n = samples(0.6)
    out = np.zeros(n)
    steps = (0, 4, 7, 12)
    for k, s in enumerate(steps):
        at = samples(0.045 * k)
        f = midi_hz(root + s)
        amps = {"bright": (1.0, 0.3, 0.1, 0.05), "soft": (1.0, 0.1, 0.02, 0.0),
                "metal": (1.0, 0.6, 0.4, 0.2), "warm": (1.0, 0.4, 0.1, 0.0)}[flavour]
        out[at:] += _bell(f, n - at, 0.22, amps=amps) * (0.6 + 0.1 * k)
    out += _sparkle(n, name, midi_hz(root + 24), 6, 1.0, tau=0.04, span=0.3) * 0.3
    return out + convolve(out, reverb_ir(0.5, name))[:n] * 0.3


def add_fire():
    return _mana(note("D6"), "bright", "add_fire")


def add_water():
    return _mana(note("A5"), "soft", "add_water")


def add_earth():
    return _mana(note("E5"), "warm", "add_earth")


def add_attack():
    return _mana(note("C6"), "metal", "add_attack")


def add_defense():
    return _mana(note("G5"), "warm", "add_defense") * 0.9 + _thump(samples(0.6), 260, 150, 0.08) * 0.3


def add_life():
    return _mana(note("F6"), "soft", "add_life")


EFFECTS = {
    "SoundSelect": select,
    "SoundSelectLevel": select_level,
    "SoundBuy": buy,
    "SoundMoveBlocks": move_blocks,
    "SoundBlocksReturn": blocks_return,
    "SountTurnChange3": turn_change,
    "SoundMedal": medal,
    "SoundBlicks": blicks,
    "SoundDeleteBlocks": delete_blocks,
    "SoundExplode": explode,
    "SoundReplaceBlocks": replace_blocks,
    "SoundFreez": freez,
    "SoundVictoryLevel": victory,
    "SoundAttackHumans": attack_humans,
    "SoundAttackOrks": attack_orks,
    "SoundAttackElfs": attack_elfs,
    "SoundAttackEvil": attack_evil,
    "SoundDamageOrks": damage_orks,
    "SoundDamageElfs": damage_elfs,
    "SoundDamageEvil": damage_evil,
    "SoundDeathHuman": death_human,
    "SoundDeathOrks": death_orks,
    "SoundDeathElfs": death_elfs,
    "SoundDeathEvil": death_evil,
    "SoundSpellFire": spell_fire,
    "SoundSpellWater": spell_water,
    "SoundSpellEarth": spell_earth,
    "SoundAddFire": add_fire,
    "SoundAddWater": add_water,
    "SoundAddEarth": add_earth,
    "SoundAddAttack": add_attack,
    "SoundAddDefense": add_defense,
    "SoundAddLife": add_life,
}
