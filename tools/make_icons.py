#!/usr/bin/env python3
"""Draw the game's icon (tools/art/appicon.py) and rasterise it for the desktop and the web.

Usage: python3 tools/make_icons.py

Writes packaging/icons/<N>x<N>/stickbox.png (the hicolor sizes of the Debian package),
packaging/icons/scalable/stickbox.svg, and web/icons/ (icon-192.png and icon-512.png with
transparent corners, maskable-512.png full bleed with its content in the safe zone,
apple-touch-icon.png at 180 px, full bleed: iOS rounds it itself). The PNG files are committed;
rasterising needs rsvg-convert (Debian's librsvg2-bin), only when the icon changes.
"""

import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from art.appicon import ICONS, SIZE  # noqa: E402
from art.build import check_plain  # noqa: E402
from art.draw import Canvas  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir))

OUTPUTS = [("icon", f"packaging/icons/{n}x{n}/stickbox.png", n) for n in (48, 64, 128, 256, 512)] + [
    ("icon", "web/icons/icon-192.png", 192),
    ("icon", "web/icons/icon-512.png", 512),
    ("icon_maskable", "web/icons/maskable-512.png", 512),
    ("icon_full", "web/icons/apple-touch-icon.png", 180),
]


def main():
    rsvg = shutil.which("rsvg-convert")
    if not rsvg:
        raise SystemExit("rsvg-convert not found: apt-get install librsvg2-bin")
    with tempfile.TemporaryDirectory() as tmp:
        svgs = {}
        for name, draw in ICONS.items():
            c = Canvas(SIZE, SIZE)
            draw(c)
            text = c.svg()
            check_plain(name, text)
            svgs[name] = os.path.join(tmp, name + ".svg")
            with open(svgs[name], "w", encoding="utf-8", newline="\n") as f:
                f.write(text)
        scalable = os.path.join(ROOT, "packaging/icons/scalable/stickbox.svg")
        os.makedirs(os.path.dirname(scalable), exist_ok=True)
        shutil.copyfile(svgs["icon"], scalable)
        for name, rel, px in OUTPUTS:
            out = os.path.join(ROOT, rel)
            os.makedirs(os.path.dirname(out), exist_ok=True)
            subprocess.run([rsvg, "-w", str(px), "-h", str(px), "-o", out, svgs[name]], check=True)
            print(f"{rel:44s} {px} px")


if __name__ == "__main__":
    main()
