"""Effects: the punch star, blood drop, sunburst and the figure's shadow."""

import math
import random

from .palette import *
from .draw import *
from .catalogue import sprite


def draw_punch(c):
    rng = random.Random(7)
    n = 12
    outer = []
    for i in range(2 * n):
        a = math.radians(-90 + 180 * i / n + rng.uniform(-4, 4))
        r = rng.uniform(50, 57) if i % 2 == 0 else rng.uniform(31, 36)
        outer.append((60 + r * math.cos(a), 60 + r * math.sin(a)))
    c.poly(outer, fill=c.rad([(0, "#FFB23F"), (1, "#FF6A1A")], r=0.55), stroke=INK, sw=W_LINE)
    mid = [(60 + (x - 60) * 0.72, 60 + (y - 60) * 0.72) for x, y in outer]
    c.poly(mid, fill=YELLOW, stroke=INK, sw=2)
    inner = [(60 + (x - 60) * 0.42, 60 + (y - 60) * 0.42) for x, y in outer]
    c.poly(inner, fill=WHITE)
    for a in (-35, 55, 145, 235):
        x1, y1 = rot_pt(60, 18, a, 60, 60)
        x2, y2 = rot_pt(60, 28, a, 60, 60)
        c.line(x1, y1, x2, y2, stroke=WHITE, sw=3)


def draw_blood_drop(c):
    d = "M 10 1.8 C 12.4 5.8 16.4 9.6 16.4 12.6 A 6.4 6.4 0 0 1 3.6 12.6 C 3.6 9.6 7.6 5.8 10 1.8 Z"
    c.path(d, fill=c.lin([(0, "#FF5A6A"), (1, "#B0102A")], 0, 0, 1, 1), stroke="#5E0A1A", sw=2)
    c.ellipse(7.6, 12.4, 1.5, 2.3, fill=WHITE, op=0.75)


def draw_sunburst(c):
    g = c.rad([(0, "#FFF8D8", 0.4), (0.45, "#FFF3C0", 0.2), (1, "#FFF3C0", 0)], 400, 400, 398, user=True)
    n = 16
    for i in range(n):
        a0 = math.radians(360 * i / n - 360 / n / 4)
        a1 = math.radians(360 * i / n + 360 / n / 4)
        pts = [(400, 400)]
        for k in range(7):
            a = a0 + (a1 - a0) * k / 6
            pts.append((400 + 396 * math.cos(a), 400 + 396 * math.sin(a)))
        c.poly(pts, fill=g)
    glow = c.rad([(0, WHITE, 0.35), (1, WHITE, 0)], 400, 400, 170, user=True)
    c.circle(400, 400, 170, fill=glow)


def draw_shadow(c):
    # stacked ellipses give a soft falloff in both directions
    n = 9
    for i in range(n):
        t = i / (n - 1)
        c.ellipse(60, 15, 58 - 36 * t, 13.5 - 8 * t, fill=INK, op=0.075)


sprite("effects/punch", 120, 120, draw_punch)
sprite("effects/blood_drop", 20, 20, draw_blood_drop)
sprite("effects/sunburst", 800, 800, draw_sunburst)
sprite("effects/shadow", 120, 30, draw_shadow)
