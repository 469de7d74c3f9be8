#!/bin/sh
# Windowed start-up and memory, measured from outside the game under a virtual X server:
#   - start-up: the menu opened in a window and closed after its first frame (--frames 1), wall
#     time of the whole process (so it includes tearing down), the first run and the median of the
#     next five;
#   - memory: the play scene in a window with 1,000 items (a sandbox of 1,000 pistols made once,
#     headless, by tapping the free slot, then brought back with Continue), run for 10 s, the
#     process's peak resident memory.
# Usage: tools/window_perf.sh [BUILD_DIR] [WxH ...]   (default: build, 1280x720 1080x2400)
# Needs xvfb-run, GNU time (/usr/bin/time) and python3.
set -eu
build=${1:-build}
[ $# -gt 0 ] && shift
sizes=${*:-1280x720 1080x2400}
game="$build/stickbox"
[ -x "$game" ] || { echo "window_perf: $game not found (build first, or name the build folder)" >&2; exit 2; }
command -v xvfb-run >/dev/null || { echo "window_perf: xvfb-run missing (apt-get install xvfb)" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "window_perf: /usr/bin/time missing (apt-get install time)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The sandbox of 1,000 items, made headless: open the inventory, tap the free pistol's slot.
{
    echo "0.5 click @Inventory/Toggle"
    i=0
    while [ $i -lt 1000 ]; do
        awk -v i=$i 'BEGIN { printf "%.3f click @slotPistol\n", 1 + i * 0.05 }'
        i=$((i + 1))
    done
} > "$work/spawn.txt"
"$game" --headless --scene 1 --seed 1 --settings "$work/pile.db" --input "$work/spawn.txt" > "$work/spawn.log" 2>&1
[ -s "$work/pile.sandbox.json" ] || { echo "window_perf: the 1,000-item sandbox was not saved" >&2; exit 1; }
echo "0.5 click @Canvas/SaveCanvas/Continue" > "$work/continue.txt"

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

for size in $sizes; do
    # Start-up: the menu's first frame.
    : > "$work/start.txt"
    for run in 1 2 3 4 5 6; do
        rm -f "$work/menu.db"*
        xvfb-run -a -s "-screen 0 ${size}x24" /usr/bin/time -f "%e" -o "$work/t" \
            "$game" --window "$size" --scene 0 --frames 1 --mute --settings "$work/menu.db" > /dev/null 2>&1
        if [ $run -eq 1 ]; then first=$(cat "$work/t"); else cat "$work/t" >> "$work/start.txt"; fi
    done
    # Memory: 1,000 items in the play scene for 10 s.
    cp "$work/pile.db" "$work/run.db"
    cp "$work/pile.sandbox.json" "$work/run.sandbox.json"
    xvfb-run -a -s "-screen 0 ${size}x24" /usr/bin/time -f "%M" -o "$work/m" \
        "$game" --window "$size" --scene 1 --frames 600 --mute --settings "$work/run.db" \
        --input "$work/continue.txt" > /dev/null 2>&1
    items=$(python3 -c 'import json, sys; print(len(json.load(open(sys.argv[1]))["items"]))' "$work/run.sandbox.json")
    echo "$size: start-up to the menu's first frame $first s first run, $(median < "$work/start.txt") s median of 5;" \
        "peak memory with $items items $(($(cat "$work/m") / 1024)) MB"
done
