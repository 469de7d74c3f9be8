"""Gun shots, one per gun: a noise crack, a low body that drops in pitch, a tail that
darkens as it dies, each with its own weight and length."""

import math

from .dsp import *


def shot(rng, dur, crack_fc, crack_tau, body, body_gain, tail_tau, tail_fc, tail_gain, drive, extra=None):
    n = samples(dur)
    out = [0.0] * n
    crack = burst(rng, dur, "high", crack_fc, 0.8, crack_tau, attack=0.0002)
    mix(out, crack, 0, 1.3)
    mix(out, thump(dur, *body), 0, body_gain)
    tail = filt(noise(rng, n), "low", lambda t: tail_fc * (0.25 + 0.75 * math.exp(-t / (tail_tau * 0.6))), 0.7)
    tail = [v * math.exp(-t / tail_tau) * min(1.0, t / 0.004) for v, t in zip(tail, (i / SR for i in range(n)))]
    mix(out, tail, 0, tail_gain)
    if extra:
        mix(out, extra, 0, 1.0)
    out = out[:n]
    return finish(saturate(out, drive), 0.0005, min(0.15, dur * 0.3))


def shot_pistol(rng):
    """Pistol: a clean, snappy pop."""
    return shot(rng, 0.38, 2500, 0.006, (260, 70, 0.012, 0.05), 0.9, 0.08, 3500, 0.8, 2.0)


def shot_revolver(rng):
    """Revolver: heavier, with the frame ringing after the bang."""
    ring = level(tone(0.55, 1850, 0.09, ((1.0, 1.0), (1.47, 0.5), (2.31, 0.3))), 0.18)
    return shot(rng, 0.55, 2000, 0.008, (200, 50, 0.02, 0.08), 1.1, 0.13, 2800, 0.9, 2.4, ring)


def shot_smg(rng):
    """Submachine gun: one short, tight round of a fast burst."""
    return shot(rng, 0.2, 3200, 0.004, (300, 90, 0.008, 0.03), 0.8, 0.04, 4500, 0.7, 1.8)


def shot_shotgun(rng):
    """Shotgun: a wide boom, then the pump racks back and forward."""
    pump = []
    for at, fc in ((0.42, 1800), (0.56, 2400)):
        clack = burst(rng, 0.06, "band", fc, 1.6, 0.008)
        clack = mix(clack, level(tone(0.06, fc * 0.6, 0.01), 0.5))
        mix(pump, level(clack, 0.35), samples(at))
    return shot(rng, 0.75, 1600, 0.012, (140, 38, 0.04, 0.14), 1.4, 0.22, 1800, 1.1, 2.8, pump)


def shot_rifle(rng):
    """Assault rifle: a hard crack with a mid body."""
    return shot(rng, 0.32, 3000, 0.005, (220, 60, 0.015, 0.06), 1.0, 0.07, 4000, 0.85, 2.6)


def shot_sniper(rng):
    """Sniper rifle: the sharpest crack and a long echo rolling off a far wall."""
    n = samples(1.0)
    echo = filt(noise(rng, n), "band", 900, 0.9)
    echo = [v * math.exp(-max(0.0, i / SR - 0.18) / 0.25) * (1.0 if i / SR > 0.18 else 0.0) for i, v in enumerate(echo)]
    return shot(rng, 1.0, 3800, 0.005, (180, 45, 0.02, 0.1), 1.2, 0.12, 3000, 0.9, 3.0, level(echo, 0.35))


SOUNDS = [
    ("shot_pistol", shot_pistol),
    ("shot_revolver", shot_revolver),
    ("shot_smg", shot_smg),
    ("shot_shotgun", shot_shotgun),
    ("shot_rifle", shot_rifle),
    ("shot_sniper", shot_sniper),
]
