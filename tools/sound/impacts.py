"""Punches: a pitch-dropping body, a noise crack and a fleshy thud."""

from .dsp import *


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
