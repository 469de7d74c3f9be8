#!/usr/bin/env python3
"""Windowed start-up and memory of the game under a private Xvfb display.

Start-up: the time from launching the game on the menu until its first frame was shown (the game
says when, on the same monotonic clock, at `--log-level debug`), and until it has exited again
after that one frame (`--frames 1`), the medians of several runs, on a cold raster cache (an empty folder each run: every picture is
rasterised) and on a warm one (the folder a first run filled). Memory: the peak resident set of the
game alone (not the X server) in the play scene with N items brought back through Continue from a
saved sandbox, after 4 s of frames, on a warm cache.

    tools/startup_memory.py [--binary build/stickbox] [--items 1000] [--runs 5] [--window 1280x720 ...]

Each run starts from fresh settings in a scratch folder of its own, and its raster cache
(STICKBOX_CACHE) is in the scratch folder too, never the user's. Needs Xvfb (xvfb package).
"""
import argparse
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

# Item templates of the inventory and where the pile goes: rows from the floor between the walls.
KINDS = ["BowlingBall", "CinderBlock", "Iron", "Knife"]
LEFT, RIGHT, FLOOR, CEILING = -8.3, 8.3, -2.9, 8.5


def saved_sandbox(items):
    area = (RIGHT - LEFT) * (CEILING - FLOOR)
    spacing = min(0.6, (area / max(items, 1)) ** 0.5)
    cols = max(1, int((RIGHT - LEFT) / spacing))
    out = []
    for i in range(items):
        x = LEFT + spacing * (0.5 + i % cols)
        y = FLOOR + spacing * (0.5 + i // cols)
        out.append({"prefab": KINDS[i % len(KINDS)], "position": [round(x, 3), round(y, 3), 0],
                    "rotation": 0, "scale": [1, 1, 1], "parts": [], "bodies": [], "fields": {}})
    return {"format": 1, "game": "0.1", "savedAt": 0,
            "camera": {"position": [0, 0], "size": 5, "zoomTarget": 5}, "figure": None, "items": out}


def start_xvfb(width, height):
    for display in range(140, 200):
        if os.path.exists("/tmp/.X11-unix/X%d" % display) or os.path.exists("/tmp/.X%d-lock" % display):
            continue
        proc = subprocess.Popen(["Xvfb", ":%d" % display, "-screen", "0", "%dx%dx24" % (width, height),
                                 "-nolisten", "tcp"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(50):
            if os.path.exists("/tmp/.X11-unix/X%d" % display):
                return proc, ":%d" % display
            if proc.poll() is not None:
                break
            time.sleep(0.1)
        proc.kill()
        proc.wait()
    sys.exit("cannot start Xvfb")


def first_frame(err, t0):
    """Seconds from t0 to the first frame the game says it showed."""
    m = re.search(r"first frame shown at monotonic (\d+) us", err)
    if not m:
        sys.exit("the game did not say when it showed its first frame:\n" + err[-2000:])
    return int(m.group(1)) / 1e6 - t0


def run(cmd, env):
    """Wall seconds, peak resident megabytes, the error output and the launch time of one run."""
    t0 = time.monotonic()
    proc = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(proc.pid, 0)
    seconds = time.monotonic() - t0
    err = proc.stderr.read().decode(errors="replace")
    proc.returncode = os.waitstatus_to_exitcode(status)
    if proc.returncode != 0:
        sys.exit("%s failed (%d):\n%s" % (" ".join(cmd), proc.returncode, err[-2000:]))
    return seconds, usage.ru_maxrss / 1024.0, err, t0


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--binary", default="build/stickbox")
    ap.add_argument("--items", type=int, default=1000)
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--window", action="append", help="WxH (repeatable; default 1280x720 and 1080x2400)")
    args = ap.parse_args()
    windows = args.window or ["1280x720", "1080x2400"]
    binary = os.path.abspath(args.binary)
    for window in windows:
        w, h = (int(v) for v in window.split("x"))
        xvfb, display = start_xvfb(max(w, 1920) + 64, max(h, 1080) + 64)
        scratch = tempfile.mkdtemp(prefix="stickbox-startup-")
        try:
            env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")
            def start(folder, cache):
                os.makedirs(folder)
                secs, _, err, t0 = run([binary, "--window", window, "--frames", "1", "--seed", "1", "--mute",
                                        "--log-level", "debug", "--settings", os.path.join(folder, "settings.db")],
                                       dict(env, STICKBOX_CACHE=cache))
                return first_frame(err, t0), secs
            warm = os.path.join(scratch, "warm-cache")
            start(os.path.join(scratch, "fill"), warm)  # also warms the disk cache; not counted
            colds, warms = [], []
            for i in range(args.runs):  # interleaved, so a change in the machine's load hits both
                colds.append(start(os.path.join(scratch, "cold%d" % i), os.path.join(scratch, "cold-cache%d" % i)))
                warms.append(start(os.path.join(scratch, "warm%d" % i), warm))
            peaks = []
            for i in range(args.runs + 1):  # the first fills the cache with the play scene's pictures
                folder = os.path.join(scratch, "items%d" % i)
                os.makedirs(folder)
                with open(os.path.join(folder, "settings.sandbox.json"), "w") as f:
                    json.dump(saved_sandbox(args.items), f)
                script = os.path.join(folder, "continue.txt")
                with open(script, "w") as f:
                    f.write("0.30 click @SaveCanvas/Continue\n")
                _, peak, err, _ = run([binary, "--window", window, "--scene", "1", "--frames", "240", "--seed", "1",
                                    "--mute", "--settings", os.path.join(folder, "settings.db"), "--input", script],
                                   dict(env, STICKBOX_CACHE=warm))
                if "saved sandbox" in err and "ignored" in err:
                    sys.exit("the saved sandbox was refused:\n" + err[-2000:])
                if i:
                    peaks.append(peak)
            def spread(v, unit, fmt):
                return ("%s %s (" + fmt + "-" + fmt + ")") % (fmt % statistics.median(v), unit, min(v), max(v))
            print("%s, medians of %d: first frame shown after a warm-cache start %s, cold %s; "
                  "launch to exit after one frame warm %s, cold %s; peak memory with %d items: %s" %
                  (window, args.runs, spread([w[0] for w in warms], "s", "%.3f"),
                   spread([c[0] for c in colds], "s", "%.3f"), spread([w[1] for w in warms], "s", "%.3f"),
                   spread([c[1] for c in colds], "s", "%.3f"), args.items, spread(peaks, "MB", "%.0f")))
        finally:
            xvfb.kill()
            xvfb.wait()
            shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
