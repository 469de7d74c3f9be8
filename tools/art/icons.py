"""Generic icons used by tabs, toolbar buttons and the menu.

Drawn in a 100 x 100 box centred on (0, 0); call inside c.at(..., stroke=1)
so outlines stay 4 px whatever the icon's size."""

import math

from .palette import *
from .draw import *


def icon_star(c, ro=46, ri=21):
    pts = star_pts(0, 3, ro, ri)
    c.poly(pts, fill=c.lin([(0, YELLOW_HI), (0.5, YELLOW), (1, ORANGE)]), stroke=INK, sw=U_LINE)
    c.poly(star_pts(-2, 0, ro * 0.5, ri * 0.5), fill=WHITE, op=0.35)


def icon_lightning(c):
    pts = [(10, -47), (-26, 6), (-3, 6), (-14, 47), (26, -10), (3, -10), (20, -47)]
    c.poly(pts, fill=c.lin([(0, YELLOW_HI), (0.5, YELLOW), (1, ORANGE)]), stroke=INK, sw=U_LINE)
    c.poly([(10, -40), (-17, 1), (-11, 1), (12, -40)], fill=WHITE, op=0.6)


def flame_d(s=1.0, dy=0.0):
    p = [(0, 48), (-30, 48), (-40, 24), (-34, 4), (-30, -10), (-20, -16), (-16, -32), (-6, -20), (-4, -10), (-4, -2),
         (4, -14), (8, -30), (2, -48), (24, -36), (40, -10), (36, 16), (34, 36), (20, 48), (0, 48)]
    p = [(x * s, y * s + dy) for x, y in p]
    d = f"M {p[0][0]} {p[0][1]}"
    for i in range(1, len(p) - 1, 3):
        d += f" C {p[i][0]} {p[i][1]} {p[i + 1][0]} {p[i + 1][1]} {p[i + 2][0]} {p[i + 2][1]}"
    return d + " Z"


def icon_fire(c):
    c.path(flame_d(), fill=c.lin([(0, "#FF8A3D"), (1, "#E8322E")]), stroke=INK, sw=U_LINE)
    c.path(flame_d(0.62, 17), fill=c.lin([(0, YELLOW_HI), (1, YELLOW)]))
    c.path(flame_d(0.3, 33), fill=WHITE, op=0.9)


def icon_bomb(c):
    tube(c, lambda **s: c.path("M 14 -30 Q 24 -44 34 -38", **s), 5, "#C98B4B", lw=3)
    with c.at(8, -22, rot=40):
        c.rect(-10, -8, 20, 14, rx=3, fill=c.lin([(0, "#9AA5B4"), (1, GUNMETAL)], 0, 0, 1, 0), stroke=INK,
               sw=U_LINE)
    c.circle(-6, 10, 34, fill=c.rad([(0, "#6B7185"), (0.6, "#353846"), (1, "#1E2029")], cx=0.38, cy=0.32, r=0.7),
             stroke=INK, sw=U_LINE)
    c.path("M -28 2 A 24 24 0 0 1 -12 -18", stroke=WHITE, gsw=6, op=0.55)
    c.poly(star_pts(36, -40, 13, 5, n=6), fill=YELLOW, stroke=INK, sw=3)
    c.poly(star_pts(36, -40, 6, 2.5, n=6), fill=WHITE)


def icon_pistol(c):
    # grip, trigger guard, muzzle, slide
    c.path("M -30 -10 L -8 -10 L -2 34 Q -2 40 -8 40 L -26 40 Q -32 40 -32 34 Z",
           fill=c.lin([(0, "#A0673A"), (1, "#6B3F1F")], 0, 0, 1, 0), stroke=INK, sw=U_LINE)
    for y in (8, 18, 28):
        c.line(-24, y, -10, y - 1, stroke="#4F2C12", gsw=3)
    c.path("M -8 -6 Q -8 14 10 14 Q 16 14 16 -6", stroke=INK, gsw=3, sw=2)
    c.rect(40, -25, 8, 12, rx=2, fill=GUNMETAL, stroke=INK, sw=U_LINE)
    c.rect(-44, -32, 88, 24, rx=6, fill=c.lin([(0, "#B9C4D2"), (0.5, "#7D8A9C"), (1, "#4D5666")]), stroke=INK,
           sw=U_LINE)
    for x in (-36, -29, -22):
        c.line(x, -27, x, -14, stroke=INK, gsw=3)
    c.rect(-14, -28, 46, 5, rx=2.5, fill=WHITE, op=0.55)
    c.rect(-42, -38, 8, 8, rx=2, fill=GUNMETAL, stroke=INK, sw=3)


def icon_knife(c):
    with c.at(0, 0, s=1.1, rot=-35):
        c.path("M -4 -11 L 48 -11 Q 44 8 -4 11 Z", fill=c.lin([(0, WHITE), (0.6, STEEL), (1, STEEL_DK)]),
               stroke=INK, sw=U_LINE)
        c.path("M 2 -6 L 38 -6", stroke=WHITE, gsw=4)
        c.rect(-48, -9, 42, 18, rx=8, fill=c.lin([(0, "#C9773B"), (1, "#7A3D16")]), stroke=INK, sw=U_LINE)
        for x in (-36, -20):
            c.circle(x, 0, 3, fill="#F1D8A8", stroke=INK, sw=1.5)
        c.rect(-8, -15, 8, 30, rx=3, fill=c.lin([(0, "#9AA5B4"), (1, GUNMETAL)]), stroke=INK, sw=U_LINE)


def icon_anvil(c):
    d = ("M -28 -30 L 44 -30 L 44 -12 L 22 -12 Q 12 -10 12 4 L 14 14 L 30 14 L 38 34 L -38 34 L -30 14 "
         "L -14 14 L -12 4 Q -12 -6 -22 -8 Q -40 -12 -50 -26 Q -40 -30 -28 -30 Z")
    c.path(d, fill=c.lin([(0, "#8D9AAB"), (1, "#3B4352")]), stroke=INK, sw=U_LINE)
    c.rect(-26, -26, 66, 5, rx=2.5, fill=WHITE, op=0.45)
    c.line(-30, 19, 30, 19, stroke=INK, gsw=3, op=0.5)


def icon_grenade(c):
    tube(c, lambda **s: c.path("M 4 -30 Q 26 -30 28 -6", **s), 5, "#AEB9C6", lw=3)
    tube(c, lambda **s: c.circle(-18, -34, 8.5, **s), 4, "#E2C774", lw=2.5)
    c.rect(-13, -40, 26, 14, rx=3, fill=c.lin([(0, "#B9C4D2"), (1, GUNMETAL)], 0, 0, 1, 0), stroke=INK, sw=U_LINE)
    c.ellipse(0, 10, 30, 36, fill=c.rad([(0, "#9BD45E"), (0.6, "#5E9A2F"), (1, "#34621A")], cx=0.38, cy=0.32,
                                       r=0.72), stroke=INK, sw=U_LINE)
    for y in (-6, 10, 26):
        half = 30 * math.sqrt(max(0.0, 1 - ((y - 10) / 36) ** 2)) - 3
        c.line(-half, y, half, y, stroke="#2F5417", gsw=3)
    for x in (-14, 0, 14):
        half = 36 * math.sqrt(max(0.0, 1 - (x / 30) ** 2)) - 3
        c.line(x, 10 - half, x, 10 + half, stroke="#2F5417", gsw=3)
    c.path("M -20 -6 A 22 26 0 0 1 -8 -20", stroke=WHITE, gsw=5, op=0.5)


def seg_digit(c, x, y, segs, s=1.0, col="#FF4D4D"):
    # seven-segment digit, segments a..g, 8 x 14 box at (x, y)
    pos = {"a": (1, 0, 6, 2), "b": (7, 1, 2, 6), "c": (7, 7, 2, 6), "d": (1, 12, 6, 2), "e": (-1, 7, 2, 6),
           "f": (-1, 1, 2, 6), "g": (1, 6, 6, 2)}
    for k in segs:
        sx, sy, w, h = pos[k]
        c.rect(x + sx * s, y + sy * s, w * s, h * s, rx=0.8 * s, fill=col)


def icon_c4(c):
    for x in (-40, -13, 14):
        c.rect(x, -14, 27, 48, rx=5, fill=c.lin([(0, "#EBD9AE"), (1, "#B89D68")], 0, 0, 1, 0), stroke=INK, sw=U_LINE)
    for y in (-4, 22):
        c.rect(-43, y, 86, 7, rx=2, fill="#4A4F5C", stroke=INK, sw=3)
    tube(c, lambda **s: c.path("M -10 -26 Q -30 -30 -30 -14", **s), 4, RED, lw=2)
    tube(c, lambda **s: c.path("M 12 -26 Q 32 -30 30 -14", **s), 4, BLUE, lw=2)
    c.rect(-20, -40, 40, 22, rx=5, fill="#1F2230", stroke=INK, sw=U_LINE)
    seg_digit(c, -12, -35, "abcdef", 0.9)
    seg_digit(c, 2, -35, "acdfg", 0.9)
    c.circle(-1, -32, 1.1, fill="#FF4D4D")
    c.circle(-1, -26.5, 1.1, fill="#FF4D4D")


def icon_smoke(c):
    puffs = [(-20, -26, 14), (-6, -34, 12), (-32, -12, 11), (6, -22, 9)]
    union(c, [lambda p=p, **s: c.circle(*p, **s) for p in puffs], "#E3E9F0", sw=3)
    for x, y, r in puffs:
        c.circle(x - r * 0.2, y - r * 0.25, r * 0.6, fill=WHITE)
    tube(c, lambda **s: c.path("M 10 -8 Q 30 -10 30 10", **s), 5, "#AEB9C6", lw=3)
    c.rect(-4, -14, 26, 12, rx=3, fill=GUNMETAL, stroke=INK, sw=U_LINE)
    c.rect(-8, -4, 34, 50, rx=7, fill=c.lin([(0, "#C9D3DE"), (0.5, "#8F9CAD"), (1, "#5D6878")], 0, 0, 1, 0),
           stroke=INK, sw=U_LINE)
    c.rect(-8, 14, 34, 10, fill=YELLOW, stroke=INK, sw=3)
    c.rect(-2, 2, 4, 38, rx=2, fill=WHITE, op=0.5)


def icon_magnifier(c, plus):
    tube(c, lambda **s: c.line(16, 16, 36, 36, **s), 14, "#E0622D")
    tube(c, lambda **s: c.circle(-8, -8, 30, **s), 10, "#E8EEF5")
    c.circle(-8, -8, 25, fill=c.rad([(0, WHITE), (1, "#BDE6FF")], cx=0.35, cy=0.3, r=0.8))
    c.path("M -26 -14 A 19 19 0 0 1 -14 -26", stroke=WHITE, gsw=5)
    c.rect(-21, -12.5, 26, 9, rx=4.5, fill=BLUE_DK, stroke=INK, sw=2)
    if plus:
        c.rect(-12.5, -21, 9, 26, rx=4.5, fill=BLUE_DK, stroke=INK, sw=2)
        c.rect(-20, -11.5, 24, 7, rx=3.5, fill=BLUE_DK)


def icon_hand(c):
    fingers = [(-25, -26, 13, 44), (-11, -40, 13, 56), (3, -38, 13, 54), (17, -30, 12, 44)]
    shapes = [lambda f=f, **s: c.rect(f[0], f[1], f[2], f[3], rx=f[2] / 2, **s) for f in fingers]
    shapes.append(lambda **s: c.rect(-26, -6, 56, 44, rx=20, **s))

    def thumb(**s):
        with c.at(-22, 20, rot=-48):
            c.rect(-6.5, -34, 13, 38, rx=6.5, **s)

    shapes.append(thumb)
    union(c, shapes, WHITE)
    for f in fingers:
        c.line(f[0] + f[2] / 2, f[1] + f[3] - 6, f[0] + f[2] / 2, f[1] + f[3] - 2, stroke=SKIN_SH, gsw=3)
    c.path("M -14 28 Q 4 36 22 26", stroke=SKIN_SH, gsw=4)


def icon_trash(c):
    tube(c, lambda **s: c.rect(-10, -40, 20, 12, rx=4, **s), 5, "#E8EEF5", lw=U_LINE)
    c.path("M -30 -18 L 30 -18 L 24 42 Q 23 46 19 46 L -19 46 Q -23 46 -24 42 Z",
           fill=c.lin([(0, WHITE), (1, "#BFC9D6")], 0, 0, 1, 0), stroke=INK, sw=U_LINE)
    for x in (-12, 0, 12):
        c.line(x, -8, x * 0.85, 36, stroke="#8C99A8", gsw=5)
    c.rect(-40, -30, 80, 13, rx=6, fill=c.lin([(0, WHITE), (1, "#C9D3DE")]), stroke=INK, sw=U_LINE)


def icon_arrow_down(c):
    pts = [(-15, -42), (15, -42), (15, 0), (36, 0), (0, 40), (-36, 0), (-15, 0)]
    rounded_poly(c, pts, WHITE, 4)
    c.line(-6, -32, -6, 0, stroke=SKIN_SH, gsw=5)


def icon_speaker(c, on):
    body = [(-38, -14), (-20, -14), (4, -36), (4, 36), (-20, 14), (-38, 14)]
    rounded_poly(c, body, WHITE, 3)
    if on:
        for r in (18, 33):
            a = 48
            x1, y1 = 6 + r * math.cos(math.radians(-a)), r * math.sin(math.radians(-a))
            x2, y2 = 6 + r * math.cos(math.radians(a)), r * math.sin(math.radians(a))
            tube(c, lambda d=f"M {x1} {y1} A {r} {r} 0 0 1 {x2} {y2}", **s: c.path(d, **s), 8, WHITE)
    else:
        arms = (((18, -16), (44, 16)), ((44, -16), (18, 16)))
        for a, b in arms:
            c.line(*a, *b, stroke=INK, gsw=9, sw=2 * U_LINE)
        for a, b in arms:
            c.line(*a, *b, stroke=RED, gsw=9)


def icon_play(c, col=WHITE, size=1.0):
    pts = [(-22 * size, -30 * size), (-22 * size, 30 * size), (30 * size, 0)]
    rounded_poly(c, pts, col, 7 * size)


def icon_video(c):
    c.rect(-42, -30, 84, 60, rx=13, fill=c.lin([(0, WHITE), (1, "#D6DEEA")]), stroke=INK, sw=U_LINE)
    pts = [(-12, -15), (-12, 15), (16, 0)]
    c.poly(pts, fill=INK, stroke=INK, gsw=5, sw=5)
    c.poly(pts, fill=RED, stroke=RED, gsw=5)


def icon_coin(c, r=46):
    c.circle(0, 0, r, fill=c.lin([(0, YELLOW_HI), (0.45, YELLOW), (1, "#F0A20C")]), stroke=INK, sw=U_LINE)
    c.circle(0, 0, r * 0.74, fill="#FFC93A", stroke=GOLD_DK, gsw=r * 0.07)
    c.poly(star_pts(0, 2, r * 0.5, r * 0.22), fill=c.lin([(0, YELLOW_HI), (1, YELLOW)]), stroke=GOLD_DK,
           gsw=r * 0.06)
    c.path(f"M {-r * 0.62} {-r * 0.3} A {r * 0.68} {r * 0.68} 0 0 1 {-r * 0.2} {-r * 0.66}", stroke=WHITE,
           gsw=r * 0.1, op=0.8)


def icon_padlock(c):
    tube(c, lambda **s: c.path("M -17 -4 V -18 A 17 17 0 0 1 17 -18 V -4", **s), 9,
         c.lin([(0, STEEL_HI), (1, STEEL_DK)], 0, 0, 1, 0))
    c.rect(-30, -8, 60, 50, rx=11, fill=c.lin([(0, YELLOW_HI), (0.45, YELLOW), (1, "#E0920C")]), stroke=INK,
           sw=U_LINE)
    c.rect(-24, -3, 48, 7, rx=3.5, fill=WHITE, op=0.5)
    c.circle(0, 12, 7, fill=INK)
    c.path("M -3 14 L 3 14 L 4.5 28 L -4.5 28 Z", fill=INK)


def icon_gift(c):
    """Gift box in the 100 box: bow on top, box from y -20 to 46."""
    red = c.lin([(0, "#FF7E82"), (0.5, RED), (1, RED_DK)], 0, 0, 1, 0)
    gold = c.lin([(0, YELLOW_HI), (0.5, YELLOW), (1, "#F0A20C")], 0, 0, 1, 0)
    # ribbon tails and bow loops behind the lid
    for s in (-1, 1):
        c.path(f"M {s * 4} -20 L {s * 20} -6 L {s * 14} -4 L {s * 18} 2 L {s * 2} -16 Z", fill=gold, stroke=INK,
               sw=U_LINE)
        d = f"M 0 -20 C {s * -8} -48 {s * 42} -52 {s * 36} -26 C {s * 32} -16 {s * 12} -17 0 -20 Z"
        c.path(d, fill=c.lin([(0, YELLOW_HI), (1, "#F0A20C")]), stroke=INK, sw=U_LINE)
        c.path(f"M {s * 4} -23 C {s * 8} -36 {s * 24} -40 {s * 28} -29 C {s * 24} -24 {s * 12} -22 {s * 4} -23 Z",
               fill=GOLD_DK, op=0.55)
    c.rect(-38, -4, 76, 50, rx=6, fill=red, stroke=INK, sw=U_LINE)
    c.rect(-36, -2, 72, 8, fill="#000000", op=0.15)
    c.rect(-45, -21, 90, 19, rx=6, fill=red, stroke=INK, sw=U_LINE)
    c.rect(-39, -17, 60, 4, rx=2, fill=WHITE, op=0.45)
    c.rect(-9, -2, 18, 48, fill=gold, stroke=INK, sw=U_LINE)
    c.rect(-9, -21, 18, 19, fill=gold, stroke=INK, sw=U_LINE)
    c.ellipse(0, -22, 9, 7, fill=c.rad([(0, YELLOW_HI), (1, "#F0A20C")]), stroke=INK, sw=U_LINE)
    c.rect(-32, 8, 5, 30, rx=2.5, fill=WHITE, op=0.35)


def icon_pause(c, h=56, gap=14, w=18):
    for x in (-gap / 2 - w, gap / 2):
        c.rect(x, -h / 2, w, h, rx=6, fill=WHITE, stroke=INK, sw=U_LINE)
        c.rect(x + 4, -h / 2 + 5, 4, h - 14, rx=2, fill=SKIN_SH)
