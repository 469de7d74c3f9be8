"""Inventory page 1, firearms: six guns drawn along +x with the grip below, the muzzle
flash (a gun's shot object) and a tracer streak.

Every gun's pivot is where the hand holds the grip, so the gun turns about it when it aims;
its muzzle is the middle of the right edge's barrel (tools/art/README.md lists each offset).
"""

import math
import random

from .palette import *
from .draw import *
from .catalogue import UI, pivot_at, sprite

L = W_LINE


def outline(**st):
    st.setdefault("stroke", INK)
    st.setdefault("sw", L)
    return st


def grip(c, pts, fill):
    """A grip outline with a few grooves across it."""
    c.poly(pts, **outline(fill=fill))
    (x0, y0), (x1, y1), (x2, y2), (x3, y3) = pts[:4]
    for k in (0.35, 0.55, 0.75):
        ax, ay = x0 + (x3 - x0) * k, y0 + (y3 - y0) * k
        bx, by = x1 + (x2 - x1) * k, y1 + (y2 - y1) * k
        c.line(ax + (bx - ax) * 0.2, ay + (by - ay) * 0.2, ax + (bx - ax) * 0.8, ay + (by - ay) * 0.8,
               stroke=INK, sw=1.4, op=0.45)


def trigger(c, x, y, r=7):
    """Trigger guard (a U below the frame at x..x+2r) with the trigger inside."""
    c.path(f"M {x} {y} Q {x} {y + 1.6 * r} {x + r} {y + 1.6 * r} Q {x + 2 * r} {y + 1.6 * r} {x + 2 * r} {y}",
           stroke=INK, sw=L)
    c.path(f"M {x + r * 0.9} {y} Q {x + r * 1.1} {y + r * 0.7} {x + r * 0.7} {y + r}", stroke=INK, sw=2.4)


def sight(c, x, y, w=5, h=4):
    c.rect(x, y, w, h, rx=1, **outline(fill=GUNMETAL, sw=2))


def draw_pistol(c):  # 72 x 46
    grip(c, [(13, 18), (31, 18), (35, 42), (17, 42)], wood_fill(c, True))
    trigger(c, 31, 20, 6)
    c.rect(10, 15, 46, 9, rx=2, **outline(fill=dark_metal(c)))
    c.rect(62, 9, 8, 7, rx=1.5, **outline(fill=GUNMETAL))  # muzzle
    c.rect(4, 5, 62, 13, rx=3, **outline(fill=steel_fill(c)))  # slide
    for x in (9, 13, 17):
        c.line(x, 8, x, 15, stroke=INK, sw=1.6)
    shine(c, 22, 7.5, 36, 2.6)
    sight(c, 5, 2)
    sight(c, 58, 2.5, 4, 3)


def draw_revolver(c):  # 84 x 46
    grip(c, [(8, 20), (24, 20), (22, 43), (6, 41)], c.lin([(0, "#E0A15E"), (1, "#8A4A1F")], 0, 0, 1, 0))
    c.circle(15, 31, 2, fill="#F1D8A8", stroke=INK, sw=1.2)
    trigger(c, 24, 22, 6)
    c.rect(40, 8, 42, 9, rx=2.5, **outline(fill=steel_fill(c)))  # barrel
    c.rect(40, 17, 30, 5, rx=2, **outline(fill=STEEL_DK, sw=2.4))  # ejector rod
    c.path("M 8 22 L 12 8 Q 14 5 18 5 L 44 5 L 44 24 L 10 24 Z", **outline(fill=steel_fill(c)))  # frame
    c.rect(24, 7, 20, 16, rx=4, **outline(fill=c.lin([(0, "#DDE4EC"), (1, "#8090A2")])))  # cylinder
    for y in (11, 15, 19):
        c.line(26, y, 42, y, stroke=INK, sw=1.2, op=0.5)
    c.path("M 9 9 L 4 4 L 8 2 L 14 7", **outline(fill=GUNMETAL, sw=2.2))  # hammer
    shine(c, 46, 10, 30, 2.4)
    shine(c, 16, 7.5, 6, 2.2, 0.5)
    sight(c, 77, 5, 4, 3)


def draw_smg(c):  # 104 x 56
    c.path("M 4 18 L 22 16 L 22 30 L 8 36 L 4 36 Z", **outline(fill=dark_metal(c)))  # folded stock
    c.rect(4, 18, 4, 18, fill=INK)
    c.poly([(46, 26), (58, 26), (60, 54), (48, 54)], **outline(fill=c.lin([(0, ORANGE), (1, ORANGE_DK)], 0, 0, 1, 0)))
    c.line(49, 32, 58, 32, stroke=INK, sw=1.6, op=0.5)
    grip(c, [(26, 24), (38, 24), (38, 46), (26, 46)], dark_metal(c, True))
    trigger(c, 38, 26, 4)
    c.rect(84, 15, 18, 6, rx=1.5, **outline(fill=GUNMETAL))  # barrel
    c.rect(16, 10, 72, 16, rx=4, **outline(fill=dark_metal(c)))  # receiver
    c.rect(64, 14, 18, 8, rx=2, fill="#2F3642", stroke=INK, sw=1.6)  # grip holes on the shroud
    for x in (67, 72, 77):
        c.circle(x + 1, 18, 1.6, fill=INK)
    shine(c, 22, 12.5, 38, 2.6, 0.45)
    c.rect(28, 5, 22, 6, rx=2, **outline(fill=GUNMETAL, sw=2.4))  # rail
    sight(c, 80, 6, 5, 4)


def draw_shotgun(c):  # 170 x 44
    c.path("M 4 14 Q 4 10 10 10 L 46 14 L 50 26 L 12 38 Q 4 38 4 32 Z", **outline(fill=wood_fill(c)))  # stock
    c.rect(4, 12, 6, 24, rx=2, fill="#3A2A20", stroke=INK, sw=2)  # butt pad
    shine(c, 12, 14, 26, 2.6, 0.4)
    grip(c, [(44, 16), (58, 18), (56, 34), (44, 36)], wood_fill(c, True))
    trigger(c, 58, 22, 5)
    c.rect(60, 20, 96, 6, rx=2, **outline(fill=STEEL_DK))  # magazine tube
    c.rect(48, 10, 120, 9, rx=2.5, **outline(fill=steel_fill(c)))  # barrel
    c.rect(48, 10, 26, 14, rx=3, **outline(fill=dark_metal(c)))  # receiver
    c.rect(96, 17, 36, 12, rx=5, **outline(fill=wood_fill(c)))  # pump
    for x in (102, 108, 114, 120, 126):
        c.line(x, 19.5, x, 26.5, stroke="#5C2E12", sw=1.6)
    shine(c, 78, 12, 80, 2.4)
    c.circle(164, 9, 2.2, fill=YELLOW, stroke=INK, sw=1.4)  # bead sight


def draw_rifle(c):  # 160 x 56
    green = c.lin([(0, "#9BB06A"), (0.5, "#6E8447"), (1, "#46562B")])
    c.path("M 4 16 L 34 14 L 40 28 L 12 40 L 4 40 Z", **outline(fill=green))  # stock
    c.rect(4, 14, 5, 26, rx=1.5, fill="#2F3642", stroke=INK, sw=2)
    c.path("M 58 26 L 74 26 Q 78 40 72 54 L 62 52 Q 64 40 58 26 Z", **outline(fill=c.lin([(0, ORANGE), (1, ORANGE_DK)], 0, 0, 1, 0)))
    for y in (34, 42):
        c.line(63, y, 73, y, stroke=INK, sw=1.4, op=0.45)
    grip(c, [(40, 24), (52, 24), (50, 46), (38, 44)], dark_metal(c, True))
    trigger(c, 50, 26, 4.5)
    c.rect(130, 16, 22, 5, rx=1.5, **outline(fill=GUNMETAL))  # barrel
    c.rect(150, 13, 8, 11, rx=2, **outline(fill="#2F3642"))  # flash hider
    c.rect(30, 12, 56, 16, rx=3, **outline(fill=dark_metal(c)))  # receiver
    c.rect(84, 12, 48, 14, rx=5, **outline(fill=green))  # handguard
    for x in (92, 102, 112, 122):
        c.rect(x, 16, 6, 6, rx=2, fill="#3D4B22", op=0.8)
    shine(c, 36, 14.5, 40, 2.6, 0.45)
    shine(c, 88, 14, 38, 2.4, 0.45)
    c.path("M 44 12 L 48 4 L 70 4 L 74 12", **outline(fill=GUNMETAL, sw=2.4))  # carry handle
    c.path("M 52 12 L 54 8 L 64 8 L 66 12", fill="#2F3642")
    c.rect(132, 6, 4, 7, rx=1, **outline(fill=GUNMETAL, sw=2))


def draw_sniper(c):  # 210 x 52
    olive = c.lin([(0, "#C9B27A"), (0.5, "#9A8452"), (1, "#675632")])
    c.path("M 4 18 Q 4 14 10 14 L 52 18 L 56 30 L 40 34 Q 28 34 24 44 L 10 44 Q 4 44 4 38 Z", **outline(fill=olive))
    c.rect(4, 16, 6, 28, rx=2, fill="#3A2A20", stroke=INK, sw=2)
    c.path("M 26 28 Q 24 24 30 24 L 40 24", stroke=INK, sw=1.6, op=0.5)  # cheek rest
    grip(c, [(52, 22), (64, 22), (62, 42), (50, 40)], olive)
    trigger(c, 64, 26, 4.5)
    c.rect(60, 18, 84, 10, rx=3, **outline(fill=olive))  # fore-end
    c.rect(140, 20, 56, 5, rx=1.5, **outline(fill=dark_metal(c)))  # barrel
    c.rect(192, 17, 16, 11, rx=2.5, **outline(fill="#2F3642"))  # muzzle brake
    for x in (196, 202):
        c.line(x, 19, x, 26, stroke=STEEL, sw=1.4)
    c.rect(50, 14, 40, 12, rx=3, **outline(fill=dark_metal(c)))  # receiver
    c.path("M 88 27 L 84 40 L 88 40 L 94 27", **outline(fill=GUNMETAL, sw=2))  # bipod leg
    # the scope: tube, bells, mounts
    c.rect(60, 10, 4, 6, fill=GUNMETAL, stroke=INK, sw=1.6)
    c.rect(84, 10, 4, 6, fill=GUNMETAL, stroke=INK, sw=1.6)
    c.rect(50, 4, 50, 8, rx=3, **outline(fill=dark_metal(c)))
    c.path("M 46 2 L 54 3 L 54 13 L 46 14 Z", **outline(fill="#2F3642", sw=2.4))
    c.path("M 96 3 L 106 1 L 106 15 L 96 13 Z", **outline(fill="#2F3642", sw=2.4))
    c.rect(104.5, 3, 2, 10, fill=BLUE_HI)
    shine(c, 58, 5.5, 34, 1.8, 0.5)
    shine(c, 64, 20, 70, 2.2, 0.4)


def draw_muzzle_flash(c):  # 64 x 40, the pivot on the left edge sits on the muzzle
    rng = random.Random(41)
    pts = []
    n = 9
    for i in range(2 * n):
        a = -math.pi / 2 + math.pi * i / n
        r = (rng.uniform(0.85, 1.0) if i % 2 == 0 else rng.uniform(0.38, 0.5))
        # long along +x, short across
        pts.append((6 + 54 * max(0.0, math.cos(a)) * r + 6 * math.cos(a) * r, 20 + 17 * math.sin(a) * r))
    c.poly(pts, fill=c.rad([(0, "#FFF6C8"), (0.5, YELLOW), (1, ORANGE)], cx=0.15, cy=0.5, r=0.9),
           stroke=ORANGE_DK, sw=2.4)
    inner = [(6 + (x - 6) * 0.55, 20 + (y - 20) * 0.55) for x, y in pts]
    c.poly(inner, fill=YELLOW_HI)
    c.ellipse(16, 20, 11, 6, fill=WHITE)


def draw_tracer(c):  # 40 x 8, flies along +x
    c.rect(1, 2, 38, 4, rx=2, fill=c.lin([(0, YELLOW, 0), (0.7, YELLOW, 0.9), (1, WHITE)], 0, 0, 1, 0))
    c.rect(28, 1, 11, 6, rx=3, fill=WHITE, stroke=ORANGE, sw=1.2)


GUNS = [  # name, width, height, drawing, grip pivot, muzzle point (sprite px), icon turn
    ("pistol", 72, 46, draw_pistol, (24, 30), (70, 12.5)),
    ("revolver", 84, 46, draw_revolver, (15, 31), (82, 12.5)),
    ("smg", 104, 56, draw_smg, (32, 34), (102, 18)),
    ("shotgun", 170, 44, draw_shotgun, (51, 26), (168, 14.5)),
    ("rifle", 160, 56, draw_rifle, (45, 34), (158, 18.5)),
    ("sniper", 210, 52, draw_sniper, (57, 32), (208, 22.5)),
]

for _name, _w, _h, _fn, (_px, _py), _m in GUNS:
    sprite(f"items/{_name}", _w, _h, _fn, pivot_at(_w, _h, _px, _py))
    _rot, _box = (-32, 92) if _w > 120 else (-12, 80)  # long guns lie across the diagonal
    sprite(f"items/{_name}_icon", 96, 96, lambda c, f=_fn, w=_w, h=_h, r=_rot, b=_box: fit_icon(c, f, w, h, rot=r, box=b),
           UI)
sprite("effects/muzzle_flash", 64, 40, draw_muzzle_flash, pivot_at(64, 40, 0, 20))
sprite("effects/tracer", 40, 8, draw_tracer, pivot_at(40, 8, 40, 4))
