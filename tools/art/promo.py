"""The promo picture's frame and the backdrop card it stands on (play scene, bottom left)."""

import math

from .palette import *
from .draw import *
from .catalogue import UI, sprite

# The downloaded picture is shown at 240 x 135 reference pixels; the frame lies 6 px over its edge.
FRAME_W, FRAME_H = 252, 147
CARD_W, CARD_H = 272, 212


def draw_promo_frame(c):
    """A hollow gold frame: only the ring is drawn, the picture shows through the middle."""
    x, y, w, h = 4, 4, FRAME_W - 8, FRAME_H - 8
    c.rect(x, y, w, h, rx=14, stroke=INK, sw=11)
    c.rect(x, y, w, h, rx=14, stroke=YELLOW, sw=6)
    c.rect(x - 1.5, y - 1.5, w + 3, h + 3, rx=15, stroke=YELLOW_HI, sw=1.5, op=0.9)
    c.rect(x + 3.5, y + 3.5, w - 7, h - 7, rx=11, stroke=INK, sw=2)
    # rivets at the corners
    for cx, cy in ((x, y), (x + w, y), (x, y + h), (x + w, y + h)):
        c.circle(cx, cy, 6, fill=YELLOW, stroke=INK, sw=2.5)
        c.circle(cx - 1.5, cy - 1.5, 2, fill=WHITE, op=0.8)


def draw_promo_bg(c):
    """The card behind the picture, with room for the caption below it."""
    W, H = CARD_W, CARD_H
    c.rect(2, 2, W - 4, H - 4, rx=28, fill=c.lin([(0, PURPLE_HI), (1, PURPLE_DK)]), stroke=INK, sw=U_LINE)
    inner = rrect_poly(10, 10, W - 20, H - 20, 20)
    cx, cy = W / 2, 82
    for i in range(16):
        a0 = math.radians(i * 22.5 - 5)
        a1 = math.radians(i * 22.5 + 5)
        wedge = [(cx, cy), (cx + 400 * math.cos(a0), cy + 400 * math.sin(a0)),
                 (cx + 400 * math.cos(a1), cy + 400 * math.sin(a1))]
        cut = clip_convex(wedge, inner)
        if len(cut) >= 3:
            c.poly(cut, fill=c.rad([(0, "#FFF3B0", 0.35), (1, "#FFF3B0", 0)], cx, cy, 220, user=True))
    c.rect(9, 9, W - 18, H - 18, rx=21, stroke=WHITE, sw=2, op=0.3)
    # the caption's plate
    c.rect(22, H - 52, W - 44, 40, rx=20, fill=PANEL_DK, op=0.6)
    c.rect(22, H - 52, W - 44, 40, rx=20, stroke=WHITE, sw=2, op=0.25)
    for x, y, s in ((14, 168, 8), (W - 16, 160, 7), (W - 12, 20, 6)):
        c.poly(star_pts(x, y, s, s * 0.3, n=4), fill=WHITE, op=0.9)


sprite("ui/promo_frame", FRAME_W, FRAME_H, draw_promo_frame, UI)
sprite("ui/promo_bg", CARD_W, CARD_H, draw_promo_bg, UI)
