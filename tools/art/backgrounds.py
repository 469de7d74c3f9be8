"""Backgrounds and their shop icons.

1280 x 720 at 20 px per unit; the floor's top edge is at y = 424 (64 px
below the centre). Everything above it is distant scenery, everything
below it is the ground the floor strip lies on. At 20 px per unit the
figure is only 40 px tall here and a camera of size 5 sees about
356 x 200 px, so scenery is drawn small and far, and its outlines are
thin and soft (0.7 px here is about the figure's 3 px on screen)."""

import math
import random

from .palette import *
from .draw import *
from .catalogue import BG, UI, sprite
from .world import STONE_TOP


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


def draw_bg1(c):
    c.rect(0, 0, 1280, FLOOR_Y, fill=c.lin([(0, "#3E9BF2"), (0.7, "#9AD8FF"), (1, "#DDF3FF")]))
    sun = (930, 200)
    for r, op in ((74, 0.12), (56, 0.16), (44, 0.22)):
        c.circle(*sun, r, fill="#FFF7C8", op=op)
    c.circle(*sun, 30, fill=c.rad([(0, "#FFF8C4"), (0.7, YELLOW), (1, "#FFC02E")]), stroke="#F2A81D", sw=1.2)
    for x, y, s in ((120, 80, 0.5), (390, 150, 0.36), (640, 60, 0.45), (1130, 110, 0.5), (250, 250, 0.3),
                    (770, 240, 0.28), (1040, 300, 0.24), (520, 300, 0.22), (1220, 230, 0.3), (60, 320, 0.22)):
        cloud(c, x, y, s)
    rng = random.Random(11)
    skyline(c, rng, 396, 50, 130, "#BFDAF5", "#DCEBFA", "#9DBFE3", 26, 54, k=0.38)
    skyline(c, rng, 396, 24, 76, "#97BAE7", "#C6DCF6", "#7396CB", 22, 44, k=0.32)
    # park: lawn, fence, trees, bushes, lamps
    edge = [(x, 390 + 3 * math.sin(x / 110.0)) for x in range(0, 1281, 40)]
    c.poly(edge + [(1280, FLOOR_Y + 2), (0, FLOOR_Y + 2)], fill=c.lin([(0, "#8EDC6E"), (1, "#5DBF52")]))
    edge_line(c, edge, "#3F9A46", BG_LINE)
    fence(c, 6, 1274, 404)
    rng = random.Random(12)
    x = 30.0
    while x < 1260:
        s = rng.uniform(0.34, 0.46)
        tree(c, x, 402, s, rng)
        x += rng.uniform(95, 150)
    x = 80.0
    while x < 1240:
        bush(c, x, 414, rng.uniform(0.32, 0.42))
        x += rng.uniform(110, 170)
    for x in (350, 760, 1110):
        lamp_post(c, x, 418, 0.42)
    for _ in range(90):
        x = rng.uniform(8, 1272)
        y = rng.uniform(400, 421)
        c.path(f"M {x - 2} {y} L {x - 1} {y - 3.5} M {x} {y} L {x + 0.5} {y - 4.5} M {x + 2} {y} L {x + 2} {y - 3}",
               stroke="#3F9A46", sw=0.8)
    ground_below(c, "#8B5E3C", "#4A2E1C", 13, "#6B4529", "#6B4529")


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


def draw_bg2(c):
    lw = BG_LINE
    c.rect(0, 0, 1280, FLOOR_Y, fill=c.lin([(0, "#E4ECF5"), (1, "#C6D2E0")]))
    # lower wall panels
    c.rect(0, 344, 1280, FLOOR_Y - 344, fill=c.lin([(0, "#AFC0D3"), (1, "#93A5BB")]))
    c.rect(0, 343, 1280, 1.5, fill="#6E7F95")
    for x in range(64, 1280, 64):
        c.rect(x, 40, 1, 303, fill="#B4C2D2")
        c.rect(x, 345, 1, FLOOR_Y - 345, fill="#8194AA")
    # ceiling truss
    ceiling = [(0, 0), (1280, 0), (1280, 40), (0, 40)]
    c.poly(ceiling, fill=c.lin([(0, "#5A6779"), (1, "#46525F")]))
    for x in range(-40, 1320, 40):
        bar(c, (x, 5), (x + 20, 35), 1.2, "#7A879B", ceiling)
        bar(c, (x + 20, 35), (x + 40, 5), 1.2, "#7A879B", ceiling)
    c.rect(0, 4.4, 1280, 1.2, fill="#7A879B")
    c.rect(0, 38, 1280, 2.5, fill="#2F3844")
    # high windows with a sky behind
    for wx in range(100, 1280, 240):
        x, y, w, h = wx - 50, 150, 100, 74
        c.rect(x - 3, y - 3, w + 6, h + 6, rx=2, fill="#5E6B7D", stroke=INK_SOFT, sw=lw)
        c.rect(x, y, w, h, fill=c.lin([(0, "#9ED8FF"), (1, "#D9F1FF")]))
        box = [(x, y), (x + w, y), (x + w, y + h), (x, y + h)]
        for off in (12, 44):
            band = [(x + off, y + h), (x + off + 16, y + h), (x + off + 16 + 44, y), (x + off + 44, y)]
            c.poly(clip_convex(band, box), fill=WHITE, op=0.35)
        c.rect(x + w / 2 - 1.2, y, 2.4, h, fill="#5E6B7D")
        c.rect(x, y + h / 2 - 1.2, w, 2.4, fill="#5E6B7D")
    # hanging lamps and their light
    for lx in range(220, 1280, 240):
        c.poly([(lx - 12, 262), (lx + 12, 262), (lx + 60, FLOOR_Y), (lx - 60, FLOOR_Y)], fill="#FFF6C0", op=0.2)
        c.rect(lx - 0.6, 40, 1.2, 212, fill="#2F3844")
        c.path(f"M {lx - 13} 263 L {lx - 6} 252 L {lx + 6} 252 L {lx + 13} 263 Z", fill="#3E4A5C", stroke=INK_SOFT,
               sw=lw)
        c.ellipse(lx, 263.5, 6, 2.4, fill=YELLOW_HI, stroke=INK_SOFT, sw=lw * 0.8)
    # pipes along the wall
    copper = c.lin([(0, "#E6A15A"), (1, "#A9652A")])
    c.rect(0, 300, 1280, 7, fill=copper)
    c.rect(0, 299.6, 1280, 0.8, fill=INK_SOFT)
    c.rect(0, 306.6, 1280, 0.8, fill=INK_SOFT)
    for px in range(90, 1280, 160):
        c.rect(px - 3, 297, 6, 13, rx=1.5, fill="#8F5522", stroke=INK_SOFT, sw=lw)
    for px in (300, 980):
        c.rect(px, 40, 7, 260, fill=c.lin([(0, "#E6A15A"), (1, "#A9652A")], 0, 0, 1, 0), stroke=INK_SOFT, sw=lw)
    rng = random.Random(21)
    # shelving, left and right
    shelf(c, rng, 40, 220, 334, 3)
    shelf(c, rng, 1060, 1240, 334, 3)
    # specimen tank
    tx, tw = 260, 56
    c.rect(tx + 14, 40, 6, 282, fill="#7D8A99", stroke=INK_SOFT, sw=lw)
    c.rect(tx + 36, 40, 6, 282, fill="#7D8A99", stroke=INK_SOFT, sw=lw)
    c.rect(tx, 326, tw, FLOOR_Y - 326 - 10, rx=10, fill=c.lin([(0, "#B9F5C8"), (1, "#6FD592")], 0, 0, 1, 0),
           stroke=INK_SOFT, sw=lw)
    c.rect(tx + 3, 342, tw - 6, FLOOR_Y - 342 - 13, rx=7, fill=c.lin([(0, "#7DF29A"), (1, "#2FB765")]), op=0.9)
    for bx, by, br in ((tx + 14, 392, 3), (tx + 25, 372, 2), (tx + 40, 384, 3.4), (tx + 31, 352, 1.8),
                       (tx + 18, 360, 2.4)):
        c.circle(bx, by, br, stroke=WHITE, sw=0.9, op=0.8)
    c.rect(tx + 7, 332, 4, 70, rx=2, fill=WHITE, op=0.5)
    c.rect(tx - 4, 320, tw + 8, 9, rx=2.5, fill="#7D8A99", stroke=INK_SOFT, sw=lw)
    c.rect(tx - 4, FLOOR_Y - 12, tw + 8, 12, rx=2.5, fill="#7D8A99", stroke=INK_SOFT, sw=lw)
    # control console
    cx0 = 350
    c.rect(cx0, 360, 110, FLOOR_Y - 360, rx=3, fill=c.lin([(0, "#DCE3EA"), (1, "#9AA7B6")], 0, 0, 1, 0),
           stroke=INK_SOFT, sw=lw)
    c.rect(cx0 + 8, 367, 54, 30, rx=3, fill="#1F2A3A", stroke=INK_SOFT, sw=lw)
    c.poly([(cx0 + 12, 389), (cx0 + 20, 380), (cx0 + 29, 386), (cx0 + 40, 373), (cx0 + 49, 383), (cx0 + 58, 377)],
           closed=False, stroke="#5BE37D", sw=1.4)
    for i, col in enumerate((RED, YELLOW, GREEN, BLUE)):
        c.circle(cx0 + 76 + (i % 2) * 16, 374 + (i // 2) * 15, 5, fill=col, stroke=INK_SOFT, sw=lw)
    c.rect(cx0 + 8, 405, 94, 6, rx=3, fill="#7D8A99", stroke=INK_SOFT, sw=lw)
    # lab bench with glassware
    bx0, bx1, by = 500, 700, 386
    for x in (bx0 + 6, bx1 - 12):
        c.rect(x, by, 6, FLOOR_Y - by, fill="#7D8A99", stroke=INK_SOFT, sw=lw)
    c.rect(bx0 + 6, by + 4, bx1 - bx0 - 12, 20, fill="#B9C5D3", stroke=INK_SOFT, sw=lw)
    for x in range(bx0 + 12, bx1 - 20, 34):
        c.rect(x + 3, by + 8, 26, 12, rx=1.5, fill="#CED8E4", stroke=INK_SOFT, sw=lw * 0.8)
        c.rect(x + 13, by + 12, 6, 1.6, rx=0.8, fill=INK_SOFT)
    c.rect(bx0, by - 4, bx1 - bx0, 6, rx=1.5, fill="#3E4A5C", stroke=INK_SOFT, sw=lw)
    for i, (x, col) in enumerate(((520, "#5BE37D"), (546, PINK), (574, BLUE_HI), (606, YELLOW), (636, "#5BE37D"),
                                  (664, PURPLE_HI))):
        flask(c, x, by - 4, col, i % 2)
    c.rect(682, by - 26, 3, 22, fill="#7D8A99")
    c.rect(676, by - 28, 14, 3, rx=1.5, fill="#7D8A99", stroke=INK_SOFT, sw=lw * 0.8)
    # crates and barrels on the right
    for x, y, s in ((760, FLOOR_Y - 34, 34), (796, FLOOR_Y - 34, 34), (778, FLOOR_Y - 64, 30), (848, FLOOR_Y - 26, 26)):
        c.rect(x, y, s, s, rx=1.5, fill=c.lin([(0, "#D89A5A"), (1, "#A96A32")], 0, 0, 1, 0), stroke=INK_SOFT, sw=lw)
        c.rect(x + 3, y + 3, s - 6, s - 6, stroke="#8A5224", sw=1.2)
        c.line(x + 4, y + 4, x + s - 4, y + s - 4, stroke="#8A5224", sw=2)
    for x in (900, 930, 960):
        c.rect(x, FLOOR_Y - 40, 26, 40, rx=4, fill=c.lin([(0, "#6FA8F0"), (1, "#1F5BB5")], 0, 0, 1, 0),
               stroke=INK_SOFT, sw=lw)
        for y in (FLOOR_Y - 31, FLOOR_Y - 12):
            c.rect(x, y, 26, 3, fill="#184A94")
        c.rect(x + 4, FLOOR_Y - 36, 2.5, 32, rx=1.2, fill=WHITE, op=0.45)
    c.poly([(943, FLOOR_Y - 28), (950, FLOOR_Y - 17), (936, FLOOR_Y - 17)], fill=YELLOW, stroke=INK_SOFT, sw=lw)
    c.rect(942.4, FLOOR_Y - 25.5, 1.2, 4.6, fill=INK)
    c.rect(942.4, FLOOR_Y - 20, 1.2, 1.2, fill=INK)
    # big hazard sign on the wall
    c.poly([(1010, 250), (1036, 294), (984, 294)], fill=YELLOW, stroke=INK_SOFT, sw=lw * 1.5, lj="round")
    c.rect(1008, 262, 4, 18, rx=2, fill=INK)
    c.circle(1010, 286, 2.4, fill=INK)
    # hazard stripes at the foot of the wall
    band = [(0, FLOOR_Y - 10), (1280, FLOOR_Y - 10), (1280, FLOOR_Y), (0, FLOOR_Y)]
    c.poly(band, fill=YELLOW)
    for x in range(-20, 1300, 20):
        stripe = [(x, FLOOR_Y), (x + 10, FLOOR_Y), (x + 20, FLOOR_Y - 10), (x + 10, FLOOR_Y - 10)]
        cut = clip_convex(stripe, band)
        if len(cut) >= 3:
            c.poly(cut, fill="#2F3440")
    c.rect(0, FLOOR_Y - 11, 1280, 1, fill=INK_SOFT)
    concrete_below(c)


def draw_bg3(c):
    c.rect(0, 0, 1280, FLOOR_Y, fill=c.lin([(0, "#120E3A"), (0.45, "#2E1D6E"), (0.72, "#6B3A8F"), (0.86, "#C46690"),
                                            (1, "#E89A8A")]))
    rng = random.Random(31)
    for _ in range(170):
        x = rng.uniform(4, 1276)
        y = rng.uniform(4, 330)
        c.circle(x, y, rng.uniform(0.5, 1.4), fill=WHITE, op=rng.uniform(0.45, 1))
    for _ in range(14):
        x = rng.uniform(20, 1260)
        y = rng.uniform(14, 300)
        s = rng.uniform(3, 6)
        c.poly(star_pts(x, y, s, s * 0.28, n=4), fill="#FFF3C4")
    # shooting star
    c.poly([(780, 150), (860, 132), (861, 135)], fill=WHITE, op=0.5)
    c.circle(860.5, 133.5, 1.6, fill=WHITE)
    moon = (420, 190)
    for r, op in ((80, 0.08), (60, 0.12), (46, 0.18)):
        c.circle(*moon, r, fill="#FFF2C8", op=op)
    c.circle(*moon, 34, fill=c.rad([(0, "#FFFBEA"), (0.7, "#FBE7A8"), (1, "#EFCB72")], cx=0.4, cy=0.35, r=0.7),
             stroke="#C9A352", sw=1)
    for dx, dy, r in ((-11, -8, 7), (10, 6, 5), (-3, 15, 4), (15, -12, 3.4)):
        c.circle(moon[0] + dx, moon[1] + dy, r, fill="#E6C77A", op=0.7)
    # far mesas
    mesa = [(0, 372), (60, 372), (72, 352), (150, 352), (162, 374), (330, 376), (344, 346), (380, 341), (450, 341),
            (464, 372), (640, 376), (652, 360), (720, 360), (732, 376), (1000, 378), (1012, 350), (1060, 346),
            (1130, 346), (1142, 374), (1280, 374)]
    c.poly(mesa + [(1280, 404), (0, 404)], fill="#3A2466")
    edge_line(c, mesa, "#2A1A4E", BG_LINE)
    # a pyramid on the horizon
    c.poly([(830, 382), (878, 330), (926, 382)], fill="#4A2E78", stroke="#2A1A4E", sw=BG_LINE)
    c.poly([(878, 330), (926, 382), (892, 382)], fill="#5E3C8E")
    # dunes with moonlit crests
    far = [(x, 386 + 5 * math.sin(x / 120.0) + 3 * math.sin(x / 43.0)) for x in range(0, 1281, 20)]
    c.poly(far + [(1280, FLOOR_Y + 2), (0, FLOOR_Y + 2)], fill=c.lin([(0, "#7A4A9A"), (1, "#5A3580")]))
    c.poly([(x, y + 0.8) for x, y in far[10:28]], closed=False, stroke="#A879C2", sw=1.2, op=0.7)
    c.poly([(x, y + 0.8) for x, y in far[44:58]], closed=False, stroke="#A879C2", sw=1.2, op=0.7)
    edge_line(c, far, "#3A2466", BG_LINE)
    near = [(x, 406 + 4 * math.sin(x / 90.0 + 1.3)) for x in range(0, 1281, 20)]
    c.poly(near + [(1280, FLOOR_Y + 2), (0, FLOOR_Y + 2)], fill="#6A3F8C")
    c.poly([(x, y + 0.8) for x, y in near[30:46]], closed=False, stroke="#9766B3", sw=1.2, op=0.7)
    edge_line(c, near, "#3A2466", BG_LINE)
    # cacti and rocks
    for x, y, s in ((90, 400, 0.36), (260, 412, 0.42), (560, 396, 0.28), (700, 414, 0.4), (960, 398, 0.3),
                    (1120, 414, 0.44), (1230, 400, 0.3)):
        cactus(c, x, y, s)
    for x, y, w in ((180, 416, 10), (470, 418, 14), (820, 417, 9), (1040, 418, 12)):
        c.path(f"M {x - w} {y} Q {x - w * 0.8} {y - w * 0.7} {x} {y - w * 0.75} Q {x + w * 0.9} {y - w * 0.6} {x + w} {y} Z",
               fill="#4B2E6E", stroke="#2A1A4E", sw=BG_LINE)
    ground_below(c, "#5C3C7E", "#2A1A4A", 33, "#43295F", "#43295F")


def cactus(c, x, y, s, lw=BG_LINE):
    col = "#2E6B5A"
    with c.at(x, y, s, stroke=1):
        parts = [(-9, -120, 18, 120), (-36, -80, 14, 44), (22, -96, 14, 52)]
        arms = [(-36, -44, 36, 12), (9, -56, 27, 12)]
        shapes = [lambda p=p, **st: c.rect(p[0], p[1], p[2], p[3], rx=7, **st) for p in parts + arms]
        union(c, shapes, col, ink="#1A3A36", sw=lw)
        for p in parts:
            c.rect(p[0] + 3, p[1] + 6, 3.5, p[3] - 14, rx=1.7, fill="#4F9A7E", op=0.8)


# ---------------------------------------------------------------- icons


def tile_ground_d(top):
    return f"M 2 {top} H 94 V 74 A 20 20 0 0 1 74 94 H 22 A 20 20 0 0 1 2 74 Z"


def draw_bg1_icon(c):
    icon_tile(c, c.lin([(0, "#3E9BF2"), (1, "#CDEEFF")]))
    c.circle(68, 26, 11, fill=YELLOW, stroke="#F2A81D", sw=2)
    with c.at(34, 28, 0.3):
        cloud(c, 0, 0, 1.0, lw=1.5)
    for x, h in ((12, 30), (26, 22), (40, 36), (56, 26), (70, 18)):
        c.rect(x, 66 - h, 12, h, fill="#8BB2E4", stroke="#5F86C2", sw=1.5, lj="miter")
        c.rect(x + 3, 66 - h + 5, 6, 3, fill="#BFD8F5")
    c.path(tile_ground_d(62), fill="#5DBF52")
    c.circle(20, 60, 8, fill="#3FA34D", stroke="#1E5A2E", sw=1.5)
    c.circle(78, 61, 7, fill="#3FA34D", stroke="#1E5A2E", sw=1.5)
    c.path(tile_ground_d(72), fill=STONE_TOP)
    c.path("M 2 72 H 94", stroke=INK, sw=2.5)
    icon_tile_line(c)


def draw_bg2_icon(c):
    icon_tile(c, c.lin([(0, "#E4ECF5"), (1, "#AFC0D3")]))
    c.rect(4, 14, 88, 6, fill="#5A6779")
    for x in (14, 54):
        c.rect(x, 26, 28, 20, fill="#BFE6FF", stroke="#5E6B7D", sw=2)
        c.line(x + 14, 26, x + 14, 46, stroke="#5E6B7D", sw=2)
    c.rect(20, 44, 20, 28, rx=6, fill="#6FD592", stroke=INK_SOFT, sw=1.8)
    c.circle(28, 56, 2.5, stroke=WHITE, sw=1.2)
    c.rect(52, 50, 22, 22, rx=2, fill="#D89A5A", stroke=INK_SOFT, sw=1.8)
    c.line(54, 52, 72, 70, stroke="#8A5224", sw=2.5)
    c.rect(76, 52, 12, 20, rx=3, fill="#3F7FD6", stroke=INK_SOFT, sw=1.5)
    c.path(tile_ground_d(72), fill="#7D8999")
    c.path("M 2 72 H 94", stroke=INK, sw=2.5)
    icon_tile_line(c)


def draw_bg3_icon(c):
    icon_tile(c, c.lin([(0, "#120E3A"), (0.6, "#3A2380"), (1, "#C46690")]))
    rng = random.Random(5)
    for _ in range(14):
        c.circle(rng.uniform(12, 84), rng.uniform(12, 44), rng.uniform(0.7, 1.4), fill=WHITE)
    c.circle(30, 30, 12, fill="#FBE7A8", stroke="#C9A352", sw=1.5)
    c.circle(27, 27, 2.5, fill="#E6C77A")
    c.poly([(50, 62), (66, 40), (82, 62)], fill="#4A2E78", stroke="#2A1A4E", sw=1.5)
    c.path(tile_ground_d(60), fill="#6A3F8C")
    with c.at(22, 68, 0.28):
        cactus(c, 0, 0, 1, lw=1.5)
    c.path(tile_ground_d(72), fill="#5C3C7E")
    c.path("M 2 72 H 94", stroke=INK, sw=2.5)
    icon_tile_line(c)


sprite("bg/bg1", 1280, 720, draw_bg1, BG)
sprite("bg/bg2", 1280, 720, draw_bg2, BG)
sprite("bg/bg3", 1280, 720, draw_bg3, BG)
sprite("bg/bg1_icon", 96, 96, draw_bg1_icon, UI)
sprite("bg/bg2_icon", 96, 96, draw_bg2_icon, UI)
sprite("bg/bg3_icon", 96, 96, draw_bg3_icon, UI)
