"""Colours and outline widths shared by every sprite."""




INK = "#2B2840"  # every outline
INK_SOFT = "#4A4570"
WHITE = "#FFFFFF"

SKIN_HI = "#F2F5FA"  # the figure: near white, cool grey shade
SKIN_SH = "#C2CBDC"
BLUSH = "#FF8FA3"

YELLOW = "#FFD23F"
YELLOW_HI = "#FFF0A0"
GOLD_DK = "#D9920B"
ORANGE = "#FF9F1C"
ORANGE_DK = "#E0620D"
RED = "#FF5A5F"
RED_DK = "#C8203A"
GREEN_HI = "#8BEA6B"
GREEN = "#4CC94A"
GREEN_DK = "#238A3A"
BLUE_HI = "#7CCBFF"
BLUE = "#3FA9F5"
BLUE_DK = "#1C6FD1"
PURPLE_HI = "#B08CFF"
PURPLE = "#7B4DFF"
PURPLE_DK = "#4F28C2"
PINK = "#FF6FA8"
TEAL = "#2EC4B6"
STEEL_HI = "#F4F7FA"
STEEL = "#C3CDD8"
STEEL_DK = "#7E8B99"
GUNMETAL = "#4D5666"

PANEL_HI = "#4B45A0"
PANEL_DK = "#2C2868"

W_LINE = 3  # outline of world sprites (figure, effects, floor)
U_LINE = 4  # outline of UI sprites
