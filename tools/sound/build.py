"""Render every sound and encode it as Ogg Vorbis (Debian's oggenc, from vorbis-tools)."""

import os
import random
import shutil
import subprocess
import sys
import tempfile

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


def encode_ogg(path, signal):
    """Vorbis at quality 4 (about 80 kbit/s mono): a tenth of the WAV's size, and no audible loss in
    these short effects. A fixed stream serial keeps the same sound the same file."""
    oggenc = shutil.which("oggenc")
    if not oggenc:
        raise SystemExit("oggenc not found: apt-get install vorbis-tools")
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "sound.wav")
        write_wav(wav, signal)
        subprocess.run([oggenc, "-Q", "-q", "4", "--serial", "1", "-o", path, wav], check=True)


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
        path = os.path.join(out_dir, name + ".ogg")
        encode_ogg(path, signal)
        old = os.path.join(out_dir, name + ".wav")
        if os.path.exists(old):
            os.remove(old)
        print("%-14s %.3f s%s" % (name, len(signal) / SR, " (loop)" if name in LOOPS else ""))
