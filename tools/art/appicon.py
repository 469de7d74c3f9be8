"""The game's own icon: the figure waving on a sky tile, a punch star beside it.

Not a sprite of the game (nothing in assets/ draws it): tools/make_icons.py renders these to the
PNG files of the desktop package (hicolor sizes) and the web app (192/512 px, maskable, the iOS
home-screen icon). Drawn in a 512 x 512 box."""

from .palette import *
from .draw import *
from .armor import draw_mannequin

SIZE = 512


def _sky(c, x, y, w, h, rx):
    c.rect(x, y, w, h, rx=rx, fill=c.lin([(0, "#8FD8FF"), (0.55, BLUE), (1, BLUE_DK)]))
    # A soft sun behind the figure and a floor for it to stand on.
    c.circle(300, 210, 170, fill=WHITE, op=0.18)
    c.circle(300, 210, 110, fill=WHITE, op=0.18)


def _content(c):
    """The figure and the star, centred in the box; everything inside a circle of radius 200."""
    for i in range(5):
        c.ellipse(248, 418, 96 - 12 * i, 18 - 2.6 * i, fill=INK, op=0.12)
    c.path("M 96 420 Q 256 388 416 420 L 416 436 Q 256 404 96 436 Z", fill=GREEN_DK, op=0.55)
    s = 1.22
    # The figure's body centre is (0, 0) of its drawing; its feet are about 125 px below it.
    with c.at(248, 418 - 125 * s, s, stroke=1.6):
        draw_mannequin(c, 0, wave=True)
    # The punch: a yellow star with a white heart where the fist lands.
    with c.at(130, 190, 1.0, stroke=1):
        c.poly(star_pts(0, 0, 78, 38, n=8, rot=-80), fill=c.lin([(0, YELLOW_HI), (0.5, YELLOW), (1, ORANGE)]),
               stroke=INK, sw=8)
        c.poly(star_pts(0, 0, 34, 17, n=8, rot=-80), fill=WHITE, op=0.85)


def draw_icon(c):
    """The rounded tile, transparent corners (desktop icon, the web app's "any" icons)."""
    m = 16
    _sky(c, m, m, SIZE - 2 * m, SIZE - 2 * m, rx=96)
    c.rect(m + 4, m + 4, SIZE - 2 * m - 8, SIZE - 2 * m - 8, rx=92, stroke=INK, sw=8)
    _content(c)


def draw_icon_full(c, safe=1.0):
    """Full bleed, no transparency (the maskable icon, iOS). `safe` shrinks the content about the
    centre so a platform's mask (down to a circle of 40 % of the size) never cuts it."""
    _sky(c, 0, 0, SIZE, SIZE, rx=0)
    k = safe
    with c.at(SIZE / 2 * (1 - k), SIZE / 2 * (1 - k), k):
        _content(c)


ICONS = {
    "icon": draw_icon,
    "icon_full": draw_icon_full,
    # 80 % of the box is the maskable icon's safe zone; the content's circle of 200 px fits in it.
    "icon_maskable": lambda c: draw_icon_full(c, safe=0.8),
}
