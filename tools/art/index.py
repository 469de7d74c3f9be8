#!/usr/bin/env python3
"""Write tools/art/README.md: every sprite and sound with its size and intended use.

Usage: python3 tools/art/index.py

Sizes come from the catalogue itself, so the index cannot drift from the art; the uses
are kept in uses.py, one line per sprite (make_sprites.py names any sprite left out).
"""

import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))

from art import families  # noqa: E402,F401  (importing the families registers their sprites)
from art.catalogue import SPRITES  # noqa: E402
from art.uses import gun_notes, use_of, w2  # noqa: E402
from sound.build import LOOPS, SOUNDS  # noqa: E402


def ogg_seconds(path):
    """Length of an Ogg Vorbis file: the last page's granule position (samples) over the rate in
    the identification header."""
    with open(path, "rb") as f:
        data = f.read()
    ident = data.find(b"\x01vorbis")
    last = data.rfind(b"OggS")
    if ident < 0 or last < 0:
        raise SystemExit(f"{path}: not an Ogg Vorbis file")
    rate = struct.unpack_from("<I", data, ident + 12)[0]
    samples = struct.unpack_from("<q", data, last + 6)[0]
    return samples / rate


def main():
    notes = gun_notes()
    lines = ["# Art and sound index", "",
             "Written by `python3 tools/art/index.py` from the generators' catalogues; do not edit by hand.",
             "Regenerate the assets with `python3 tools/make_sprites.py` and `python3 tools/make_sounds.py`;",
             "look at sprites rasterised by the game with `python3 tools/art/preview.py` (see its docstring).",
             "",
             "World sprites are 100 px per unit unless the size column says otherwise (the figure is about",
             "2 units tall); UI sprites are sized in pixels of the 1280x720 reference screen. Pivots are",
             "centred unless noted. Offsets are in world units from the sprite's pivot, +y up.", "",
             "## Sprites", "", "| name | size | use |", "|---|---|---|"]
    for name in sorted(SPRITES):
        w, h, _fn, meta = SPRITES[name]
        ppu = meta["ppu"] if meta else 100
        ui = name.startswith("ui/") or name.endswith("_icon")
        size = f"{w}x{h} px" if ui else f"{w2(w / ppu)} x {w2(h / ppu)} u" + (f" ({ppu} px/u)" if ppu != 100 else "")
        use = use_of(name)
        if use is None:
            raise SystemExit(f"{name}: no use written in tools/art/uses.py")
        extra = []
        if name in notes:
            extra.append(notes[name])
        if meta and not ui and meta["pivot"] != [0.5, 0.5] and name not in notes:
            extra.append(f"pivot {meta['pivot'][0]}, {meta['pivot'][1]} (from the bottom left)")
        if extra:
            use = f"{use}; {'; '.join(extra)}" if use else "; ".join(extra)
        lines.append(f"| `{name}` | {size} | {use} |")
    lines += ["", "## Sounds", "", "Mono 44.1 kHz Ogg Vorbis in assets/sounds/ (quality 4); loops end where they start.", "",
              "| name | length | what it is |", "|---|---|---|"]
    snd = os.path.join(HERE, "..", "..", "assets", "sounds")
    for name, fn in SOUNDS:
        secs = ogg_seconds(os.path.join(snd, name + ".ogg"))
        doc = (fn.__doc__ or "").strip().split("\n")[0]
        loop = " Loop." if name in LOOPS else ""
        lines.append(f"| `{name}` | {secs:.2f} s | {doc}{loop} |")
    with open(os.path.join(HERE, "README.md"), "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines) + "\n")
    print(f"indexed {len(SPRITES)} sprites and {len(SOUNDS)} sounds")


if __name__ == "__main__":
    main()
