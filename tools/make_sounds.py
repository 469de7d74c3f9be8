#!/usr/bin/env python3
"""Synthesise the game's sound effects into assets/sounds/.

Usage: python3 tools/make_sounds.py [OUTPUT_DIR [NAME ...]]

The synthesis lives in the tools/sound package; this is the entry point.
Names after the output directory regenerate only those sounds.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from sound.build import main  # noqa: E402

if __name__ == "__main__":
    main()
