"""Armor skins: body, thigh and shin overlays drawn on the figure's capsules,
the whole dressed figure, and the skin icons of the shop."""

import random

from .palette import *
from .draw import *
from .catalogue import UI, sprite
from .figure import *


# ---------------------------------------------------------------- armor
#
# Each piece covers its part completely: same capsule, same outline. Detail
# is drawn between the base fill and the outline so the outline stays crisp.


def capsule_fill(c, w, h, fill):
    capsule(c, w, h, fill=fill)


def capsule_line(c, w, h):
    capsule(c, w, h, stroke=INK, sw=W_LINE)


def cap_poly(w, h):
    return rrect_poly(1.5, 1.5, w - 3, h - 3, (w - 3) / 2, n=12)


def camo(c, w, h, seed, colors, count):
    rng = random.Random(seed)
    clip = cap_poly(w, h)
    for i in range(count):
        col = colors[i % len(colors)]
        cx = rng.uniform(0, w)
        cy = rng.uniform(0, h)
        r = rng.uniform(0.16, 0.3) * w
        pts = catmull_closed(blob_pts(cx, cy, r, rng, n=6, jitter=0.35, sx=1.3, sy=0.85), steps=5)
        cut = clip_convex(pts, clip)
        if len(cut) >= 3:
            c.poly(cut, fill=col)


def steel_grad(c):
    return c.lin([(0, STEEL_HI), (0.4, STEEL), (1, STEEL_DK)], 0, 0, 1, 0)


# The knight's plate, darker and bluer than bare steel: on the near-white figure, seen a few
# pixels wide on a phone, it must not read as the figure itself.
KNIGHT = ("#C4D0DE", "#8495AB", "#4E5C70")


def knight_grad(c):
    return c.lin([(0, KNIGHT[0]), (0.4, KNIGHT[1]), (1, KNIGHT[2])], 0, 0, 1, 0)


def gold_grad(c):
    return c.lin([(0, "#FFF4B8"), (0.4, YELLOW), (1, GOLD_DK)], 0, 0, 1, 0)


def rivet(c, x, y, r=1.3, col=STEEL_DK):
    c.circle(x, y, r, fill=col, stroke=INK, sw=0.8)
    c.circle(x - r * 0.3, y - r * 0.3, r * 0.35, fill=WHITE)


def gloss(c, x, y, w, h, op=0.85):
    c.rect(x, y, w, h, rx=w / 2, fill=WHITE, op=op)


def top_band_d(w, y2):
    r = (w - 3) / 2
    return f"M 1.5 {1.5 + r} A {r} {r} 0 0 1 {w - 1.5} {1.5 + r} V {y2} H 1.5 Z"


def draw_skin1_body(c):  # knight: steel plate
    capsule_fill(c, 22, 80, knight_grad(c))
    c.path(top_band_d(22, 15), fill=c.lin([(0, "#DCE3EA"), (1, "#8C99A7")], 0, 0, 1, 0), stroke=INK, sw=2.2)
    c.line(1.5, 11.5, 20.5, 11.5, stroke=INK, sw=1.2, op=0.6)
    # breastplate ridge
    c.line(11, 19, 11, 47, stroke=WHITE, sw=1.6)
    c.line(12.4, 19, 12.4, 47, stroke=STEEL_DK, sw=1)
    # a gold belt, then the skirt of lames
    c.poly(clip_convex([(-2, 45), (24, 45), (24, 50), (-2, 50)], cap_poly(22, 80)), fill=YELLOW)
    c.line(1.5, 45, 20.5, 45, stroke=INK, sw=1.2)
    for y in (51, 59, 67):
        c.path(f"M 1.5 {y} Q 11 {y + 3.5} 20.5 {y}", stroke=INK, sw=2)
        c.path(f"M 3 {y + 2.4} Q 11 {y + 5.6} 19 {y + 2.4}", stroke=WHITE, sw=1, op=0.7)
    for x, y in ((5, 19.5), (17, 19.5), (4.5, 55.5), (17.5, 55.5), (4.5, 63.5), (17.5, 63.5)):
        rivet(c, x, y)
    # a small blue shield with a gold chevron on the chest
    c.path("M 6.2 27 H 15.8 V 32 Q 15.8 37.5 11 39.6 Q 6.2 37.5 6.2 32 Z", fill=c.lin([(0, "#5AA0F0"), (1, BLUE_DK)]),
           stroke=INK, sw=1.4)
    c.path("M 7.6 34.4 L 11 30.8 L 14.4 34.4", stroke=YELLOW, sw=1.6)
    capsule_line(c, 22, 80)


def draw_skin1_thigh(c):
    capsule_fill(c, 16, 50, knight_grad(c))
    for y in (15, 33):
        c.path(f"M 1.5 {y} Q 8 {y + 3} 14.5 {y}", stroke=INK, sw=2)
    gloss(c, 4, 18, 1.6, 13)
    for x, y in ((4.5, 38), (11.5, 38), (4.5, 10), (11.5, 10)):
        rivet(c, x, y, 1.1)
    capsule_line(c, 16, 50)


def draw_skin1_shin(c):
    capsule_fill(c, 15, 50, knight_grad(c))
    gloss(c, 4, 17, 1.5, 15)
    c.line(10.5, 18, 10.5, 33, stroke=STEEL_DK, sw=1)
    # sabaton: overlapping plates over the foot
    c.path(shoe_d(15, 35), fill=c.lin([(0, "#DCE3EA"), (1, "#6F7C8A")], 0, 0, 1, 0), stroke=INK, sw=2.2)
    for y in (39, 43):
        c.path(f"M 2 {y} Q 7.5 {y + 2} 13 {y}", stroke=INK, sw=1.4)
    # knee cop with its rivet
    c.ellipse(7.5, 9.5, 5.2, 6, fill=c.rad([(0, WHITE), (1, STEEL)], cx=0.35, cy=0.3, r=0.75), stroke=INK, sw=2)
    rivet(c, 7.5, 9.5, 1.2)
    capsule_line(c, 15, 50)


CAMO = ["#4E6B2A", "#A6A46A", "#33451F", "#7F8F48"]


def draw_skin2_body(c):  # soldier: camo vest over the torso
    capsule_fill(c, 22, 80, "#6E8B3D")
    camo(c, 22, 80, 201, CAMO, 20)
    c.path(top_band_d(22, 9), fill="#4C5F2A", stroke=INK, sw=2)
    for x in (3.2, 12.3):
        c.rect(x, 27, 6.5, 9, rx=1.6, fill="#5D7833", stroke=INK, sw=1.6)
        c.line(x + 0.6, 30, x + 5.9, 30, stroke=INK, sw=1.2)
        c.circle(x + 3.25, 31.6, 0.7, fill="#2B3317")
    c.line(11, 9, 11, 58, stroke="#3B4A22", sw=1.2)
    # belt and buckle
    c.rect(1.5, 60, 19, 6, fill="#4A3A28", stroke=INK, sw=1.8)
    c.rect(8, 59.4, 6, 7.2, rx=1, fill="#E2C774", stroke=INK, sw=1.4)
    capsule_line(c, 22, 80)


def draw_skin2_thigh(c):
    capsule_fill(c, 16, 50, "#6E8B3D")
    camo(c, 16, 50, 211, CAMO, 14)
    c.rect(2.6, 21, 10.8, 12, rx=2, fill="#5D7833", stroke=INK, sw=1.6)
    c.line(3.2, 24.5, 12.8, 24.5, stroke=INK, sw=1.2)
    capsule_line(c, 16, 50)


def draw_skin2_shin(c):
    capsule_fill(c, 15, 50, "#6E8B3D")
    camo(c, 15, 50, 221, CAMO, 8)
    # laced combat boot
    c.path(shoe_d(15, 24), fill=c.lin([(0, "#55565F"), (1, "#22232A")], 0, 0, 1, 0), stroke=INK, sw=2.2)
    c.rect(1.5, 23, 12, 3, fill="#3A3B44", stroke=INK, sw=1.4)
    for y in (29, 32.5, 36):
        c.line(5, y, 10, y + 1.2, stroke="#C9CED6", sw=1.1)
        c.line(5, y + 1.2, 10, y, stroke="#C9CED6", sw=1.1)
    c.path("M 2.3 43.8 H 12.7", stroke="#15161B", sw=2)
    gloss(c, 3.3, 27, 1.2, 8, op=0.35)
    capsule_line(c, 15, 50)


def draw_skin3_body(c):  # royal: gold plate, ermine collar, violet sash, ruby
    capsule_fill(c, 22, 80, gold_grad(c))
    sash = [(-4, 14), (4, 12), (26, 62), (18, 66)]
    cut = clip_convex(sash, cap_poly(22, 80))
    c.poly(cut, fill=c.lin([(0, PURPLE_HI), (1, PURPLE_DK)], 0, 0, 1, 0))
    for edge in ((1.5, 16.2, 20.5, 58.2), (1.5, 23.8, 17.5, 63)):
        c.line(*edge, stroke=GOLD_DK, sw=1)
    c.path(top_band_d(22, 12), fill=WHITE, stroke=INK, sw=2)
    for x, y in ((6, 8.5), (11, 6), (16, 8.5)):
        c.path(f"M {x} {y - 1.4} L {x + 0.9} {y + 1.2} L {x - 0.9} {y + 1.2} Z", fill=INK)
    # ruby on the chest
    c.ellipse(11, 31, 3.6, 4.4, fill=c.rad([(0, "#FF9AA8"), (0.5, "#E8233F"), (1, "#8E0E25")], cx=0.35, cy=0.3,
                                           r=0.8), stroke=INK, sw=1.6)
    c.circle(10, 29.5, 0.9, fill=WHITE)
    c.rect(1.5, 63, 19, 5.5, fill=PURPLE_DK, stroke=INK, sw=1.8)
    c.rect(8.5, 62.2, 5, 7, rx=1, fill=YELLOW, stroke=INK, sw=1.3)
    gloss(c, 4.3, 40, 1.6, 16, op=0.8)
    capsule_line(c, 22, 80)


def draw_skin3_thigh(c):
    capsule_fill(c, 16, 50, c.lin([(0, PURPLE_HI), (0.45, PURPLE), (1, PURPLE_DK)], 0, 0, 1, 0))
    c.rect(1.5, 36, 13, 5, fill=gold_grad(c), stroke=INK, sw=1.6)
    c.path("M 8 14 L 11 20 L 8 26 L 5 20 Z", fill=YELLOW, stroke=INK, sw=1.4)
    gloss(c, 4, 9, 1.4, 7, op=0.5)
    capsule_line(c, 16, 50)


def draw_skin3_shin(c):
    capsule_fill(c, 15, 50, gold_grad(c))
    gloss(c, 3.9, 17, 1.5, 14)
    c.path(shoe_d(15, 35), fill=c.lin([(0, PURPLE_HI), (1, PURPLE_DK)], 0, 0, 1, 0), stroke=INK, sw=2.2)
    c.path("M 2.2 42.5 H 12.8", stroke=YELLOW, sw=1.6)
    c.circle(7.5, 10, 3.4, fill=c.rad([(0, "#9BE7FF"), (0.5, "#1E8FE0"), (1, "#0D4E9C")], cx=0.35, cy=0.3, r=0.8),
             stroke=INK, sw=1.6)
    c.circle(6.6, 9, 0.8, fill=WHITE)
    capsule_line(c, 15, 50)


NINJA = ("#4A5078", "#2A2E4A", "#181A2C")


def ninja_grad(c):
    return c.lin([(0, NINJA[0]), (0.45, NINJA[1]), (1, NINJA[2])], 0, 0, 1, 0)


def wraps(c, w, y0, y1, step, col="#E8E4F0"):
    """Diagonal cloth wraps round a limb between y0 and y1."""
    clip = cap_poly(w, 50)
    for y in range(int(y0), int(y1), step):
        band = [(0, y), (w, y - 3), (w, y - 1), (0, y + 2)]
        cut = clip_convex(band, clip)
        if len(cut) >= 3:
            c.poly(cut, fill=col)


def draw_skin4_body(c):  # ninja: dark wrap, red sash, a shuriken crest
    capsule_fill(c, 22, 80, ninja_grad(c))
    # the crossed front of the jacket
    c.path("M 4 8 L 13 34", stroke="#5D6494", sw=1.4)
    c.path("M 18 8 L 9 34", stroke="#5D6494", sw=1.4)
    c.path(top_band_d(22, 10), fill=NINJA[2], stroke=INK, sw=2)
    sash = [(-2, 50), (24, 44), (24, 52), (-2, 58)]
    c.poly(clip_convex(sash, cap_poly(22, 80)), fill=c.lin([(0, "#FF6A6E"), (1, RED_DK)]))
    c.path("M 16 50 L 20 62 L 16 61 Z", fill=RED_DK, stroke=INK, sw=1.2)  # knot tail
    with c.at(11, 24, 0.09, stroke=0.4):
        c.poly(star_pts(0, 0, 40, 12, 4, rot=-45), fill=c.lin([(0, STEEL_HI), (1, STEEL_DK)]), stroke=INK, sw=U_LINE)
        c.circle(0, 0, 8, fill=NINJA[2], stroke=INK, sw=U_LINE)
    gloss(c, 4.3, 38, 1.4, 9, op=0.35)
    capsule_line(c, 22, 80)


def draw_skin4_thigh(c):
    capsule_fill(c, 16, 50, ninja_grad(c))
    wraps(c, 16, 30, 46, 6, col="#3A4066")
    gloss(c, 4, 8, 1.4, 14, op=0.3)
    capsule_line(c, 16, 50)


def draw_skin4_shin(c):
    capsule_fill(c, 15, 50, ninja_grad(c))
    wraps(c, 15, 8, 34, 5)
    # split-toe boot
    c.path(shoe_d(15, 35), fill=c.lin([(0, "#3A3B44"), (1, "#15161B")], 0, 0, 1, 0), stroke=INK, sw=2.2)
    c.line(7.5, 41, 7.5, 47, stroke="#5A5B66", sw=1.2)
    capsule_line(c, 15, 50)


# The orange launch-and-entry suit: a white suit vanished against the white figure.
SUIT = ("#FFC078", "#FF9322", "#D2650C")


def suit_grad(c):
    return c.lin([(0, SUIT[0]), (0.45, SUIT[1]), (1, SUIT[2])], 0, 0, 1, 0)


def draw_skin5_body(c):  # astronaut: orange suit, chest panel, white stripes
    capsule_fill(c, 22, 80, suit_grad(c))
    c.path(top_band_d(22, 11), fill=c.lin([(0, "#DDE4EC"), (1, "#8C99A7")], 0, 0, 1, 0), stroke=INK, sw=2)  # neck ring
    c.rect(4, 22, 14, 13, rx=2, fill=c.lin([(0, "#5AA0F0"), (1, BLUE_DK)]), stroke=INK, sw=1.5)
    for x, col in ((7.5, RED), (11, YELLOW), (14.5, GREEN)):
        c.circle(x, 26, 1.3, fill=col, stroke=INK, sw=0.7)
    c.rect(6, 30, 10, 2, rx=1, fill=WHITE, op=0.8)
    c.poly(clip_convex([(-2, 44), (24, 44), (24, 48), (-2, 48)], cap_poly(22, 80)), fill=WHITE)
    c.poly(clip_convex([(-2, 60), (24, 60), (24, 66), (-2, 66)], cap_poly(22, 80)), fill="#8C99A7")
    c.line(1.5, 60, 20.5, 60, stroke=INK, sw=1.2)
    c.line(1.5, 66, 20.5, 66, stroke=INK, sw=1.2)
    c.circle(16.5, 40, 2, fill=BLUE, stroke=INK, sw=0.9)  # mission patch
    capsule_line(c, 22, 80)


def draw_skin5_thigh(c):
    capsule_fill(c, 16, 50, suit_grad(c))
    c.poly(clip_convex([(-2, 36), (18, 36), (18, 41), (-2, 41)], cap_poly(16, 50)), fill=WHITE)
    c.rect(9.5, 14, 4.5, 7, rx=1.2, fill="#C9D2DE", stroke=INK, sw=1.1)  # pocket
    gloss(c, 3.8, 8, 1.4, 20, op=0.9)
    capsule_line(c, 16, 50)


def draw_skin5_shin(c):
    capsule_fill(c, 15, 50, suit_grad(c))
    c.path(shoe_d(15, 28), fill=c.lin([(0, "#C9D2DE"), (1, "#6F7A8A")], 0, 0, 1, 0), stroke=INK, sw=2.2)  # moon boot
    c.rect(1.5, 27, 12, 4, fill=WHITE, stroke=INK, sw=1.3)
    c.path("M 2.3 43.8 H 12.7", stroke="#4A5262", sw=2.2)
    gloss(c, 3.5, 8, 1.3, 14, op=0.9)
    capsule_line(c, 15, 50)


ROBOT = ("#9AF0E6", TEAL, "#17806F")


def robot_grad(c):
    return c.lin([(0, ROBOT[0]), (0.45, ROBOT[1]), (1, ROBOT[2])], 0, 0, 1, 0)


def draw_skin6_body(c):  # robot: teal plates, glowing core, rivets
    capsule_fill(c, 22, 80, robot_grad(c))
    c.path(top_band_d(22, 12), fill=c.lin([(0, "#DCE3EA"), (1, "#8C99A7")], 0, 0, 1, 0), stroke=INK, sw=2)
    for y in (8.5, 10.5):
        c.line(4, y, 18, y, stroke=INK, sw=0.8, op=0.5)
    c.line(1.5, 44, 20.5, 44, stroke=INK, sw=1.4)
    c.line(1.5, 58, 20.5, 58, stroke=INK, sw=1.4)
    c.circle(11, 28, 5.4, fill=c.rad([(0, WHITE), (0.4, YELLOW_HI), (1, ORANGE)]), stroke=INK, sw=1.6)
    c.circle(11, 28, 2, fill=WHITE)
    for x, y in ((4.5, 16), (17.5, 16), (4.5, 40), (17.5, 40), (4.5, 48), (17.5, 48), (4.5, 62), (17.5, 62)):
        rivet(c, x, y, 1.1)
    c.rect(6, 50, 10, 4, rx=1, fill="#0F5C50")
    for x in (7.5, 10.5, 13.5):
        c.rect(x, 50.6, 1.6, 2.8, fill="#7CFFB0")
    capsule_line(c, 22, 80)


def draw_skin6_thigh(c):
    capsule_fill(c, 16, 50, robot_grad(c))
    c.rect(6, 10, 4, 30, rx=2, fill=steel_grad(c), stroke=INK, sw=1.2)  # piston
    c.rect(5, 24, 6, 4, rx=1, fill=GUNMETAL, stroke=INK, sw=1)
    for x, y in ((3.5, 8), (12.5, 8), (3.5, 42), (12.5, 42)):
        rivet(c, x, y, 1)
    capsule_line(c, 16, 50)


def draw_skin6_shin(c):
    capsule_fill(c, 15, 50, robot_grad(c))
    c.line(1.5, 20, 13.5, 20, stroke=INK, sw=1.2)
    c.circle(7.5, 12, 2.6, fill=c.rad([(0, WHITE), (1, "#7CFFB0")]), stroke=INK, sw=1.1)  # knee lamp
    c.path(shoe_d(15, 32), fill=c.lin([(0, "#B9C4D2"), (1, GUNMETAL)], 0, 0, 1, 0), stroke=INK, sw=2.2)
    c.rect(1.5, 31, 12, 3.5, fill="#2F3642", stroke=INK, sw=1.2)
    for x in (4.5, 10.5):
        rivet(c, x, 39, 1)
    capsule_line(c, 15, 50)


ARMOR = {
    1: (draw_skin1_body, draw_skin1_thigh, draw_skin1_shin),
    2: (draw_skin2_body, draw_skin2_thigh, draw_skin2_shin),
    3: (draw_skin3_body, draw_skin3_thigh, draw_skin3_shin),
    4: (draw_skin4_body, draw_skin4_thigh, draw_skin4_shin),
    5: (draw_skin5_body, draw_skin5_thigh, draw_skin5_shin),
    6: (draw_skin6_body, draw_skin6_thigh, draw_skin6_shin),
}


def draw_mannequin(c, skin=0, wave=False, arms_out=False):
    """The whole figure, body centre at (0, 0) in sprite pixels."""

    def part(fn, w, h, x, y, rot=0.0, pivot_top=True):
        # (x, y): the joint at the top centre of the part
        with c.at(x, y, rot=rot):
            with c.at(-w / 2, -3 if pivot_top else -h / 2):
                fn(c)

    armor = ARMOR.get(skin)
    for side in (-1, 1):
        part(draw_thigh, 16, 50, 6 * side, 30, rot=-4 * side)
        if armor:
            part(armor[1], 16, 50, 6 * side, 30, rot=-4 * side)
        kx, ky = 6 * side + rot_pt(0, 44, -4 * side)[0], 30 + 44
        part(draw_shin, 15, 50, kx, ky, rot=-2 * side)
        if armor:
            part(armor[2], 15, 50, kx, ky, rot=-2 * side)
    with c.at(-11, -40):
        draw_body(c)
        if armor:
            armor[0](c)
    with c.at(-25, -87):
        draw_head_normal(c)
    for side in (-1, 1):
        up = -150 if (wave and side == 1) else (-28 if arms_out else -12) * side
        sx, sy = 11.5 * side, -35
        part(draw_upperarm, 13, 42, sx, sy, rot=up)
        ex, ey = rot_pt(0, 36, up)
        fore = up + (20 if (wave and side == 1) else -6 * side)
        part(draw_forearm, 12, 42, sx + ex, sy + ey, rot=fore)


def badge_shield(c):
    c.path("M -34 -38 H 34 V -4 Q 34 30 0 44 Q -34 30 -34 -4 Z", fill=c.lin([(0, "#6FB0F5"), (1, BLUE_DK)]),
           stroke=INK, sw=U_LINE)
    c.path("M -20 8 L 0 -14 L 20 8", stroke=INK, gsw=12, sw=4)
    c.path("M -20 8 L 0 -14 L 20 8", stroke=YELLOW, gsw=12)


def badge_army(c):
    c.circle(0, 0, 42, fill=c.lin([(0, "#8DAA4E"), (1, "#4E6B2A")]), stroke=INK, sw=U_LINE)
    c.poly(star_pts(0, 3, 30, 12), fill=YELLOW, stroke=INK, sw=3)


def badge_crown(c):
    c.path("M -40 30 L -44 -22 L -20 2 L 0 -36 L 20 2 L 44 -22 L 40 30 Z",
           fill=c.lin([(0, YELLOW_HI), (0.5, YELLOW), (1, "#E0920C")]), stroke=INK, sw=U_LINE)
    c.rect(-40, 20, 80, 14, rx=4, fill=GOLD_DK, stroke=INK, sw=3)
    c.circle(0, 6, 8, fill=RED, stroke=INK, sw=2.5)
    for x in (-44, 0, 44):
        c.circle(x, -28 if x else -42, 6, fill=WHITE, stroke=INK, sw=2.5)


def badge_shuriken(c):
    c.circle(0, 0, 42, fill=c.lin([(0, "#FF8A8D"), (1, RED_DK)]), stroke=INK, sw=U_LINE)
    c.poly(star_pts(0, 0, 32, 9, 4, rot=-45), fill=c.lin([(0, STEEL_HI), (1, STEEL_DK)]), stroke=INK, sw=3)
    c.circle(0, 0, 6, fill=INK)


def badge_planet(c):
    c.circle(0, 0, 40, fill=c.lin([(0, "#5AA0F0"), (1, BLUE_DK)]), stroke=INK, sw=U_LINE)
    c.circle(0, 0, 20, fill=c.lin([(0, "#FFC36A"), (1, ORANGE_DK)]), stroke=INK, sw=3)
    c.ellipse(0, 0, 32, 9, stroke=INK, sw=9)
    c.ellipse(0, 0, 32, 9, stroke=YELLOW_HI, sw=4)
    c.path("M -20 0 A 20 20 0 0 0 20 0", fill=c.lin([(0, ORANGE), (1, ORANGE_DK)]), stroke=INK, sw=3)
    c.circle(-7, -8, 4, fill=WHITE, op=0.5)


def badge_bolt(c):
    c.circle(0, 0, 42, fill=c.lin([(0, "#5D6778"), (1, "#2F3642")]), stroke=INK, sw=U_LINE)
    c.poly([(6, -34), (-18, 4), (-2, 4), (-10, 34), (18, -6), (2, -6), (12, -34)], fill=YELLOW, stroke=INK, sw=3)


def draw_skin_icon(c, skin):
    tiles = {0: ("#EEF1F8", "#B4BED0"), 1: ("#C9DBF2", "#7F9CC4"), 2: ("#C9E3A6", "#7FA35A"), 3: ("#D9C8FF", "#9A78E8"),
             4: ("#FFC9C9", "#D86A78"), 5: ("#FFE2B8", "#E89A4A"), 6: ("#B8F5EC", "#3FB5A5")}
    hi, lo = tiles[skin]
    c.rect(4, 4, 88, 88, rx=18, fill=c.lin([(0, hi), (1, lo)]))
    c.circle(48, 44, 34, fill=WHITE, op=0.35)
    for i in range(5):
        c.ellipse(48, 86, 20 - 3 * i, 4.5 - 0.7 * i, fill=INK, op=0.1)
    s = 0.4
    with c.at(48, 47.5 - 20.5 * s, s, stroke=0.5):
        draw_mannequin(c, skin, arms_out=True)
    if skin == 0:  # no armor: just the figure
        icon_tile_line(c)
        return
    with c.at(75, 22, 0.26, stroke=0.6):
        {1: badge_shield, 2: badge_army, 3: badge_crown, 4: badge_shuriken, 5: badge_planet, 6: badge_bolt}[skin](c)
    icon_tile_line(c)


for _n, (_b, _t, _s) in ARMOR.items():
    sprite(f"armor/skin{_n}_body", 22, 80, _b)
    sprite(f"armor/skin{_n}_thigh", 16, 50, _t)
    sprite(f"armor/skin{_n}_shin", 15, 50, _s)
    sprite(f"armor/skin{_n}_icon", 96, 96, lambda c, n=_n: draw_skin_icon(c, n), UI)
sprite("armor/skin0_icon", 96, 96, lambda c: draw_skin_icon(c, 0), UI)
