#!/usr/bin/env bash
# What the player hears on a first start, recorded from the real game through SDL's disk audio
# driver (16-bit stereo, 44.1 kHz) in a window under Xvfb: the title, three menu presses ("start
# game", "new game", "relaxed (easy)"), the story page skipped, the first level's tutorial with its
# two turns, fast-forward and the win with its jingle.
#
# Each game is recorded twice on an empty store: once as it comes ("mix"), once with the effects
# volume stored at 0 ("music only"), so that what the music does where it changes or stops is not
# hidden under the effects that start at the same moments.
#   mix:        the peak, and the samples at full scale (clipped)
#   music only: every place where the music goes into silence or comes out of it (a stop, a
#               change to the win jingle, which begins in silence, a start), with the one-sample
#               step there and the largest step of the music itself beside it: a track cut or
#               started mid-waveform steps far beyond its own slope, a ramp or a fade does not
#
# Needs Xvfb and xdotool: scripts/bootstrap measure installs them.
# Usage: bench/sound_record.sh [path/to/flumora ...]   (default: build/release/flumora)
#        KEEP=DIR keeps the recordings (name-mix.raw, name-music.raw) in DIR.
set -euo pipefail

BINS=("$@")
[ ${#BINS[@]} -gt 0 ] || BINS=(build/release/flumora)
ME=sound_record
source "$(dirname "$0")/game_window.sh"

# A quick tap, as a finger gives: press and release in one frame.
tap() { xdotool mousemove "$1" "$2" click 1; sleep "$3"; }

# record GAME RAW [effects volume]
record() {
    local bin=$1 raw=$2 effects=${3:-}
    open_screen
    rm -rf "$WORK/home" && mkdir -p "$WORK/home/data/Flumora"
    if [ -n "$effects" ]; then
        echo "{\"gameConfig\": {\"soundVolume\": $effects}}" >"$WORK/home/data/Flumora/flumora1.3.000.json"
    fi
    HOME="$WORK/home" XDG_DATA_HOME="$WORK/home/data" XDG_CONFIG_HOME="$WORK/home/config" \
        SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$raw" \
        QT_LOGGING_RULES="vozevozeruvu.sound.debug=true" QT_MESSAGE_PATTERN="%{time process} %{category}: %{message}" \
        "$bin" >"$WORK/game.log" 2>&1 &
    GAME_PID=$!
    disown "$GAME_PID"
    timeout 20 xdotool search --sync --onlyvisible --name Flumora >/dev/null
    sleep 14                    # the splash, the title music, the title comes in
    tap 600 311 2               # start game (a menu takes presses once it has come in)
    tap 600 311 2               # new game
    tap 600 311 5               # relaxed (easy): the music fades, the story page opens
    tap 965 570 12              # skip: the level's music, the banner, the board comes in
    tap 390 124 1.5             # the tutorial's first two bubbles
    tap 390 124 1.5
    tap 665 250 1.5             # turn the two pipes it asks for
    tap 665 360 1.5
    tap 830 540 2               # the path is complete
    tap 116 562 10              # fast-forward: the flow runs to the goal, the win, the jingle
    close_screen
    cp "$WORK/game.log" "$raw.log"
}

for bin in "${BINS[@]}"; do
    name=$(basename "$(dirname "$bin")")-$(basename "$bin")
    record "$bin" "$WORK/$name-mix.raw"
    record "$bin" "$WORK/$name-music.raw" 0
    python3 - "$bin" "$WORK/$name-mix.raw" "$WORK/$name-music.raw" <<'PY'
import math, re, sys
from array import array

RATE, CH = 44100, 2
def read(path):
    a = array("h")
    with open(path, "rb") as f:
        a.frombytes(f.read())
    if sys.byteorder != "little":
        a.byteswap()
    return a
def db(v):
    return 20 * math.log10(max(v, 1) / 32768)

mix, music = read(sys.argv[2]), read(sys.argv[3])
peak = max(max(mix), -min(mix))
full = sum(1 for v in mix if v >= 32767 or v <= -32767)
print(f"{sys.argv[1]}")
print(f"  mix:        {len(mix) / CH / RATE:5.1f} s, peak {peak} ({db(peak):+.2f} dBFS), {full} samples at full scale")

# Where the music goes into silence or comes out of it (a stop, a change to a track that begins
# in silence, a start): the one-sample step at the edge, and the largest step of the music itself
# over the 5 ms on its side of the edge. A cut mid-waveform steps by far more than the music does.
frames = len(music) // CH
def quiet(f):
    return all(abs(music[f * CH + c]) <= QUIET for c in range(CH))
def step(f):  # from frame f to f + 1
    return max(abs(music[(f + 1) * CH + c] - music[f * CH + c]) for c in range(CH))
QUIET, RUN, SIDE = 16, RATE // 500, RATE // 200  # silence: 2 ms at -66 dBFS or less
edges, f = [], 0
while f < frames:
    if not quiet(f):
        f += 1
        continue
    g = f
    while g < frames and quiet(g):
        g += 1
    if g - f >= RUN:
        if f > SIDE:
            edges.append((f - 1, "into silence", step(f - 1), max(step(h) for h in range(f - 1 - SIDE, f - 1))))
        if g + SIDE < frames - RATE // 2:  # the recording's end is where the game was stopped
            edges.append((g - 1, "out of silence", step(g - 1), max(step(h) for h in range(g, g + SIDE))))
    f = g
mpeak = max(max(music), -min(music))
print(f"  music only: {frames / RATE:5.1f} s, peak {mpeak} ({db(mpeak):+.2f} dBFS); the edges of silence:")
for f, kind, s, own in edges:
    if max(s, own) < 32:
        continue  # a faint tail flickering about the threshold of silence (the jingle's end)
    print(f"    {f / RATE:6.3f} s, {kind:14s}: a step of {s:5d} LSB where the music's own steps reach {own} LSB")

# What the game logs of its music (a game that logs it), counted from the moment the audio
# opened: the recording's start, give or take the device's pace.
opened, changes = None, []
for line in open(sys.argv[3] + ".log", errors="replace"):
    m = re.match(r"\s*([0-9.]+) vozevozeruvu.sound: (.*)", line)
    if m and m.group(2).startswith("audio on"):
        opened = float(m.group(1))
    elif m and m.group(2).startswith("music") and opened is not None:
        changes.append(f"{m.group(2)} at {float(m.group(1)) - opened:.2f} s")
if changes:
    print("    logged: " + ", ".join(changes))
PY
    if [ -n "${KEEP:-}" ]; then mkdir -p "$KEEP" && cp "$WORK/$name"-m*.raw* "$KEEP/"; fi
done
