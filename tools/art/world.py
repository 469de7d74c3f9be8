"""World pieces: the floor strip and the stone wall."""

import random

from .palette import *
from .draw import *
from .catalogue import sprite


STONE_TOP_HI = "#EDE8DF"
STONE_TOP = "#D3CCC0"
STONE_HI = "#B3A99C"
STONE = "#978D80"
STONE_DK = "#6F665B"


def draw_floor(c):
    # 400 x 60, tiles sideways: only full-width bands touch the left and right edges
    c.rect(0, 0, 400, 60, fill=c.lin([(0, STONE_HI), (1, STONE)]))
    c.rect(0, 0, 400, 16, fill=c.lin([(0, STONE_TOP_HI), (1, STONE_TOP)]))
    rng = random.Random(3)
    for _ in range(26):
        c.ellipse(rng.uniform(6, 394), rng.uniform(7, 13), rng.uniform(1, 2.4), rng.uniform(0.6, 1.1), fill=STONE,
                  op=0.45)
    c.rect(0, 0, 400, 3, fill=INK)
    c.rect(0, 3, 400, 2.5, fill=WHITE, op=0.7)
    c.rect(0, 16, 400, 3, fill=INK)
    c.rect(0, 19, 400, 3, fill="#000000", op=0.14)
    # two courses of blocks, each with a lit top and a shaded bottom
    rows = ((19, 38, (0, 100, 200, 300, 400)), (40, 56, (-50, 50, 150, 250, 350, 450)))
    for y0, y1, joints in rows:
        for xa, xb in zip(joints, joints[1:]):
            a, b = max(xa + 1, 0), min(xb - 1, 400)
            c.rect(a, y1 - 3, b - a, 3, fill=STONE_DK, op=0.35)
            if y0 > 20:
                c.rect(a, y0, b - a, 2, fill=WHITE, op=0.22)
            else:
                c.rect(a + 4, y0 + 4, min(40, b - a - 8), 2.5, rx=1.2, fill=WHITE, op=0.3)
        for x in joints:
            if 0 < x < 400:
                c.rect(x - 1, y0, 2, y1 - y0, fill=STONE_DK)
            elif x in (0, 400):
                c.rect(0 if x == 0 else 399, y0, 1, y1 - y0, fill=STONE_DK)
        c.rect(0, y1, 400, 2, fill=STONE_DK)
    for _ in range(12):
        x = rng.uniform(8, 392)
        y = rng.uniform(25, 52)
        c.ellipse(x, y, rng.uniform(1.5, 3), rng.uniform(0.8, 1.4), fill=STONE_DK, op=0.45)
    c.rect(0, 57, 400, 3, fill=INK)


def draw_wall(c):
    # 60 x 400, tiles upward: nothing crosses the top or bottom edge but full-height bands
    c.rect(0, 0, 60, 400, fill=c.lin([(0, STONE_TOP_HI), (0.5, STONE_HI), (1, STONE)], 0, 0, 1, 0))
    c.rect(0, 0, 3, 400, fill=INK)
    c.rect(57, 0, 3, 400, fill=INK)
    c.rect(3, 0, 2.5, 400, fill=WHITE, op=0.6)
    c.rect(51, 0, 6, 400, fill=STONE_DK, op=0.55)
    for y in (100, 200, 300):
        c.rect(3, y - 1.5, 54, 3, fill=STONE_DK)
        c.rect(3, y + 1.5, 54, 2, fill=WHITE, op=0.3)
    c.rect(3, 0, 54, 1.5, fill=STONE_DK)
    c.rect(3, 398.5, 54, 1.5, fill=STONE_DK)
    for y in (0, 100, 200, 300):
        c.rect(8, y + 8, 2.5, 26, rx=1.2, fill=WHITE, op=0.35)
        for dx, dy in ((14, 30), (40, 70), (30, 50)):
            c.ellipse(dx, y + dy, 2.4, 1.3, fill=STONE_DK, op=0.5)


sprite("world/floor", 400, 60, draw_floor)
sprite("world/wall", 60, 400, draw_wall)
