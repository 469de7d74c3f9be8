#!/usr/bin/env python3
"""Cut the game's fonts down to the characters its texts use, for the web build's download.

Usage: tools/subset-fonts.py FONTS_DIR OUT_DIR TEXT_ROOT...

Every character of every text file under the TEXT_ROOTs (the assets' JSON and text files, the
sources' .cpp and .h files: wherever the game's texts are kept now, in every language) is kept,
and so are whole Latin-1, Latin Extended-A, Cyrillic and the general punctuation, so a text added
later in a language of those scripts is still covered. Each .ttf of FONTS_DIR is written to
OUT_DIR under its own name, without hinting (FreeType's autohinter draws it as well at game
sizes); other files (the licence) are copied as they are. Uses Debian's pyftsubset (fonttools).
"""

import os
import shutil
import subprocess
import sys

TEXT_EXTENSIONS = {".json", ".txt", ".cpp", ".h"}
# Printable ASCII, Latin-1, Latin Extended-A, Cyrillic, general punctuation (dashes, quotes, the
# ellipsis), the euro sign and the replacement character.
SAFETY = [(0x20, 0x7E), (0xA0, 0xFF), (0x100, 0x17F), (0x400, 0x4FF), (0x2000, 0x206F), (0x20AC, 0x20AC),
          (0xFFFD, 0xFFFD)]


def used_characters(roots):
    chars = set()
    for root in roots:
        for folder, _, files in os.walk(root):
            for name in files:
                if os.path.splitext(name)[1] not in TEXT_EXTENSIONS:
                    continue
                with open(os.path.join(folder, name), encoding="utf-8", errors="replace") as f:
                    chars.update(c for c in f.read() if ord(c) >= 0x20)
    return chars


def main(argv):
    if len(argv) < 4:
        raise SystemExit(__doc__)
    fonts, out, roots = argv[1], argv[2], argv[3:]
    tool = shutil.which("pyftsubset")
    if not tool:
        raise SystemExit("pyftsubset not found: apt-get install fonttools")
    codes = {ord(c) for c in used_characters(roots)}
    for lo, hi in SAFETY:
        codes.update(range(lo, hi + 1))
    os.makedirs(out, exist_ok=True)
    unicodes = os.path.join(out, ".unicodes")
    with open(unicodes, "w") as f:
        f.write("\n".join("U+%04X" % c for c in sorted(codes)) + "\n")
    for name in sorted(os.listdir(fonts)):
        src, dst = os.path.join(fonts, name), os.path.join(out, name)
        if not name.endswith(".ttf"):
            shutil.copyfile(src, dst)
            continue
        subprocess.run([tool, src, "--unicodes-file=" + unicodes, "--output-file=" + dst, "--layout-features=*",
                        "--no-hinting", "--notdef-outline", "--name-IDs=*", "--name-languages=*"], check=True)
        print("%s: %d KB of %d KB, %d characters" % (name, os.path.getsize(dst) // 1024, os.path.getsize(src) // 1024,
                                                     len(codes)))
    os.remove(unicodes)


if __name__ == "__main__":
    main(sys.argv)
