"""Inventory page 5, machines and electric appliances: the fan (stand and spinning blades),
the spinner (post and a bar that turns about the vertical), the tesla coil with its arc
and spark, the toaster (idle and popped); and the trash bin of the play screen."""

import random

from .palette import *
from .draw import *
from .catalogue import UI, pivot_at, sprite

L = W_LINE
COPPER = "#E08A4A"
COPPER_DK = "#9A4A1E"
ARC = "#8FF0FF"

FAN_HUB = (50, 46)  # where the blades sit on the fan body


def draw_fan_body(c):  # 100 x 140
    c.path("M 16 136 Q 16 122 30 120 L 70 120 Q 84 122 84 136 Z", fill=c.lin([(0, BLUE_HI), (1, BLUE_DK)]),
           stroke=INK, sw=L)  # base
    c.circle(66, 128, 3, fill=RED, stroke=INK, sw=1.4)
    c.circle(56, 128, 3, fill=WHITE, stroke=INK, sw=1.4)
    c.rect(44, 84, 12, 38, rx=4, fill=steel_fill(c, True), stroke=INK, sw=L)  # neck
    c.circle(*FAN_HUB, 44, stroke=INK, sw=8)  # guard ring
    c.circle(*FAN_HUB, 44, stroke=BLUE, sw=4)
    c.circle(*FAN_HUB, 44, stroke=WHITE, sw=1.2, op=0.6)
    for a in (0, 90, 180, 270):  # spokes of the guard behind the blades
        x, y = rot_pt(FAN_HUB[0] + 42, FAN_HUB[1], a, *FAN_HUB)
        c.line(FAN_HUB[0], FAN_HUB[1], x, y, stroke=INK_SOFT, sw=2, op=0.6)
    c.circle(*FAN_HUB, 12, fill=dark_metal(c), stroke=INK, sw=L)  # motor behind the hub


def draw_fan_blades(c):  # 84 x 84, turns about its centre
    for k in range(4):
        with c.at(42, 42, rot=k * 90 + 20):
            c.path("M 4 -6 Q 18 -20 34 -12 Q 40 -4 34 4 Q 20 10 4 6 Z",
                   fill=c.lin([(0, "#FFE27A"), (0.6, YELLOW), (1, GOLD_DK)]), stroke=INK, sw=L)
            c.path("M 10 -6 Q 20 -13 30 -10", stroke=WHITE, sw=2, op=0.6)
    c.circle(42, 42, 10, fill=c.rad([(0, WHITE), (0.5, RED), (1, RED_DK)], cx=0.4, cy=0.35), stroke=INK, sw=L)
    c.circle(39, 39, 2.4, fill=WHITE)


def draw_spinner_post(c):  # 40 x 130, the bar turns on its top
    c.path("M 4 126 Q 4 114 14 112 L 26 112 Q 36 114 36 126 Z", fill=c.lin([(0, "#B08CFF"), (1, PURPLE_DK)]),
           stroke=INK, sw=L)
    c.rect(14, 12, 12, 102, rx=4, fill=steel_fill(c, True), stroke=INK, sw=L)
    for y in (40, 70, 100):
        c.line(14, y, 26, y, stroke=INK, sw=1.4, op=0.4)
    c.circle(20, 12, 8, fill=PURPLE, stroke=INK, sw=L)


def draw_spinner_bar(c):  # 180 x 32, turns about the vertical through its centre
    c.rect(3, 6, 174, 20, rx=10, fill=WHITE, stroke=INK, sw=L)
    clip = rrect_poly(4.5, 7.5, 171, 17, 8.5)
    for x in range(-10, 190, 24):
        band = [(x, 32), (x + 12, 32), (x + 24, 0), (x + 12, 0)]
        cut = clip_convex(band, clip)
        if len(cut) >= 3:
            c.poly(cut, fill=RED)
    c.rect(3, 6, 174, 20, rx=10, stroke=INK, sw=L)
    c.rect(14, 9, 150, 3, rx=1.5, fill=WHITE, op=0.55)
    c.circle(90, 16, 11, fill=c.rad([(0, "#FFE27A"), (1, GOLD_DK)]), stroke=INK, sw=L)
    c.circle(90, 16, 3.5, fill=INK)


TESLA_TOP = (40, 24)  # the ring's centre, where the arcs start


def draw_tesla(c):  # 80 x 170
    c.rect(6, 146, 68, 22, rx=4, fill=dark_metal(c), stroke=INK, sw=L)  # base
    c.rect(12, 152, 16, 8, rx=2, fill=YELLOW, stroke=INK, sw=1.6)
    c.path("M 17 158 L 20 153 L 20 156.5 L 23 154", stroke=INK, sw=1.2)
    c.circle(60, 156, 4, fill=RED, stroke=INK, sw=1.6)
    c.rect(22, 126, 36, 22, rx=3, fill="#3D4452", stroke=INK, sw=L)  # primary
    c.rect(26, 44, 28, 84, rx=4, fill=c.lin([(0, "#F5B37A"), (0.5, COPPER), (1, COPPER_DK)], 0, 0, 1, 0),
           stroke=INK, sw=L)  # secondary winding
    for y in range(50, 124, 5):
        c.line(27.5, y, 52.5, y + 1.5, stroke=COPPER_DK, sw=1.4)
    c.rect(30, 48, 3, 76, rx=1.5, fill=WHITE, op=0.55)
    c.rect(36, 36, 8, 10, fill=STEEL_DK, stroke=INK, sw=2)
    # the toroid on top
    c.ellipse(TESLA_TOP[0], TESLA_TOP[1] + 6, 36, 14, fill=c.lin([(0, STEEL_HI), (0.5, STEEL), (1, STEEL_DK)]),
              stroke=INK, sw=L)
    c.ellipse(TESLA_TOP[0], TESLA_TOP[1] + 2, 18, 5, fill="#5D6778", stroke=INK, sw=2)
    c.ellipse(TESLA_TOP[0] - 16, TESLA_TOP[1] + 2, 9, 3, fill=WHITE, op=0.75)
    c.circle(TESLA_TOP[0], TESLA_TOP[1] - 6, 7, fill=c.rad([(0, WHITE), (0.5, ARC), (1, TEAL)]), stroke=INK, sw=2)


def jag_points(rng, length, n, amp):
    pts = [(0.0, 0.0)]
    for i in range(1, n):
        pts.append((length * i / n + rng.uniform(-2, 2), rng.uniform(-amp, amp)))
    pts.append((length, 0.0))
    return pts


def fork_from(c, pts, i, reach, bend):
    """A short side bolt off point i, leaning away from the middle line."""
    fx, fy = pts[i]
    up = -1 if fy < 16 else 1
    fork = [(fx, fy), (fx + reach * 0.5, fy - up * bend), (fx + reach, fy - up * (bend - 2))]
    c.poly(fork, closed=False, stroke=ARC, sw=3.6)
    c.poly(fork, closed=False, stroke=WHITE, sw=1.4)


def draw_arc(c, seed, jags=9, amp=9, forks=(0.5,), twin=False):
    """120 x 32: a jagged bolt from the left middle to the right middle. The four arcs of the
    tesla coil differ in their jags, their forks and a second, thinner strand."""
    rng = random.Random(seed)
    pts = [(x, 16 + y) for x, y in jag_points(rng, 120, jags, amp)]
    pts[0], pts[-1] = (3, 16), (117, 16)  # the round caps stay inside the box
    if twin:
        other = [(x, 16 + y * 0.8) for x, y in jag_points(rng, 120, jags + 3, amp * 0.7)]
        other[0], other[-1] = (3, 16), (117, 16)
        c.poly(other, closed=False, stroke=TEAL, sw=7, op=0.35)
        c.poly(other, closed=False, stroke=ARC, sw=3)
        c.poly(other, closed=False, stroke=WHITE, sw=1.2)
    c.poly(pts, closed=False, stroke=TEAL, sw=11, op=0.4)
    c.poly(pts, closed=False, stroke=ARC, sw=6)
    c.poly(pts, closed=False, stroke=WHITE, sw=2.4)
    for at in forks:
        fork_from(c, pts, max(1, min(len(pts) - 2, int(len(pts) * at))), 16, 7)


def draw_spark(c):  # 48 x 48
    c.circle(24, 24, 22, fill=c.rad([(0, ARC, 0.7), (1, ARC, 0)]))
    c.poly(star_pts(24, 24, 20, 6, 6, rot=-90), fill=ARC, stroke=TEAL, sw=1.6)
    c.poly(star_pts(24, 24, 12, 4, 6, rot=-60), fill=WHITE)
    c.circle(24, 24, 4.5, fill=WHITE)


def draw_toaster(c, popped):  # 108 x 100: the body fills the lower 76 px, the toast rises into the top
    if popped:
        for x, lift in ((24, 0), (56, 5)):
            with c.at(x, 9 + lift):
                c.path("M 0 34 L 0 4 Q 0 -6 10 -6 Q 14 -10 20 -6 Q 30 -6 30 4 L 30 34 Z",
                       fill=c.lin([(0, "#F2C77E"), (1, "#C98A3E")]), stroke=INK, sw=L)
                c.path("M 4 30 L 4 6 Q 4 -1 11 -1 Q 15 -4 19 -1 Q 26 -1 26 6 L 26 30", fill="#FFE7B5")
                c.circle(10, 10, 1.6, fill="#C98A3E")
                c.circle(18, 18, 1.4, fill="#C98A3E")
    c.rect(12, 92, 16, 6, rx=2, fill="#2F3642", stroke=INK, sw=2)  # feet
    c.rect(80, 92, 16, 6, rx=2, fill="#2F3642", stroke=INK, sw=2)
    c.path("M 6 44 Q 6 26 26 26 L 82 26 Q 102 26 102 44 L 102 88 Q 102 94 96 94 L 12 94 Q 6 94 6 88 Z",
           fill=c.lin([(0, STEEL_HI), (0.35, STEEL), (0.75, "#A3AFBD"), (1, STEEL_DK)], 0, 0, 1, 0), stroke=INK, sw=L)
    c.rect(6, 62, 96, 14, fill=c.lin([(0, RED), (1, RED_DK)]))  # band
    c.rect(6, 62, 96, 14, stroke=INK, sw=2.4)
    for x in (24, 56):
        c.rect(x, 28, 30, 7, rx=3.5, fill="#1F232C", stroke=INK, sw=2)  # slots
    shine(c, 12, 34, 5, 24, 0.8)
    c.rect(98, 40 if not popped else 30, 8, 8, rx=2, fill=INK)  # lever on the side
    c.rect(92, 44 if not popped else 34, 14, 6, rx=3, fill=c.lin([(0, "#5D6778"), (1, "#2F3642")]), stroke=INK,
           sw=2)
    c.circle(40, 84, 4, fill=WHITE, stroke=INK, sw=1.6)
    c.line(40, 84, 42, 81.5, stroke=INK, sw=1.4)


def draw_bin(c, opened):  # 100 x 136
    with c.at(0, 16):
        bin_at(c, opened)


def bin_at(c, opened):
    c.path("M 14 40 L 86 40 L 78 116 Q 77 118 74 118 L 26 118 Q 23 118 22 116 Z",
           fill=c.lin([(0, "#7FD1A4"), (0.5, "#3DA870"), (1, "#23774A")], 0, 0, 1, 0), stroke=INK, sw=L)
    for x in (32, 50, 68):
        c.path(f"M {x} 50 L {x + (x - 50) * 0.08} 108", stroke="#1E5E3A", sw=4)
        c.path(f"M {x - 2.4} 50 L {x - 2.4 + (x - 50) * 0.08} 108", stroke=WHITE, sw=1.2, op=0.35)
    if opened:
        c.rect(12, 34, 76, 10, rx=4, fill="#1E5E3A", stroke=INK, sw=L)  # dark rim of the open mouth
        with c.at(90, 38, rot=36):  # the lid swung up on its hinge
            c.rect(-80, -10, 80, 10, rx=4, fill=c.lin([(0, "#8BE0B2"), (1, "#2F8F5C")]), stroke=INK, sw=L)
            c.rect(-52, -16, 24, 7, rx=3, fill="#2F8F5C", stroke=INK, sw=2.4)
    else:
        c.rect(8, 30, 84, 12, rx=5, fill=c.lin([(0, "#8BE0B2"), (1, "#2F8F5C")]), stroke=INK, sw=L)
        c.rect(38, 22, 24, 10, rx=4, fill="#2F8F5C", stroke=INK, sw=2.4)
        shine(c, 14, 32.5, 50, 2.4, 0.55)


sprite("items/fan", 100, 140, draw_fan_body)
sprite("items/fan_blades", 84, 84, draw_fan_blades)
sprite("items/fan_icon", 96, 96, lambda c: fit_icon(c, lambda c: (draw_fan_body(c), _blades_on_body(c)), 100, 140),
       UI)
sprite("items/spinner_post", 40, 130, draw_spinner_post, pivot_at(40, 130, 20, 12))
sprite("items/spinner_bar", 180, 32, draw_spinner_bar)
sprite("items/spinner_icon", 96, 96, lambda c: fit_icon(c, _spinner_whole, 180, 130), UI)
# The origin sits one unit below the ball on top, where the arcs start.
sprite("items/tesla", 80, 170, draw_tesla, pivot_at(80, 170, TESLA_TOP[0], TESLA_TOP[1] - 6 + 100))
sprite("items/tesla_icon", 96, 96, lambda c: fit_icon(c, _tesla_with_arcs, 80, 170), UI)
sprite("effects/arc_1", 120, 32, lambda c: draw_arc(c, 5), pivot_at(120, 32, 0, 16))
sprite("effects/arc_2", 120, 32, lambda c: draw_arc(c, 9), pivot_at(120, 32, 0, 16))
sprite("effects/arc_3", 120, 32, lambda c: draw_arc(c, 13, jags=6, amp=11, forks=(0.34, 0.67)), pivot_at(120, 32, 0, 16))
sprite("effects/arc_4", 120, 32, lambda c: draw_arc(c, 21, jags=12, amp=7, forks=(), twin=True), pivot_at(120, 32, 0, 16))
sprite("effects/spark", 48, 48, draw_spark)
sprite("items/toaster", 108, 100, lambda c: draw_toaster(c, False), pivot_at(108, 100, 54, 60))
sprite("items/toaster_pop", 108, 100, lambda c: draw_toaster(c, True), pivot_at(108, 100, 54, 60))
sprite("items/toaster_icon", 96, 96, lambda c: fit_icon(c, lambda c: draw_toaster(c, True), 108, 100), UI)
sprite("world/bin", 100, 136, lambda c: draw_bin(c, True))
sprite("world/bin_closed", 100, 136, lambda c: draw_bin(c, False))


def _blades_on_body(c):
    with c.at(FAN_HUB[0] - 42, FAN_HUB[1] - 42):
        draw_fan_blades(c)


def _spinner_whole(c):
    with c.at(70, 0):
        draw_spinner_post(c)
    with c.at(0, -4):
        draw_spinner_bar(c)


def _tesla_with_arcs(c):
    draw_tesla(c)
    for rot, seed in ((-150, 3), (-30, 8)):
        with c.at(TESLA_TOP[0], TESLA_TOP[1] - 6, 0.42, rot=rot, stroke=0.6):
            with c.at(0, -16):
                draw_arc(c, seed)
