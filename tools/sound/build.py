"""Render every sound to a WAV file."""

import os
import random
import sys

from . import fire, firearms, items
from .dsp import SR, write_wav
from .effects import blast, c4_beep, click, coin, whoosh
from .impacts import punch1, punch2, punch3, punch4
from .voice import cry_aah, cry_oof, cry_ouch, cry_ow

SOUNDS = [
    ("cry1", cry_ow),
    ("cry2", cry_oof),
    ("cry3", cry_aah),
    ("cry4", cry_ouch),
    ("punch1", punch1),
    ("punch2", punch2),
    ("punch3", punch3),
    ("punch4", punch4),
    ("c4_beep", c4_beep),
    ("blast", blast),
    ("click", click),
    ("coin", coin),
    ("whoosh", whoosh),
] + firearms.SOUNDS + items.SOUNDS + fire.SOUNDS

# Played on a looping channel: cut to loop without a seam, no fades.
LOOPS = {"fan_hum", "tesla_hum", "fire_crackle"}


def main(argv=None):
    argv = sys.argv if argv is None else argv
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = argv[1] if len(argv) > 1 else os.path.join(here, os.pardir, os.pardir, "assets", "sounds")
    os.makedirs(out_dir, exist_ok=True)
    only = set(argv[2:])  # optional names: regenerate just those
    for name, make in SOUNDS:
        if only and name not in only:
            continue
        # A seed per sound name, so changing one sound never alters the others.
        rng = random.Random("stickbox-" + name)
        signal = make(rng)
        if name in LOOPS and abs(signal[-1] - signal[0]) > 0.05:
            raise SystemExit(f"{name}: the loop's end does not run on into its start")
        path = os.path.join(out_dir, name + ".wav")
        write_wav(path, signal)
        print("%-14s %.3f s%s" % (name, len(signal) / SR, " (loop)" if name in LOOPS else ""))
