"""UI sprites at the 1280x720 reference: panels, buttons, tabs, slots and the menu."""

import math
import random

from .palette import *
from .draw import *
from .catalogue import UI, sprite
from .figure import *
from .armor import badge_shield, draw_mannequin
from .icons import *
from .backgrounds import cloud


def draw_coin(c):
    with c.at(32, 32, 0.6, stroke=1):
        icon_coin(c, 48)


def draw_cash_panel(c):
    c.rect(2, 2, 256, 76, rx=38, fill=c.lin([(0, PANEL_HI), (1, PANEL_DK)]), stroke=INK, sw=U_LINE)
    c.rect(10, 10, 240, 26, rx=13, fill=WHITE, op=0.12)
    c.rect(8, 8, 244, 64, rx=32, stroke=WHITE, sw=2, op=0.25)


def draw_gift_panel(c):
    W, H = 520, 360
    c.rect(2, 2, W - 4, H - 4, rx=40, fill=c.lin([(0, "#8A5CFF"), (1, "#4A26B8")]), stroke=INK, sw=U_LINE)
    inner = rrect_poly(16, 16, W - 32, H - 32, 28)
    # rays behind the box, clipped to the card
    cx, cy = W / 2, 118
    for i in range(18):
        a0 = math.radians(i * 20 - 5)
        a1 = math.radians(i * 20 + 5)
        wedge = [(cx, cy), (cx + 600 * math.cos(a0), cy + 600 * math.sin(a0)), (cx + 600 * math.cos(a1),
                                                                                  cy + 600 * math.sin(a1))]
        cut = clip_convex(wedge, inner)
        if len(cut) >= 3:
            c.poly(cut, fill=c.rad([(0, "#FFF3B0", 0.55), (1, "#FFF3B0", 0)], cx, cy, 300, user=True))
    c.rect(12, 12, W - 24, H - 24, rx=30, stroke=YELLOW, sw=4)
    c.rect(18, 18, W - 36, H - 36, rx=25, stroke=WHITE, sw=1.5, op=0.35)
    # plate for the "+N" text in the lower middle
    c.rect(150, 222, 220, 86, rx=26, fill=PANEL_DK, op=0.55)
    c.rect(150, 222, 220, 86, rx=26, stroke=WHITE, sw=2, op=0.25)
    rng = random.Random(51)
    cols = [YELLOW, PINK, TEAL, GREEN, ORANGE, BLUE_HI]
    spots = [(60, 60), (100, 150), (58, 250), (110, 300), (440, 56), (470, 150), (420, 240), (470, 300), (180, 40),
             (340, 36), (130, 210), (400, 200)]
    for i, (x, y) in enumerate(spots):
        with c.at(x, y, rot=rng.uniform(0, 180)):
            if i % 3 == 0:
                c.circle(0, 0, 5, fill=cols[i % len(cols)], stroke=INK, sw=2)
            elif i % 3 == 1:
                c.rect(-8, -4, 16, 8, rx=2, fill=cols[i % len(cols)], stroke=INK, sw=2)
            else:
                c.poly(star_pts(0, 0, 9, 4), fill=cols[i % len(cols)], stroke=INK, sw=2)
    with c.at(cx, cy + 8, 1.75, stroke=1):
        icon_gift(c)
    for x, y, s in ((148, 64, 11), (384, 96, 9), (156, 180, 7), (360, 186, 6)):
        c.poly(star_pts(x, y, s, s * 0.3, n=4), fill=WHITE)


def draw_gift_box(c):
    for x, y, s in ((18, 44, 10), (144, 28, 8), (146, 96, 6)):
        c.poly(star_pts(x, y, s, s * 0.3, n=4), fill=YELLOW, stroke=INK, sw=1.5)
    with c.at(80, 86, 1.42, stroke=1):
        icon_gift(c)


def draw_button_next(c):
    cy = pill_button(c, 0, 0, 240, 90, GREEN_HI, GREEN, GREEN_DK, r=30)
    with c.at(120, cy, 0.9, stroke=1):
        pts = [(-34, -11), (4, -11), (4, -28), (38, 0), (4, 28), (4, 11), (-34, 11)]
        rounded_poly(c, pts, WHITE, 4)


def draw_button_watch_ad(c):
    cy = pill_button(c, 0, 0, 240, 90, "#FFB347", ORANGE, ORANGE_DK, r=30)
    with c.at(76, cy, 0.62, stroke=1):
        icon_video(c)
    with c.at(126, cy, 1, stroke=1):
        c.rect(-9, -3.5, 18, 7, rx=3.5, fill=WHITE, stroke=INK, sw=3)
        c.rect(-3.5, -9, 7, 18, rx=3.5, fill=WHITE, stroke=INK, sw=3)
        c.rect(-7.5, -2, 15, 4, rx=2, fill=WHITE)
    with c.at(174, cy, 0.56, stroke=1):
        icon_coin(c, 46)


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
    # props float round the edges, the figure waves from the hill; the outer ones show on wide
    # screens, the ones above and below on tall ones
    props = [(icon_lightning, 80, 90, 0.8, 14), (icon_knife, 100, 210, 0.85, 20), (icon_grenade, 70, 340, 0.75, -18),
             (icon_star, 410, 310, 0.45, 10), (icon_bomb, 1180, 190, 0.9, -14), (icon_c4, 1170, 330, 0.75, 10),
             (icon_pistol, 1000, 330, 0.85, 12), (icon_anvil, 1070, 470, 0.8, 8), (icon_fire, 1205, 455, 0.7, -8),
             (icon_star, 900, 540, 0.45, -12), (icon_star, -60, 150, 0.5, 8), (icon_smoke, -90, 300, 0.7, 0),
             (icon_fire, 1360, 160, 0.6, 10), (icon_star, 1380, 290, 0.45, -20), (icon_star, 330, 40, 0.4, 18),
             (icon_star, 960, 70, 0.4, -6), (icon_grenade, 470, 860, 0.7, 64), (icon_anvil, 830, 800, 0.75, -6),
             (icon_star, 640, 930, 0.45, 12)]
    for fn, x, y, s, r in props:
        with c.at(x, y, s, rot=r, stroke=1):
            fn(c)
    feet = 600 - 30 * math.sin(250 / 210.0 + 0.6)
    for i in range(6):
        c.ellipse(250, feet + 2, 46 - 6 * i, 9 - 1.2 * i, fill=INK, op=0.08)
    s = 1.25
    with c.at(250, feet + 4 - 128 * s, s, stroke=1.3):
        draw_mannequin(c, 0, wave=True)


def draw_toolbar_button(c, face="blue"):
    faces = {"blue": (BLUE_HI, BLUE, BLUE_DK), "on": ("#FFE27A", YELLOW, "#E08A0C"), "red": ("#FF8A8D", RED, RED_DK),
             "green": (GREEN_HI, GREEN, GREEN_DK)}
    light, mid, dark = faces[face]
    return pill_button(c, 0, 0, 96, 96, light, mid, dark, r=24, depth=7)


def toolbar(c, fn, face="blue", s=0.62, dy=0.0):
    cy = draw_toolbar_button(c, face)
    with c.at(48, cy + dy, s, stroke=1):
        fn(c)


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


def draw_button_round(c):
    round_button(c, 48, 48, 46, "#F4F6FF", "#C9D2F2", "#8E9BD0")


def draw_attack(c, fn, s=0.6):
    top = round_button(c, 55, 55, 53, "#FF8A6A", "#F0472E", "#A8201A")
    c.circle(55, top, 34, fill=c.rad([(0, WHITE), (1, "#FFE8D0")]), stroke=INK, sw=3)
    with c.at(55, top + 2, s, stroke=1):
        fn(c)


sprite("ui/coin", 64, 64, draw_coin, UI)
sprite("ui/cash_panel", 260, 80, draw_cash_panel, UI)
sprite("ui/gift_panel", 520, 360, draw_gift_panel, UI)
sprite("ui/gift_box", 160, 160, draw_gift_box, UI)
sprite("ui/button_next", 240, 90, draw_button_next, UI)
sprite("ui/button_watch_ad", 240, 90, draw_button_watch_ad, UI)
sprite("ui/button_play", 320, 120, draw_button_play, UI)
sprite("ui/mode_on", 120, 120, lambda c: draw_mode(c, True), UI)
sprite("ui/mode_off", 120, 120, lambda c: draw_mode(c, False), UI)
sprite("ui/title", 900, 220, draw_title, UI)
sprite("ui/menu_bg", MENU_BG_W, MENU_BG_H, draw_menu_bg, {"ppu": MENU_BG_PPU, "pivot": [0.5, 0.5]})
sprite("ui/toolbar_zoom_in", 96, 96, lambda c: toolbar(c, lambda c: icon_magnifier(c, True)), UI)
sprite("ui/toolbar_zoom_out", 96, 96, lambda c: toolbar(c, lambda c: icon_magnifier(c, False)), UI)
sprite("ui/toolbar_move_off", 96, 96, lambda c: toolbar(c, icon_hand), UI)
sprite("ui/toolbar_move_on", 96, 96, lambda c: toolbar(c, icon_hand, face="on"), UI)
sprite("ui/toolbar_delete_all", 96, 96, lambda c: toolbar(c, icon_trash, face="red"), UI)
sprite("ui/toolbar_inventory", 96, 96, lambda c: toolbar(c, icon_arrow_down), UI)
sprite("ui/panel", 1280, 200, draw_panel, UI)
# The inventory pages in order: firearms, hand tools, explosives and fire, heavy objects, machines and
# electric appliances, armor skins, backgrounds.
for _i, _fn in enumerate((icon_pistol, icon_knife, icon_bomb, icon_anvil, icon_lightning, icon_armor, icon_picture),
                         1):
    sprite(f"ui/tab_{_i}", 96, 72, lambda c, f=_fn: tab(c, f), UI)
sprite("ui/slot", 110, 110, draw_slot, UI)
sprite("ui/lock", 48, 48, draw_lock, UI)
sprite("ui/paused", 400, 120, draw_paused, UI)
sprite("ui/button_round", 96, 96, draw_button_round, UI)
sprite("ui/attack_bomb", 110, 110, lambda c: draw_attack(c, icon_bomb), UI)
sprite("ui/attack_grenade", 110, 110, lambda c: draw_attack(c, icon_grenade), UI)
sprite("ui/attack_c4", 110, 110, lambda c: draw_attack(c, icon_c4), UI)
sprite("ui/attack_smoke", 110, 110, lambda c: draw_attack(c, icon_smoke), UI)
