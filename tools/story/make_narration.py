#!/usr/bin/env python3
"""Speaks the story pages and writes their narration and caption timings.

For every page of story_text.py: each caption is spoken on its own with espeak-ng, trimmed and
laid on one track with short pauses between them; the track is polished with sox (a gentle EQ,
a little room reverb, normalised, faded in and out so it never clicks) and encoded to Ogg Vorbis
with oggenc. Beside each track goes <page>.json with the clip's length in frames and the frame
range of every caption, so the captions show exactly while their words are heard.

    python3 tools/story/make_narration.py            # writes assets/story/*.ogg and *.json

Needs espeak-ng, sox (with soxi) and oggenc on the PATH; the game itself needs none of them.
"""
import json
import math
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from story_text import PAGES  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "assets", "story")

VOICE = "en-gb-x-rp+m3"
SPEED = 142        # words a minute
PITCH = 48
FPS = 30
LEAD = 0.45        # silence before the first caption, seconds
GAP = 0.55         # pause between captions
LINKED_GAP = 0.2   # pause where a caption runs on into the next ("..." at the join)
BREATH = 30        # frames the page holds after the narration's tail
# The first page turns away on this frame, so its narration must be over well before it.
FIRST_PAGE_END = 575
FIRST_PAGE_FRAMES = 600
# The narration starts on the clip's second frame (the first one it plays).
FIRST_SPOKEN_FRAME = 2


def run(*args):
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def seconds(path):
    out = subprocess.run(["soxi", "-D", path], check=True, capture_output=True, text=True).stdout
    return float(out.strip())


def spoken(caption):
    # Ellipses are for the reader; the pauses come from the timeline.
    return caption.strip().lstrip(".").strip()


def frame_at(t):
    return FIRST_SPOKEN_FRAME + int(round(t * FPS))


def make_page(page, work):
    name = page["name"]
    captions = page["captions"]
    segments, starts = [], []
    t = LEAD
    for i, caption in enumerate(captions):
        raw = os.path.join(work, "%s_%d_raw.wav" % (name, i))
        trimmed = os.path.join(work, "%s_%d.wav" % (name, i))
        run("espeak-ng", "-v", VOICE, "-s", str(SPEED), "-p", str(PITCH), "-w", raw, spoken(caption))
        # Trim espeak's own silence at both ends, so the pauses are ours.
        run("sox", raw, trimmed, "silence", "1", "0.02", "0.5%", "reverse", "silence", "1", "0.02", "0.5%", "reverse")
        d = seconds(trimmed)
        before = t - (starts[-1][1] if starts else 0.0)
        padded = os.path.join(work, "%s_%d_pad.wav" % (name, i))
        run("sox", trimmed, padded, "pad", "%.3f" % before, "0")
        segments.append(padded)
        starts.append((t, t + d))
        linked = caption.rstrip().endswith("...")
        t += d + (LINKED_GAP if linked else GAP)

    joined = os.path.join(work, name + "_joined.wav")
    run("sox", *segments, joined)
    roomy = os.path.join(work, name + "_roomy.wav")
    run("sox", joined, roomy,
        "highpass", "90",                 # no rumble
        "equalizer", "280", "1.0q", "-2",  # less boxiness
        "equalizer", "3200", "1.4q", "2",  # a little presence
        "pad", "0", "0.9",                # room for the reverb's tail
        "reverb", "22", "60", "35")       # a small, soft room
    # A second pass: after reverb in one chain, sox measures the fade's end from half the track.
    polished = os.path.join(work, name + ".wav")
    run("sox", roomy, polished, "fade", "t", "0.04", "-0", "0.5", "rate", "-v", "44100", "norm", "-1")
    total = seconds(polished)
    ogg = os.path.join(OUT, name + ".ogg")
    run("oggenc", "-Q", "-q", "4", "-o", ogg, polished)

    spoken_frames = int(math.ceil(total * FPS)) + FIRST_SPOKEN_FRAME
    frames = spoken_frames + BREATH
    if name == PAGES[0]["name"]:
        if spoken_frames + 10 > FIRST_PAGE_END:
            sys.exit("%s: the narration runs to frame %d, past the page's end at %d; shorten it"
                     % (name, spoken_frames, FIRST_PAGE_END))
        frames = max(frames, FIRST_PAGE_FRAMES)

    timed = []
    for i, caption in enumerate(captions):
        first = frame_at(starts[i][0])
        last = frame_at(starts[i + 1][0]) - 1 if i + 1 < len(captions) else frames
        timed.append({"from": first, "to": last, "text": caption})
    script = {"frames": frames, "narrationFrames": spoken_frames, "captions": timed}
    with open(os.path.join(OUT, name + ".json"), "w", encoding="utf-8") as f:
        json.dump(script, f, indent=2, ensure_ascii=False)
        f.write("\n")
    print("%-10s %5.2f s  %4d frames  %s" % (name, total, frames, os.path.relpath(ogg, ROOT)))


def main():
    os.makedirs(OUT, exist_ok=True)
    with tempfile.TemporaryDirectory() as work:
        for page in PAGES:
            make_page(page, work)


if __name__ == "__main__":
    main()
