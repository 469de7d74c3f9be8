"""The play screen's toolbar: the button faces and their line icons (zoom, pan, delete all, the
inventory, recall, undo, settings, replay) and the time controls with the paused badge."""

import math

from .palette import *
from .draw import *
from .catalogue import UI, sprite
from .icons import *


def draw_toolbar_button(c, face="blue"):
    faces = {"blue": (BLUE_HI, BLUE, BLUE_DK), "on": ("#FFE27A", YELLOW, "#E08A0C"), "red": ("#FF8A8D", RED, RED_DK),
             "green": (GREEN_HI, GREEN, GREEN_DK)}
    light, mid, dark = faces[face]
    return pill_button(c, 0, 0, 96, 96, light, mid, dark, r=24, depth=7)


def toolbar(c, fn, face="blue", s=0.62, dy=0.0):
    cy = draw_toolbar_button(c, face)
    with c.at(48, cy + dy, s, stroke=1):
        fn(c)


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


def draw_paused(c):
    W, H = 400, 120
    c.rect(2, 2, W - 4, H - 4, rx=58, fill=c.lin([(0, PANEL_HI), (1, PANEL_DK)]), stroke=INK, sw=U_LINE)
    c.rect(14, 10, W - 28, 36, rx=18, fill=WHITE, op=0.12)
    c.rect(9, 9, W - 18, H - 18, rx=51, stroke=WHITE, sw=2, op=0.25)
    c.circle(W / 2, H / 2, 40, fill=c.lin([(0, BLUE_HI), (1, BLUE_DK)]), stroke=INK, sw=U_LINE)
    with c.at(W / 2, H / 2, 0.72, stroke=1):
        icon_pause(c, h=56, gap=12, w=17)
    for side in (-1, 1):
        for k in range(3):
            x = W / 2 + side * (80 + k * 34)
            c.circle(x, H / 2, 8 - k * 1.5, fill=WHITE, stroke=INK, sw=3, op=1 - k * 0.25)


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


sprite("ui/toolbar_zoom_in", 96, 96, lambda c: toolbar(c, lambda c: icon_magnifier(c, True)), UI)
sprite("ui/toolbar_zoom_out", 96, 96, lambda c: toolbar(c, lambda c: icon_magnifier(c, False)), UI)
sprite("ui/toolbar_move_off", 96, 96, lambda c: toolbar(c, icon_hand), UI)
sprite("ui/toolbar_move_on", 96, 96, lambda c: toolbar(c, icon_hand, face="on"), UI)
sprite("ui/toolbar_delete_all", 96, 96, lambda c: toolbar(c, icon_trash, face="red"), UI)
sprite("ui/toolbar_inventory", 96, 96, lambda c: toolbar(c, icon_arrow_down), UI)
for _name, _fn, _face in BUTTONS:
    sprite(f"ui/toolbar_{_name}", 96, 96, lambda c, f=_fn, face=_face: toolbar(c, f, face=face), UI)
sprite("ui/paused", 400, 120, draw_paused, UI)
