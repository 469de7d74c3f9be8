"""The main menu: the title with the figure sitting on it, the backdrop, Play and the sound switch."""

import math
import random

from .palette import *
from .draw import *
from .catalogue import UI, sprite
from .figure import *
from .armor import draw_mannequin
from .icons import *
from .scenery import cloud


def draw_button_play(c):
    cy = pill_button(c, 0, 0, 320, 120, GREEN_HI, GREEN, GREEN_DK, r=44, depth=9)
    with c.at(163, cy, 1.05, stroke=1):
        icon_play(c)


def draw_mode(c, on):
    if on:
        top = round_button(c, 60, 60, 58, BLUE_HI, BLUE, BLUE_DK)
    else:
        top = round_button(c, 60, 60, 58, "#C5CEDA", "#95A1B2", "#66717F")
    with c.at(56, top, 0.82, stroke=1):
        icon_speaker(c, on)


def draw_title(c):
    letters = [
        ("S", 56, "M 54 13 C 44 -3 6 -4 5 22 C 4 44 54 38 54 66 C 54 94 10 96 1 76", RED, "#FF9195", "#D6283A"),
        ("T", 66, "M 0 0 L 66 0 M 33 0 L 33 88", ORANGE, "#FFC56A", ORANGE_DK),
        ("I", 0, "M 0 0 L 0 88", YELLOW, YELLOW_HI, "#E6A30C"),
        ("C", 56, "M 56 14 C 46 -4 0 -6 0 44 C 0 94 46 92 56 74", GREEN, GREEN_HI, GREEN_DK),
        ("K", 54, "M 0 0 L 0 88 M 52 0 L 8 44 L 54 88", BLUE, BLUE_HI, BLUE_DK),
        ("B", 52, "M 0 42 L 0 0 L 24 0 C 52 0 52 42 24 42 L 0 42 L 0 88 L 28 88 C 58 88 58 42 28 42",
         PURPLE, PURPLE_HI, PURPLE_DK),
        ("O", 62, "M 31 0 C 48 0 62 20 62 44 C 62 68 48 88 31 88 C 14 88 0 68 0 44 C 0 20 14 0 31 0 Z",
         PINK, "#FFA8CB", "#D63B7C"),
        ("X", 58, "M 0 0 L 58 88 M 58 0 L 0 88", TEAL, "#7DE8DC", "#15968A"),
    ]
    OUT, FILL, HI = 42, 30, 17
    gap = 4
    total = sum(w for _, w, *_ in letters) + len(letters) * OUT + (len(letters) - 1) * gap
    x = (900 - total) / 2 + OUT / 2
    top = 92
    tilts = [-6, 4, -3, 5, -4, 3, -5, 6]
    bob = [2, -3, 3, -2, 3, -3, 2, -2]
    placed = []
    for i, (ch, w, d, col, hi, dk) in enumerate(letters):
        placed.append((x, top + bob[i], w, d, col, hi, dk, tilts[i], ch))
        x += w + OUT + gap
    # drop shadow, then outline, then the colour tube with its highlight
    for lx, ly, w, d, col, hi, dk, t, ch in placed:
        with c.at(lx + w / 2, ly + 44 + 9, rot=t):
            with c.at(-w / 2, -44):
                c.path(d, stroke="#1A1730", sw=OUT)
    for lx, ly, w, d, col, hi, dk, t, ch in placed:
        with c.at(lx + w / 2, ly + 44, rot=t):
            with c.at(-w / 2, -44):
                c.path(d, stroke=INK, sw=OUT)
                c.path(d, stroke=dk, sw=FILL)
            with c.at(-w / 2, -47):
                c.path(d, stroke=col, sw=HI + 4)
            with c.at(-w / 2 - 2, -50):
                c.path(d, stroke=hi, sw=5, op=0.85)
    # a tiny figure sits on the T and waves
    tx, ty, tw = placed[1][0], placed[1][1], placed[1][2]
    with c.at(tx + tw * 0.8, ty - 21 - 20 * 0.48, 0.48, stroke=0.9):
        draw_sitter(c)


def draw_sitter(c):
    """Figure sitting on a ledge and waving: body centre at (0, 0), the seat at y = +20."""

    def part(fn, w, h, x, y, rot=0.0, sy=1.0):
        with c.at(x, y, rot=rot):
            with c.at(0, 0, sx=1, sy=sy, stroke=c.sws):
                with c.at(-w / 2, -3, stroke=c.sws):
                    fn(c)

    # thighs point at the viewer (foreshortened), shins hang over the front of the ledge
    for side in (-1, 1):
        part(draw_shin, 15, 50, 8 * side, 24, rot=(-10 if side < 0 else 6))
    for side in (-1, 1):
        part(draw_thigh, 16, 50, 7 * side, 14, sy=0.34)
    with c.at(-11, -58):
        draw_body(c)
    part(draw_upperarm, 13, 42, -11, -52, rot=28)
    ex, ey = rot_pt(0, 36, 28)
    part(draw_forearm, 12, 42, -11 + ex, -52 + ey, rot=-8)
    with c.at(-25, -106):
        draw_head_normal(c)
    part(draw_upperarm, 13, 42, 11, -52, rot=-125)
    ex, ey = rot_pt(0, 36, -125)
    part(draw_forearm, 12, 42, 11 + ex, -52 + ey, rot=-160)


# The menu backdrop covers every screen from 9:16 portrait to 21:9 landscape: the camera's shorter
# side spans 10 units, so the picture is 24 x 20 units (75 px per unit). It is drawn in the frame of
# the 1280x720 composition that a 16:9 screen shows, which sits in the middle 1.0875 times larger;
# sky, rays, hills and a few more props carry on round it for the other shapes.
MENU_BG_W, MENU_BG_H, MENU_BG_PPU = 1800, 1500, 75
_MENU_S = 1.0875
_MENU_X, _MENU_Y = MENU_BG_W / 2 - 640 * _MENU_S, MENU_BG_H / 2 - 360 * _MENU_S


def draw_menu_bg(c):
    with c.at(_MENU_X, _MENU_Y, _MENU_S):
        _menu_scene(c, -_MENU_X / _MENU_S, -_MENU_Y / _MENU_S, (MENU_BG_W - _MENU_X) / _MENU_S,
                    (MENU_BG_H - _MENU_Y) / _MENU_S)


def _menu_scene(c, x0, y0, x1, y1):
    """The menu in 1280x720 coordinates; (x0, y0)-(x1, y1) is the whole picture in them."""
    box = [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]
    span = y1 - y0
    c.rect(x0, y0, x1 - x0, span,
           fill=c.lin([(0, "#86D2FF"), ((0 - y0) / span, "#5BC0FF"), ((720 - y0) / span, "#2F8FE8"), (1, "#2F8FE8")],
                      0, y0, 0, y1, user=True))
    cx, cy = 640, 300
    n = 24
    # Turned half a ray, so that no ray edge runs level across the sky (it read as a seam).
    for i in range(0, n, 2):
        a0 = math.radians(360 * (i + 0.5) / n)
        a1 = math.radians(360 * (i + 1.5) / n)
        wedge = [(cx, cy), (cx + 3000 * math.cos(a0), cy + 3000 * math.sin(a0)),
                 (cx + 3000 * math.cos(a1), cy + 3000 * math.sin(a1))]
        c.poly(clip_convex(wedge, box), fill=WHITE, op=0.1)
    c.circle(cx, cy, 260, fill=c.rad([(0, WHITE, 0.35), (1, WHITE, 0)], cx, cy, 260, user=True))
    rng = random.Random(71)
    cols = [YELLOW, PINK, WHITE, ORANGE, GREEN_HI]
    for i in range(56):
        x = rng.uniform(x0 + 20, x1 - 20)
        y = rng.uniform(y0 + 20, 540)
        if abs(x - cx) < 380 and 40 < y < 560:
            continue
        with c.at(x, y, rot=rng.uniform(0, 180)):
            c.rect(-7, -3.5, 14, 7, rx=2, fill=cols[i % len(cols)], stroke=INK, sw=2)
    for x, y, s in ((1150, 560, 1.1), (560, 600, 0.8), (300, -210, 0.9), (980, -150, 0.7), (-80, 470, 0.9),
                    (1390, 420, 0.8)):
        cloud(c, x, y, s, shade="#CFE7FA", line="#5E9BD0", lw=3)
    # hills, on to the picture's ends and down to its bottom
    xs = range(int(x0) - 40, int(x1) + 41, 40)
    back = [(x, 600 - 30 * math.sin(x / 210.0 + 0.6)) for x in xs]
    c.poly(back + [(x1 + 40, y1), (x0 - 40, y1)], fill="#3FB356")
    # the edges run on past the picture's sides, where the picture cuts them
    c.poly(back, closed=False, stroke=INK, sw=U_LINE, lc="butt")
    front = [(x, 652 - 22 * math.sin(x / 160.0 + 2.2)) for x in xs]
    c.poly(front + [(x1 + 40, y1), (x0 - 40, y1)], fill=c.lin([(0, GREEN_HI), (0.25, GREEN), (1, "#2E9A47")]))
    c.poly(front, closed=False, stroke=INK, sw=U_LINE, lc="butt")
    # tufts of grass on the slope a tall screen shows below the hills
    for i in range(40):
        x = rng.uniform(x0 + 30, x1 - 30)
        y = rng.uniform(720, y1 - 30)
        with c.at(x, y, rng.uniform(0.7, 1.2)):
            for dx, h, lean in ((-6, 16, -4), (0, 22, 0), (6, 15, 4)):
                c.line(dx, 0, dx + lean, -h, stroke="#2C8A40", sw=3)
    # a few small props float high in the sky and low in the grass, out of every layout's way
    for fn, x, y, sc, r in ((icon_star, 330, 40, 0.4, 18), (icon_star, 960, 70, 0.4, -6), (icon_star, -60, 150, 0.5, 8),
                            (icon_star, 1380, 290, 0.45, -20), (icon_star, 640, 930, 0.45, 12),
                            (icon_star, 900, 540, 0.45, -12)):
        with c.at(x, y, sc, rot=r, stroke=1):
            fn(c)


# The waving figure and the props stand apart from the backdrop, so the menu's layout places them
# for the screen's shape (beside Play on a wide screen, on the hill below it held upright). They
# are drawn at the backdrop's scale: one pixel here is one pixel of its 16:9 frame.
MENU_FIGURE_W, MENU_FIGURE_H, MENU_FIGURE_FEET = 190, 330, 318


def draw_menu_figure(c):
    cx, feet = MENU_FIGURE_W / 2 - 8, MENU_FIGURE_FEET
    for i in range(6):
        c.ellipse(cx, feet - 2, 46 - 6 * i, 9 - 1.2 * i, fill=INK, op=0.08)
    s = 1.25
    with c.at(cx, feet - 128 * s, s, stroke=1.3):
        draw_mannequin(c, 0, wave=True)


# Each cluster is laid out in its own frame; (x, y, scale, turn) as on the 1280x720 menu.
_PROPS_LEFT = [(icon_lightning, 80, 90, 0.8, 14), (icon_knife, 100, 210, 0.85, 20),
               (icon_grenade, 84, 340, 0.75, -18), (icon_star, 130, 425, 0.45, 10)]
_PROPS_RIGHT = [(icon_bomb, 1180, 190, 0.9, -14), (icon_c4, 1170, 330, 0.75, 10), (icon_pistol, 1000, 330, 0.85, 12),
                (icon_anvil, 1070, 470, 0.8, 8), (icon_fire, 1205, 455, 0.7, -8)]
# w, h, and where the 1280x720 frame's origin lies in the picture: the left one covers the frame's
# x 40..165, y 30..460, the right one x 955..1240, y 120..540 (MenuLayout puts them there when it can)
MENU_PROPS_LEFT = (125, 430, -40, -30)
MENU_PROPS_RIGHT = (285, 420, -955, -120)


def _draw_props(c, props, frame):
    _, _, ox, oy = frame
    for fn, x, y, s, r in props:
        with c.at(x + ox, y + oy, s, rot=r, stroke=1):
            fn(c)


def draw_settings_card(W, H):
    """The settings panel's card: the saves panel's look without its title ribbon. Drawn at two
    shapes (MenuLayout takes the nearer), so stretching it keeps its corners round."""

    def draw(c):
        c.rect(2, 2, W - 4, H - 4, rx=36, fill=c.lin([(0, PANEL_HI), (1, PANEL_DK)]), stroke=INK, sw=U_LINE)
        inner = rrect_poly(16, 16, W - 32, H - 32, 26)
        for x in range(-H, W + H, 72):
            band = [(x, H), (x + 26, H), (x + 26 + H * 0.4, 0), (x + H * 0.4, 0)]
            cut = clip_convex(band, inner)
            if len(cut) >= 3:
                c.poly(cut, fill=WHITE, op=0.035)
        c.rect(12, 12, W - 24, H - 24, rx=28, stroke=YELLOW, sw=4)
        c.rect(18, 18, W - 36, H - 36, rx=23, stroke=WHITE, sw=1.5, op=0.35)

    return draw


sprite("ui/settings_panel", 680, 860, draw_settings_card(680, 860), UI)
sprite("ui/settings_panel_wide", 1240, 520, draw_settings_card(1240, 520), UI)
sprite("ui/menu_figure", MENU_FIGURE_W, MENU_FIGURE_H, draw_menu_figure, UI)
sprite("ui/menu_props_left", MENU_PROPS_LEFT[0], MENU_PROPS_LEFT[1], lambda c: _draw_props(c, _PROPS_LEFT, MENU_PROPS_LEFT), UI)
sprite("ui/menu_props_right", MENU_PROPS_RIGHT[0], MENU_PROPS_RIGHT[1],
       lambda c: _draw_props(c, _PROPS_RIGHT, MENU_PROPS_RIGHT), UI)

sprite("ui/button_play", 320, 120, draw_button_play, UI)
sprite("ui/mode_on", 120, 120, lambda c: draw_mode(c, True), UI)
sprite("ui/mode_off", 120, 120, lambda c: draw_mode(c, False), UI)
sprite("ui/title", 900, 220, draw_title, UI)
sprite("ui/menu_bg", MENU_BG_W, MENU_BG_H, draw_menu_bg, {"ppu": MENU_BG_PPU, "pivot": [0.5, 0.5]})
