#!/usr/bin/env bash
# How even the frames stay when the window's size changes and when a lost level starts again: the
# release game in a real window under Xvfb (a 1920 × 1080 screen), its frames' wall times read
# from the window's "runtime.frames" log.
#
# Events, each followed for SPAN seconds (4):
#   title  big / back   the title (a fresh game on an empty store) made 1920 × 1080, then 1024 × 600;
#   level  big / back   the campaign's first 8 × 8 level, continued from a game saved there on
#                       "relaxed (easy)" (its liquid waits for fast-forward), six of its tiles
#                       turned, made 1920 × 1080, then 1024 × 600;
#   restart             then the liquid let out (fast-forward): it spills, the "Whoops!" banner
#                       shows, the tiles fall and the level starts again; followed from the loss
#                       (the game's failure line) to SPAN seconds after the start (its ad line);
#   restart large       the restarted level made 1920 x 1080 and lost again there.
# For each: the longest gap between frames that ran one after the other (a still stretch in
# between is no gap) and how many gaps passed 50 ms. RUNS (3) fresh games per binary; given two
# binaries (the code before a change and after it) the runs alternate between them, so both
# meet the same state of a shared machine. The figures are medians, with the worst run.
#
# Needs Xvfb and xdotool (scripts/bootstrap measure installs them) and the benchmark program that
# writes the saved game (build/release/bench/screen_change_bench, STORE_WRITER to name another).
# Usage: bench/frame_gaps.sh [path/to/flumora [path/to/another/flumora]]
#        (default: build/release/flumora; make bench builds it)
set -euo pipefail

BINS=("$@")
[ ${#BINS[@]} -gt 0 ] || BINS=(build/release/flumora)
RUNS=${RUNS:-3}
SPAN=${SPAN:-4}
STORE_WRITER=${STORE_WRITER:-build/release/bench/screen_change_bench}
ME=frame_gaps
[ -x "$STORE_WRITER" ] || { echo "$ME: no program at $STORE_WRITER (make bench builds it)" >&2; exit 2; }
source "$(dirname "$0")/game_window.sh"

# The game on the store in $WORK/home, logging its frames, its window at the screen's top left;
# sets GAME_PID and WINDOW.
start_game() {
    HOME="$WORK/home" XDG_DATA_HOME="$WORK/home/data" XDG_CONFIG_HOME="$WORK/home/config" \
        SDL_AUDIODRIVER=dummy QT_LOGGING_RULES="runtime.frames.debug=true" \
        "$1" >"$WORK/game.log" 2>&1 &
    GAME_PID=$!
    disown "$GAME_PID" # it may need a SIGKILL at the end: no job report for that
    WINDOW=$(timeout 20 xdotool search --sync --onlyvisible --name Flumora | head -1)
    xdotool windowmove "$WINDOW" 0 0
}
lines_logged() { wc -l <"$WORK/game.log"; }
click() { xdotool mousemove "$1" "$2"; sleep 0.2; xdotool click 1; }
resize() { # marks the log, then makes the window that size and waits out the span
    echo "$1 $(lines_logged)" >>"$WORK/marks"
    xdotool windowsize "$WINDOW" "$2" "$3"
    sleep "$SPAN"; sleep 0.5
}

: >"$WORK/results"
for run in $(seq 1 "$RUNS"); do
    for which in "${!BINS[@]}"; do
        bin=${BINS[$which]}
        open_screen 1920x1080

        # The title.
        rm -rf "$WORK/home" && mkdir -p "$WORK/home"
        : >"$WORK/marks"
        start_game "$bin"
        sleep 14 # splash, title entrance, ticker faded in
        resize title_big 1920 1080
        resize title_back 1024 600
        stop "$GAME_PID"; GAME_PID=""
        cp "$WORK/game.log" "$WORK/title.log"; cp "$WORK/marks" "$WORK/title.marks"

        # The 8 x 8 level, then its loss.
        rm -rf "$WORK/home" && mkdir -p "$WORK/home"
        HOME="$WORK/home" XDG_DATA_HOME="$WORK/home/data" QT_QPA_PLATFORM=offscreen \
            "$STORE_WRITER" --store-game=84,easyCampaign 2>/dev/null
        : >"$WORK/marks"
        start_game "$bin"
        sleep 14
        click 600 311; sleep 1.5 # start game
        click 600 311; sleep 12  # continue; the banner, the board comes in
        # Six tiles that turn (window points at 1024 x 600: 52-pixel cells from 316.5, 152).
        for at in "550 178" "706 178" "394 230" "706 230" "342 282" "394 282"; do
            read -r x y <<<"$at"; click "$x" "$y"; sleep 0.5
        done
        sleep 1
        resize level_big 1920 1080
        resize level_back 1024 600
        click 116 562            # fast-forward: the liquid runs out and spills
        sleep 8; sleep "$SPAN"   # the banner, the tiles falling, the level set up again
        sleep 7                  # its tiles in
        xdotool windowsize "$WINDOW" 1920 1080; sleep 2
        click 247 1012           # fast-forward there (the viewport 1.8 times the screen, centred)
        sleep 8; sleep "$SPAN"
        stop "$GAME_PID"; GAME_PID=""

        figures=$(python3 - "$WORK/title.log" "$WORK/title.marks" "$WORK/game.log" "$WORK/marks" "$SPAN" <<'PY'
import re, sys

def read(log, marks):
    lines = open(log).read().splitlines()
    at = {name: int(n) for name, n in (l.split() for l in open(marks) if l.strip())}
    return lines, at

def gaps_after(lines, start, span_ms, since=None):
    # From `since` (a line index) when given, to span_ms after the first frame after `start`.
    frames = []
    for line in lines[start if since is None else since:]:
        m = re.search(r"runtime\.frames: frame (\d+) at ([0-9.]+) ms", line)
        if m:
            frames.append((int(m.group(1)), float(m.group(2))))
        elif "runtime.frames:" in line:
            frames.append(None) # idle frames passed: the next frame is no gap
    after = frames if since is None else frames[sum(1 for l in lines[since:start] if "runtime.frames:" in l):]
    first = next((f for f in after if f), None)
    if not first:
        return "0 0"
    within = [f for f in frames if f is None or f[1] <= first[1] + span_ms]
    # Only frames that ran one after the other: a still stretch in between is no gap.
    g = [y[1] - x[1] for x, y in zip(within, within[1:]) if x and y and y[0] == x[0] + 1]
    return f"{max(g) if g else 0:.1f} {sum(d > 50 for d in g)}"

span = float(sys.argv[5]) * 1000
out = []
lines, at = read(sys.argv[1], sys.argv[2])
out += [gaps_after(lines, at["title_big"], span), gaps_after(lines, at["title_back"], span)]
lines, at = read(sys.argv[3], sys.argv[4])
out += [gaps_after(lines, at["level_big"], span), gaps_after(lines, at["level_back"], span)]
# Each restart: the game's ad line after a failure line.
fails = [i for i, l in enumerate(lines) if "levelfail-stopping music" in l]
for fail in fails[:2] + [None] * (2 - len(fails[:2])):
    restart = next((i for i, l in enumerate(lines) if fail is not None and i > fail and "AdMob.setVisibility(true)" in l), None)
    out.append(gaps_after(lines, restart, span, fail) if restart is not None else "-1 -1")
print(" ".join(out))
PY
)
        echo "$which $figures" >>"$WORK/results"
        read -r -a f <<<"$figures"
        echo "run $run, $bin: longest gap (gaps over 50 ms): title big ${f[0]} (${f[1]}), back ${f[2]} (${f[3]});" \
             "level big ${f[4]} (${f[5]}), back ${f[6]} (${f[7]}); restart ${f[8]} (${f[9]}), large ${f[10]} (${f[11]}) ms;" \
             "load $(cut -d' ' -f1-3 /proc/loadavg)" >&2
        close_screen
    done
done

python3 - "$WORK/results" "$SPAN" "${BINS[@]}" <<'PY'
import statistics, sys
rows = [l.split() for l in open(sys.argv[1]) if l.strip()]
span, bins = sys.argv[2], sys.argv[3:]
names = ["title 1920 x 1080", "title back", "level 1920 x 1080", "level back", "restart", "restart 1920 x 1080"]
for which, bin in enumerate(bins):
    mine = [list(map(float, r[1:])) for r in rows if int(r[0]) == which]
    print(f"{bin}: longest gap between frames in the {span} s after each event, median of {len(mine)} runs (worst run), ms")
    for k, name in enumerate(names):
        longest = [r[2 * k] for r in mine]
        over = [r[2 * k + 1] for r in mine]
        print(f"  {name:18s} {statistics.median(longest):6.1f}  ({max(longest):.1f});  gaps over 50 ms: {statistics.median(over):.0f} ({max(over):.0f})")
PY
