#!/usr/bin/env python3
"""Kill test for purchases: runs the real game headless, buying every locked armor skin and
background in turn, kills it with SIGKILL at a random moment, and checks that the stored settings
are consistent: the cash taken is exactly the sum of the prices of the items stored as unlocked,
so no kill ever took cash without unlocking, or unlocked without taking cash.

    tools/killtest_purchase.py --game build/stickbox --trials 500

Exit status 0 when every trial is consistent, 1 otherwise. Python standard library only."""

import argparse
import json
import os
import random
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
START_CASH = 100000
SHOP_PAGES = {6: "InvPage6.json", 7: "InvPage7.json"}


def load_json(path):
    # Our content files allow // comment lines; the standard parser does not.
    with open(path, encoding="utf-8") as f:
        return json.loads("".join(l for l in f if not l.lstrip().startswith("//")))


def locks(assets):
    """(tab, button name, price) of every locked button on the shop pages, in page order."""
    found = []
    for tab, name in SHOP_PAGES.items():
        page = load_json(os.path.join(assets, "prefabs", name))
        for button in page.get("children", []):
            for child in button.get("children", []):
                if child.get("prefab") == "InvLock":
                    text = child["overrides"]["Price"]["components"]["UIText"]["text"]
                    found.append((tab, button["name"], int(text)))
    return found


def script(purchases):
    lines, t, tab = [], 0.05, None
    for page, name, _ in purchases:
        if page != tab:
            lines.append(f"{t:.3f} click @Tabs/Tab{page}")
            tab, t = page, t + 0.05
        lines.append(f"{t:.3f} click @{name}/Lock")
        t += 0.05
    return "\n".join(lines) + "\n"


def fresh_store(path):
    db = sqlite3.connect(path)
    db.execute("PRAGMA journal_mode=WAL")
    db.execute("CREATE TABLE settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL)")
    db.execute("INSERT INTO settings VALUES('cash', ?)", (START_CASH,))
    db.commit()
    db.close()


def read_store(path):
    db = sqlite3.connect(path)
    rows = dict(db.execute("SELECT key, value FROM settings"))
    db.close()
    return rows


def run_game(game, workdir, settings, script_file, kill_after):
    cmd = [game, "--headless", "--scene", "1", "--seed", "1", "--settings", settings, "--input", script_file]
    proc = subprocess.Popen(cmd, cwd=workdir, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    start = time.monotonic()
    if kill_after is None:
        proc.wait()
        return proc.returncode, time.monotonic() - start
    time.sleep(kill_after)
    proc.send_signal(signal.SIGKILL)
    proc.wait()
    return proc.returncode, kill_after


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--game", default=os.path.join(ROOT, "build", "stickbox"))
    ap.add_argument("--assets", default=os.path.join(ROOT, "assets"))
    ap.add_argument("--trials", type=int, default=200)
    ap.add_argument("--seed", type=int, default=None, help="seed of the kill times (default: the clock)")
    args = ap.parse_args()
    # The game runs in a scratch folder of its own, so paths given relative to here must not move.
    args.game = os.path.abspath(args.game)
    args.assets = os.path.abspath(args.assets)
    seed = args.seed if args.seed is not None else int(time.time())
    rng = random.Random(seed)

    purchases = locks(args.assets)
    if not purchases:
        print("no locked buttons found on the shop pages", file=sys.stderr)
        return 1
    prices = {name: price for _, name, price in purchases}
    with tempfile.TemporaryDirectory(prefix="stickbox-killtest-") as tmp:
        script_file = os.path.join(tmp, "buy.txt")
        with open(script_file, "w") as f:
            f.write(script(purchases))

        # A run to its end buys everything, and shows how long a run takes.
        store = os.path.join(tmp, "full.db")
        fresh_store(store)
        code, full = run_game(args.game, tmp, store, script_file, None)
        rows = read_store(store)
        if code != 0 or any(rows.get(n) != 1 for n in prices):
            print(f"the uninterrupted run did not buy everything (exit {code}): {rows}", file=sys.stderr)
            return 1

        # Start-up and the first tab alone: kills aim at the window where purchases happen.
        warm_script = os.path.join(tmp, "tab.txt")
        with open(warm_script, "w") as f:
            f.write(script(purchases).splitlines()[0] + "\n")
        store = os.path.join(tmp, "warm.db")
        fresh_store(store)
        _, before = run_game(args.game, tmp, store, warm_script, None)
        low, high = min(before * 0.8, full), full

        bad, bought_counts = 0, {}
        for trial in range(args.trials):
            store = os.path.join(tmp, f"trial{trial}.db")
            fresh_store(store)
            run_game(args.game, tmp, store, script_file, rng.uniform(low, high))
            rows = read_store(store)
            unlocked = [n for n in prices if n in rows]
            spent = START_CASH - rows.get("cash", START_CASH)
            ok = spent == sum(prices[n] for n in unlocked) and all(rows[n] == 1 for n in unlocked)
            if not ok:
                bad += 1
                print(f"trial {trial}: inconsistent store: cash spent {spent}, unlocked {unlocked}: {rows}")
            bought_counts[len(unlocked)] = bought_counts.get(len(unlocked), 0) + 1
            for f in os.listdir(tmp):
                if f.startswith(f"trial{trial}.db"):
                    os.remove(os.path.join(tmp, f))

    spread = ", ".join(f"{k}: {v}" for k, v in sorted(bought_counts.items()))
    print(f"{args.trials} kills (seed {seed}, a full run takes {full * 1000:.0f} ms), "
          f"purchases done when killed -> trials: {spread}")
    if bad:
        print(f"FAILED: {bad} inconsistent stores", file=sys.stderr)
        return 1
    print("every store consistent: cash and unlock saved together")
    return 0


if __name__ == "__main__":
    sys.exit(main())
