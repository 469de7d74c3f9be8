#!/usr/bin/env python3
"""Writes a saved sandbox (the file Continue loads) with N items of eight kinds laid out in rows
over the play scene's room, for measuring a heavy frame the same way on the desktop and in a page.

    tools/make_sandbox.py OUT.json [--items 1000] [--camera-size 10]

Put it beside a settings database as <name>.sandbox.json (settings.db -> settings.sandbox.json) and
press Continue (a script line `0.30 click @SaveCanvas/Continue`). The items start at rest, packed
row on row; the game spreads any that overlap over the free places around them as it loads, so the
room fills and the heap settles over the first seconds. The camera shows the whole room.
"""
import argparse
import json
import sys

# A mix as a player spawns it: guns, tools, heavy things and bottles.
MIX = ["Pistol", "Knife", "BowlingBall", "Anvil", "Molotov", "Glove", "Watermelon", "Iron"]
# The room between the play scene's walls, floor and ceiling (world units).
LEFT, RIGHT, BOTTOM, TOP = -8.0, 8.0, -2.6, 8.6


def sandbox(items, camera_size):
    cols = 31
    rows = (items + cols - 1) // cols
    dx = (RIGHT - LEFT) / (cols - 1)
    dy = (TOP - BOTTOM) / max(rows - 1, 1)
    out = []
    for i in range(items):
        x = LEFT + dx * (i % cols)
        y = BOTTOM + dy * (i // cols)
        out.append({"prefab": MIX[i % len(MIX)], "position": [round(x, 3), round(y, 3), 0],
                    "rotation": 0, "scale": [1, 1, 1], "parts": [], "bodies": [], "fields": {}})
    centre = [0, (BOTTOM + TOP) / 2]
    return {"format": 1, "game": "0.1", "savedAt": 0,
            "camera": {"position": centre, "size": camera_size, "zoomTarget": camera_size},
            "figure": None, "items": out}


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("out")
    p.add_argument("--items", type=int, default=1000)
    p.add_argument("--camera-size", type=float, default=10)
    a = p.parse_args()
    if not 1 <= a.items <= 2048:
        sys.exit("make_sandbox: --items must be 1 to 2048 (what a save holds)")
    with open(a.out, "w") as f:
        json.dump(sandbox(a.items, a.camera_size), f, separators=(",", ":"))


if __name__ == "__main__":
    main()
