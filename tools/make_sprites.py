#!/usr/bin/env python3
"""Draw the game's sprites as SVG into assets/sprites/.

Usage: python3 tools/make_sprites.py [OUTPUT_DIR]

The drawing code lives in the tools/art package (its docstring describes the
style and the SVG subset the game reads); this is the entry point.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from art.build import main  # noqa: E402

if __name__ == "__main__":
    main()
