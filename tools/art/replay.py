"""The kill cam's sprites: the gift panel's Replay and Share clip buttons and the "REPLAY" badge shown over a replay."""

from .palette import *
from .draw import *
from .catalogue import UI, sprite
from .toolbar import icon_replay


def draw_button_replay(c):
    # Next's pill in blue: the turning-back arrow on the left, the word (a UIText) on the right.
    cy = pill_button(c, 0, 0, 240, 90, BLUE_HI, BLUE, BLUE_DK, r=30)
    with c.at(52, cy, 0.62, stroke=1):
        icon_replay(c)


def icon_share(c):
    # The tray with an arrow leaving it upwards: what every phone's share sheet shows.
    c.path("M -22 -2 L -22 24 L 22 24 L 22 -2", stroke=INK, sw=U_LINE + 8)
    c.path("M -22 -2 L -22 24 L 22 24 L 22 -2", stroke=WHITE, sw=8)
    c.path("M 0 12 L 0 -26", stroke=INK, sw=U_LINE + 8)
    c.path("M 0 12 L 0 -26", stroke=WHITE, sw=8)
    c.path("M -15 -14 L 0 -30 L 15 -14 Z", fill=WHITE, stroke=INK, sw=U_LINE)


def draw_button_share_clip(c):
    # Replay's pill in purple: the share arrow on the left, the word (a UIText) on the right.
    cy = pill_button(c, 0, 0, 240, 90, PURPLE_HI, PURPLE, PURPLE_DK, r=30)
    with c.at(52, cy, 0.62, stroke=1):
        icon_share(c)


def draw_replay_badge(c):
    W, H = 360, 96
    c.rect(2, 2, W - 4, H - 4, rx=46, fill=c.lin([(0, PANEL_HI), (1, PANEL_DK)]), stroke=INK, sw=U_LINE)
    c.rect(14, 9, W - 28, 28, rx=14, fill=WHITE, op=0.12)
    c.rect(9, 9, W - 18, H - 18, rx=39, stroke=WHITE, sw=2, op=0.25)
    # the recording light, with its glow; the word goes right of it
    c.circle(52, H / 2, 26, fill=c.rad([(0, RED, 0.55), (1, RED, 0)], 52, H / 2, 26, user=True))
    c.circle(52, H / 2, 15, fill=c.lin([(0, "#FF8A8E"), (1, RED_DK)]), stroke=INK, sw=U_LINE)
    c.circle(47, H / 2 - 5, 4, fill=WHITE, op=0.7)


sprite("ui/button_replay", 240, 90, draw_button_replay, UI)
sprite("ui/button_share_clip", 240, 90, draw_button_share_clip, UI)
sprite("ui/replay_badge", 360, 96, draw_replay_badge, UI)
