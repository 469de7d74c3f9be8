"""Explosives, fire and the shop: glass break, the loopable fire crackle, the big C4 blast,
grenade pin, smoke hiss, the bin's swallow, the cash register and the ad reward chime."""

import math

from .dsp import *


def glass_break(rng):
    """The molotov bottle shattering: a crash and a shower of tinkling shards."""
    dur = 0.9
    n = samples(dur)
    out = level(burst(rng, dur, "high", 2500, 0.8, 0.05, attack=0.0003), 0.9)
    mix(out, level(thump(dur, 300, 120, 0.01, 0.03), 0.4))
    for _ in range(26):  # each shard rings at its own pitch
        at = samples(rng.uniform(0.0, 0.55) ** 1.5)
        f = rng.uniform(2500, 7500)
        ping = tone(0.2, f, rng.uniform(0.015, 0.05), ((1.0, 1.0), (1.63, 0.4)), attack=0.0003)
        mix(out, ping, at, rng.uniform(0.15, 0.4))
    return finish(out[:n], 0.0005, 0.12)


def fire_crackle(rng):
    """Loopable: a low roar that breathes, with wood-like crackles and snaps."""
    length = 3.0
    total = length + 0.3
    n = samples(total)
    roar = filt(filt(noise(rng, n), "low", 400, 0.8), "low", 600)
    breathe = filt(noise(rng, n), "low", 3.0)
    breathe = level(breathe, 0.5)
    roar = [v * (1.0 + b) for v, b in zip(level(roar, 1.0), breathe)]
    crack = level(ticks(rng, total, 30, 2200, 2.0), 1.0)
    snaps = level(ticks(rng, total, 4, 1200, 1.0), 1.2)
    return finish_loop(mix(mix(level(roar, 0.6), crack), snaps), length)


def c4_blast(rng):
    """The big one: a double boom with a long, deep rumble."""
    dur = 2.6
    n = samples(dur)
    body = filt(noise(rng, n), "low", lambda t: 160 + 700 * math.exp(-t / 0.7) + 7000 * math.exp(-t / 0.08), 0.8)
    rumble = level(filt(filt(noise(rng, n), "low", 70, 0.9), "low", 100, 0.7), 1.0)
    roll = level(filt(noise(rng, n), "low", 4.0, 0.7), 0.5)
    boom = thump(dur, 65, 22, 0.3, 0.6, attack=0.004)
    second = [0.0] * samples(0.09) + thump(dur, 55, 20, 0.3, 0.5, attack=0.006)
    grit = level(crackle(rng, dur, 1500, 1100, 0.3), 0.4)
    out = [0.0] * n
    for i in range(n):
        t = i / SR
        e_body = math.exp(-t / 0.3) + 0.4 * math.exp(-t / 1.0)
        e_rumble = min(1.0, t / 0.03) * math.exp(-t / 0.9)
        sw = 1.0 + roll[i]
        out[i] = 1.2 * body[i] * e_body * sw + 1.2 * rumble[i] * e_rumble * sw + boom[i] + 0.8 * second[i] + grit[i]
    return finish(saturate(out, 1.8), 0.002, 0.4)


def grenade_pin(rng):
    """The pin pulled: a scrape, a bright tink and the spoon's flick."""
    dur = 0.35
    scrape = shape(filt(noise(rng, samples(dur)), "band", 5000, 3.0), [(0, 0), (0.01, 1), (0.06, 0.4), (0.08, 0)])
    tink = tone(dur, 3300, 0.05, ((1.0, 1.0), (2.7, 0.4)), attack=0.0003)
    flick = burst(rng, dur, "band", 2000, 2.0, 0.005)
    out = mix(level(scrape, 0.5), level(tink, 0.8), samples(0.06))
    out = mix(out, level(flick, 0.6), samples(0.2))
    return finish(out[:samples(dur)], 0.001, 0.04)


def smoke_hiss(rng):
    """The smoke grenade venting: a hiss that swells and thins out."""
    dur = 1.6
    n = samples(dur)
    hiss = filt(filt(noise(rng, n), "high", 2500), "low", lambda t: 9000 - 3000 * t / dur)
    hiss = shape(hiss, [(0, 0), (0.08, 1.0), (0.6, 0.8), (1.6, 0)])
    pop = thump(dur, 300, 90, 0.01, 0.03)
    return finish(mix(level(hiss, 0.9), level(pop, 0.6)), 0.001, 0.2)


def bin_swallow(rng):
    """Something dropped into the bin: a falling gulp and a rattle of the lid."""
    dur = 0.45
    gulp = glide(dur, [(0, 520), (0.12, 160), (0.3, 90)], tau=0.1, harmonics=((1, 1.0), (2, 0.3)))
    rattle = level(ticks(rng, dur, 400, 1800, 2.5, decay=0.1), 0.5)
    whoosh = shape(filt(noise(rng, samples(dur)), "band", 900, 1.0), [(0, 0.8), (0.1, 0.3), (0.45, 0)])
    out = mix(mix(level(gulp, 1.0), [0.0] * samples(0.12) + rattle), level(whoosh, 0.4))
    return finish(out[:samples(dur)], 0.002, 0.05)


def purchase(rng):
    """Cash register: the drawer's mechanical clunk, then a bright two-bell ka-ching."""
    out = level(burst(rng, 0.1, "band", 1400, 1.2, 0.015), 0.7)
    mix(out, level(thump(0.1, 240, 90, 0.01, 0.03), 0.5))
    mix(out, bell_note(2637.0, 0.7, 0.18), samples(0.09), 0.7)  # E7
    mix(out, bell_note(3520.0, 0.7, 0.2), samples(0.12), 0.55)  # A7
    mix(out, level(ticks(rng, 0.3, 300, 6000, 2.0, decay=0.1), 0.2), samples(0.1))
    return finish(out[:samples(0.8)], 0.001, 0.12)


def ad_reward(rng):
    """The reward paid: a rising major arpeggio with a sparkle on top."""
    out = []
    for k, f in enumerate((783.99, 987.77, 1174.66, 1567.98)):  # G5 B5 D6 G6
        mix(out, bell_note(f, 0.5, 0.12 if k < 3 else 0.25), samples(0.08 * k), 0.7)
    sparkle = level(ticks(rng, 0.5, 120, 7000, 3.0, decay=0.3), 0.25)
    mix(out, sparkle, samples(0.24))
    return finish(out[:samples(0.9)], 0.002, 0.15)


SOUNDS = [
    ("glass_break", glass_break),
    ("fire_crackle", fire_crackle),
    ("c4_blast", c4_blast),
    ("grenade_pin", grenade_pin),
    ("smoke_hiss", smoke_hiss),
    ("bin_swallow", bin_swallow),
    ("purchase", purchase),
    ("ad_reward", ad_reward),
]
