"""The inventory panel and its shop: the panel, the seven page tabs, the item slots, the lock and
price tag of a locked item, and the marks of the shown page and the chosen armor or background."""

from .palette import *
from .draw import *
from .catalogue import UI, sprite
from .armor import badge_shield
from .icons import *


def draw_panel(c):
    W, H = 1280, 200
    c.rect(0, 0, W, H, fill=c.lin([(0, PANEL_HI), (1, PANEL_DK)]))
    for x in range(-200, W + 200, 64):
        band = [(x, H), (x + 24, H), (x + 24 + 120, 10), (x + 120, 10)]
        cut = clip_convex(band, [(0, 10), (W, 10), (W, H), (0, H)])
        if len(cut) >= 3:
            c.poly(cut, fill=WHITE, op=0.04)
    c.rect(0, 0, W, 6, fill=INK)
    c.rect(0, 6, W, 4, fill=WHITE, op=0.3)
    c.rect(0, 10, W, 14, fill=c.lin([(0, "#000000", 0.2), (1, "#000000", 0)]))


def tab(c, fn, s=0.6):
    c.path("M 2 70 V 20 A 18 18 0 0 1 20 2 H 76 A 18 18 0 0 1 94 20 V 70 Z",
           fill=c.lin([(0, "#F4F6FF"), (1, "#C9D2F2")]), stroke=INK, sw=U_LINE)
    c.rect(12, 8, 72, 8, rx=4, fill=WHITE, op=0.7)
    with c.at(48, 39, s, stroke=1):
        fn(c)


def icon_armor(c):
    with c.at(0, 2, 1.05):
        badge_shield(c)


def icon_picture(c):
    """A framed landscape: the backgrounds page."""
    c.rect(-44, -34, 88, 68, rx=8, fill=c.lin([(0, "#C9773B"), (1, "#7A3D16")]), stroke=INK, sw=U_LINE)
    c.rect(-34, -24, 68, 48, rx=3, fill=c.lin([(0, "#3E9BF2"), (1, "#CDEEFF")]), stroke=INK, sw=3)
    c.circle(16, -10, 7, fill=YELLOW, stroke=INK, sw=2.5)
    c.path("M -34 24 L -34 10 L -16 -6 L 0 10 L 10 2 L 34 20 L 34 24 Z", fill=GREEN, stroke=INK, sw=3)
    c.path("M -16 -6 L -10 0 L -16 2 L -22 0 Z", fill=WHITE)


def draw_slot(c):
    c.rect(2, 2, 106, 106, rx=22, fill=c.lin([(0, "#F4F6FF"), (1, "#C2CCEE")]), stroke=INK, sw=U_LINE)
    c.rect(12, 12, 86, 86, rx=14, fill=c.rad([(0, "#FFFFFF"), (1, "#DDE4FA")], cx=0.5, cy=0.42, r=0.7))
    c.rect(12, 12, 86, 86, rx=14, stroke="#8E9BD0", sw=2.5)
    c.rect(16, 14, 78, 8, rx=4, fill="#8E9BD0", op=0.25)


def draw_lock(c):
    with c.at(24, 23, 0.44, stroke=1):
        icon_padlock(c)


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


sprite("ui/panel", 1280, 200, draw_panel, UI)
# The inventory pages in order: firearms, hand tools, explosives and fire, heavy objects, machines and
# electric appliances, armor skins, backgrounds.
for _i, _fn in enumerate((icon_pistol, icon_knife, icon_bomb, icon_anvil, icon_lightning, icon_armor, icon_picture),
                         1):
    sprite(f"ui/tab_{_i}", 96, 72, lambda c, f=_fn: tab(c, f), UI)
sprite("ui/slot", 110, 110, draw_slot, UI)
sprite("ui/lock", 48, 48, draw_lock, UI)
sprite("ui/price_tag", 120, 40, draw_price_tag, UI)
sprite("ui/slot_locked", 110, 110, draw_slot_locked, UI)
sprite("ui/tab_selected", 96, 72, draw_tab_selected, UI)
sprite("ui/slot_selected", 110, 110, draw_slot_selected, UI)
