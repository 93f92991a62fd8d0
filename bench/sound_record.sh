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
#   music only: the clicks, where a track is cut or started mid-waveform: the one-sample step
#               there beside the music's own steps (a ramp or a fade makes none)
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
from collections import deque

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

# Clicks: where the waveform turns a corner far sharper than the music itself does (a track cut
# or started mid-waveform), found by the second difference s[n+1] - 2 s[n] + s[n-1], which a
# step makes as large as the step and band-limited music keeps small: more than four times (and
# 16 LSB more than) the largest one of the 5 ms before. For each: the one-sample step there, and
# the largest one-sample step of the music over the 5 ms before.
frames = len(music) // CH
def step(f):  # from frame f to f + 1
    return max(abs(music[(f + 1) * CH + c] - music[f * CH + c]) for c in range(CH))
corner = [0] * frames
for f in range(1, frames - 1):
    corner[f] = max(abs(music[(f + 1) * CH + c] - 2 * music[f * CH + c] + music[(f - 1) * CH + c]) for c in range(CH))
SIDE = RATE // 200
clicks, recent = [], deque()  # recent: (frame, corner), falling from front to back
for f in range(1, frames - 1):
    while recent and recent[0][0] < f - SIDE:
        recent.popleft()
    if corner[f] > 4 * (recent[0][1] if recent else 0) + 16:
        clicks.append((f, step(f), max((step(g) for g in range(max(0, f - SIDE), f)), default=0)))
    while recent and recent[-1][1] <= corner[f]:
        recent.pop()
    recent.append((f, corner[f]))
mpeak = max(max(music), -min(music))
print(f"  music only: {frames / RATE:5.1f} s, peak {mpeak} ({db(mpeak):+.2f} dBFS), {len(clicks)} clicks")
for f, s, own in clicks:
    print(f"    at {f / RATE:6.3f} s: a step of {s} LSB ({db(s):+.1f} dBFS) where the music's own steps reached {own} LSB")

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
