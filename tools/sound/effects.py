"""Effects and UI: timer beep, blast, click, cash jingle and throw swish."""

import math

from .dsp import *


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
