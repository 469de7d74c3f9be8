"""The figure's cries: a small formant voice (glottal pulses through five
resonances) saying short pained vowels."""

import math

from .dsp import *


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
