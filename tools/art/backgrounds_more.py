"""Backgrounds 4 to 6 for the shop: the beach, the snowy peaks and the moon base, with their
icons. Same rules as backgrounds.py: 1280 x 720 at 20 px per unit, floor top at y = 424,
thin soft outlines."""

import math
import random

from .palette import *
from .draw import *
from .catalogue import BG, UI, sprite
from .backgrounds import BG_LINE, FLOOR_Y, cloud, edge_line, ground_below, tile_ground_d


def wave_line(x0, y, amp, period, phase=0.0, step=20):
    return [(x, y + amp * math.sin(x / period + phase)) for x in range(x0, 1281, step)]


def palm(c, x, y, s, lean=8):
    with c.at(x, y, s, stroke=1):
        pts_l, pts_r = [], []
        for i in range(9):
            t = i / 8
            cx = lean * 6 * t * t
            w = 6 - 2.6 * t
            pts_l.append((cx - w, -130 * t))
            pts_r.append((cx + w, -130 * t))
        c.poly(pts_l + pts_r[::-1], fill="#B07A45", stroke="#5C3A1E", sw=BG_LINE)
        for i in range(1, 8):
            t = i / 8
            cx = lean * 6 * t * t
            c.line(cx - 4, -130 * t, cx + 4, -130 * t + 3, stroke="#5C3A1E", sw=BG_LINE)
        top = (lean * 6, -130)
        for a in (-160, -120, -60, -20, 20, 200):
            with c.at(*top, rot=a):
                c.path("M 0 0 Q 30 -18 64 4 Q 32 -4 0 6 Z", fill="#3FA34D", stroke="#1E5A2E", sw=BG_LINE)
        c.circle(top[0] - 4, top[1] + 6, 5, fill="#6B4A1F", stroke="#3A2410", sw=BG_LINE)
        c.circle(top[0] + 5, top[1] + 7, 5, fill="#6B4A1F", stroke="#3A2410", sw=BG_LINE)


def umbrella(c, x, y, s, a, b):
    with c.at(x, y, s, stroke=1):
        c.line(0, 0, 4, -70, stroke="#5C5C66", sw=2)
        with c.at(4, -70):
            for k in range(6):
                x0 = -50 + k * 100 / 6
                x1 = x0 + 100 / 6
                col = a if k % 2 == 0 else b
                c.poly([(0, -16), (x0, 8), (x1, 8)], fill=col, stroke=INK_SOFT, sw=BG_LINE)
            c.circle(0, -17, 2.5, fill=WHITE, stroke=INK_SOFT, sw=BG_LINE)


def draw_bg4(c):  # the beach
    # The play camera sees about x 520..760, y 307..440 of this picture (twice that zoomed out),
    # so the props that matter stand near the middle and are small.
    c.rect(0, 0, 1280, FLOOR_Y, fill=c.lin([(0, "#2FA6F0"), (0.6, "#8FD8FF"), (1, "#FFF0D0")]))
    sun = (700, 300)
    for r, op in ((34, 0.12), (26, 0.18), (20, 0.24)):
        c.circle(*sun, r, fill="#FFF3C0", op=op)
    c.circle(*sun, 13, fill=c.rad([(0, "#FFF8C4"), (0.7, YELLOW), (1, "#FFB02E")]), stroke="#F2A81D", sw=BG_LINE)
    for x, y, s in ((110, 90, 0.42), (620, 70, 0.5), (900, 150, 0.36), (1180, 80, 0.46), (760, 230, 0.26),
                    (480, 200, 0.24), (560, 296, 0.12), (820, 280, 0.14)):
        cloud(c, x, y, s)
    # the sea with islands and a sailing boat
    sea = 338
    c.rect(0, sea, 1280, 70, fill=c.lin([(0, "#1F8FD8"), (1, "#4CC3E8")]))
    c.path(f"M 900 {sea + 1} Q 930 {sea - 26} 980 {sea - 22} Q 1020 {sea - 28} 1050 {sea + 1} Z", fill="#4C9A5A",
           stroke="#2E6B3A", sw=BG_LINE)
    palm(c, 975, sea - 20, 0.18, 6)
    c.path(f"M 722 {sea + 1} Q 734 {sea - 9} 752 {sea - 7} Q 766 {sea - 9} 774 {sea + 1} Z", fill="#4C9A5A",
           stroke="#2E6B3A", sw=BG_LINE)
    palm(c, 748, sea - 6, 0.08, 4)
    with c.at(596, sea + 8, 0.24, stroke=1):
        c.path("M -30 0 L 30 0 L 22 10 L -22 10 Z", fill="#E0622A", stroke=INK_SOFT, sw=BG_LINE)
        c.poly([(0, -4), (0, -60), (26, -4)], fill=WHITE, stroke=INK_SOFT, sw=BG_LINE)
        c.poly([(-3, -4), (-3, -48), (-24, -4)], fill="#FFE27A", stroke=INK_SOFT, sw=BG_LINE)
    c.rect(0, sea, 1280, 1.6, fill=WHITE, op=0.6)
    for y, amp, op in ((sea + 14, 1.2, 0.35), (sea + 28, 1.5, 0.4), (sea + 44, 2, 0.5)):
        c.poly(wave_line(0, y, amp, 14, y), closed=False, stroke=WHITE, sw=0.7, op=op)
    # foam where the sea meets the sand
    shore = wave_line(0, 400, 2, 40, 0.5)
    foam = [(x, y - 3) for x, y in shore]
    c.poly(foam + [(1280, 420), (0, 420)], fill=WHITE, op=0.85)
    c.poly(shore + [(1280, FLOOR_Y + 2), (0, FLOOR_Y + 2)], fill=c.lin([(0, "#FFE6A8"), (1, "#F2C46E")]))
    edge_line(c, shore, "#D9A24A", BG_LINE)
    for x, y, s, lean in ((70, 414, 0.5, 8), (1190, 416, 0.56, -7), (420, 410, 0.34, 5), (548, 412, 0.3, 5),
                          (792, 414, 0.34, -6), (880, 410, 0.28, -4)):
        palm(c, x, y, s, lean)
    umbrella(c, 700, 418, 0.3, RED, WHITE)
    umbrella(c, 610, 416, 0.26, BLUE, YELLOW)
    umbrella(c, 260, 416, 0.5, BLUE, YELLOW)
    with c.at(728, 417, 0.45, stroke=1):  # beach ball
        c.circle(0, 0, 7, fill=WHITE, stroke=INK_SOFT, sw=BG_LINE)
        c.path("M -7 0 A 7 7 0 0 1 7 0 Z", fill=RED)
        c.path("M 0 -7 A 7 7 0 0 1 7 0 L 0 0 Z", fill=BLUE)
        c.circle(0, 0, 7, stroke=INK_SOFT, sw=BG_LINE)
    with c.at(660, 416, 0.5, stroke=1):  # a sand castle
        c.rect(-12, -10, 24, 10, fill="#F2C46E", stroke="#B8863A", sw=BG_LINE)
        for x in (-12, 6):
            c.rect(x, -18, 6, 8, fill="#F2C46E", stroke="#B8863A", sw=BG_LINE)
        c.rect(-3, -22, 6, 12, fill="#F2C46E", stroke="#B8863A", sw=BG_LINE)
        c.poly([(0, -30), (0, -22), (6, -27)], fill=RED)
    rng = random.Random(44)
    for _ in range(40):
        c.circle(rng.uniform(8, 1272), rng.uniform(406, 421), rng.uniform(0.4, 1.0), fill="#D9A24A", op=0.6)
    for x, col in ((575, PINK), (760, ORANGE), (150, PURPLE_HI), (1010, PINK)):  # shells
        c.path(f"M {x - 2.5} 421 Q {x} 416 {x + 2.5} 421 Z", fill=col, stroke=INK_SOFT, sw=BG_LINE * 0.7)
    ground_below(c, "#E8B866", "#9A6A32", 45, "#C99A52", "#C99A52")


def pine(c, x, y, s, snow=True):
    with c.at(x, y, s, stroke=1):
        c.rect(-4, -14, 8, 14, fill="#6B4529", stroke="#3A2410", sw=BG_LINE)
        for i, (w, top) in enumerate(((36, -60), (28, -86), (20, -108))):
            base = top + 40
            c.poly([(-w, base), (0, top), (w, base)], fill="#2E7D4F", stroke="#1B4E30", sw=BG_LINE)
            if snow:
                c.path(f"M {-w * 0.55} {base - 18} L 0 {top} L {w * 0.55} {base - 18} Q {w * 0.2} {base - 12} 0 {base - 16} "
                       f"Q {-w * 0.2} {base - 12} {-w * 0.55} {base - 18} Z", fill=WHITE)


def mountain(c, pts, col, line, snow_to):
    c.poly(pts, fill=col, stroke=line, sw=BG_LINE)
    # snow caps: the part of each peak above snow_to, with a wavy hem
    for i in range(1, len(pts) - 1):
        (x0, y0), (x1, y1), (x2, y2) = pts[i - 1], pts[i], pts[i + 1]
        if y1 < y0 and y1 < y2 and y1 < snow_to:
            h = snow_to - y1
            ta, tb = h / (y0 - y1), h / (y2 - y1)
            ax, bx = x1 + (x0 - x1) * ta, x1 + (x2 - x1) * tb
            c.path(f"M {ax} {snow_to} L {x1} {y1} L {bx} {snow_to} Q {(x1 + bx) / 2} {snow_to - 10} {x1} {snow_to - 2} "
                   f"Q {(ax + x1) / 2} {snow_to + 6} {ax} {snow_to} Z", fill=WHITE, stroke=line, sw=BG_LINE * 0.8)


def draw_bg5(c):  # snowy peaks
    c.rect(0, 0, 1280, FLOOR_Y, fill=c.lin([(0, "#6FA8E8"), (0.6, "#BFDDF7"), (1, "#EAF4FF")]))
    c.circle(1040, 120, 30, fill=c.rad([(0, WHITE), (1, "#FFF3C0")]), stroke="#F2D27A", sw=1)
    for x, y, s in ((200, 100, 0.4), (700, 70, 0.36), (1150, 200, 0.3)):
        cloud(c, x, y, s)
    far = [(0, 320), (120, 220), (240, 300), (380, 170), (520, 290), (640, 200), (780, 300), (900, 150),
           (1060, 290), (1180, 210), (1280, 280)]
    mountain(c, far + [(1280, 400), (0, 400)], "#8FA6CC", "#6A7FA8", 250)
    near = [(0, 360), (160, 270), (300, 350), (460, 250), (620, 350), (760, 290), (900, 360), (1040, 260),
            (1180, 340), (1280, 300)]
    mountain(c, near + [(1280, 410), (0, 410)], "#6E86B4", "#4C6290", 310)
    rng = random.Random(51)
    for x in range(20, 1280, 46):
        pine(c, x + rng.uniform(-10, 10), 404 + rng.uniform(-3, 3), rng.uniform(0.3, 0.42))
    drift = wave_line(0, 404, 4, 80, 1.0)
    c.poly(drift + [(1280, FLOOR_Y + 2), (0, FLOOR_Y + 2)], fill=c.lin([(0, WHITE), (1, "#D8E6F5")]))
    edge_line(c, drift, "#9DB4D6", BG_LINE)
    # a snowman by the path
    with c.at(700, 418, 0.5, stroke=1):
        for cy, r in ((-14, 14), (-38, 11), (-56, 8)):
            c.circle(0, cy, r, fill=WHITE, stroke="#7D95BC", sw=BG_LINE)
        c.poly([(0, -56), (12, -54), (0, -52)], fill=ORANGE)
        c.rect(-8, -70, 16, 6, fill=INK_SOFT)
        c.rect(-5, -80, 10, 10, fill=INK_SOFT)
        c.rect(-10, -46, 20, 4, rx=2, fill=RED)
    for _ in range(160):  # falling snow
        c.circle(rng.uniform(4, 1276), rng.uniform(4, 400), rng.uniform(0.8, 2.0), fill=WHITE, op=rng.uniform(0.5, 1))
    ground_below(c, "#E6EEF8", "#9FB2CC", 52, "#B7C7DD", "#C5D3E6")


def crater(c, x, y, rx, ry):
    c.ellipse(x, y, rx, ry, fill="#8C8FA0", stroke="#5E6172", sw=BG_LINE)
    c.ellipse(x + rx * 0.1, y + ry * 0.15, rx * 0.75, ry * 0.6, fill="#767A8C")


def draw_bg6(c):  # moon base (the camera sees about x 520..760, y 307..440)
    c.rect(0, 0, 1280, FLOOR_Y, fill=c.lin([(0, "#080A1E"), (0.7, "#1C1E48"), (1, "#3A3470")]))
    rng = random.Random(61)
    for _ in range(260):
        c.circle(rng.uniform(4, 1276), rng.uniform(4, 380), rng.uniform(0.3, 1.1), fill=WHITE, op=rng.uniform(0.4, 1))
    earth = (720, 318)
    c.circle(*earth, 22, fill="#5FA8FF", op=0.18)
    c.circle(*earth, 16, fill=c.rad([(0, "#7CCBFF"), (1, "#1C6FD1")], cx=0.4, cy=0.35), stroke="#0D3E80",
             sw=BG_LINE)
    for dx, dy, r in ((-5, -4, 5), (4, 4, 4.4), (7, -6, 2.6)):
        c.circle(earth[0] + dx, earth[1] + dy, r, fill="#4CC94A", op=0.9)
    c.path(f"M {earth[0] - 11} {earth[1] - 8} Q {earth[0]} {earth[1] - 11} {earth[0] + 9} {earth[1] - 5}",
           stroke=WHITE, sw=1.4, op=0.6)
    # a ringed planet and a comet
    c.circle(560, 312, 6, fill="#FFB86A", stroke="#C9762E", sw=BG_LINE * 0.7)
    c.ellipse(560, 312, 11, 2.4, stroke="#FFE2B8", sw=0.9)
    c.poly([(600, 300), (630, 292), (630.6, 293.4)], fill=WHITE, op=0.5)
    c.circle(630.5, 292.8, 1, fill=WHITE)
    # far hills and the lunar plain
    hills = wave_line(0, 372, 6, 90, 0.4)
    c.poly(hills + [(1280, 410), (0, 410)], fill="#5A5D70", stroke="#3E4052", sw=BG_LINE)
    plain = wave_line(0, 396, 2, 60, 2.0)
    c.poly(plain + [(1280, FLOOR_Y + 2), (0, FLOOR_Y + 2)], fill=c.lin([(0, "#A9ACBC"), (1, "#8A8DA0")]))
    edge_line(c, plain, "#5E6172", BG_LINE)
    for x, y, rx in ((120, 410, 16), (380, 416, 10), (540, 412, 6), (700, 419, 5), (860, 414, 14), (1120, 410, 12),
                     (1010, 418, 7), (585, 420, 3.5)):
        crater(c, x, y, rx, rx * 0.3)
    # the base: two domes and a tube between them, an antenna, a rocket on its pad
    base_y = 404
    for x, r in ((628, 13), (668, 8)):
        c.path(f"M {x - r} {base_y} A {r} {r} 0 0 1 {x + r} {base_y} Z", fill=c.lin([(0, "#DDEBFF"), (1, "#8FA6CC")]),
               stroke="#4C6290", sw=BG_LINE)
        c.path(f"M {x - r * 0.6} {base_y - r * 0.5} A {r * 0.7} {r * 0.7} 0 0 1 {x} {base_y - r * 0.85}",
               stroke=WHITE, sw=1, op=0.8)
    c.rect(640, base_y - 5, 21, 4, fill="#B7C3D6", stroke="#4C6290", sw=BG_LINE * 0.8)
    for x in (621, 628, 635):
        c.rect(x - 1.2, base_y - 5, 2.4, 2, fill=YELLOW, op=0.9)
    c.line(690, base_y, 690, base_y - 22, stroke="#B7C3D6", sw=0.9)
    c.path(f"M 684 {base_y - 20} Q 690 {base_y - 26} 696 {base_y - 20}", stroke="#B7C3D6", sw=0.9)
    c.circle(690, base_y - 23, 1.2, fill=RED)
    with c.at(580, base_y + 2, 0.26, stroke=1):
        c.rect(-30, -6, 60, 6, fill="#5E6172", stroke=INK_SOFT, sw=BG_LINE)
        c.path("M -10 -6 L -10 -80 Q 0 -110 10 -80 L 10 -6 Z", fill=c.lin([(0, WHITE), (1, "#C9D2DE")], 0, 0, 1, 0),
               stroke=INK_SOFT, sw=BG_LINE)
        c.poly([(-10, -30), (-22, -6), (-10, -14)], fill=RED, stroke=INK_SOFT, sw=BG_LINE)
        c.poly([(10, -30), (22, -6), (10, -14)], fill=RED, stroke=INK_SOFT, sw=BG_LINE)
        c.circle(0, -64, 5, fill=BLUE_HI, stroke=INK_SOFT, sw=BG_LINE)
    with c.at(735, 410, 0.4, stroke=1):  # a little rover
        c.rect(-14, -12, 28, 8, rx=2, fill=WHITE, stroke=INK_SOFT, sw=BG_LINE)
        c.rect(-4, -18, 10, 6, rx=1.5, fill="#B7C3D6", stroke=INK_SOFT, sw=BG_LINE)
        for x in (-9, 0, 9):
            c.circle(x, -3, 3.4, fill="#3E4052", stroke=INK_SOFT, sw=BG_LINE)
        c.line(10, -12, 14, -22, stroke="#B7C3D6", sw=1)
        c.circle(14, -23, 1.5, fill=YELLOW)
    # a bigger earth and planet far up, for the zoomed-out view
    c.circle(980, 150, 30, fill=c.rad([(0, "#FFB86A"), (1, "#C9762E")], cx=0.4, cy=0.35), stroke="#8A4A1E",
             sw=BG_LINE)
    c.ellipse(980, 150, 52, 10, stroke="#FFE2B8", sw=2)
    ground_below(c, "#8A8DA0", "#3E4052", 62, "#6E7186", "#6E7186")


def draw_bg4_icon(c):
    icon_tile(c, c.lin([(0, "#2FA6F0"), (1, "#FFF0D0")]))
    c.circle(28, 26, 10, fill=YELLOW, stroke="#F2A81D", sw=2)
    c.rect(4, 48, 88, 16, fill="#1F8FD8")
    c.line(8, 54, 88, 54, stroke=WHITE, sw=1.5, op=0.6)
    c.path(tile_ground_d(62), fill="#FFE6A8")
    palm(c, 70, 72, 0.36, -5)
    umbrella(c, 30, 76, 0.36, RED, WHITE)
    c.path("M 2 72 H 94", stroke=INK, sw=2.5)
    icon_tile_line(c)


def draw_bg5_icon(c):
    icon_tile(c, c.lin([(0, "#6FA8E8"), (1, "#EAF4FF")]))
    with c.at(0, 0):
        mountain(c, [(4, 60), (30, 24), (52, 52), (70, 18), (92, 50), (92, 72), (4, 72)], "#6E86B4", "#4C6290", 38)
    c.path(tile_ground_d(64), fill=WHITE)
    for x in (16, 80):
        with c.at(x, 70, 0.3):
            pine(c, 0, 0, 1)
    for x, y in ((20, 16), (46, 30), (76, 40), (60, 12), (36, 46)):
        c.circle(x, y, 1.6, fill=WHITE)
    c.path("M 2 72 H 94", stroke=INK, sw=2.5)
    icon_tile_line(c)


def draw_bg6_icon(c):
    icon_tile(c, c.lin([(0, "#080A1E"), (1, "#3A3470")]))
    rng = random.Random(6)
    for _ in range(14):
        c.circle(rng.uniform(10, 86), rng.uniform(10, 50), rng.uniform(0.7, 1.4), fill=WHITE)
    c.circle(66, 28, 14, fill=c.rad([(0, "#7CCBFF"), (1, "#1C6FD1")]), stroke="#0D3E80", sw=1.5)
    c.circle(62, 24, 5, fill="#4CC94A")
    c.path(tile_ground_d(60), fill="#A9ACBC")
    c.path("M 20 66 A 14 14 0 0 1 48 66 Z", fill="#DDEBFF", stroke="#4C6290", sw=1.5)
    c.ellipse(70, 66, 8, 2.4, fill="#767A8C")
    c.path("M 2 72 H 94", stroke=INK, sw=2.5)
    icon_tile_line(c)


sprite("bg/bg4", 1280, 720, draw_bg4, BG)
sprite("bg/bg5", 1280, 720, draw_bg5, BG)
sprite("bg/bg6", 1280, 720, draw_bg6, BG)
sprite("bg/bg4_icon", 96, 96, draw_bg4_icon, UI)
sprite("bg/bg5_icon", 96, 96, draw_bg5_icon, UI)
sprite("bg/bg6_icon", 96, 96, draw_bg6_icon, UI)
