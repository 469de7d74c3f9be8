"""The six backgrounds and their shop icons: the city park, the lab, the night desert, the beach,
the snowy peaks and the moon base.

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
from .scenery import *
from .world import STONE_TOP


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


# ---------------------------------------------------------------- icons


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


sprite("bg/bg1", 1280, 720, draw_bg1, BG)
sprite("bg/bg2", 1280, 720, draw_bg2, BG)
sprite("bg/bg3", 1280, 720, draw_bg3, BG)
sprite("bg/bg4", 1280, 720, draw_bg4, BG)
sprite("bg/bg5", 1280, 720, draw_bg5, BG)
sprite("bg/bg6", 1280, 720, draw_bg6, BG)
sprite("bg/bg1_icon", 96, 96, draw_bg1_icon, UI)
sprite("bg/bg2_icon", 96, 96, draw_bg2_icon, UI)
sprite("bg/bg3_icon", 96, 96, draw_bg3_icon, UI)
sprite("bg/bg4_icon", 96, 96, draw_bg4_icon, UI)
sprite("bg/bg5_icon", 96, 96, draw_bg5_icon, UI)
sprite("bg/bg6_icon", 96, 96, draw_bg6_icon, UI)
