"""The figure's body parts (plain and the bruised "rana" set).

Parts are rounded capsules filling their sprite, outlined at 3 px, shaded
from a white top-left to a cool grey bottom-right."""

import math
import random

from .palette import *
from .draw import *
from .catalogue import sprite


def skin_grad(c):
    return c.lin([(0, WHITE), (0.35, SKIN_HI), (1, SKIN_SH)], 0, 0, 1, 0)


def capsule(c, w, h, **st):
    c.rect(1.5, 1.5, w - 3, h - 3, rx=(w - 3) / 2, **st)


def limb(c, w, h):
    capsule(c, w, h, fill=skin_grad(c), stroke=INK, sw=W_LINE)
    # a soft gloss streak down the lit side
    gl = max(1.4, w * 0.1)
    c.rect(w * 0.26, w * 0.5 + 1, gl, h - w - 2, rx=gl / 2, fill=WHITE, op=0.9)


def draw_head_base(c):
    g = c.rad([(0, WHITE), (0.55, SKIN_HI), (1, SKIN_SH)], cx=0.4, cy=0.35, r=0.62, fx=0.34, fy=0.26)
    c.circle(25, 25, 23, fill=g, stroke=INK, sw=W_LINE)
    c.ellipse(15.5, 11.5, 4.2, 2.4, fill=WHITE, op=0.95)
    c.ellipse(11.5, 31, 3.8, 2.3, fill=BLUSH, op=0.6)
    c.ellipse(38.5, 31, 3.8, 2.3, fill=BLUSH, op=0.6)


def draw_head_normal(c):
    draw_head_base(c)
    for x in (18, 32):
        c.ellipse(x, 23.5, 3.3, 4.7, fill=INK)
        c.circle(x + 1.1, 21.6, 1.35, fill=WHITE)
    c.path("M 13.5 15.6 Q 17.5 13.2 21.5 15", stroke=INK, sw=2)
    c.path("M 28.5 15 Q 32.5 13.2 36.5 15.6", stroke=INK, sw=2)
    c.path("M 20.5 32.5 Q 25 37.5 29.5 32.5", stroke=INK, sw=2.5)


def draw_head_closed(c):
    draw_head_base(c)
    # squeezed shut, brows up in the middle, a wobbly frown
    c.path("M 13.5 24.5 Q 18 20.5 22.5 24.5", stroke=INK, sw=2.5)
    c.path("M 27.5 24.5 Q 32 20.5 36.5 24.5", stroke=INK, sw=2.5)
    c.path("M 14 14.5 Q 18 14.5 21.5 12.2", stroke=INK, sw=2)
    c.path("M 28.5 12.2 Q 32 14.5 36 14.5", stroke=INK, sw=2)
    c.path("M 19.5 35.5 Q 22 32.5 25 34.5 Q 28 36.5 30.5 33.5", stroke=INK, sw=2.5)


def draw_body(c):
    limb(c, 22, 80)


def draw_thigh(c):
    limb(c, 16, 50)


def draw_upperarm(c):
    limb(c, 13, 42)


def shoe_d(w, top):
    r = (w - 3) / 2
    cy = 50 - 1.5 - r
    return f"M 1.5 {top} H {w - 1.5} V {cy} A {r} {r} 0 0 1 1.5 {cy} Z"


def draw_shin(c):
    limb(c, 15, 50)
    # sneaker: red cap with a white sole line
    c.path(shoe_d(15, 36), fill=c.lin([(0, "#FF7A7E"), (1, RED_DK)], 0, 0, 1, 0), stroke=INK, sw=W_LINE)
    c.line(4.2, 44.6, 10.8, 44.6, stroke=WHITE, sw=1.8)
    c.circle(5, 39.5, 1, fill=WHITE, op=0.8)


def draw_forearm(c):
    # arm and hand share one outline
    union(c, [lambda **s: c.rect(2.5, 1.5, 7, 34, rx=3.5, **s), lambda **s: c.circle(6, 36, 4.5, **s)],
          SKIN_HI, sw=W_LINE / 2)
    c.rect(2.5, 1.5, 7, 34, rx=3.5, fill=skin_grad(c))
    c.circle(6, 36, 4.5, fill=c.rad([(0, WHITE), (1, SKIN_SH)], cx=0.35, cy=0.3, r=0.8))
    c.path("M 3.6 33.5 Q 6 35 8.4 33.5", stroke=SKIN_SH, sw=1)


# ---------------------------------------------------------------- bruises

BRUISE_RIM = "#C03A6E"
BRUISE_MID = "#9A2F74"
BRUISE_CORE = "#6B2466"
SCRATCH_DK = "#9E1B32"
SCRATCH = "#E8475C"


class BruiseCheck:
    """Collects every bruise point and fails if one leaves the part's fill."""

    def __init__(self, inside):
        self.inside = inside

    def check(self, pts, what):
        for p in pts:
            if not self.inside(p):
                raise SystemExit(f"bruise {what} leaves its part at {p}")


def bruise(c, chk, cx, cy, r, seed, sx=1.0, sy=1.0):
    rng = random.Random(seed)
    outer = blob_pts(cx, cy, r, rng, n=7, jitter=0.22, sx=sx, sy=sy)
    chk.check(catmull_closed(outer), "blotch")
    c.path(smooth_path(outer), fill=BRUISE_RIM)
    mid = blob_pts(cx + r * 0.08, cy + r * 0.05, r * 0.68, rng, n=6, jitter=0.2, sx=sx, sy=sy)
    c.path(smooth_path(mid), fill=BRUISE_MID)
    core = blob_pts(cx + r * 0.12, cy + r * 0.1, r * 0.36, rng, n=5, jitter=0.2, sx=sx, sy=sy)
    c.path(smooth_path(core), fill=BRUISE_CORE)


def scratches(c, chk, x, y, length, angle, n, gap, width=1.8):
    for i in range(n):
        ox, oy = rot_pt(0, i * gap, angle)
        dx, dy = rot_pt(length, 0, angle)
        a = (x + ox, y + oy)
        b = (x + ox + dx, y + oy + dy)
        chk.check([a, b], "scratch")
        mx, my = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2
        nx, ny = rot_pt(0, -0.8, angle)
        d = f"M {a[0]} {a[1]} Q {mx + nx} {my + ny} {b[0]} {b[1]}"
        c.path(d, stroke=SCRATCH_DK, sw=width)
        c.path(d, stroke=SCRATCH, sw=width * 0.45)


def capsule_check(w, h, margin=3.4):
    return BruiseCheck(lambda p: inside_capsule(p, w, h, margin))


def draw_rana_head(c):
    chk = BruiseCheck(lambda p: math.hypot(p[0] - 25, p[1] - 25) <= 20.5)
    # a shiner round the right eye, a bump on the brow, a scraped cheek
    c.ellipse(32.5, 23.5, 6.6, 7.6, stroke=BRUISE_RIM, sw=3.2)
    c.ellipse(32.8, 24.2, 6.2, 7, stroke=BRUISE_CORE, sw=1.2, op=0.9)
    chk.check(circle_poly(32.5, 23.5, 8.3), "shiner")
    bruise(c, chk, 15.5, 13.5, 4.6, 11)
    scratches(c, chk, 12, 31, 6.5, 25, 3, 2.3, width=1.6)


def draw_rana_body(c):
    chk = capsule_check(22, 80)
    bruise(c, chk, 8.8, 22, 4.6, 21, sy=1.15)
    bruise(c, chk, 13.5, 56, 4.2, 22)
    bruise(c, chk, 7.5, 67, 2.4, 23)
    scratches(c, chk, 7.5, 35, 8, 35, 3, 2.6)


def draw_rana_thigh(c):
    chk = capsule_check(16, 50)
    bruise(c, chk, 8.3, 19, 3.7, 31, sy=1.2)
    scratches(c, chk, 5.2, 32, 6, 40, 2, 2.5)


def draw_rana_shin(c):
    chk = capsule_check(15, 50)
    bruise(c, chk, 7.6, 13, 3.5, 41, sy=1.25)
    scratches(c, chk, 5.8, 23, 5.5, 35, 2, 2.5)


def draw_rana_upperarm(c):
    chk = capsule_check(13, 42, margin=3.2)
    bruise(c, chk, 6.5, 17, 2.4, 51, sy=1.3)
    scratches(c, chk, 6.4, 27, 3.2, 50, 2, 2.2, width=1.5)


def draw_rana_forearm(c):
    def inside(p):
        if p[1] > 31:
            return math.hypot(p[0] - 6, p[1] - 36) <= 3.3
        return 3.9 <= p[0] <= 8.1 and 4 <= p[1] <= 34

    chk = BruiseCheck(inside)
    bruise(c, chk, 6, 15, 1.6, 61, sy=2.2)
    scratches(c, chk, 4.2, 24, 3.3, 65, 1, 0, width=1.4)
    bruise(c, chk, 6.3, 36.3, 1.8, 62)


sprite("figure/head_normal", 50, 50, draw_head_normal)
sprite("figure/head_closed", 50, 50, draw_head_closed)
sprite("figure/body", 22, 80, draw_body)
sprite("figure/thigh", 16, 50, draw_thigh)
sprite("figure/shin", 15, 50, draw_shin)
sprite("figure/upperarm", 13, 42, draw_upperarm)
sprite("figure/forearm", 12, 42, draw_forearm)
sprite("figure/rana_head", 50, 50, draw_rana_head)
sprite("figure/rana_body", 22, 80, draw_rana_body)
sprite("figure/rana_thigh", 16, 50, draw_rana_thigh)
sprite("figure/rana_shin", 15, 50, draw_rana_shin)
sprite("figure/rana_upperarm", 13, 42, draw_rana_upperarm)
sprite("figure/rana_forearm", 12, 42, draw_rana_forearm)
