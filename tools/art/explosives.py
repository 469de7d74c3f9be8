"""Inventory page 3, explosives and fire: molotov bottle and its glass shards, flames,
smoke cloud, the small charge, grenade, C4 with its blinking light, smoke grenade and
the explosion burst."""

import math
import random

from .palette import *
from .draw import *
from .icons import flame_d, seg_digit
from .catalogue import UI, pivot_at, sprite

L = W_LINE
GLASS = "#5FCB7A"
GLASS_DK = "#23834A"


def draw_molotov(c):  # 34 x 76, upright
    # rag stuffed in the neck, burning at the tip
    c.path("M 14 16 Q 10 8 14 2 Q 18 6 20 2 Q 24 8 20 16 Z", fill=c.lin([(0, YELLOW), (1, ORANGE)]),
           stroke=ORANGE_DK, sw=1.6)
    c.path("M 13 16 L 21 16 L 22 24 L 12 24 Z", fill="#E9DCC0", stroke=INK, sw=2.2)
    c.path("M 12 22 L 22 22 L 22 30 Q 30 34 30 44 L 30 68 Q 30 73 25 73 L 9 73 Q 4 73 4 68 L 4 44 Q 4 34 12 30 Z",
           fill=c.lin([(0, "#9BEAAE"), (0.45, GLASS), (1, GLASS_DK)], 0, 0, 1, 0), stroke=INK, sw=L)
    # the liquid inside, with a label
    c.path("M 5.5 48 L 28.5 48 L 28.5 68 Q 28.5 71.5 25 71.5 L 9 71.5 Q 5.5 71.5 5.5 68 Z",
           fill=c.lin([(0, ORANGE), (1, ORANGE_DK)]), op=0.75)
    c.rect(7, 52, 20, 12, rx=2, fill="#FFF3D0", stroke=INK, sw=1.6)
    c.path("M 12 61 L 17 55 L 22 61", stroke=RED_DK, sw=1.8)
    c.rect(8, 34, 3, 30, rx=1.5, fill=WHITE, op=0.7)


def draw_glass_shard(c):  # 20 x 20
    c.poly([(3, 15), (8, 3), (17, 6), (12, 17)], fill=c.lin([(0, "#B6F2C4"), (1, GLASS)], 0, 0, 1, 1),
           stroke=GLASS_DK, sw=1.6)
    c.line(8, 6, 10, 13, stroke=WHITE, sw=1.4, op=0.9)


def flame_frame(c, k):
    """One frame of the flicker, 48 x 64, base at the bottom centre."""
    sway = (-3.0, 2.5, -1.0)[k]
    stretch = (1.0, 1.08, 0.94)[k]
    with c.at(24, 62, sx=0.52 + 0.02 * (k - 1), sy=0.52 * stretch, stroke=1):
        with c.at(0, -48, rot=sway):
            c.path(flame_d(1.0, 0), fill=c.lin([(0, YELLOW), (0.55, ORANGE), (1, "#FF4A1C")]),
                   stroke=ORANGE_DK, sw=2.2)
            c.path(flame_d(0.62, 16), fill=c.lin([(0, YELLOW_HI), (1, YELLOW)]))
            c.path(flame_d(0.3, 32), fill=WHITE, op=0.9)


def draw_smoke(c):  # 220 x 150, the cloud the smoke grenade leaves
    rng = random.Random(23)
    puffs = [(40, 100, 34), (80, 70, 44), (130, 64, 48), (176, 92, 36), (110, 110, 40), (60, 116, 28),
             (160, 120, 26), (150, 40, 28), (96, 40, 26)]
    for x, y, r in puffs:
        c.circle(x, y, r + 2.4, fill="#6E7684", op=0.9)
    for x, y, r in puffs:
        c.circle(x, y, r, fill=c.rad([(0, "#F3F5F8"), (0.7, "#C9CFD8"), (1, "#A7AFBC")], cx=0.4, cy=0.35, r=0.7))
    for x, y, r in puffs[:5]:
        c.circle(x - r * 0.3, y - r * 0.35, r * 0.32, fill=WHITE, op=0.55)
    for _ in range(6):
        x, y = rng.uniform(40, 180), rng.uniform(60, 120)
        c.circle(x, y, rng.uniform(3, 6), fill="#A7AFBC", op=0.35)


def draw_charge(c):  # 48 x 56: a round bomb with a lit fuse
    c.path("M 30 14 Q 34 4 42 6", stroke=INK, sw=4.5)
    c.path("M 30 14 Q 34 4 42 6", stroke="#E9DCC0", sw=2)
    c.poly(star_pts(43, 6, 5.5, 2.4, 6), fill=YELLOW, stroke=ORANGE_DK, sw=1.2)
    c.rect(20, 10, 14, 9, rx=2, fill=GUNMETAL, stroke=INK, sw=L)
    c.circle(24, 34, 20, fill=c.rad([(0, "#6A7388"), (0.55, "#343A4C"), (1, "#1B1E28")], cx=0.36, cy=0.3, r=0.7),
             stroke=INK, sw=L)
    c.path("M 12 28 A 14 14 0 0 1 20 18", stroke=WHITE, sw=3, op=0.55)


def draw_grenade(c):  # 36 x 48
    with c.at(18, 26, 0.4, stroke=1):
        c.rect(-13, -40, 26, 14, rx=3, fill=c.lin([(0, "#B9C4D2"), (1, GUNMETAL)], 0, 0, 1, 0), stroke=INK, sw=L)
    tube(c, lambda **s: c.path("M 20 8 Q 30 8 31 18", **s), 2.2, "#AEB9C6", lw=1.6)
    tube(c, lambda **s: c.circle(11, 8, 3.6, **s), 1.6, "#E2C774", lw=1.4)
    c.ellipse(18, 30, 13, 15.5, fill=c.rad([(0, "#9BD45E"), (0.6, "#5E9A2F"), (1, "#34621A")], cx=0.38, cy=0.32,
                                        r=0.72), stroke=INK, sw=L)
    for y in (24, 30, 36):
        half = 13 * math.sqrt(max(0.0, 1 - ((y - 30) / 15.5) ** 2)) - 1.5
        c.line(18 - half, y, 18 + half, y, stroke="#2F5417", sw=1.4)
    for x in (12, 18, 24):
        half = 15.5 * math.sqrt(max(0.0, 1 - ((x - 18) / 13) ** 2)) - 1.5
        c.line(x, 30 - half, x, 30 + half, stroke="#2F5417", sw=1.4)
    c.path("M 9 27 A 10 12 0 0 1 14 20", stroke=WHITE, sw=2.2, op=0.5)


def draw_c4(c):  # 76 x 44: the block, wires and a timer; the light is its own sprite
    c.rect(3, 10, 70, 31, rx=4, fill=c.lin([(0, "#F2E6C4"), (1, "#BFAE80")]), stroke=INK, sw=L)
    c.rect(3, 22, 70, 6, fill="#6E5A38", op=0.35)
    for x in (14, 62):
        c.rect(x - 3, 8, 6, 35, rx=1.5, fill="#3D4452", stroke=INK, sw=1.8)  # straps
    c.rect(22, 5, 32, 22, rx=3, fill="#2F3642", stroke=INK, sw=L)  # timer box
    c.rect(25, 9, 26, 11, rx=1.5, fill="#1B0F14")
    for i, segs in enumerate(("abcdef", "bc", "abged")):
        seg_digit(c, 28 + i * 7.6, 9.8, segs, s=0.66)
    c.path("M 22 24 Q 12 26 10 32", stroke=RED, sw=2)
    c.path("M 54 24 Q 66 26 66 34", stroke=BLUE, sw=2)
    c.path("M 54 20 Q 60 22 62 30", stroke=YELLOW, sw=2)
    c.circle(60, 7, 4.5, fill="#5A2028", stroke=INK, sw=2)  # socket of the blinking light
    shine(c, 8, 13, 50, 2.4, 0.5)


def draw_c4_light(c):  # 14 x 14, laid over the socket and blinked by the item
    c.circle(7, 7, 6, fill=c.rad([(0, "#FFD0D0"), (0.4, "#FF4D4D"), (1, "#C8203A")]), stroke=INK, sw=1.6)
    c.circle(5.5, 5.5, 1.6, fill=WHITE)


def draw_smoke_grenade(c):  # 32 x 56: a can with a ring pull
    tube(c, lambda **s: c.circle(10, 6, 4, **s), 1.6, "#E2C774", lw=1.4)
    c.rect(9, 8, 14, 8, rx=2, fill=c.lin([(0, "#B9C4D2"), (1, GUNMETAL)], 0, 0, 1, 0), stroke=INK, sw=2.4)
    c.path("M 22 10 Q 29 12 28 24", stroke=INK, sw=3.6)
    c.path("M 22 10 Q 29 12 28 24", stroke="#AEB9C6", sw=1.6)
    c.rect(4, 14, 24, 39, rx=4, fill=c.lin([(0, "#7DA0C8"), (0.45, "#4D6E99"), (1, "#2D4568")], 0, 0, 1, 0),
           stroke=INK, sw=L)
    c.rect(4, 24, 24, 8, fill=WHITE, op=0.85)
    c.rect(4, 24, 24, 8, stroke=INK, sw=1.4)
    for x in (9, 16, 23):
        c.circle(x, 28, 2.2, fill="#A7AFBC")
    c.rect(7, 36, 3, 14, rx=1.5, fill=WHITE, op=0.5)


def explosion_frame(c, k):
    """Frame k of 4 of the burst, 220 x 220: a flash, the fireball, the ball breaking up, smoke."""
    rng = random.Random(300 + k)
    cx, cy = 110, 110
    grow = (0.45, 0.8, 1.0, 1.0)[k]
    if k < 3:
        n = 11
        pts = []
        for i in range(2 * n):
            a = math.tau * i / (2 * n) + rng.uniform(-0.08, 0.08)
            r = (rng.uniform(88, 104) if i % 2 == 0 else rng.uniform(58, 70)) * grow
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
        outer = (ORANGE, "#FF4A1C") if k < 2 else ("#FF7A2A", "#C8203A")
        c.poly(pts, fill=c.rad([(0, YELLOW), (0.6, outer[0]), (1, outer[1])]), stroke=INK, sw=L)
        mid = [(cx + (x - cx) * 0.68, cy + (y - cy) * 0.68) for x, y in pts]
        c.poly(mid, fill=YELLOW if k < 2 else ORANGE, stroke=ORANGE_DK, sw=2)
        if k < 2:
            core = catmull_closed(blob_pts(cx, cy, 34 * grow, rng, n=7, jitter=0.2), steps=4)
            c.poly(core, fill=WHITE)
        else:
            for _ in range(6):
                a = rng.uniform(0, math.tau)
                d = rng.uniform(20, 50)
                c.circle(cx + d * math.cos(a), cy + d * math.sin(a), rng.uniform(8, 14), fill="#6E7684",
                         stroke=INK, sw=2)
    else:
        for _ in range(9):
            a = rng.uniform(0, math.tau)
            d = rng.uniform(20, 70)
            r = rng.uniform(16, 28)
            x, y = cx + d * math.cos(a), cy + d * math.sin(a)
            c.circle(x, y, r, fill=c.rad([(0, "#C9CFD8"), (1, "#7E8794")], cx=0.4, cy=0.35), stroke=INK_SOFT,
                     sw=2, op=0.9)
        for _ in range(5):
            a = rng.uniform(0, math.tau)
            d = rng.uniform(10, 40)
            c.circle(cx + d * math.cos(a), cy + d * math.sin(a), rng.uniform(5, 9), fill=ORANGE, op=0.8)
    # flying debris bits on the early frames
    if k in (1, 2):
        for i in range(8):
            a = math.tau * i / 8 + 0.3
            d = 96 if k == 1 else 104
            x, y = cx + d * math.cos(a), cy + d * math.sin(a)
            with c.at(x, y, rot=math.degrees(a) + 90):
                c.poly([(-3, -5), (3, -5), (0, 5)], fill=YELLOW, stroke=INK, sw=1.6)


sprite("items/molotov", 34, 76, draw_molotov)
sprite("items/molotov_icon", 96, 96, lambda c: fit_icon(c, draw_molotov, 34, 76, rot=15), UI)
sprite("effects/glass_shard", 20, 20, draw_glass_shard)
for _k in range(3):
    sprite(f"effects/flame_{_k + 1}", 48, 64, lambda c, k=_k: flame_frame(c, k), pivot_at(48, 64, 24, 62))
sprite("items/flame_icon", 96, 96, lambda c: fit_icon(c, lambda c: flame_frame(c, 0), 48, 64), UI)
sprite("effects/smoke", 220, 150, draw_smoke)
sprite("items/smoke_icon", 96, 96, lambda c: fit_icon(c, draw_smoke, 220, 150, box=84), UI)
sprite("items/charge", 48, 56, draw_charge)
sprite("items/charge_icon", 96, 96, lambda c: fit_icon(c, draw_charge, 48, 56), UI)
sprite("items/grenade", 36, 48, draw_grenade)
sprite("items/grenade_icon", 96, 96, lambda c: fit_icon(c, draw_grenade, 36, 48), UI)
sprite("items/c4", 76, 44, draw_c4)
sprite("items/c4_light", 14, 14, draw_c4_light)
sprite("items/c4_icon", 96, 96, lambda c: fit_icon(c, lambda c: (draw_c4(c), _light_at(c)), 76, 44, box=84), UI)
sprite("items/smoke_grenade", 32, 56, draw_smoke_grenade)
sprite("items/smoke_grenade_icon", 96, 96, lambda c: fit_icon(c, draw_smoke_grenade, 32, 56), UI)
for _k in range(4):
    sprite(f"effects/explosion_{_k + 1}", 220, 220, lambda c, k=_k: explosion_frame(c, k))


def _light_at(c):
    with c.at(53, 0):
        draw_c4_light(c)
