"""Plain controls that several screens share: the round button and a panel's close button."""

from .palette import *
from .draw import *
from .catalogue import UI, sprite


def draw_button_round(c):
    round_button(c, 48, 48, 46, "#F4F6FF", "#C9D2F2", "#8E9BD0")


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


sprite("ui/button_round", 96, 96, draw_button_round, UI)
sprite("ui/panel_close", 72, 72, draw_panel_close, UI)
