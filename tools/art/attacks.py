"""The detonation buttons: a red round button with the explosive it sets off."""

from .palette import *
from .draw import *
from .catalogue import UI, sprite
from .icons import *


def draw_attack(c, fn, s=0.6):
    top = round_button(c, 55, 55, 53, "#FF8A6A", "#F0472E", "#A8201A")
    c.circle(55, top, 34, fill=c.rad([(0, WHITE), (1, "#FFE8D0")]), stroke=INK, sw=3)
    with c.at(55, top + 2, s, stroke=1):
        fn(c)


sprite("ui/attack_bomb", 110, 110, lambda c: draw_attack(c, icon_bomb), UI)
sprite("ui/attack_grenade", 110, 110, lambda c: draw_attack(c, icon_grenade), UI)
sprite("ui/attack_c4", 110, 110, lambda c: draw_attack(c, icon_c4), UI)
sprite("ui/attack_smoke", 110, 110, lambda c: draw_attack(c, icon_smoke), UI)
