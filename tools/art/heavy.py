"""Inventory page 4, heavy objects: anvil, bowling ball, barbell, safe, cinder block,
watermelon, and the two walls (brick wall, steel plate)."""

import math
import random

from .palette import *
from .draw import *
from .catalogue import UI, sprite

L = W_LINE


def draw_anvil(c):  # 100 x 64
    d = ("M 22 4 L 96 4 L 96 16 L 74 18 Q 64 20 64 32 L 66 44 L 80 46 L 86 60 L 16 60 L 22 46 L 36 44 "
         "L 38 32 Q 38 24 28 22 Q 10 18 3 8 Q 10 4 22 4 Z")
    c.path(d, fill=c.lin([(0, "#8D9AAB"), (0.5, "#5D6778"), (1, "#3B4352")]), stroke=INK, sw=L)
    c.rect(24, 7, 68, 3, rx=1.5, fill=WHITE, op=0.45)
    c.line(24, 50, 80, 50, stroke=INK, sw=2, op=0.45)
    c.rect(82, 7, 5, 5, rx=1, fill="#2F3642")  # hardy hole


def draw_bowling_ball(c):  # 48 x 48
    c.circle(24, 24, 22, fill=c.rad([(0, "#B08CFF"), (0.5, PURPLE), (1, PURPLE_DK)], cx=0.38, cy=0.32, r=0.7),
             stroke=INK, sw=L)
    for x, y, r in ((20, 15, 3.2), (29, 14, 3.2), (25, 22, 3.6)):
        c.circle(x, y, r, fill="#2A1670", stroke=INK, sw=1.4)
    c.path("M 10 26 A 14 14 0 0 1 14 13", stroke=WHITE, sw=3, op=0.6)
    c.circle(34, 34, 3, fill=WHITE, op=0.25)


def draw_barbell(c):  # 160 x 52
    c.rect(8, 22, 144, 8, rx=3, fill=steel_fill(c), stroke=INK, sw=L)
    for x0, sgn in ((14, 1), (146, -1)):
        for i, (w, h, col) in enumerate(((12, 48, RED), (9, 38, BLUE), (6, 26, "#3D4452"))):
            x = x0 + sgn * sum((12, 9, 6)[:i]) - (w if sgn < 0 else 0)
            c.rect(x, 26 - h / 2, w, h, rx=2.5, fill=c.lin([(0, WHITE, 0.3), (0.3, col), (1, col)], 0, 0, 1, 0),
                   stroke=INK, sw=L)
    c.rect(70, 21, 20, 10, rx=2, fill="#5D6778", stroke=INK, sw=2)  # knurled grip
    for x in (74, 78, 82, 86):
        c.line(x, 23, x, 29, stroke=INK, sw=1, op=0.5)
    shine(c, 44, 23.5, 24, 2, 0.8)
    shine(c, 94, 23.5, 24, 2, 0.8)


def draw_safe(c):  # 84 x 92
    c.rect(4, 82, 12, 8, rx=2, fill="#2F3642", stroke=INK, sw=2)
    c.rect(68, 82, 12, 8, rx=2, fill="#2F3642", stroke=INK, sw=2)
    c.rect(3, 3, 78, 80, rx=8, fill=c.lin([(0, "#6FD592"), (0.5, "#3FA066"), (1, "#22683F")]), stroke=INK, sw=L)
    c.rect(11, 11, 62, 64, rx=5, fill=c.lin([(0, "#4DBF7A"), (1, "#2C8050")]), stroke=INK, sw=2.4)
    c.circle(38, 40, 14, fill=steel_fill(c), stroke=INK, sw=2.4)
    for k in range(12):
        a = k * 30
        with c.at(38, 40, rot=a):
            c.line(0, -11, 0, -8.5, stroke=INK, sw=1.2)
    c.circle(38, 40, 5, fill=GUNMETAL, stroke=INK, sw=1.6)
    c.rect(58, 34, 8, 20, rx=3, fill=steel_fill(c, True), stroke=INK, sw=2)  # handle
    for y in (18, 64):
        c.rect(12, y, 5, 8, rx=1.5, fill=STEEL_DK, stroke=INK, sw=1.4)  # hinges
    c.rect(15, 14, 40, 3, rx=1.5, fill=WHITE, op=0.35)
    c.rect(24, 66, 30, 6, rx=1.5, fill=YELLOW, stroke=INK, sw=1.4)  # name plate


def draw_cinder_block(c):  # 84 x 44
    c.rect(3, 3, 78, 38, rx=3, fill=c.lin([(0, "#C8CCD2"), (0.5, "#A5ABB4"), (1, "#7E8590")]), stroke=INK, sw=L)
    for x in (12, 46):
        c.rect(x, 11, 26, 22, rx=3, fill="#5D6470", stroke=INK, sw=2.4)
        c.rect(x + 2, 13, 22, 5, rx=2, fill="#3D434D")
    rng = random.Random(17)
    for _ in range(18):
        c.circle(rng.uniform(6, 78), rng.uniform(6, 38), rng.uniform(0.6, 1.3), fill="#6E7582", op=0.6)
    c.rect(6, 5.5, 70, 2.4, rx=1.2, fill=WHITE, op=0.45)


def draw_watermelon(c):  # 76 x 56
    c.ellipse(38, 28, 35, 25, fill=c.lin([(0, GREEN_HI), (0.5, GREEN), (1, GREEN_DK)]), stroke=INK, sw=L)
    rind = [(38 + 33.5 * math.cos(a * math.tau / 64), 28 + 23.5 * math.sin(a * math.tau / 64)) for a in range(64)]
    for k in range(-3, 4):
        # a wavy stripe that follows the melon's curve, cut to its outline
        left, right = [], []
        for i in range(13):
            y = 2 + 52 * i / 12
            bulge = math.sqrt(max(0.0, 1 - ((y - 28) / 26) ** 2))
            x = 38 + k * 10.5 * bulge + 1.6 * math.sin(i * 1.7 + k)
            left.append((x - 1.9, y))
            right.append((x + 1.9, y))
        cut = clip_convex(left + right[::-1], rind)
        if len(cut) >= 3:
            c.poly(cut, fill="#1E6B2E")
    c.ellipse(26, 14, 10, 4, fill=WHITE, op=0.45)
    c.path("M 38 3 Q 40 -1 44 0", stroke="#6B4A1F", sw=2.4)


def draw_brick_wall(c):  # 56 x 220, stands upright
    c.rect(2, 2, 52, 216, rx=3, fill="#7A3522", stroke=INK, sw=L)
    rows = 12
    h = 212 / rows
    for r in range(rows):
        y = 4 + r * h
        joints = (4, 28, 52) if r % 2 == 0 else (4, 16, 40, 52)
        for a, b in zip(joints, joints[1:]):
            c.rect(a + 1, y + 1, b - a - 2, h - 2.4, rx=1.5,
                   fill=c.lin([(0, "#F07A55"), (1, "#C0472E")]))
            c.rect(a + 2.5, y + 2, b - a - 5, 1.8, rx=0.9, fill=WHITE, op=0.35)
    c.rect(2, 2, 52, 216, rx=3, stroke=INK, sw=L)


def draw_steel_plate(c):  # 28 x 180
    c.rect(2, 2, 24, 176, rx=3, fill=c.lin([(0, STEEL_HI), (0.35, STEEL), (0.7, "#A3AFBD"), (1, STEEL_DK)], 0, 0, 1, 0),
           stroke=INK, sw=L)
    for y in (10, 62, 118, 170):
        for x in (8, 20):
            c.circle(x, y, 2, fill=STEEL_DK, stroke=INK, sw=1)
            c.circle(x - 0.6, y - 0.6, 0.7, fill=WHITE)
    for y0 in (22, 80, 130):
        c.path(f"M 6 {y0} L 11 {y0 + 8} L 6 {y0 + 18}", stroke=WHITE, sw=1.6, op=0.6)
    c.rect(5, 6, 2.4, 168, rx=1.2, fill=WHITE, op=0.6)


HEAVY = [  # name, size, drawing, icon turn
    ("anvil", 100, 64, draw_anvil, 0),
    ("bowling_ball", 48, 48, draw_bowling_ball, 0),
    ("barbell", 160, 52, draw_barbell, -20),
    ("safe", 84, 92, draw_safe, 0),
    ("cinder_block", 84, 44, draw_cinder_block, 0),
    ("watermelon", 76, 56, draw_watermelon, 0),
    ("brick_wall", 56, 220, draw_brick_wall, 35),
    ("steel_plate", 28, 180, draw_steel_plate, 35),
]

for _name, _w, _h, _fn, _rot in HEAVY:
    sprite(f"items/{_name}", _w, _h, _fn)
    _box = 88 if _rot else 80  # turned ones fill the diagonal
    sprite(f"items/{_name}_icon", 96, 96, lambda c, f=_fn, w=_w, h=_h, r=_rot, b=_box: fit_icon(c, f, w, h, rot=r, box=b),
           UI)
