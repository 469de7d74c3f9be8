"""The death reward: the cash coin and counter, the gift card and box, Next and the
watch-an-ad-for-cash button."""

import math
import random

from .palette import *
from .draw import *
from .catalogue import UI, sprite
from .icons import *


def draw_coin(c):
    with c.at(32, 32, 0.6, stroke=1):
        icon_coin(c, 48)


def draw_cash_panel(c):
    c.rect(2, 2, 256, 76, rx=38, fill=c.lin([(0, PANEL_HI), (1, PANEL_DK)]), stroke=INK, sw=U_LINE)
    c.rect(10, 10, 240, 26, rx=13, fill=WHITE, op=0.12)
    c.rect(8, 8, 244, 64, rx=32, stroke=WHITE, sw=2, op=0.25)


def draw_gift_panel(c):
    W, H = 520, 360
    c.rect(2, 2, W - 4, H - 4, rx=40, fill=c.lin([(0, "#8A5CFF"), (1, "#4A26B8")]), stroke=INK, sw=U_LINE)
    inner = rrect_poly(16, 16, W - 32, H - 32, 28)
    # rays behind the box, clipped to the card
    cx, cy = W / 2, 118
    for i in range(18):
        a0 = math.radians(i * 20 - 5)
        a1 = math.radians(i * 20 + 5)
        wedge = [(cx, cy), (cx + 600 * math.cos(a0), cy + 600 * math.sin(a0)), (cx + 600 * math.cos(a1),
                                                                                  cy + 600 * math.sin(a1))]
        cut = clip_convex(wedge, inner)
        if len(cut) >= 3:
            c.poly(cut, fill=c.rad([(0, "#FFF3B0", 0.55), (1, "#FFF3B0", 0)], cx, cy, 300, user=True))
    c.rect(12, 12, W - 24, H - 24, rx=30, stroke=YELLOW, sw=4)
    c.rect(18, 18, W - 36, H - 36, rx=25, stroke=WHITE, sw=1.5, op=0.35)
    # plate for the "+N" text in the lower middle
    c.rect(150, 222, 220, 86, rx=26, fill=PANEL_DK, op=0.55)
    c.rect(150, 222, 220, 86, rx=26, stroke=WHITE, sw=2, op=0.25)
    rng = random.Random(51)
    cols = [YELLOW, PINK, TEAL, GREEN, ORANGE, BLUE_HI]
    spots = [(60, 60), (100, 150), (58, 250), (110, 300), (440, 56), (470, 150), (420, 240), (470, 300), (180, 40),
             (340, 36), (130, 210), (400, 200)]
    for i, (x, y) in enumerate(spots):
        with c.at(x, y, rot=rng.uniform(0, 180)):
            if i % 3 == 0:
                c.circle(0, 0, 5, fill=cols[i % len(cols)], stroke=INK, sw=2)
            elif i % 3 == 1:
                c.rect(-8, -4, 16, 8, rx=2, fill=cols[i % len(cols)], stroke=INK, sw=2)
            else:
                c.poly(star_pts(0, 0, 9, 4), fill=cols[i % len(cols)], stroke=INK, sw=2)
    with c.at(cx, cy + 8, 1.75, stroke=1):
        icon_gift(c)
    for x, y, s in ((148, 64, 11), (384, 96, 9), (156, 180, 7), (360, 186, 6)):
        c.poly(star_pts(x, y, s, s * 0.3, n=4), fill=WHITE)


def draw_gift_box(c):
    for x, y, s in ((18, 44, 10), (144, 28, 8), (146, 96, 6)):
        c.poly(star_pts(x, y, s, s * 0.3, n=4), fill=YELLOW, stroke=INK, sw=1.5)
    with c.at(80, 86, 1.42, stroke=1):
        icon_gift(c)


def draw_button_next(c):
    cy = pill_button(c, 0, 0, 240, 90, GREEN_HI, GREEN, GREEN_DK, r=30)
    with c.at(120, cy, 0.9, stroke=1):
        pts = [(-34, -11), (4, -11), (4, -28), (38, 0), (4, 28), (4, 11), (-34, 11)]
        rounded_poly(c, pts, WHITE, 4)


def draw_button_watch_ad(c):
    cy = pill_button(c, 0, 0, 240, 90, "#FFB347", ORANGE, ORANGE_DK, r=30)
    with c.at(76, cy, 0.62, stroke=1):
        icon_video(c)
    with c.at(126, cy, 1, stroke=1):
        c.rect(-9, -3.5, 18, 7, rx=3.5, fill=WHITE, stroke=INK, sw=3)
        c.rect(-3.5, -9, 7, 18, rx=3.5, fill=WHITE, stroke=INK, sw=3)
        c.rect(-7.5, -2, 15, 4, rx=2, fill=WHITE)
    with c.at(174, cy, 0.56, stroke=1):
        icon_coin(c, 46)


sprite("ui/coin", 64, 64, draw_coin, UI)
sprite("ui/cash_panel", 260, 80, draw_cash_panel, UI)
sprite("ui/gift_panel", 520, 360, draw_gift_panel, UI)
sprite("ui/gift_box", 160, 160, draw_gift_box, UI)
sprite("ui/button_next", 240, 90, draw_button_next, UI)
sprite("ui/button_watch_ad", 240, 90, draw_button_watch_ad, UI)
