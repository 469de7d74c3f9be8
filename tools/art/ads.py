"""The simulated ads: our own made-up products, clearly marked "AD".

The interstitial sells "Fizz Rocket" soda, the banner and the rewarded card sell
"Boing Boots" (spring-heeled sneakers). The cards leave plates for the game to write
headlines, the call to action and the countdown on (tools/art/README.md gives each
plate's rectangle); the close button is its own sprite.
"""

import math
import random

from .palette import *
from .draw import *
from .catalogue import UI, sprite
from .icons import icon_coin, icon_play

AD_BLUE = ("#7CE0FF", "#2E8BFF", "#1A4FB8")


def letter_a(c, x, y, h, col=WHITE):
    w = h * 0.8
    tube(c, lambda **s: c.path(f"M {x} {y + h} L {x + w / 2} {y} L {x + w} {y + h} M {x + w * 0.22} {y + h * 0.62} "
                               f"L {x + w * 0.78} {y + h * 0.62}", **s), h * 0.2, col, lw=2.5)


def letter_d(c, x, y, h, col=WHITE):
    w = h * 0.7
    tube(c, lambda **s: c.path(f"M {x} {y} L {x} {y + h} L {x + w * 0.4} {y + h} Q {x + w} {y + h} {x + w} {y + h / 2} "
                               f"Q {x + w} {y} {x + w * 0.4} {y} Z", **s), h * 0.2, col, lw=2.5)


def ad_badge(c, x, y, h=40):
    """The yellow "AD" marker every simulated ad carries."""
    w = h * 2.1
    c.rect(x, y, w, h, rx=h * 0.25, fill=YELLOW, stroke=INK, sw=3)
    hh = h * 0.56
    letter_a(c, x + w * 0.16, y + (h - hh) / 2, hh, INK)
    letter_d(c, x + w * 0.6, y + (h - hh) / 2, hh, INK)


def rays(c, cx, cy, box, n=20, col=WHITE, op=0.12):
    for i in range(0, n, 2):
        a0 = math.tau * i / n
        a1 = math.tau * (i + 1) / n
        wedge = [(cx, cy), (cx + 3000 * math.cos(a0), cy + 3000 * math.sin(a0)),
                 (cx + 3000 * math.cos(a1), cy + 3000 * math.sin(a1))]
        cut = clip_convex(wedge, box)
        if len(cut) >= 3:
            c.poly(cut, fill=col, op=op)


def bubbles(c, rng, x0, y0, x1, y1, n, col=WHITE):
    for _ in range(n):
        r = rng.uniform(3, 10)
        c.circle(rng.uniform(x0, x1), rng.uniform(y0, y1), r, stroke=col, sw=2.5, op=0.7)


def soda_can(c, s=1.0):
    """The Fizz Rocket can, 120 x 220 around (0, 0)."""
    with c.at(0, 0, s, stroke=1):
        c.rect(-60, -110, 120, 220, rx=22, fill=c.lin([(0, "#FF9AA0"), (0.3, RED), (0.8, RED_DK), (1, "#8E0E25")],
                                                       0, 0, 1, 0), stroke=INK, sw=U_LINE)
        c.rect(-56, -110, 112, 22, rx=10, fill=steel_fill(c, True), stroke=INK, sw=U_LINE)
        c.rect(-56, 88, 112, 22, rx=10, fill=steel_fill(c, True), stroke=INK, sw=U_LINE)
        # a rocket on the label
        with c.at(0, 4, rot=35):
            c.path("M 0 -62 Q 22 -36 18 20 L -18 20 Q -22 -36 0 -62 Z", fill=WHITE, stroke=INK, sw=U_LINE)
            c.circle(0, -20, 9, fill=BLUE_HI, stroke=INK, sw=3)
            for sx in (-1, 1):
                c.poly([(sx * 18, 0), (sx * 32, 26), (sx * 16, 20)], fill=YELLOW, stroke=INK, sw=3)
            c.path("M -12 22 Q 0 62 12 22 Z", fill=ORANGE, stroke=INK, sw=3)
            c.path("M -6 22 Q 0 44 6 22 Z", fill=YELLOW_HI)
        c.rect(-46, -84, 12, 160, rx=6, fill=WHITE, op=0.35)


def boot(c, s=1.0):
    """A Boing Boot, about 200 x 170 around (0, 0): a sneaker on a big spring."""
    with c.at(0, 0, s, stroke=1):
        for i in range(5):  # the spring under the heel
            y = 30 + i * 14
            c.ellipse(-30, y, 34, 8, stroke=INK, sw=9)
            c.ellipse(-30, y, 34, 8, stroke=STEEL, sw=4)
        c.rect(-70, 96, 80, 14, rx=7, fill=GUNMETAL, stroke=INK, sw=U_LINE)
        c.path("M -80 20 Q -84 -40 -50 -60 L -10 -62 Q 0 -20 40 -10 Q 100 0 100 28 L 100 34 L -80 34 Z",
               fill=c.lin([(0, "#FFB347"), (0.6, ORANGE), (1, ORANGE_DK)]), stroke=INK, sw=U_LINE)
        c.path("M -80 24 L 100 24 L 100 34 Q 100 40 94 40 L -74 40 Q -80 40 -80 34 Z", fill=WHITE, stroke=INK,
               sw=U_LINE)
        for k in range(4):
            x = -30 + k * 14
            c.line(x, -46 + k * 8, x + 16, -40 + k * 8, stroke=WHITE, sw=4)
        c.path("M -60 -8 Q -20 6 30 0", stroke=YELLOW_HI, sw=7)
        c.path("M -70 -30 Q -66 -50 -52 -54", stroke=WHITE, sw=5, op=0.7)


def draw_interstitial(c):  # 1280 x 720, full screen
    W, H = 1280, 720
    box = [(0, 0), (W, 0), (W, H), (0, H)]
    c.rect(0, 0, W, H, fill=c.lin([(0, "#FF7AC8"), (0.5, "#B04DFF"), (1, "#4A26B8")], 0, 0, 1, 1))
    rays(c, 340, 380, box, 24)
    c.circle(340, 380, 260, fill=c.rad([(0, WHITE, 0.45), (1, WHITE, 0)], 340, 380, 260, user=True))
    rng = random.Random(81)
    bubbles(c, rng, 60, 80, 620, 680, 26)
    with c.at(340, 390, rot=-12):
        soda_can(c, 1.9)
    for x, y, s in ((560, 170, 18), (130, 210, 12), (600, 560, 14), (110, 600, 10)):
        c.poly(star_pts(x, y, s, s * 0.35, 4), fill=YELLOW_HI, stroke=INK, sw=2)
    # the headline plate and the install button the game writes on
    c.rect(660, 120, 560, 260, rx=36, fill=WHITE, stroke=INK, sw=U_LINE)
    c.rect(676, 136, 528, 60, rx=24, fill=PINK, op=0.15)
    for i in range(5):  # five stars of made-up reviews
        c.poly(star_pts(760 + i * 52, 340, 20, 9), fill=YELLOW, stroke=INK, sw=3)
    pill_button(c, 740, 440, 400, 120, GREEN_HI, GREEN, GREEN_DK, r=48, depth=10)
    ad_badge(c, 24, 24, 44)


def draw_banner(c):  # 640 x 100: the 320x50 dp of a standard banner, at two pixels a dp
    W, H = 640, 100
    c.rect(0, 0, W, H, fill=c.lin([(0, "#FFE27A"), (1, "#FFB02E")]))
    box = [(0, 0), (W, 0), (W, H), (0, H)]
    rays(c, 56, 50, box, 14, op=0.18)
    c.rect(0, H - 6, W, 6, fill=INK)
    c.rect(0, H - 10, W, 4, fill="#000000", op=0.12)
    with c.at(58, 50, rot=-10):
        boot(c, 0.4)
    c.rect(110, 12, 366, 72, rx=22, fill=WHITE, stroke=INK, sw=3)  # text plate
    pill_button(c, 490, 12, 136, 72, "#7CE0FF", BLUE, BLUE_DK, r=28, depth=6)
    ad_badge(c, 598, 8, 16)


def draw_rewarded(c):  # 1280 x 720, full screen, with room for the countdown
    W, H = 1280, 720
    box = [(0, 0), (W, 0), (W, H), (0, H)]
    c.rect(0, 0, W, H, fill=c.lin([(0, AD_BLUE[0]), (0.5, AD_BLUE[1]), (1, AD_BLUE[2])], 0, 0, 0, 1))
    rays(c, 640, 330, box, 28)
    c.circle(640, 330, 280, fill=c.rad([(0, WHITE, 0.4), (1, WHITE, 0)], 640, 330, 280, user=True))
    rng = random.Random(91)
    cols = [YELLOW, PINK, WHITE, ORANGE, GREEN_HI]
    for i in range(26):
        x, y = rng.uniform(30, W - 30), rng.uniform(30, H - 200)
        if (abs(x - 640) < 300 and y < 520) or math.hypot(x - 1150, y - 110) < 90:
            continue
        with c.at(x, y, rot=rng.uniform(0, 180)):
            c.rect(-8, -4, 16, 8, rx=2, fill=cols[i % len(cols)], stroke=INK, sw=2)
    # clouds of bounce lines round the boot
    for k in range(3):
        c.path(f"M {470 - k * 24} {470 + k * 8} Q {450 - k * 24} {420} {470 - k * 24} {380 - k * 8}", stroke=WHITE,
               sw=6, op=0.7)
        c.path(f"M {810 + k * 24} {470 + k * 8} Q {830 + k * 24} {420} {810 + k * 24} {380 - k * 8}", stroke=WHITE,
               sw=6, op=0.7)
    with c.at(640, 330, rot=-8):
        boot(c, 1.5)
    # the plate for the headline along the bottom, the reward chip on it
    c.rect(240, 560, 800, 130, rx=40, fill=c.lin([(0, PANEL_HI), (1, PANEL_DK)]), stroke=INK, sw=U_LINE)
    c.rect(256, 572, 768, 40, rx=20, fill=WHITE, op=0.12)
    with c.at(320, 625, 0.8, stroke=1):
        icon_coin(c, 46)
    ad_badge(c, 24, 24, 44)
    with c.at(128, 650, 0.5, stroke=1):  # a small play mark: "watch to the end"
        c.circle(0, 0, 44, fill=WHITE, op=0.25)
        icon_play(c)


def draw_countdown(c):  # 96 x 96: stands where the close button comes once the reward is earned
    cx, cy = 48, 48
    c.circle(cx, cy + 2, 46, fill=INK, op=0.3)
    c.circle(cx, cy, 44, fill=c.lin([(0, PANEL_HI), (1, PANEL_DK)]), stroke=INK, sw=U_LINE)
    c.circle(cx, cy, 34, stroke=WHITE, sw=7, op=0.25)
    c.path(f"M {cx} {cy - 34} A 34 34 0 1 1 {cx - 34 * math.sin(math.radians(60))} {cy - 34 * math.cos(math.radians(60))}",
           stroke=YELLOW, sw=7)


def draw_close(c):  # 72 x 72
    c.circle(36, 38, 32, fill=INK, op=0.3)
    c.circle(36, 35, 31, fill=c.lin([(0, WHITE), (1, "#C9D2F2")]), stroke=INK, sw=U_LINE)
    for a in (45, -45):
        with c.at(36, 35, rot=a):
            c.rect(-16, -5, 32, 10, rx=5, fill=INK)
    c.path("M 16 26 A 22 22 0 0 1 28 14", stroke=WHITE, sw=4, op=0.8)


sprite("ui/ad_interstitial", 1280, 720, draw_interstitial, UI)
sprite("ui/ad_banner", 640, 100, draw_banner, UI)
sprite("ui/ad_rewarded", 1280, 720, draw_rewarded, UI)
sprite("ui/ad_countdown", 96, 96, draw_countdown, UI)
sprite("ui/ad_close", 72, 72, draw_close, UI)
