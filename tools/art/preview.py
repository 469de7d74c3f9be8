#!/usr/bin/env python3
"""Contact sheet of sprites, rasterised by the game itself.

Usage: python3 tools/art/preview.py GAME OUT.png PATTERN... [--bg R,G,B] [--cell PX] [--slot]
       python3 tools/art/preview.py GAME OUT.png --world [bg=NAME] NAME@X,Y[@DEG]...

Builds a throwaway assets folder (links to the real one plus a scene that lays the
matching sprites out on a grid of UI images), runs GAME headless on it and writes
the screenshot. PATTERN is a prefix of sprite names (items/, ui/toolbar_) or a glob (items/*_icon).
--world instead places the named sprites at world positions in the play scene, next to
the figure, at their real size (no physics), to judge scale and pivots.
"""

import fnmatch
import json
import os
import re
import shutil
import sys
import subprocess
import tempfile


def main():
    args = sys.argv[1:]
    bg = [0.55, 0.78, 0.95]
    cell = 140
    if "--bg" in args:
        i = args.index("--bg")
        bg = [float(v) for v in args[i + 1].split(",")]
        del args[i:i + 2]
    slot = "--slot" in args  # show each sprite in an inventory slot, at slot size
    if slot:
        args.remove("--slot")
    if "--cell" in args:
        i = args.index("--cell")
        cell = int(args[i + 1])
        del args[i:i + 2]
    game, out, patterns = args[0], os.path.abspath(args[1]), args[2:]
    here = os.path.dirname(os.path.abspath(__file__))
    assets = os.path.normpath(os.path.join(here, "..", "..", "assets"))
    if patterns and patterns[0] == "--world":
        with open(os.path.join(assets, "scenes", "play.json")) as f:
            scene = json.loads("\n".join(l for l in f if not l.lstrip().startswith("//")))
        for i, spec in enumerate(patterns[1:]):
            if spec.startswith("bg="):  # show another background
                for o in scene["objects"]:
                    if o["name"] == "bg":
                        o["components"][0]["sprite"] = spec[3:]
                    for comp in o.get("components", []):
                        if comp.get("type") == "Display":
                            comp["bgSprite"] = [spec[3:]] * len(comp["bgSprite"])
                continue
            parts = spec.split("@")
            x, y = (float(v) for v in parts[1].split(","))
            deg = float(parts[2]) if len(parts) > 2 else 0.0
            scene["objects"].append({"name": f"Preview{i}", "position": [x, y], "rotation": deg,
                                     "components": [{"type": "SpriteRenderer", "sprite": parts[0],
                                                     "sortingOrder": 50}]})
        run(game, assets, scene, out, 90)
        return
    names = []
    for root, _, files in os.walk(os.path.join(assets, "sprites")):
        for f in files:
            if f.endswith(".svg"):
                n = os.path.relpath(os.path.join(root, f[:-4]), os.path.join(assets, "sprites"))
                if any(fnmatch.fnmatch(n, p) if "*" in p else n.startswith(p) for p in patterns):
                    names.append(n)
    names.sort()
    kids = []
    cols = max(1, 1280 // cell)
    for i, n in enumerate(names):
        with open(os.path.join(assets, "sprites", n + ".svg")) as f:
            m = re.search(r'width="([\d.]+)" height="([\d.]+)"', f.read())
        w, h = float(m.group(1)), float(m.group(2))
        s = min(1.0, (cell - 10) / max(w, h)) if max(w, h) > cell - 10 else min(2.0, (cell - 10) / max(w, h))
        x = (i % cols) * cell + cell / 2
        y = (i // cols) * cell + cell / 2
        if slot:
            s = 96.0 / max(w, h)
            kids.append({"name": "slot_" + n.replace("/", "_"),
                         "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1],
                                         "pivot": [0.5, 0.5], "sizeDelta": [110, 110],
                                         "anchoredPosition": [x, -y]},
                                        {"type": "UIImage", "sprite": "ui/slot"}]})
        kids.append({"name": n.replace("/", "_"),
                     "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1],
                                     "pivot": [0.5, 0.5], "sizeDelta": [w * s, h * s],
                                     "anchoredPosition": [x, -y]},
                                    {"type": "UIImage", "sprite": n}]})
    scene = {"gravity": [0, -9.81], "objects": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
         "components": [{"type": "Camera", "orthographicSize": 5, "backgroundColor": bg + [1]}]},
        {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1280, 720]}],
         "children": kids}]}
    run(game, assets, scene, out, 2)
    print(f"{len(names)} sprites -> {out}")


def run(game, assets, scene, out, frames):
    tmp = tempfile.mkdtemp(prefix="stickbox-preview-")
    for entry in os.listdir(assets):
        if entry != "scenes":
            os.symlink(os.path.join(assets, entry), os.path.join(tmp, entry))
    os.mkdir(os.path.join(tmp, "scenes"))
    with open(os.path.join(tmp, "scenes", "index.json"), "w") as f:
        json.dump({"scenes": ["preview"]}, f)
    with open(os.path.join(tmp, "scenes", "preview.json"), "w") as f:
        json.dump(scene, f)
    try:
        subprocess.run([game, "--headless", "--assets", tmp, "--scene", "0", "--frames", str(frames), "--screenshot",
                        out], check=True)
    finally:
        shutil.rmtree(tmp)  # only links and the two scene files: the real assets stay


if __name__ == "__main__":
    main()
