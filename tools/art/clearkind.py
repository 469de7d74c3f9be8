"""The clear-one-kind panel: its three stretchable pieces and the count badge of a kind."""

from .palette import *
from .draw import *
from .catalogue import UI, sprite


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


sprite("ui/kinds_top", KINDS_W, 110, draw_kinds_top, UI)
sprite("ui/kinds_band", KINDS_W, 20, draw_kinds_band, UI)
sprite("ui/kinds_bottom", KINDS_W, 50, draw_kinds_bottom, UI)
sprite("ui/count_badge", 64, 34, draw_count_badge, UI)
