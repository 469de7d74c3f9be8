#!/usr/bin/env python3
"""Finish a web build folder for serving: the page's own files beside the game, the offline worker
with the build's file list, and a gzip copy of every file that compresses.

Usage: tools/web-dist.py BUILD_DIR

Copies web/page.js, web/manifest.webmanifest, web/icons/ and the loading screen's art (the menu's
sky and title, from assets/sprites/ui/) into BUILD_DIR; writes BUILD_DIR/sw.js from web/sw.js with
every file the game needs and a hash of each (a file whose hash is unchanged is not downloaded
again by the next build's worker); writes NAME.gz beside each file but the PNG images (tools/
serve-web.py sends those to browsers that take gzip). Run by the build after linking the page.
"""

import gzip
import hashlib
import json
import os
import shutil
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir))
GAME = ["stickbox.html", "stickbox.js", "stickbox.wasm", "stickbox.data"]


def copy(src, dst):
    os.makedirs(os.path.dirname(dst), exist_ok=True)
    shutil.copyfile(src, dst)


def digest(path):
    h = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            h.update(block)
    return h.hexdigest()[:16]


def compress(path):
    """A gzip copy at the highest level, without a time stamp (the same file makes the same copy)."""
    with open(path, "rb") as f:
        data = f.read()
    out = path + ".gz"
    with open(out + ".tmp", "wb") as raw, gzip.GzipFile(filename="", mode="wb", fileobj=raw, compresslevel=9,
                                                        mtime=0) as z:
        z.write(data)
    os.replace(out + ".tmp", out)
    return os.path.getsize(out)


def main(argv):
    if len(argv) != 2:
        raise SystemExit(__doc__)
    out = argv[1]
    for name in GAME:
        if not os.path.exists(os.path.join(out, name)):
            raise SystemExit(f"{out}/{name} is missing: link the game first")
    files = list(GAME)
    own = [("web/page.js", "page.js"), ("web/manifest.webmanifest", "manifest.webmanifest"),
           ("assets/sprites/ui/title.svg", "loading/title.svg"), ("assets/sprites/ui/menu_bg.svg", "loading/menu_bg.svg")]
    own += [(f"web/icons/{n}", f"icons/{n}") for n in sorted(os.listdir(os.path.join(ROOT, "web/icons")))]
    for src, dst in own:
        copy(os.path.join(ROOT, src), os.path.join(out, dst))
        files.append(dst)

    hashes = {f: digest(os.path.join(out, f)) for f in files}
    version = hashlib.sha256(json.dumps(hashes, sort_keys=True).encode()).hexdigest()[:16]
    with open(os.path.join(ROOT, "web/sw.js"), encoding="utf-8") as f:
        worker = f.read()
    worker = worker.replace("/*FILES*/{}", json.dumps(hashes, indent=2, sort_keys=True)).replace("/*VERSION*/", version)
    with open(os.path.join(out, "sw.js"), "w", encoding="utf-8", newline="\n") as f:
        f.write(worker)

    raw_total = gz_total = 0
    for name in files + ["sw.js"]:
        path = os.path.join(out, name)
        size = os.path.getsize(path)
        if name.endswith(".png"):
            if os.path.exists(path + ".gz"):
                os.remove(path + ".gz")
            packed = size
        else:
            packed = compress(path)
        raw_total += size
        gz_total += packed
        if name in GAME:
            print("%-16s %9d bytes, %9d gzipped" % (name, size, packed))
    print("web build %s: %d files, %.2f MB, %.2f MB to send compressed (offline worker sw.js)" %
          (version, len(files) + 1, raw_total / 1e6, gz_total / 1e6))


if __name__ == "__main__":
    main(sys.argv)
