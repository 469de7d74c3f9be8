"""The pieces the backgrounds are built from: the floor line, the ground under it, clouds, skylines,
trees, desert, beach, snow and moon props.

Drawn for 1280 x 720 pictures at 20 px per unit, where the figure is only 40 px tall, so the
outlines are thin and soft (BG_LINE, 0.7 px, is about the figure's 3 px on screen)."""

import math
import random

from .palette import *
from .draw import *


FLOOR_Y = 424
BG_LINE = 0.7


def edge_line(c, pts, col, lw):
    """Stroke a left-to-right edge that runs from x = 0 to x = 1280 without poking past the sides:
    butt ends on short level stubs."""
    p = [(0, pts[0][1]), (lw, pts[0][1])] + pts[1:-1] + [(1280 - lw, pts[-1][1]), (1280, pts[-1][1])]
    c.poly(p, closed=False, stroke=col, sw=lw, lc="butt")


def bar(c, a, b, w, fill, box):
    """A straight stroke as a polygon cut to a convex box."""
    dx, dy = b[0] - a[0], b[1] - a[1]
    n = math.hypot(dx, dy)
    nx, ny = -dy / n * w / 2, dx / n * w / 2
    quad = [(a[0] + nx, a[1] + ny), (b[0] + nx, b[1] + ny), (b[0] - nx, b[1] - ny), (a[0] - nx, a[1] - ny)]
    cut = clip_convex(quad, box)
    if len(cut) >= 3:
        c.poly(cut, fill=fill)


def cloud(c, x, y, s, shade="#CFE7FA", line="#8DBFE6", lw=BG_LINE * 1.2):
    puffs = [(-60, 10, 30), (-25, -12, 38), (18, -4, 34), (52, 12, 26), (0, 18, 28), (-36, 20, 22), (34, 22, 22)]
    with c.at(x, y, s, stroke=1):
        union(c, [lambda p=p, **st: c.circle(*p, **st) for p in puffs], shade, ink=line, sw=lw)
        for px, py, r in puffs:
            c.circle(px - r * 0.08, py - r * 0.16, r * 0.86, fill=WHITE)


def skyline(c, rng, base, hmin, hmax, col, win, line, wmin, wmax, k=0.5, lw=BG_LINE):
    """A row of buildings standing on `base`; k scales roofs and windows."""
    lo, hi = lw / 2, 1280 - lw / 2
    x = -20.0
    while x < 1300:
        w = rng.uniform(wmin, wmax)
        h = rng.uniform(hmin, hmax)
        top = base - h
        kind = rng.random()
        x0, x1 = max(x, lo), min(x + w, hi)
        if x1 - x0 > 4:
            c.rect(x0, top, x1 - x0, base - top, fill=col, stroke=line, sw=lw, lj="miter")
            inside = x >= lo and x + w <= hi
            if kind < 0.3 and inside:
                c.rect(x + w * 0.3, top - 22 * k, w * 0.4, 22 * k, fill=col, stroke=line, sw=lw, lj="miter")
                c.line(x + w * 0.5, top - 22 * k, x + w * 0.5, top - 50 * k, stroke=line, sw=lw)
            elif kind < 0.5 and inside:
                c.poly([(x + w * 0.1, top), (x + w * 0.5, top - 30 * k), (x + w * 0.9, top)], fill=col,
                       stroke=line, sw=lw)
            gx, gy = 22 * k, 24 * k
            cols = max(2, int(w // gx))
            gx = w / cols
            yy = top + 14 * k
            # one path per building: the rasteriser pays per shape, not per window
            d = []
            while yy < base - 22 * k:
                for j in range(cols):
                    wx = x + j * gx + gx * 0.28
                    if x0 + 1 < wx and wx + gx * 0.44 < x1 - 1 and rng.random() < 0.8:
                        d.append(f"M {wx} {yy} H {wx + gx * 0.44} V {yy + 12 * k} H {wx} Z")
                yy += gy
            if d:
                c.path(" ".join(d), fill=win)
        x += w + rng.uniform(-4, 8)


def tree(c, x, y, s, rng, lw=BG_LINE):
    with c.at(x, y, s, stroke=1):
        c.path("M -7 0 L -5 -46 L 5 -46 L 7 0 Z", fill="#8A5A36", stroke="#1E5A2E", sw=lw)
        blobs = [(0, -78, 34), (-26, -60, 24), (26, -58, 26), (-10, -104, 22), (14, -96, 22)]
        union(c, [lambda b=b, **st: c.circle(*b, **st) for b in blobs], "#3FA34D", ink="#1E5A2E", sw=lw)
        for bx, by, r in blobs:
            c.circle(bx - r * 0.15, by - r * 0.2, r * 0.72, fill="#5CC45A")
        for _ in range(4):
            c.circle(rng.uniform(-20, 20), rng.uniform(-100, -60), 4, fill="#8BE07A", op=0.8)


def bush(c, x, y, s, lw=BG_LINE):
    blobs = [(-26, -8, 18), (0, -16, 22), (26, -8, 18)]
    with c.at(x, y, s, stroke=1):
        union(c, [lambda b=b, **st: c.circle(*b, **st) for b in blobs], "#33944A", ink="#1E5A2E", sw=lw)
        for bx, by, r in blobs:
            c.circle(bx - r * 0.12, by - r * 0.2, r * 0.72, fill="#4DB356")


def lamp_post(c, x, y, s):
    with c.at(x, y, s, stroke=1):
        lw = BG_LINE
        c.rect(-3, -104, 6, 104, fill="#3B4A6B", stroke=INK_SOFT, sw=lw)
        c.rect(-7, -8, 14, 8, rx=2, fill="#3B4A6B", stroke=INK_SOFT, sw=lw)
        c.circle(0, -112, 10, fill=c.rad([(0, WHITE), (1, YELLOW_HI)]), stroke=INK_SOFT, sw=lw)
        c.rect(-8, -124, 16, 6, rx=3, fill="#3B4A6B", stroke=INK_SOFT, sw=lw)


def ground_below(c, top_col, bot_col, seed, pebble, layer):
    """Earth under the floor strip: bands and pebbles."""
    c.rect(0, FLOOR_Y - 6, 1280, 720 - FLOOR_Y + 6, fill=c.lin([(0, top_col), (1, bot_col)]))
    rng = random.Random(seed)
    for y in (480, 560, 650):
        pts = [(0, y)]
        for x in range(0, 1281, 64):
            pts.append((x, y + rng.uniform(-5, 5)))
        pts += [(1280, y + 10), (0, y + 10)]
        c.poly(pts, fill=layer, op=0.45)
    for _ in range(120):
        x = rng.uniform(12, 1268)
        y = rng.uniform(FLOOR_Y + 18, 712)
        r = rng.uniform(1.5, 4)
        c.ellipse(x, y, r * 1.4, r, fill=pebble, op=0.7)


def concrete_below(c):
    """Cast concrete under the lab floor: slabs with joints and a few stains."""
    c.rect(0, FLOOR_Y - 6, 1280, 720 - FLOOR_Y + 6, fill=c.lin([(0, "#8A96A6"), (1, "#4E5868")]))
    rng = random.Random(24)
    y0 = FLOOR_Y + 12
    for i, y in enumerate(range(FLOOR_Y + 40, 720, 40)):
        c.rect(0, y, 1280, 1.5, fill="#3F4856", op=0.6)
        c.rect(0, y + 1.5, 1280, 1, fill=WHITE, op=0.12)
        off = 0 if i % 2 else 60
        for x in range(off + 40, 1280, 120):
            c.rect(x, max(y - 38.5, y0), 1.5, y - max(y - 38.5, y0), fill="#3F4856", op=0.45)
    for _ in range(30):
        x = rng.uniform(30, 1250)
        y = rng.uniform(FLOOR_Y + 24, 700)
        c.ellipse(x, y, rng.uniform(5, 13), rng.uniform(2, 4.5), fill="#3F4856", op=0.18)


def fence(c, x0, x1, y, h=11):
    for x in range(int(x0), int(x1), 9):
        c.rect(x, y - h, 3, h, rx=1, fill="#FFF6E8", stroke="#A08A78", sw=BG_LINE * 0.8)
    for yy in (y - h * 0.75, y - h * 0.35):
        c.rect(x0, yy, x1 - x0, 1.8, fill="#FFF6E8", stroke="#A08A78", sw=BG_LINE * 0.8)


def flask(c, x, y, col, kind):
    lw = BG_LINE
    if kind == 0:  # round-bottom flask
        c.rect(x - 2, y - 16, 4, 8, fill="#EAF6FF", stroke=INK_SOFT, sw=lw)
        c.circle(x, y - 5, 6, fill="#EAF6FF", stroke=INK_SOFT, sw=lw)
        c.path(f"M {x - 5.4} {y - 4} A 6 6 0 0 0 {x + 5.4} {y - 4} Z", fill=col)
    else:  # conical flask
        c.path(f"M {x - 2} {y - 16} L {x + 2} {y - 16} L {x + 2} {y - 10} L {x + 7} {y} L {x - 7} {y} L {x - 2} {y - 10} Z",
               fill="#EAF6FF", stroke=INK_SOFT, sw=lw)
        c.path(f"M {x - 4.6} {y - 4} L {x + 4.6} {y - 4} L {x + 6.4} {y - 0.6} L {x - 6.4} {y - 0.6} Z", fill=col)


def shelf(c, rng, x0, x1, top, levels):
    lw = BG_LINE
    for x in (x0, x1 - 4):
        c.rect(x, top, 4, FLOOR_Y - top, fill="#3F7FD6", stroke=INK_SOFT, sw=lw)
    step = (FLOOR_Y - top) / levels
    for i in range(levels):
        y = top + i * step
        c.rect(x0, y, x1 - x0, 3.5, fill=ORANGE, stroke=INK_SOFT, sw=lw)
        if i == 0:
            continue
        x = x0 + 6
        while x < x1 - 20:
            w = rng.uniform(11, 20)
            h = min(step - 6, rng.uniform(9, 16))
            c.rect(x, y - h, w, h, rx=1, fill=c.lin([(0, "#E2B57E"), (1, "#C28A52")], 0, 0, 1, 0), stroke=INK_SOFT,
                   sw=lw)
            c.rect(x + w / 2 - 1.5, y - h, 3, h, fill="#F1D6A6", op=0.8)
            x += w + rng.uniform(2, 6)


def cactus(c, x, y, s, lw=BG_LINE):
    col = "#2E6B5A"
    with c.at(x, y, s, stroke=1):
        parts = [(-9, -120, 18, 120), (-36, -80, 14, 44), (22, -96, 14, 52)]
        arms = [(-36, -44, 36, 12), (9, -56, 27, 12)]
        shapes = [lambda p=p, **st: c.rect(p[0], p[1], p[2], p[3], rx=7, **st) for p in parts + arms]
        union(c, shapes, col, ink="#1A3A36", sw=lw)
        for p in parts:
            c.rect(p[0] + 3, p[1] + 6, 3.5, p[3] - 14, rx=1.7, fill="#4F9A7E", op=0.8)


def tile_ground_d(top):
    return f"M 2 {top} H 94 V 74 A 20 20 0 0 1 74 94 H 22 A 20 20 0 0 1 2 74 Z"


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


def crater(c, x, y, rx, ry):
    c.ellipse(x, y, rx, ry, fill="#8C8FA0", stroke="#5E6172", sw=BG_LINE)
    c.ellipse(x + rx * 0.1, y + ry * 0.15, rx * 0.75, ry * 0.6, fill="#767A8C")
