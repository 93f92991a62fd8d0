#!/usr/bin/env bash
# What the game costs at rest, and how even its frames are: the release game in a real window
# under Xvfb, on the title, on a still board (the first level on "relaxed (easy)", whose liquid
# waits for fast-forward, with its first tutorial bubble up) and under the pause menu, SPAN
# seconds each (20).
#
# CPU: the game process's own CPU time (from /proc/PID/task/*/schedstat, in nanoseconds) over the
# span, as a share of one core, in all and per thread: the main thread ("main"), SDL's audio
# thread ("audio"), Qt's X11 event reader ("xcb") and the rest ("other"). Other work on the
# machine does not count, only what it does to the game's own scheduling. RUNS runs (3), each a
# fresh game on an empty store; the figures are medians.
# Frame gaps: from the window's "runtime.frames" log (each frame's wall time), the share of gaps
# between 31 and 35 ms between frames that ran one after the other while things moved: over the
# title's span, and over a level's start (the banner, the board coming in, the tutorial bubble).
# A still screen runs no frames at all, so it has no gaps to count.
#
# Given two games (say the code before a change and after it), the runs alternate between them,
# so both meet the same state of a shared machine; each gets its own medians.
#
# Needs Xvfb and xdotool: scripts/bootstrap measure installs them.
# Usage: bench/idle_cpu.sh [path/to/flumora [path/to/another/flumora]]
#        (default: build/release/flumora; make bench builds it)
set -euo pipefail

BINS=("$@")
[ ${#BINS[@]} -gt 0 ] || BINS=(build/release/flumora)
RUNS=${RUNS:-3}
SPAN=${SPAN:-20}
ME=idle_cpu
source "$(dirname "$0")/game_window.sh"

cpu_ns() { # CPU time of each thread of the game in nanoseconds: "<tid> <thread name> <ns>" lines
    for task in /proc/"$GAME_PID"/task/*; do
        echo "${task##*/} $(tr ' ' _ <"$task/comm" 2>/dev/null) $(awk '{ print $1 }' "$task/schedstat" 2>/dev/null)"
    done
}
frames_logged() { grep -c "runtime.frames:" "$WORK/game.log" || true; }
click() { xdotool mousemove "$1" "$2"; sleep 0.2; xdotool click 1; }

# Measures one span: prints "<all %> <main %> <audio %> <xcb %> <other %>". A thread that ends
# within the span is not counted (none does at rest: a music track's decoder runs when the track
# starts).
measure() {
    local t0 t1
    cpu_ns >"$WORK/cpu0"; t0=$(date +%s%N)
    sleep "$SPAN"
    cpu_ns >"$WORK/cpu1"; t1=$(date +%s%N)
    python3 - "$WORK/cpu0" "$WORK/cpu1" "$t0" "$t1" <<'PY'
import sys
def read(path):
    out = {}
    for line in open(path):
        parts = line.split()
        if len(parts) == 3:
            out[parts[0], parts[1]] = int(parts[2])
    return out
a, b = read(sys.argv[1]), read(sys.argv[2])
span = int(sys.argv[4]) - int(sys.argv[3])
groups = {"all": 0, "main": 0, "audio": 0, "xcb": 0, "other": 0}
names = {"flumora": "main", "SDLAudioP2": "audio", "QXcbEventQueue": "xcb"}
for key, ns in b.items():
    used = ns - a.get(key, 0) if key in a else ns
    groups["all"] += used
    groups[names.get(key[1], "other")] += used
print(" ".join(f"{100.0 * groups[g] / span:.2f}" for g in ("all", "main", "audio", "xcb", "other")))
PY
}

: >"$WORK/results"
for run in $(seq 1 "$RUNS"); do
    for which in "${!BINS[@]}"; do
        bin=${BINS[$which]}
        open_screen
        rm -rf "$WORK/home" && mkdir -p "$WORK/home"
        HOME="$WORK/home" XDG_DATA_HOME="$WORK/home/data" XDG_CONFIG_HOME="$WORK/home/config" \
            SDL_AUDIODRIVER=dummy QT_LOGGING_RULES="runtime.frames.debug=true" \
            "$bin" >"$WORK/game.log" 2>&1 &
        GAME_PID=$!
        disown "$GAME_PID" # it may need a SIGKILL at the end: no job report for that
        timeout 20 xdotool search --sync --onlyvisible --name Flumora >/dev/null
        sleep 14 # splash, title entrance, ticker faded in
        tf0=$(frames_logged)
        read -r -a title < <(measure)
        tf1=$(frames_logged)

        click 600 311; sleep 1.5 # start game
        click 600 311; sleep 1.5 # new game
        click 600 311; sleep 5   # relaxed (easy); the story page opens
        lf0=$(frames_logged)
        click 965 570; sleep 12  # skip; the banner, the board comes in
        lf1=$(frames_logged)
        read -r -a board < <(measure)

        click 42 562; sleep 4    # pause: the menu comes in, the level dims
        read -r -a pause < <(measure)

        gaps=$(python3 - "$WORK/game.log" "$tf0" "$tf1" "$lf0" "$lf1" <<'PY'
import re, sys
lines = [l for l in open(sys.argv[1]) if "runtime.frames:" in l]
def gaps(a, b):
    frames = []
    for line in lines[a:b]:
        m = re.search(r"frame (\d+) at ([0-9.]+) ms", line)
        frames.append((int(m.group(1)), float(m.group(2))) if m else None)
    # Only frames that ran one after the other: a still stretch in between is no gap.
    g = [y[1] - x[1] for x, y in zip(frames, frames[1:]) if x and y and y[0] == x[0] + 1]
    ok = sum(31 <= d <= 35 for d in g)
    return f"{100.0 * ok / max(1, len(g)):.1f} {len(g)} {max(g) if g else 0:.1f}"
print(gaps(int(sys.argv[2]), int(sys.argv[3])), gaps(int(sys.argv[4]), int(sys.argv[5])))
PY
)
        echo "$which ${title[*]} ${board[*]} ${pause[*]} $gaps" >>"$WORK/results"
        read -r -a g <<<"$gaps"
        echo "run $run, $bin: title ${title[0]} %, still board ${board[0]} %, pause menu ${pause[0]} %;" \
             "gaps within 31-35 ms (share, count, longest): title ${g[0]} ${g[1]} ${g[2]}, level start ${g[3]} ${g[4]} ${g[5]};" \
             "load $(cut -d' ' -f1-3 /proc/loadavg)" >&2
        close_screen
    done
done

python3 - "$WORK/results" "$SPAN" "${BINS[@]}" <<'PY'
import statistics, sys
rows = [l.split() for l in open(sys.argv[1]) if l.strip()]
span, bins = sys.argv[2], sys.argv[3:]
for which, bin in enumerate(bins):
    mine = [list(map(float, r[1:])) for r in rows if int(r[0]) == which]
    med = lambda i: statistics.median(r[i] for r in mine)
    print(f"{bin}: idle CPU, share of one core over {span} s, median of {len(mine)} runs")
    print("               all     main    audio   xcb     other")
    for name, at in (("title", 0), ("still board", 5), ("pause menu", 10)):
        print(f"  {name:12s}" + "".join(f" {med(at + k):5.2f} %" for k in range(5)))
    print("  frame gaps within 31-35 ms, median of runs (longest gap seen):")
    print(f"  title        {med(15):5.1f} %  ({max(r[17] for r in mine):.1f} ms)")
    print(f"  level start  {med(18):5.1f} %  ({max(r[20] for r in mine):.1f} ms)")
PY
