#!/usr/bin/env bash
# What the game costs at rest, and how even its frames are: the release game in a real window
# under Xvfb, on the title, on a still board (the first level on "relaxed (easy)", whose liquid
# waits for fast-forward, with its first tutorial bubble up) and under the pause menu, SPAN
# seconds each (20).
#
# CPU: the game process's own CPU time (every thread's, from /proc/PID/task/*/schedstat, in
# nanoseconds) over the span, as a share of one core; so other work on the machine does not count,
# only what it does to the game's own scheduling. RUNS runs (3), each a fresh game on an empty
# store; the figure is the median. Frame gaps: from the window's "runtime.frames" log (each frame's
# wall time), the share of gaps between 31 and 35 ms over the title's and the board's spans.
#
# Needs Xvfb and xdotool (Debian packages xvfb and xdotool).
# Usage: bench/idle_cpu.sh [path/to/flumora]     (default: build/release/flumora; make bench builds it)
set -euo pipefail

BIN=${1:-build/release/flumora}
RUNS=${RUNS:-3}
SPAN=${SPAN:-20}
for tool in Xvfb xdotool python3; do
    command -v "$tool" >/dev/null || { echo "idle_cpu: $tool is missing (Debian: xvfb, xdotool, python3)" >&2; exit 2; }
done
[ -x "$BIN" ] || { echo "idle_cpu: no game at $BIN (make bench builds build/release/flumora)" >&2; exit 2; }

WORK=$(mktemp -d)
XVFB_PID=""
GAME_PID=""
cleanup() {
    if [ -n "$GAME_PID" ]; then kill "$GAME_PID" 2>/dev/null || true; fi
    if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null || true; fi
    rm -rf "$WORK"
}
trap cleanup EXIT

stop() { # ends a process of ours and waits until it is gone
    kill "$1" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.1; done
    kill -9 "$1" 2>/dev/null || true
}
cpu_ns() { # CPU time of every thread of the game, in nanoseconds
    cat /proc/"$GAME_PID"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%.0f\n", s }'
}
frames_logged() { grep -c "runtime.frames: frame" "$WORK/game.log" || true; }
click() { xdotool mousemove "$1" "$2"; sleep 0.2; xdotool click 1; }

# Measures one span: prints "<cpu %> <first frame line> <last frame line>".
measure() {
    local c0 f0 t0 c1 f1 t1
    f0=$(frames_logged); c0=$(cpu_ns); t0=$(date +%s%N)
    sleep "$SPAN"
    f1=$(frames_logged); c1=$(cpu_ns); t1=$(date +%s%N)
    echo "$(python3 -c "print(f'{100.0 * ($c1 - $c0) / ($t1 - $t0):.2f}')") $f0 $f1"
}

: >"$WORK/results"
for run in $(seq 1 "$RUNS"); do
    exec 3>"$WORK/display"
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 50); do [ -s "$WORK/display" ] && break; sleep 0.1; done
    export DISPLAY=":$(cat "$WORK/display")"
    rm -rf "$WORK/home" && mkdir -p "$WORK/home"
    HOME="$WORK/home" XDG_DATA_HOME="$WORK/home/data" XDG_CONFIG_HOME="$WORK/home/config" \
        SDL_AUDIODRIVER=dummy QT_LOGGING_RULES="runtime.frames.debug=true" \
        "$BIN" >"$WORK/game.log" 2>&1 &
    GAME_PID=$!
    disown "$GAME_PID" # it may need a SIGKILL at the end: no job report for that
    timeout 20 xdotool search --sync --onlyvisible --name Flumora >/dev/null
    sleep 14 # splash, title entrance, ticker faded in
    read -r title tf0 tf1 < <(measure)

    click 600 311; sleep 1.5 # start game
    click 600 311; sleep 1.5 # new game
    click 600 311; sleep 5   # relaxed (easy); the story page opens
    click 965 570; sleep 12  # skip; the banner, the board comes in
    read -r board bf0 bf1 < <(measure)

    click 42 562; sleep 4    # pause: the menu comes in, the level dims
    read -r pause _ _ < <(measure)

    gaps=$(python3 - "$WORK/game.log" "$tf0" "$tf1" "$bf0" "$bf1" <<'PY'
import re, sys
times = [float(m.group(1)) for m in re.finditer(r"runtime\.frames: frame \d+ at ([0-9.]+) ms", open(sys.argv[1]).read())]
spans = [(int(sys.argv[2]), int(sys.argv[3])), (int(sys.argv[4]), int(sys.argv[5]))]
out = []
for a, b in spans:
    t = times[a:b]
    g = [y - x for x, y in zip(t, t[1:])]
    ok = sum(31 <= d <= 35 for d in g)
    out.append(f"{100.0 * ok / max(1, len(g)):.1f} {len(g)} {max(g) if g else 0:.1f}")
print(" ".join(out))
PY
)
    echo "$title $board $pause $gaps" >>"$WORK/results"
    echo "run $run: title $title %, still board $board %, pause menu $pause %; gaps within 31-35 ms (share, count, longest): title ${gaps% * * * *}, board ${gaps#* * * }" >&2
    stop "$GAME_PID"; GAME_PID=""
    stop "$XVFB_PID"; XVFB_PID=""
done

python3 - "$WORK/results" "$SPAN" <<'PY'
import statistics, sys
rows = [list(map(float, l.split())) for l in open(sys.argv[1]) if l.strip()]
med = lambda i: statistics.median(r[i] for r in rows)
print(f"idle CPU, share of one core over {sys.argv[2]} s, median of {len(rows)} runs:")
print(f"  title        {med(0):5.2f} %")
print(f"  still board  {med(1):5.2f} %")
print(f"  pause menu   {med(2):5.2f} %")
print("frame gaps within 31-35 ms, median of runs (longest gap seen):")
print(f"  title        {med(3):5.1f} %  ({max(r[5] for r in rows):.1f} ms)")
print(f"  still board  {med(6):5.1f} %  ({max(r[8] for r in rows):.1f} ms)")
PY
