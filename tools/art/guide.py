"""What explains the game to a newcomer: the tip bubbles, their skip button, the ring that pulses
round a detonation button until it is first used, and the health bar over the figure."""

from .palette import *
from .draw import *
from .catalogue import UI, sprite, pivot_at


def draw_tip(c, w, h):
    # A dark plate with a bright rim: it reads over every background and never looks like a button.
    c.rect(3, 5, w - 6, h - 8, rx=22, fill=INK, op=0.35)
    c.rect(2, 2, w - 4, h - 8, rx=22, fill=c.lin([(0, PANEL_HI), (1, PANEL_DK)]), stroke=YELLOW, sw=U_LINE)


def draw_tip_skip(c):  # 170 x 56: a quiet pill, clearly smaller than the game's own buttons
    c.rect(2, 2, 166, 52, rx=26, fill=WHITE, op=0.18, stroke=WHITE, sw=3)


def draw_pulse_ring(c):  # 130 x 130: a glowing ring laid round a 110 px button
    c.circle(65, 65, 60, fill="none", stroke=YELLOW, sw=10, op=0.9)
    c.circle(65, 65, 60, fill="none", stroke=WHITE, sw=3)


def draw_health_back(c):  # 120 x 22: the empty bar with its outline
    c.rect(2, 2, 116, 18, rx=9, fill=INK, op=0.75, stroke=WHITE, sw=2.5)


def draw_health_fill(c):  # 110 x 12, white: the game tints it from green to red
    c.rect(0, 0, 110, 12, rx=6, fill=WHITE)
    c.rect(4, 2, 102, 3.5, rx=1.75, fill="#FFFFFF", op=0.6)


sprite("ui/tip", 480, 160, lambda c: draw_tip(c, 480, 160), UI)
sprite("ui/tip_item", 440, 104, lambda c: draw_tip(c, 440, 104), UI)
sprite("ui/tip_skip", 170, 56, draw_tip_skip, UI)
sprite("ui/pulse_ring", 130, 130, draw_pulse_ring, UI)
sprite("effects/health_back", 120, 22, draw_health_back, pivot_at(120, 22, 0, 11))
sprite("effects/health_fill", 110, 12, draw_health_fill, pivot_at(110, 12, 0, 6))
