"""The saved-sandbox UI: the Continue button, the saves button and the panel of three named saves
with its rows and their Save and Load buttons. Texts are the game's (UIText over the art)."""

from .palette import *
from .draw import *
from .catalogue import UI, sprite
from .icons import icon_play
from .toolbar import toolbar


def icon_floppy(c):
    """A floppy disk: the sign for saves everywhere."""
    c.path("M -32 -36 H 22 L 36 -22 V 32 A 4 4 0 0 1 32 36 H -32 A 4 4 0 0 1 -36 32 V -32 A 4 4 0 0 1 -32 -36 Z",
           fill=c.lin([(0, "#F4F6FF"), (1, "#C9D2F2")]), stroke=INK, sw=U_LINE)
    # the shutter, with its window
    c.rect(-20, -36, 38, 24, rx=3, fill=STEEL, stroke=INK, sw=3)
    c.rect(4, -32, 9, 16, rx=2, fill=INK_SOFT)
    # the label
    c.rect(-24, 2, 48, 30, rx=4, fill=WHITE, stroke=INK, sw=3)
    for y in (11, 19):
        c.line(-16, y, 16, y, stroke=BLUE, sw=3)


def draw_button_continue(c):  # 260 x 92: the icon on the left, the game writes "Continue" beside it
    cy = pill_button(c, 0, 0, 260, 92, GREEN_HI, GREEN, GREEN_DK, r=32)
    c.circle(46, cy, 27, fill=c.lin([(0, "#FFFFFF"), (1, "#DDF7D3")]), stroke=INK, sw=3)
    with c.at(49, cy, 0.5, stroke=1.4):
        icon_play(c, GREEN)


def small_button(w, h, light, mid, dark):
    def draw(c):
        pill_button(c, 0, 0, w, h, light, mid, dark, r=22, depth=6)
    return draw


def draw_save_panel(c):  # 760 x 480, a card like the gift panel's in the toolbar's colours
    W, H = 760, 480
    c.rect(2, 2, W - 4, H - 4, rx=40, fill=c.lin([(0, PANEL_HI), (1, PANEL_DK)]), stroke=INK, sw=U_LINE)
    inner = rrect_poly(16, 16, W - 32, H - 32, 28)
    for x in range(-300, W + 300, 72):
        band = [(x, H), (x + 26, H), (x + 26 + 180, 0), (x + 180, 0)]
        cut = clip_convex(band, inner)
        if len(cut) >= 3:
            c.poly(cut, fill=WHITE, op=0.035)
    c.rect(12, 12, W - 24, H - 24, rx=30, stroke=YELLOW, sw=4)
    c.rect(18, 18, W - 36, H - 36, rx=25, stroke=WHITE, sw=1.5, op=0.35)
    # the title's ribbon
    c.rect(W / 2 - 150, 26, 300, 60, rx=30, fill=PANEL_DK, op=0.6)
    with c.at(W / 2 - 112, 56, 0.5, stroke=1.6):
        icon_floppy(c)


def draw_save_row(c):  # 680 x 112: one slot; name and details on the left, the buttons on the right
    W, H = 680, 112
    c.rect(2, 2, W - 4, H - 4, rx=24, fill=PANEL_DK, op=0.7, stroke=INK, sw=3)
    c.rect(8, 8, W - 16, H - 16, rx=19, stroke=WHITE, sw=1.5, op=0.22)
    c.rect(18, 10, W - 36, 16, rx=8, fill=WHITE, op=0.06)


sprite("ui/toolbar_saves", 96, 96, lambda c: toolbar(c, icon_floppy), UI)
sprite("ui/button_continue", 260, 92, draw_button_continue, UI)
sprite("ui/button_save", 150, 64, small_button(150, 64, GREEN_HI, GREEN, GREEN_DK), UI)
sprite("ui/button_load", 150, 64, small_button(150, 64, BLUE_HI, BLUE, BLUE_DK), UI)
# The saves panel's Share (the sandbox as a link): the kill cam's Share clip colour.
sprite("ui/button_share", 170, 64, small_button(170, 64, PURPLE_HI, PURPLE, PURPLE_DK), UI)
sprite("ui/save_panel", 760, 480, draw_save_panel, UI)
sprite("ui/save_row", 680, 112, draw_save_row, UI)
