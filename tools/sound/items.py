"""Hand tools, heavy objects and machines: slash, sizzle, zap, slap, thud, clang, wall hit,
the fan's and the tesla coil's loopable hums, the coil's zap, the toaster's pop and spring."""

import math

from .dsp import *


# ---------------------------------------------------------------- hand tools


def knife_slash(rng):
    """A swish that rises fast, then the blade's bright ring."""
    dur = 0.32
    n = samples(dur)
    swish = filt(noise(rng, n), "band", lambda t: interp([(0, 800), (0.08, 5000), (0.2, 3000)], t), 2.0)
    swish = shape(swish, [(0, 0), (0.05, 1), (0.1, 0.5), (0.32, 0)])
    ring = tone(dur, 3900, 0.07, ((1.0, 1.0), (1.52, 0.5), (2.23, 0.3)), attack=0.003)
    out = mix(level(swish, 1.0), [0.0] * samples(0.05) + level(ring, 0.45))
    return finish(out[:n], 0.002, 0.05)


def iron_sizzle(rng):
    """Hot metal on skin: a hiss full of pops, fading."""
    dur = 0.7
    n = samples(dur)
    hiss = filt(filt(noise(rng, n), "high", 3500), "low", 9000)
    hiss = shape(hiss, [(0, 0), (0.02, 1), (0.25, 0.7), (0.7, 0)])
    pops = level(ticks(rng, dur, 220, 2600, 2.0, decay=0.4), 0.8)
    return finish(mix(level(hiss, 0.7), pops), 0.003, 0.08)


def taser_zap(rng):
    """An electric buzz: a rough 90 Hz square with crackling arcs on it."""
    dur = 0.55
    n = samples(dur)
    out = []
    for i in range(n):
        t = i / SR
        ph = TWO_PI * 90 * t
        sq = sum(math.sin(h * ph) / h for h in (1, 3, 5, 7, 9, 11))
        wob = 1.0 + 0.3 * math.sin(TWO_PI * 13 * t)
        out.append(sq * wob)
    out = filt(out, "high", 300)
    arcs = ticks(rng, dur, 900, 4200, 1.5)
    out = mix(level(out, 0.7), level(arcs, 0.9))
    out = shape(out, [(0, 0), (0.01, 1), (0.45, 0.9), (0.55, 0)])
    return finish(saturate(out, 2.0), 0.002, 0.04)


def glove_slap(rng):
    """A padded glove landing: soft thump, leathery slap."""
    return punch(rng, 0.22,
                 body={"sweep": (140, 50, 0.03, 0.06), "gain": 1.0},
                 crack={"mode": "band", "fc": 1500, "q": 0.7, "tau": 0.018, "gain": 1.2},
                 flesh={"fc": 600, "tau": 0.04, "gain": 0.9},
                 drive=1.6)


# ---------------------------------------------------------------- heavy things


def heavy_thud(rng):
    """Something heavy hitting the ground or the figure."""
    dur = 0.5
    out = mix(thump(dur, 110, 38, 0.04, 0.14, attack=0.002), level(burst(rng, dur, "low", 500, 0.8, 0.05), 0.6))
    out = mix(out, level(crackle(rng, dur, 1500, 900, 0.05), 0.3))
    return finish(saturate(out, 2.2), 0.001, 0.08)


def metal_clang(rng):
    """A struck steel plate: inharmonic partials ringing down."""
    dur = 1.1
    ring = tone(dur, 440, 0.28, ((1.0, 1.0), (2.76, 0.6), (5.4, 0.35), (8.93, 0.2), (1.38, 0.4)), attack=0.0005)
    hit = burst(rng, dur, "band", 3000, 0.9, 0.006)
    out = mix(level(ring, 0.8), level(hit, 0.8))
    out = mix(out, level(thump(dur, 200, 80, 0.02, 0.05), 0.5))
    return finish(out, 0.0005, 0.2)


def wall_hit(rng):
    """A body slammed into bricks: a dull knock with grit falling off."""
    dur = 0.42
    out = thump(dur, 160, 55, 0.02, 0.07)
    out = mix(out, level(burst(rng, dur, "band", 1200, 1.0, 0.02), 0.7))
    out = mix(out, level(crackle(rng, dur, 3000, 2200, 0.08), 0.45))
    return finish(saturate(out, 2.0), 0.0008, 0.06)


# ---------------------------------------------------------------- machines


def fan_hum(rng):
    """Loopable: motor hum at 100 Hz and the blades' air beating 12 times a second."""
    length = 2.0
    n = samples(length + 0.3)
    air = filt(noise(rng, n), "band", 700, 0.6)
    out = []
    for i in range(n):
        t = i / SR
        beat = 0.65 + 0.35 * math.sin(TWO_PI * 12 * t)
        hum = (math.sin(TWO_PI * 100 * t) + 0.5 * math.sin(TWO_PI * 200 * t) + 0.2 * math.sin(TWO_PI * 300 * t))
        out.append(0.35 * hum + 1.4 * air[i] * beat)
    return finish_loop(out, length)


def tesla_hum(rng):
    """Loopable: the coil's 120 Hz buzz with the odd crackle of the corona."""
    length = 2.0
    n = samples(length + 0.3)
    out = []
    for i in range(n):
        t = i / SR
        ph = TWO_PI * 120 * t
        out.append(sum(g * math.sin(h * ph) for h, g in ((1, 1.0), (2, 0.6), (3, 0.45), (5, 0.25), (7, 0.12))))
    out = level(out, 0.6)
    corona = level(ticks(rng, length + 0.3, 60, 5000, 1.5), 0.5)
    hiss = level(filt(noise(rng, n), "high", 6000), 0.08)
    return finish_loop(mix(mix(out, corona), hiss), length)


def tesla_zap(rng):
    """An arc jumping to a limb: a sharp crack then a fizzing buzz."""
    dur = 0.6
    n = samples(dur)
    crack = burst(rng, dur, "high", 2000, 0.7, 0.01, attack=0.0002)
    buzz = []
    for i in range(n):
        t = i / SR
        f = 240 + 60 * math.sin(TWO_PI * 7 * t)
        buzz.append(math.copysign(1.0, math.sin(TWO_PI * f * t)) * math.exp(-t / 0.2))
    buzz = filt(buzz, "low", 5000)
    arcs = ticks(rng, dur, 1600, 3800, 1.2, decay=0.25)
    out = mix(mix(level(crack, 1.0), level(buzz, 0.5)), level(arcs, 1.0))
    return finish(saturate(out, 2.2), 0.0005, 0.08)


def toaster_pop(rng):
    """The toaster lets go: a latch clack and a hollow pop."""
    dur = 0.28
    clack = burst(rng, dur, "band", 2600, 2.0, 0.006)
    pop = thump(dur, 420, 180, 0.02, 0.05)
    ring = tone(dur, 1300, 0.04, ((1.0, 1.0), (2.4, 0.4)))
    out = mix(mix(level(clack, 1.0), level(pop, 0.8)), level(ring, 0.3))
    return finish(out, 0.0005, 0.04)


def toaster_spring(rng):
    """The spring flinging out its load: a wobbling boing."""
    dur = 0.7
    n = samples(dur)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / SR
        f = 180 + 260 * math.exp(-t / 0.08) + 40 * math.sin(TWO_PI * 16 * t) * math.exp(-t / 0.3)
        phase += TWO_PI * f / SR
        out.append((math.sin(phase) + 0.35 * math.sin(2 * phase) + 0.15 * math.sin(3.2 * phase)) * math.exp(-t / 0.22))
    out = mix(out, level(burst(rng, dur, "band", 3000, 1.5, 0.005), 0.4))
    return finish(out, 0.001, 0.1)


SOUNDS = [
    ("knife_slash", knife_slash),
    ("iron_sizzle", iron_sizzle),
    ("taser_zap", taser_zap),
    ("glove_slap", glove_slap),
    ("heavy_thud", heavy_thud),
    ("metal_clang", metal_clang),
    ("wall_hit", wall_hit),
    ("fan_hum", fan_hum),
    ("tesla_hum", tesla_hum),
    ("tesla_zap", tesla_zap),
    ("toaster_pop", toaster_pop),
    ("toaster_spring", toaster_spring),
]
