#!/usr/bin/env python3
"""Synthesise the game's sound effects into assets/sounds/.

Usage: python3 tools/make_sounds.py [OUTPUT_DIR]

Every sound is built from oscillators, seeded noise and filters, so the
output is the same bytes on every run. Files are 16-bit PCM mono 44100 Hz,
peaks at about -1 dBFS, with short fades so nothing clicks at the ends.
Only the standard library is used; a full run takes a few seconds.
"""

import math
import os
import random
import struct
import sys
import wave

SR = 44100
PEAK = 10 ** (-1.0 / 20.0)  # -1 dBFS
TWO_PI = 2.0 * math.pi


# ---------------------------------------------------------------- helpers


def samples(duration):
    return int(round(duration * SR))


def interp(points, t):
    """Piecewise-linear value of [(time, value), ...] at time t, clamped."""
    if t <= points[0][0]:
        return points[0][1]
    for (t0, v0), (t1, v1) in zip(points, points[1:]):
        if t <= t1:
            u = (t - t0) / (t1 - t0) if t1 > t0 else 1.0
            return v0 + (v1 - v0) * u
    return points[-1][1]


def interp_log(points, t):
    """Like interp, but glides in log frequency so pitch bends sound even."""
    logged = [(pt, math.log(v)) for pt, v in points]
    return math.exp(interp(logged, t))


def mix(dest, src, offset=0, gain=1.0):
    """Add src into dest starting at sample offset, growing dest if needed."""
    end = offset + len(src)
    if end > len(dest):
        dest.extend([0.0] * (end - len(dest)))
    for i, v in enumerate(src):
        dest[offset + i] += v * gain
    return dest


class Svf:
    """Topology-preserving state-variable filter (stable while the cutoff moves)."""

    def __init__(self):
        self.ic1 = 0.0
        self.ic2 = 0.0
        self.set(1000.0, 0.707)

    def set(self, fc, q):
        fc = min(max(fc, 10.0), SR * 0.45)
        g = math.tan(math.pi * fc / SR)
        self.k = 1.0 / q
        self.a1 = 1.0 / (1.0 + g * (g + self.k))
        self.a2 = g * self.a1
        self.a3 = g * self.a2

    def tick(self, x):
        """Return (low, band_unity_peak, high) for one input sample."""
        v3 = x - self.ic2
        v1 = self.a1 * self.ic1 + self.a2 * v3
        v2 = self.ic2 + self.a2 * self.ic1 + self.a3 * v3
        self.ic1 = 2.0 * v1 - self.ic1
        self.ic2 = 2.0 * v2 - self.ic2
        return v2, self.k * v1, x - self.k * v1 - v2


def filt(signal, mode, fc, q=0.707):
    """Run a signal through an SVF; fc may be a number or a function of time."""
    f = Svf()
    out = []
    moving = callable(fc)
    if not moving:
        f.set(fc, q)
    pick = {"low": 0, "band": 1, "high": 2}[mode]
    for i, x in enumerate(signal):
        # Re-tune every 16 samples: smooth enough for sweeps, far cheaper.
        if moving and i % 16 == 0:
            f.set(fc(i / SR), q)
        out.append(f.tick(x)[pick])
    return out


def noise(rng, n):
    return [rng.uniform(-1.0, 1.0) for _ in range(n)]


def exp_env(n, tau, attack=0.0):
    out = []
    a = samples(attack)
    for i in range(n):
        t = i / SR
        g = math.exp(-t / tau)
        if i < a:
            g *= i / a
        out.append(g)
    return out


def finish(signal, fade_in=0.003, fade_out=0.006):
    """Remove DC, fade both ends with raised cosines and normalise the peak."""
    # One-pole high-pass at 20 Hz keeps rumbles but drops any offset drift.
    r = math.exp(-TWO_PI * 20.0 / SR)
    out = []
    px = py = 0.0
    for x in signal:
        y = x - px + r * py
        px, py = x, y
        out.append(y)
    n = len(out)
    fi, fo = max(1, samples(fade_in)), max(1, samples(fade_out))
    for i in range(min(fi, n)):
        out[i] *= 0.5 - 0.5 * math.cos(math.pi * i / fi)
    for i in range(min(fo, n)):
        out[n - 1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / fo)
    # The fades leave a small offset; take it out along a Hann window so the
    # ends stay at zero.
    window = [0.5 - 0.5 * math.cos(TWO_PI * i / (n - 1)) for i in range(n)]
    c = sum(out) / sum(window)
    out = [v - c * w for v, w in zip(out, window)]
    peak = max(abs(v) for v in out) or 1.0
    return [v * PEAK / peak for v in out]


def write_wav(path, signal):
    data = [max(-32767, min(32767, int(round(v * 32767.0)))) for v in signal]
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(struct.pack("<%dh" % len(data), *data))


# ---------------------------------------------------------------- voice

# Formants F1..F5 for a small, slightly high cartoon voice: frequencies in
# Hz and the level of each peak in dB (F1 = 0) as heard in the finished vowel.
VOWELS = {
    "a": ((850, 1250, 2700, 3700, 4700), (0, -3, -14, -20, -26)),   # "aah"
    "ae": ((760, 1650, 2650, 3700, 4700), (0, -4, -12, -18, -24)),  # yell onset
    "uh": ((680, 1300, 2600, 3600, 4600), (0, -4, -16, -22, -28)),  # "uh"
    "o": ((560, 950, 2600, 3600, 4600), (0, -5, -22, -26, -30)),    # "oh"
    "oo": ((420, 1050, 2500, 3500, 4500), (0, -8, -22, -28, -32)),  # lax "oo"
    "u": ((340, 850, 2450, 3500, 4500), (0, -10, -28, -32, -36)),   # tight "oo"
}
BANDWIDTHS = (90.0, 110.0, 170.0, 250.0, 320.0)


def vowel_at(points, t):
    """(freqs, linear gains) at time t from [(time, vowel_name), ...].

    The pulse already falls about 6 dB per octave, so each formant's gain
    is raised by that much over F1 to land on the vowel's levels.
    """
    freqs = [interp([(pt, VOWELS[v][0][k]) for pt, v in points], t)
             for k in range(5)]
    gains = []
    for k in range(5):
        db = interp([(pt, VOWELS[v][1][k]) for pt, v in points], t)
        db += 6.0 * math.log2(freqs[k] / freqs[0])
        # Alternate signs so neighbouring peaks add between them, not cancel.
        gains.append((-1.0 if k % 2 else 1.0) * 10.0 ** (db / 20.0))
    return freqs, gains


def glottal_flow(p, open_q, close_q):
    """Rosenberg glottal pulse: slow opening, quick closing, then closed."""
    if p < open_q:
        return 0.5 * (1.0 - math.cos(math.pi * p / open_q))
    if p < open_q + close_q:
        return math.cos(0.5 * math.pi * (p - open_q) / close_q)
    return 0.0


def voice(rng, duration, pitch, vowels, amp, vib_rate=6.0, vib_depth=0.02,
          breath=0.08, jitter=0.012, shimmer=0.08, open_q=0.38, close_q=0.09):
    """A voiced sound through a parallel bank of five formant resonators.

    pitch: [(t, Hz)], vowels: [(t, vowel_name)], amp: [(t, gain)];
    vib_depth and jitter are fractions of the pitch, breath is aspiration
    noise relative to the pulse strength. The pulse's derivative is used
    (as lips radiate it), which carries the harmonics that formants shape.
    A parallel bank is used rather than a cascade because a short cascade
    cuts everything above its last formant and the voice turns muffled.
    """
    n = samples(duration)
    bank = [Svf() for _ in range(5)]
    gains = [0.0] * 5
    phase = 0.0
    vib_phase = 0.0
    prev_flow = 0.0
    cycle_jit = 1.0
    cycle_shim = 1.0
    out = []
    for i in range(n):
        t = i / SR
        if i % 16 == 0:
            freqs, gains = vowel_at(vowels, t)
            for k in range(5):
                bank[k].set(freqs[k], freqs[k] / BANDWIDTHS[k])
        # Vibrato deepens after the onset, as in a held cry.
        vib = vib_depth * min(1.0, t / 0.15)
        vib_phase += TWO_PI * vib_rate / SR
        f0 = interp_log(pitch, t) * (1.0 + vib * math.sin(vib_phase)) * cycle_jit
        phase += f0 / SR
        if phase >= 1.0:
            phase -= 1.0
            # Cycle-to-cycle roughness keeps the voice from sounding like a synth.
            cycle_jit = 1.0 + rng.uniform(-jitter, jitter)
            cycle_shim = 1.0 + rng.uniform(-shimmer, shimmer)
        flow = glottal_flow(phase, open_q, close_q)
        pulse = (flow - prev_flow) * cycle_shim
        prev_flow = flow
        # Aspiration is louder while the glottis is open.
        ref = (0.5 * math.pi / close_q) * f0 / SR
        asp = rng.uniform(-1.0, 1.0) * breath * ref * (0.5 + flow)
        x = (pulse + asp) * interp(amp, t)
        y = 0.0
        for k in range(5):
            y += gains[k] * bank[k].tick(x)[1]
        out.append(y)
    return out


def aspiration(rng, duration, vowel, amp):
    """Unvoiced breath ("h") through the vowel's formants."""
    n = samples(duration)
    src = filt(noise(rng, n), "low", 6000, 0.7)
    freqs = VOWELS[vowel][0]
    out = [0.0] * n
    for k, gain in zip(range(3), (1.0, 0.7, 0.4)):
        band = filt(src, "band", freqs[k], freqs[k] / (BANDWIDTHS[k] * 2.0))
        for i in range(n):
            out[i] += band[i] * gain
    return [v * interp(amp, i / SR) for i, v in enumerate(out)]


def fricative(rng, duration, centre, q, high_cut, amp, low_cut=7500):
    """Hissed consonant: noise band-limited to high_cut..low_cut, peaked at centre."""
    n = samples(duration)
    src = filt(filt(noise(rng, n), "high", high_cut, 0.7), "low", low_cut, 0.7)
    peak = filt(src, "band", centre, q)
    return [(0.35 * s + p) * interp(amp, i / SR)
            for i, (s, p) in enumerate(zip(src, peak))]


def level(signal, target_peak):
    peak = max(abs(v) for v in signal) or 1.0
    return [v * target_peak / peak for v in signal]


def cry_ow(rng):
    """"Ow!": a yelped a->u glide, pitch jumps up then falls away."""
    v = voice(
        rng, 0.52,
        pitch=[(0.0, 300), (0.06, 470), (0.16, 440), (0.42, 260), (0.52, 220)],
        vowels=[(0.0, "ae"), (0.12, "a"), (0.28, "o"), (0.45, "u")],
        amp=[(0.0, 0.0), (0.02, 1.0), (0.3, 0.9), (0.46, 0.35), (0.52, 0.0)],
        vib_rate=6.5, vib_depth=0.025, breath=0.10)
    return finish(v, 0.003, 0.02)


def cry_oof(rng):
    """"Oof": a short low grunt knocked out of the chest, ending in breath."""
    out = []
    mix(out, level(aspiration(rng, 0.05, "oo",
                              [(0.0, 0.0), (0.015, 1.0), (0.05, 0.6)]), 0.10))
    v = voice(
        rng, 0.26,
        pitch=[(0.0, 250), (0.04, 235), (0.2, 175), (0.26, 150)],
        vowels=[(0.0, "uh"), (0.08, "oo"), (0.26, "oo")],
        amp=[(0.0, 0.0), (0.015, 1.0), (0.12, 0.8), (0.22, 0.3), (0.26, 0.0)],
        vib_rate=0.0001, vib_depth=0.0, breath=0.35, jitter=0.02,
        shimmer=0.15, open_q=0.45, close_q=0.12)
    mix(out, level(v, 1.0), samples(0.02))
    f = fricative(rng, 0.17, 2600, 0.8, 1200,
                  [(0.0, 0.0), (0.03, 1.0), (0.17, 0.0)])
    mix(out, level(f, 0.2), samples(0.22))
    return finish(out, 0.003, 0.02)


def cry_aah(rng):
    """"Aah": a drawn-out wail with an h onset, wide vibrato and a falling end."""
    out = []
    mix(out, level(aspiration(rng, 0.08, "a",
                              [(0.0, 0.0), (0.05, 1.0), (0.08, 0.7)]), 0.14))
    v = voice(
        rng, 0.62,
        pitch=[(0.0, 420), (0.08, 560), (0.3, 530), (0.5, 420), (0.62, 330)],
        vowels=[(0.0, "a"), (0.5, "a"), (0.62, "uh")],
        amp=[(0.0, 0.0), (0.05, 1.0), (0.4, 0.95), (0.55, 0.45), (0.62, 0.0)],
        vib_rate=7.0, vib_depth=0.04, breath=0.14, jitter=0.015,
        open_q=0.34, close_q=0.07)
    mix(out, level(v, 1.0), samples(0.05))
    return finish(out, 0.003, 0.02)


def cry_ouch(rng):
    """"Ouch": an a->u glide cut short by a "ch" burst."""
    out = []
    v = voice(
        rng, 0.34,
        pitch=[(0.0, 340), (0.05, 400), (0.2, 340), (0.34, 280)],
        vowels=[(0.0, "a"), (0.1, "a"), (0.26, "u"), (0.34, "u")],
        amp=[(0.0, 0.0), (0.015, 1.0), (0.24, 0.8), (0.31, 0.2), (0.34, 0.0)],
        vib_rate=5.5, vib_depth=0.015, breath=0.08, open_q=0.36, close_q=0.08)
    mix(out, level(v, 1.0))
    # The tongue closes for "t" (a short silence), then releases the hiss.
    ch = fricative(rng, 0.18, 3600, 1.6, 2200,
                   [(0.0, 0.0), (0.008, 1.0), (0.06, 0.7), (0.18, 0.0)])
    mix(out, level(ch, 0.3), samples(0.37))
    return finish(out, 0.003, 0.015)


# ---------------------------------------------------------------- impacts


def thump(duration, f_start, f_end, f_tau, a_tau, attack=0.001):
    """A sine whose pitch drops quickly: the low body of a hit."""
    n = samples(duration)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / SR
        f = f_end + (f_start - f_end) * math.exp(-t / f_tau)
        phase += TWO_PI * f / SR
        g = math.exp(-t / a_tau) * (min(1.0, t / attack) if attack > 0 else 1.0)
        out.append(math.sin(phase) * g)
    return out


def burst(rng, duration, mode, fc, q, tau, attack=0.0005):
    n = samples(duration)
    src = filt(noise(rng, n), mode, fc, q)
    env = exp_env(n, tau, attack)
    return [s * e for s, e in zip(src, env)]


def saturate(signal, drive):
    norm = math.tanh(drive)
    return [math.tanh(v * drive) / norm for v in signal]


def punch(rng, duration, body, crack, flesh, drive, extra=None):
    out = []
    mix(out, thump(duration, *body["sweep"]), 0, body["gain"])
    mix(out, burst(rng, duration, crack["mode"], crack["fc"], crack["q"],
                   crack["tau"]), 0, crack["gain"])
    mix(out, burst(rng, duration, "low", flesh["fc"], 0.8, flesh["tau"]),
        0, flesh["gain"])
    if extra:
        mix(out, extra, 0, 1.0)
    out = saturate(out, drive)
    return finish(out, 0.0015, 0.02)


def crackle(rng, duration, rate, fc, tau):
    """Sparse random ticks that thin out over time: a crunchy texture."""
    n = samples(duration)
    raw = []
    for i in range(n):
        t = i / SR
        p = rate / SR * math.exp(-t / tau)
        raw.append(rng.uniform(-1.0, 1.0) if rng.random() < p else 0.0)
    # Each tick rings briefly at fc; the low-pass keeps them from snapping.
    return filt(filt(raw, "band", fc, 2.5), "low", 2.5 * fc, 0.7)


def punch1(rng):
    """Solid medium punch."""
    return punch(rng, 0.2,
                 body={"sweep": (170, 55, 0.03, 0.06), "gain": 1.0},
                 crack={"mode": "band", "fc": 2200, "q": 0.9, "tau": 0.010,
                        "gain": 0.9},
                 flesh={"fc": 700, "tau": 0.03, "gain": 0.7},
                 drive=1.8)


def punch2(rng):
    """Heavy, dull body blow."""
    return punch(rng, 0.3,
                 body={"sweep": (120, 38, 0.045, 0.10), "gain": 1.2},
                 crack={"mode": "low", "fc": 1300, "q": 0.8, "tau": 0.014,
                        "gain": 0.8},
                 flesh={"fc": 450, "tau": 0.05, "gain": 0.9},
                 drive=2.2)


def punch3(rng):
    """Light, snappy slap."""
    return punch(rng, 0.14,
                 body={"sweep": (240, 95, 0.015, 0.03), "gain": 0.7},
                 crack={"mode": "high", "fc": 2800, "q": 0.7, "tau": 0.012,
                        "gain": 1.3},
                 flesh={"fc": 1400, "tau": 0.02, "gain": 0.6},
                 drive=1.5)


def punch4(rng):
    """Crunchy hit with a gritty tail."""
    grit = crackle(rng, 0.24, 2500, 1800, 0.05)
    grit = level(grit, 0.5)
    return punch(rng, 0.24,
                 body={"sweep": (150, 45, 0.03, 0.07), "gain": 1.0},
                 crack={"mode": "band", "fc": 3500, "q": 1.4, "tau": 0.008,
                        "gain": 1.0},
                 flesh={"fc": 900, "tau": 0.04, "gain": 0.6},
                 drive=2.6, extra=grit)


# ---------------------------------------------------------------- effects


def c4_beep(rng):
    """Timer beep: band-limited 2 kHz square (odd harmonics) with soft edges."""
    n = samples(0.12)
    out = []
    for i in range(n):
        ph = TWO_PI * 2000.0 * i / SR
        # The upper harmonics are eased off so the beep is keen, not shrill.
        out.append(sum(g * math.sin(h * ph) / h
                       for h, g in ((1, 1.0), (3, 1.0), (5, 0.8), (7, 0.5))))
    return finish(out, 0.004, 0.012)


def blast(rng):
    """Explosion: a cracking burst that darkens into a long rolling rumble."""
    dur = 1.6
    n = samples(dur)
    out = [0.0] * n
    # Body noise; its low-pass falls from bright to dark as the blast ages.
    body = filt(noise(rng, n), "low",
                lambda t: (220.0 + 900.0 * math.exp(-t / 0.6)
                           + 6500.0 * math.exp(-t / 0.09)), 0.8)
    # Slow random swell so the tail rolls instead of hissing evenly.
    roll = filt(noise(rng, n), "low", 6.0, 0.7)
    roll = level(roll, 0.5)
    rumble = filt(filt(noise(rng, n), "low", 90.0, 0.9), "low", 120.0, 0.7)
    rumble = level(rumble, 1.0)
    boom = thump(dur, 75, 28, 0.25, 0.45, attack=0.004)
    grit = level(crackle(rng, dur, 1200, 1300, 0.18), 0.35)
    for i in range(n):
        t = i / SR
        e_body = math.exp(-t / 0.22) + 0.35 * math.exp(-t / 0.7)
        e_rumble = min(1.0, t / 0.02) * math.exp(-t / 0.6)
        swell = 1.0 + roll[i]
        out[i] = (1.2 * body[i] * e_body * swell
                  + 1.0 * rumble[i] * e_rumble * swell
                  + 0.9 * boom[i]
                  + grit[i])
    out = saturate(out, 1.6)
    # Long fade so the rumble dies away rather than stopping.
    return finish(out, 0.002, 0.25)


def click(rng):
    """UI click: a crisp tick with a tiny woody body."""
    n = samples(0.05)
    out = []
    tick = burst(rng, 0.05, "high", 4000, 0.7, 0.0015, attack=0.0002)
    for i in range(n):
        t = i / SR
        out.append(0.8 * math.sin(TWO_PI * 2600 * t) * math.exp(-t / 0.004)
                   + 0.6 * math.sin(TWO_PI * 900 * t) * math.exp(-t / 0.009)
                   + 0.5 * tick[i])
    return finish(out, 0.0005, 0.01)


def bell_note(freq, duration, tau):
    """Bright chime: a few harmonics plus one inharmonic shimmer partial."""
    n = samples(duration)
    parts = ((1.0, 1.0, 1.0), (2.0, 0.45, 0.6), (3.0, 0.25, 0.4),
             (4.16, 0.12, 0.3))
    out = []
    for i in range(n):
        t = i / SR
        v = 0.0
        for mult, gain, decay in parts:
            v += gain * math.sin(TWO_PI * freq * mult * t) * math.exp(-t / (tau * decay))
        # Soft start, and a soft end so a note cut short does not click.
        out.append(v * min(1.0, t / 0.002, (n - 1 - i) / (0.01 * SR)))
    return out


def coin(rng):
    """Cash jingle: three rising chimes, the last one left to ring."""
    out = []
    mix(out, bell_note(1046.5, 0.3, 0.06), 0, 0.8)               # C6
    mix(out, bell_note(1568.0, 0.3, 0.06), samples(0.075), 0.8)  # G6
    mix(out, bell_note(2093.0, 0.35, 0.12), samples(0.15), 1.0)  # C7
    out = out[:samples(0.5)]
    return finish(out, 0.002, 0.05)


def whoosh(rng):
    """Throw swish: band-passed noise whose centre rises, then falls away."""
    dur = 0.3
    n = samples(dur)
    src = noise(rng, n)
    sweep = lambda t: interp([(0.0, 350), (0.13, 1900), (0.3, 700)], t)
    # Two band-passes in a row narrow the band so the sweep is heard as pitch.
    low = filt(filt(src, "band", sweep, 2.5), "band", sweep, 2.5)
    air = filt(filt(src, "band", lambda t: 2.2 * sweep(t), 1.5), "low", 8000, 0.7)
    out = []
    for i in range(n):
        t = i / SR
        # Loudest just before the middle, as the object passes closest.
        e = math.sin(math.pi * min(1.0, t / dur)) ** 2
        e *= 1.0 if t < 0.13 else math.exp(-(t - 0.13) / 0.09)
        out.append((low[i] + 0.25 * air[i]) * e)
    return finish(out, 0.005, 0.02)


# ---------------------------------------------------------------- main

SOUNDS = [
    ("cry1", cry_ow),
    ("cry2", cry_oof),
    ("cry3", cry_aah),
    ("cry4", cry_ouch),
    ("punch1", punch1),
    ("punch2", punch2),
    ("punch3", punch3),
    ("punch4", punch4),
    ("c4_beep", c4_beep),
    ("blast", blast),
    ("click", click),
    ("coin", coin),
    ("whoosh", whoosh),
]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        here, os.pardir, "assets", "sounds")
    os.makedirs(out_dir, exist_ok=True)
    for name, make in SOUNDS:
        # A seed per sound name, so changing one sound never alters the others.
        rng = random.Random("stickbox-" + name)
        signal = make(rng)
        path = os.path.join(out_dir, name + ".wav")
        write_wav(path, signal)
        print("%-8s %.3f s" % (name, len(signal) / SR))


if __name__ == "__main__":
    main()
