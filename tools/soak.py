#!/usr/bin/env python3
"""Soak test: the game plays itself for N minutes in one process (the play scene, paced to real
time on SDL's dummy video and audio drivers) while RSS and open files are printed every 10 s.
Memory and file handles must stay flat.

    tools/soak.py [--minutes N] [--binary build/stickbox]

Each cycle of the compact input script drags the figure about, throws it, punches it until it
dies, and presses Next for the gift; about 150 lines a cycle, so even an hour is a small file.
Exits 1 when the game fails, or when RSS at the end is more than 20% (and 8 MB) above RSS after
the first minute, or the open files grew.
"""
import argparse
import os
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BODY = "@Stick(Clone)/telo1"
CYCLE = 20.0  # seconds of game time per cycle


def cycle_lines(t0):
    lines = []
    t = t0 + 0.5
    # Drag the figure in a circle, then throw it up and to the right.
    lines.append(f"{t:.2f} pointer-down {BODY}")
    for i, (x, y) in enumerate([(-3, 0), (-3, 2), (0, 3), (3, 2), (3, 0), (0, 1), (1, 2), (4, 6)]):
        lines.append(f"{t + 0.1 + 0.12 * i:.2f} pointer-move world {x} {y}")
    lines.append(f"{t + 1.1:.2f} pointer-up world 4 6")
    # Punch until it dies; later taps of the dead figure do nothing.
    t = t0 + 3.0
    while t < t0 + 17.0:
        lines += [f"{t:.2f} pointer-down {BODY}", f"{t + 0.04:.2f} pointer-up {BODY}"]
        t += 0.2
    lines.append(f"{t0 + 17.5:.2f} click @Canvas/GiftPanel/Next")
    return lines


def sample(pid):
    rss = 0
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                rss = int(line.split()[1])
    files = len(os.listdir(f"/proc/{pid}/fd"))
    return rss, files


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--minutes", type=float, default=10)
    ap.add_argument("--binary", default=os.path.join(ROOT, "build", "stickbox"))
    args = ap.parse_args()
    seconds = args.minutes * 60
    with tempfile.TemporaryDirectory(prefix="stickbox-soak-") as tmp:
        script = os.path.join(tmp, "soak.txt")
        lines, t = [], 0.0
        while t < seconds:
            lines += cycle_lines(t)
            t += CYCLE
        with open(script, "w") as f:
            f.write("\n".join(lines) + "\n")
        print(f"soak: {args.minutes:g} minutes, script of {len(lines)} lines ({os.path.getsize(script)} bytes)")
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
        cmd = [args.binary, "--scene", "1", "--seed", "5", "--mute", "--settings", os.path.join(tmp, "s.db"),
               "--input", script, "--frames", str(int(seconds * 60))]
        proc = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        start, samples = time.monotonic(), []
        while proc.poll() is None:
            time.sleep(10)
            try:
                rss, files = sample(proc.pid)
            except (FileNotFoundError, ProcessLookupError):
                break
            if proc.poll() is not None or rss == 0:  # ended while it was being looked at
                break
            samples.append((time.monotonic() - start, rss, files))
            print(f"soak: {samples[-1][0]:6.0f} s  RSS {rss / 1024:7.1f} MB  open files {files}", flush=True)
        err = proc.communicate()[1]
        if proc.returncode != 0:
            print(f"soak: the game ended with status {proc.returncode}:\n{err[-2000:]}")
            return 1
        if len(samples) < 8:
            print("soak: too short to judge memory (at least 80 s needed)")
            return 0
        base = next((s for s in samples if s[0] >= 60), samples[len(samples) // 4])
        end = samples[-1]
        grew = end[1] > base[1] * 1.2 and end[1] - base[1] > 8 * 1024
        more_files = end[2] > base[2]
        print(f"soak: RSS {base[1] / 1024:.1f} MB after {base[0]:.0f} s, {end[1] / 1024:.1f} MB at the end; "
              f"open files {base[2]} then {end[2]}: {'GROWING' if grew or more_files else 'flat'}")
        return 1 if grew or more_files else 0


if __name__ == "__main__":
    sys.exit(main())
