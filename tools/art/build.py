"""Render every registered sprite to SVG and write sprites.json."""

import json
import os
import re
import sys

from . import families  # noqa: F401  (importing the families registers their sprites)
from .catalogue import SPRITES
from .draw import Canvas
from .uses import use_of

ALLOWED_TAGS = {"svg", "defs", "linearGradient", "radialGradient", "stop", "path", "rect", "circle", "ellipse", "line",
                "polygon", "polyline"}


def check_plain(name, text):
    """Fail loudly if a drawing change ever emits something the game's rasteriser cannot draw."""
    bad = set(re.findall(r"<([A-Za-z]+)", text)) - ALLOWED_TAGS
    if bad or "transform" in text or "style=" in text:
        raise SystemExit(f"{name}: uses {sorted(bad) or 'transform/style'}, which the game cannot rasterise")


def main(argv=None):
    argv = sys.argv if argv is None else argv
    here = os.path.dirname(os.path.abspath(__file__))
    out = argv[1] if len(argv) > 1 else os.path.join(here, "..", "..", "assets", "sprites")
    manifest = {}
    for name, (w, h, fn, meta) in SPRITES.items():
        c = Canvas(w, h)
        fn(c)
        text = c.svg()
        check_plain(name, text)
        path = os.path.join(out, name + ".svg")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
        if meta:
            manifest[name] = meta
    with open(os.path.join(out, "sprites.json"), "w", encoding="utf-8", newline="\n") as f:
        f.write("{\n  \"sprites\": {\n")
        f.write(",\n".join(f"    {json.dumps(k)}: {json.dumps(v)}" for k, v in sorted(manifest.items())))
        f.write("\n  }\n}\n")
    print(f"wrote {len(SPRITES)} sprites and sprites.json to {os.path.normpath(out)}")
    missing = [n for n in SPRITES if use_of(n) is None]
    if missing:
        print("not described in tools/art/uses.py yet (then run tools/art/index.py to refresh README.md): " + ", ".join(missing))
