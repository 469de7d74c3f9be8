"""Inventory page 2, hand tools: knife, clothes iron, taser and boxing glove, each drawn
with its working end along +x (the axis that aims at the figure)."""

from .palette import *
from .draw import *
from .catalogue import UI, sprite

L = W_LINE


def draw_knife(c):  # 96 x 24: handle left, blade to +x
    c.path("M 36 5 L 80 5 Q 92 6 95 12 Q 84 20 36 20 Z", fill=c.lin([(0, WHITE), (0.55, STEEL), (1, STEEL_DK)]),
           stroke=INK, sw=L)
    c.path("M 40 9 L 82 9", stroke=WHITE, sw=2.4, op=0.9)
    c.line(44, 16.5, 84, 15, stroke=STEEL_DK, sw=1.2, op=0.7)  # edge bevel
    c.rect(3, 6, 30, 13, rx=6, fill=c.lin([(0, "#E0873F"), (1, "#7A3D16")]), stroke=INK, sw=L)
    for x in (11, 23):
        c.circle(x, 12.5, 2, fill="#F1D8A8", stroke=INK, sw=1.2)
    c.rect(30, 2, 7, 20, rx=2.5, fill=c.lin([(0, "#AEB9C6"), (1, GUNMETAL)], 0, 0, 1, 0), stroke=INK, sw=L)


def draw_iron(c):  # 84 x 54: the point of the soleplate to +x
    c.path("M 4 40 Q 4 30 16 30 L 64 30 Q 76 30 82 44 L 82 48 L 4 48 Z",
           fill=c.lin([(0, "#7CCBFF"), (1, BLUE_DK)]), stroke=INK, sw=L)  # body shell
    c.path("M 4 46 L 82 46 L 82 50 Q 82 52 78 52 L 8 52 Q 4 52 4 48 Z", fill=steel_fill(c), stroke=INK, sw=L)  # soleplate
    c.rect(8, 47, 70, 1.6, fill=WHITE, op=0.7)
    c.path("M 14 30 Q 14 8 30 8 L 56 8 Q 64 8 64 16 L 64 30 L 54 30 L 54 18 L 26 18 Q 24 18 24 30 Z",
           fill=c.lin([(0, "#5D6778"), (1, "#2F3642")]), stroke=INK, sw=L)  # handle
    shine(c, 30, 10.5, 22, 2.4, 0.4)
    c.circle(40, 38, 4, fill=RED, stroke=INK, sw=2)  # dial
    c.circle(39, 37, 1.2, fill=WHITE)
    shine(c, 14, 33, 44, 2.6, 0.55)
    c.circle(70, 38, 2, fill=YELLOW, stroke=INK, sw=1.2)  # hot light


def draw_taser(c):  # 72 x 44: prongs to +x
    c.path("M 10 18 L 24 18 L 26 40 Q 26 42 22 42 L 12 42 Q 8 42 8 38 Z",
           fill=c.lin([(0, "#3D4452"), (1, "#1F232C")], 0, 0, 1, 0), stroke=INK, sw=L)  # grip
    for y in (26, 31, 36):
        c.line(12, y, 22, y, stroke=WHITE, sw=1.2, op=0.2)
    c.rect(4, 6, 56, 16, rx=6, fill=c.lin([(0, "#FFE27A"), (0.5, YELLOW), (1, GOLD_DK)]), stroke=INK, sw=L)
    c.rect(12, 12, 30, 6, rx=2, fill=INK)  # black stripe
    c.path("M 24 11 L 20 15.5 L 23 15.5 L 21 19 L 27 14 L 24 14 L 26 11 Z", fill=YELLOW)  # bolt mark
    shine(c, 8, 8.5, 44, 2.4, 0.5)
    c.rect(58, 8, 6, 12, rx=1.5, fill=GUNMETAL, stroke=INK, sw=2.4)
    for y in (9, 17):
        c.rect(62, y, 8, 2.4, rx=1, fill=STEEL_HI, stroke=INK, sw=1.2)  # prongs
    c.rect(30, 22, 6, 6, rx=1.5, fill=RED, stroke=INK, sw=1.8)  # trigger button


def draw_glove(c):  # 64 x 52: the fist to +x, cuff at the left
    c.rect(3, 14, 18, 28, rx=5, fill=WHITE, stroke=INK, sw=L)  # cuff
    c.line(6, 22, 18, 22, stroke=SKIN_SH, sw=1.6)
    c.line(6, 30, 18, 30, stroke=SKIN_SH, sw=1.6)
    c.path("M 18 12 Q 22 4 38 4 Q 60 4 61 26 Q 62 48 40 48 Q 24 48 18 40 Z",
           fill=c.rad([(0, "#FF9A9E"), (0.55, RED), (1, RED_DK)], cx=0.42, cy=0.35, r=0.7), stroke=INK, sw=L)
    c.path("M 22 40 Q 22 30 32 30 Q 42 30 42 38 Q 42 46 30 46", fill=c.lin([(0, RED), (1, RED_DK)]),
           stroke=INK, sw=L)  # thumb
    c.path("M 40 10 Q 52 12 54 22", stroke=INK, sw=1.8, op=0.4)
    c.ellipse(32, 13, 10, 4, fill=WHITE, op=0.6)
    c.rect(16, 18, 6, 16, rx=2, fill=WHITE, stroke=INK, sw=2)  # lace band


# The tools keep the centred pivot: their bodies turn about their middle.
TOOLS = [  # name, size, drawing, icon turn
    ("knife", 96, 24, draw_knife, -35),
    ("iron", 84, 54, draw_iron, 0),
    ("taser", 72, 44, draw_taser, -10),
    ("glove", 64, 52, draw_glove, 0),
]

for _name, _w, _h, _fn, _rot in TOOLS:
    sprite(f"items/{_name}", _w, _h, _fn)
    sprite(f"items/{_name}_icon", 96, 96, lambda c, f=_fn, w=_w, h=_h, r=_rot: fit_icon(c, f, w, h, rot=r), UI)
