"""UI additions: the time-control and other toolbar buttons, the price tag under a lock,
the veil of a locked slot, the selected-tab highlight and the inventory item slots' frame
for the shop pages."""

import math

from .palette import *
from .draw import *
from .catalogue import UI, sprite
from .icons import icon_coin, icon_pause, icon_play
from .ui import toolbar


def white_tube(c, d, width=12):
    """A white stroke with the 4 px ink edge: the line icons' pen."""
    tube(c, lambda **s: c.path(d, **s), width, WHITE)


def arrow_head(c, x, y, deg, size=16):
    pts = [rot_pt(x + px * size, y + py * size, deg, x, y) for px, py in ((1.1, 0), (-0.5, -0.95), (-0.5, 0.95))]
    rounded_poly(c, pts, WHITE, 3)


def icon_undo(c):
    white_tube(c, "M -24 -6 L 14 -6 A 20 20 0 0 1 14 34 L -6 34")
    arrow_head(c, -28, -6, 180, 18)


def ring_arrow(c, r, a0, a1, cx=0.0, cy=0.0, width=12, head=17):
    """A clockwise arc from a0 to a1 degrees with the arrow head at its end."""
    p0 = (cx + r * math.cos(math.radians(a0)), cy + r * math.sin(math.radians(a0)))
    p1 = (cx + r * math.cos(math.radians(a1)), cy + r * math.sin(math.radians(a1)))
    large = 1 if (a1 - a0) % 360 > 180 else 0
    white_tube(c, f"M {p0[0]} {p0[1]} A {r} {r} 0 {large} 1 {p1[0]} {p1[1]}", width)
    arrow_head(c, p1[0], p1[1], a1 + 90, head)


def icon_replay(c):
    with c.at(0, 4, sx=-1, sy=1):  # turning back: anticlockwise
        ring_arrow(c, 30, -40, 235, head=14)


def icon_recall(c):
    # the figure's head, and an arrow swinging round to bring it back
    c.circle(0, 6, 19, fill=c.rad([(0, WHITE), (1, SKIN_SH)], cx=0.4, cy=0.35), stroke=INK, sw=U_LINE)
    c.circle(-7, 3, 2.6, fill=INK)
    c.circle(7, 3, 2.6, fill=INK)
    c.path("M -7 13 Q 0 18 7 13", stroke=INK, sw=3)
    ring_arrow(c, 36, -20, 200, cy=6, width=9, head=14)


def icon_step(c):
    with c.at(-8, 0, 0.85):
        icon_play(c)
    c.rect(22, -26, 14, 52, rx=5, fill=WHITE, stroke=INK, sw=U_LINE)


def icon_continue(c):
    for x in (-14, 12):
        with c.at(x, 0, 0.7):
            icon_play(c)


def icon_gear(c):
    pts = []
    teeth = 8
    for i in range(teeth * 4):
        a = math.tau * i / (teeth * 4)
        r = 40 if (i % 4) in (1, 2) else 30
        pts.append((r * math.cos(a + math.pi / teeth / 4), r * math.sin(a + math.pi / teeth / 4)))
    rounded_poly(c, pts, c.lin([(0, WHITE), (1, "#C9D3DE")]), 2.5)
    c.circle(0, 0, 12, fill=BLUE, stroke=INK, sw=U_LINE)
    c.path("M -22 -14 A 26 26 0 0 1 -8 -25", stroke=WHITE, sw=4, op=0.8)


def glyph(c, d, width=9):
    """A stroked character (digits, slash, times) in the icons' pen."""
    tube(c, lambda **s: c.path(d, **s), width, WHITE, lw=3)


def icon_speed(c, which):
    # a speedometer arc with the needle, and the factor written under it
    tube(c, lambda **s: c.path("M -34 4 A 34 34 0 0 1 34 4", **s), 8, "#D6DEEA", lw=3)
    angle = {"1": -30, "2": -90, "4": -150}[which]
    nx, ny = rot_pt(26, 0, angle)
    tube(c, lambda **s: c.line(0, 4, nx, ny + 4, **s), 6, YELLOW, lw=3)
    c.circle(0, 4, 6, fill=RED, stroke=INK, sw=3)
    if which == "1":
        glyph(c, "M -8 24 L -2 20 L -2 42")
        glyph(c, "M 8 28 L 20 42 M 20 28 L 8 42", 7)
    else:
        glyph(c, "M -20 24 L -15 21 L -15 42", 7)
        glyph(c, "M 6 20 L -6 44", 6)
        if which == "2":
            glyph(c, "M 8 26 Q 12 20 18 22 Q 23 25 19 31 L 9 41 L 22 41", 7)
        else:
            glyph(c, "M 19 41 L 19 21 L 8 34 L 24 34", 7)


def draw_price_tag(c):  # 120 x 40: sits under the lock; the game writes the price to the right of the coin
    c.rect(2, 2, 116, 36, rx=18, fill=c.lin([(0, PANEL_HI), (1, PANEL_DK)]), stroke=INK, sw=U_LINE - 1)
    c.rect(10, 6, 100, 10, rx=5, fill=WHITE, op=0.12)
    with c.at(21, 20, 0.3, stroke=1):
        icon_coin(c, 46)


def draw_slot_locked(c):  # 110 x 110: dims a locked slot (laid over it, under the lock)
    c.rect(4, 4, 102, 102, rx=20, fill=PANEL_DK, op=0.45)
    for x in range(-110, 110, 22):
        band = [(x, 110), (x + 8, 110), (x + 118, 0), (x + 110, 0)]
        cut = clip_convex(band, rrect_poly(6, 6, 98, 98, 18))
        if len(cut) >= 3:
            c.poly(cut, fill=WHITE, op=0.06)


def draw_tab_selected(c):  # 96 x 72, laid over the shown page's tab
    c.path("M 3 70 V 21 A 18 18 0 0 1 21 3 H 75 A 18 18 0 0 1 93 21 V 70", stroke=YELLOW, sw=6)
    c.path("M 7 70 V 22 A 14 14 0 0 1 21 8 H 75 A 14 14 0 0 1 89 22 V 70", stroke=WHITE, sw=1.5, op=0.8)
    c.rect(30, 64, 36, 6, rx=3, fill=YELLOW, stroke=INK, sw=2)


def draw_slot_selected(c):  # 110 x 110, the shop's chosen armor or background
    c.rect(3, 3, 104, 104, rx=22, stroke=YELLOW, sw=6)
    c.rect(8, 8, 94, 94, rx=18, stroke=WHITE, sw=1.5, op=0.8)
    c.circle(92, 18, 13, fill=GREEN, stroke=INK, sw=3)
    c.path("M 86 18 L 90.5 23 L 98 13.5", stroke=WHITE, sw=3.5)


BUTTONS = [  # name, icon drawing, face
    ("recall", icon_recall, "blue"),
    ("pause", lambda c: icon_pause(c, h=56, gap=12, w=17), "blue"),
    ("play", lambda c: icon_play(c), "blue"),
    ("step", icon_step, "blue"),
    ("slow_1x", lambda c: icon_speed(c, "1"), "blue"),
    ("slow_half", lambda c: icon_speed(c, "2"), "on"),
    ("slow_quarter", lambda c: icon_speed(c, "4"), "on"),
    ("undo", icon_undo, "blue"),
    ("settings", icon_gear, "blue"),
    ("replay", icon_replay, "blue"),
    ("continue", icon_continue, "green"),
]

for _name, _fn, _face in BUTTONS:
    sprite(f"ui/toolbar_{_name}", 96, 96, lambda c, f=_fn, face=_face: toolbar(c, f, face=face), UI)
sprite("ui/price_tag", 120, 40, draw_price_tag, UI)
sprite("ui/slot_locked", 110, 110, draw_slot_locked, UI)
sprite("ui/tab_selected", 96, 72, draw_tab_selected, UI)
sprite("ui/slot_selected", 110, 110, draw_slot_selected, UI)


# The clear-one-kind panel, in three pieces so its height can follow the rows of cells: the top
# with the title plate, a middle band that stretches (the same all the way down), the bottom.
KINDS_W = 800
KINDS_FILL = "#3A3588"  # where the top's gradient ends: the band and the bottom are flat


def draw_kinds_top(c):  # 800 x 110
    W, H = KINDS_W, 110
    c.path(f"M 2 {H} V 36 A 34 34 0 0 1 36 2 H {W - 36} A 34 34 0 0 1 {W - 2} 36 V {H} Z",
           fill=c.lin([(0, PANEL_HI), (1, KINDS_FILL)]))
    c.path(f"M 2 {H} V 36 A 34 34 0 0 1 36 2 H {W - 36} A 34 34 0 0 1 {W - 2} 36 V {H}", stroke=INK, sw=U_LINE)
    c.path(f"M 12 {H} V 40 A 26 26 0 0 1 38 12 H {W - 38} A 26 26 0 0 1 {W - 12} 40 V {H}", stroke=YELLOW, sw=4)
    # the title's plate, and a seam under it
    c.rect(190, 26, 420, 62, rx=26, fill=PANEL_DK, op=0.6)
    c.rect(190, 26, 420, 62, rx=26, stroke=WHITE, sw=2, op=0.25)
    c.rect(40, 20, W - 80, 8, rx=4, fill=WHITE, op=0.14)
    c.rect(30, H - 6, W - 60, 2, fill=WHITE, op=0.12)


def draw_kinds_band(c):  # 800 x 20, stretched to any height
    W, H = KINDS_W, 20
    c.rect(0, 0, W, H, fill=KINDS_FILL)
    c.rect(0, 0, 4, H, fill=INK)
    c.rect(W - 4, 0, 4, H, fill=INK)
    c.rect(10, 0, 4, H, fill=YELLOW)
    c.rect(W - 14, 0, 4, H, fill=YELLOW)


def draw_kinds_bottom(c):  # 800 x 50
    W = KINDS_W
    c.path(f"M 2 0 V 14 A 34 34 0 0 0 36 48 H {W - 36} A 34 34 0 0 0 {W - 2} 14 V 0 Z", fill=KINDS_FILL)
    c.path(f"M 2 0 V 14 A 34 34 0 0 0 36 48 H {W - 36} A 34 34 0 0 0 {W - 2} 14 V 0", stroke=INK, sw=U_LINE)
    c.path(f"M 12 0 V 12 A 26 26 0 0 0 38 38 H {W - 38} A 26 26 0 0 0 {W - 12} 12 V 0", stroke=YELLOW, sw=4)


def draw_count_badge(c):  # 64 x 34: how many of a kind, the count written on it in ink
    c.rect(2, 2, 60, 30, rx=15, fill=c.lin([(0, YELLOW_HI), (1, YELLOW)]), stroke=INK, sw=U_LINE - 1)
    c.rect(10, 6, 44, 6, rx=3, fill=WHITE, op=0.6)


def draw_panel_close(c):  # 72 x 72: closes a panel
    c.circle(36, 38, 32, fill=INK, op=0.3)
    c.circle(36, 35, 31, fill=c.lin([(0, "#FF8A8E"), (1, RED_DK)]), stroke=INK, sw=U_LINE)
    # both bars' ink first, then both fills, so the cross reads as one shape
    for a in (45, -45):
        with c.at(36, 35, rot=a):
            c.rect(-18.5, -7.5, 37, 15, rx=7.5, fill=INK)
    for a in (45, -45):
        with c.at(36, 35, rot=a):
            c.rect(-16, -5, 32, 10, rx=5, fill=WHITE)
    c.path("M 16 26 A 22 22 0 0 1 28 14", stroke=WHITE, sw=4, op=0.7)


sprite("ui/kinds_top", KINDS_W, 110, draw_kinds_top, UI)
sprite("ui/kinds_band", KINDS_W, 20, draw_kinds_band, UI)
sprite("ui/kinds_bottom", KINDS_W, 50, draw_kinds_bottom, UI)
sprite("ui/count_badge", 64, 34, draw_count_badge, UI)
sprite("ui/panel_close", 72, 72, draw_panel_close, UI)
