#!/usr/bin/env python3
"""Composes the game's music as MIDI, renders it with fluidsynth and a General
MIDI sound font, and encodes it to Ogg Vorbis in assets/music/<Name>.ogg.

    python3 tools/audio/make_music.py [Name ...]

Needs fluidsynth, sox, oggenc and /usr/share/sounds/sf2/FluidR3_GM.sf2. The
one-cycle MIDI of each piece is written to tools/audio/music/ as its source.

Seamless loops: a looping track is rendered three cycles long (dry; the synth's
own reverb and chorus are off because their modulated delay lines are not
periodic), sox adds reverb (linear and time-invariant), and exactly one cycle is
cut from the middle. The middle cycle starts with the previous cycle's ringing
notes and reverb tail, so its end runs into its start as if the piece went on.
The cut is moved a few ms to a point where both channels are near zero.

Every cycle lasts a whole multiple of 6.4 s: that is a whole number of
milliseconds (the MIDI player's clock) and of 64-sample synth blocks, so each
cycle is rendered sample for sample like the one before.
"""
import array
import math
import os
import random
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from midi import Song, pitch  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "assets", "music")
SOURCES = os.path.join(HERE, "music")
SOUNDFONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
SR = 44100
BLOCK_SECONDS = 6.4

DRUM = dict(kick=36, rim=37, snare=38, clap=39, closed_hat=42, pedal_hat=44, open_hat=46,
            low_tom=45, mid_tom=47, high_tom=50, crash=49, ride=51, tambourine=54,
            hi_bongo=60, low_bongo=61, mute_conga=62, open_conga=63, low_conga=64,
            shaker=70, triangle=81, mute_triangle=80, bass_drum=35)

QUALITIES = {
    "": (0, 4, 7), "m": (0, 3, 7), "7": (0, 4, 7, 10), "maj7": (0, 4, 7, 11),
    "m7": (0, 3, 7, 10), "m9": (0, 3, 7, 10, 14), "maj9": (0, 4, 7, 11, 14),
    "sus2": (0, 2, 7), "sus4": (0, 5, 7), "7sus4": (0, 5, 7, 10), "6sus2": (0, 2, 7, 9),
    "maj7#11": (0, 4, 7, 11, 18), "add9": (0, 4, 7, 14), "6": (0, 4, 7, 9),
}


def chord(symbol, octave=4):
    """'F#m7' -> MIDI pitches from the root in the given octave."""
    n = 2 if len(symbol) > 1 and symbol[1] in "#b" else 1
    root = pitch(symbol[:n] + str(octave))
    return [root + i for i in QUALITIES[symbol[n:]]]


def root(symbol, octave):
    return chord(symbol, octave)[0]


# ---------------------------------------------------------------- pieces

THEME_A = [  # the title tune in D major, eight bars
    "F#5/0.5 A5/0.5 D6/1 A5/0.5 F#5/0.5 A5/1",
    "B5/1 A5/0.5 F#5/0.5 D5/1.5 r/0.5",
    "G5/0.5 A5/0.5 B5/1 D6/0.5 B5/0.5 G5/1",
    "A5/1.5 G5/0.5 F#5/1 E5/1",
    "F#5/0.5 A5/0.5 D6/1 E6/0.5 D6/0.5 A5/1",
    "B5/1 D6/0.5 B5/0.5 F#5/1.5 r/0.5",
    "G5/0.5 F#5/0.5 E5/1 G5/0.5 B5/0.5 A5/1",
    "C#5/1 E5/1 G5/1 A5/1",
]
THEME_A_CHORDS = ["D", "Bm", "G", "A", "D", "Bm", "Em", "A7"]
THEME_A_CLOSED = THEME_A[:6] + ["G5/0.5 F#5/0.5 E5/1 E5/0.5 F#5/0.5 G5/0.5 E5/0.5", "D5/3 r/1"]
THEME_A_CLOSED_CHORDS = ["D", "Bm", "G", "A", "D", "Bm", "Em", "D"]
THEME_B = [
    "D6/1.5 B5/0.5 G5/1 B5/1",
    "C#6/1.5 A5/0.5 E5/1 A5/1",
    "A5/1 F#5/0.5 A5/0.5 C#6/1 A5/1",
    "B5/2 F#5/1 D5/1",
    "G5/0.5 A5/0.5 B5/0.5 D6/0.5 E6/1 D6/1",
    "C#6/1 B5/0.5 A5/0.5 E5/2",
    "G5/1 F#5/0.5 E5/0.5 B5/1 G5/1",
    "A5/1 G5/1 E5/1 C#5/1",
]
THEME_B_CHORDS = ["G", "A", "F#m", "Bm", "G", "A", "Em", "A7"]


def play_bars(part, first_bar, bars, vel, gate=0.92, transpose=0, beats_per_bar=4):
    for k, text in enumerate(bars):
        part.line((first_bar + k) * beats_per_bar, text, vel, gate, transpose)


def title_piece():
    """Friendly and bright: marimba tune over piano, pizzicato and a light kit."""
    song = Song(120, 4, 32)  # 64 s
    marimba = song.part(0, 12, 110, 58, "marimba")
    glock = song.part(1, 9, 100, 80, "glockenspiel")
    flute = song.part(2, 73, 100, 50, "flute")
    piano = song.part(3, 0, 80, 70, "piano")
    pizz = song.part(4, 45, 85, 40, "pizzicato")
    bass = song.part(5, 32, 90, 64, "bass")
    kit = song.part(9, 0, 90, 64, "drums")
    sections = [  # first bar, melody, chords
        (0, THEME_A, THEME_A_CHORDS),
        (8, THEME_A_CLOSED, THEME_A_CLOSED_CHORDS),
        (16, THEME_B, THEME_B_CHORDS),
        (24, THEME_A, THEME_A_CHORDS),
    ]
    for s, (bar0, tune, chords) in enumerate(sections):
        if s == 2:
            play_bars(flute, bar0, tune, 92)
        else:
            play_bars(marimba, bar0, tune, 100)
        if s in (1, 3):
            play_bars(glock, bar0, tune, 64, 0.5, 12)
        for k, sym in enumerate(chords):
            b = (bar0 + k) * 4
            voicing = chord(sym, 4)[:3]
            piano.chord(b, 1.4, voicing, 52)
            piano.chord(b + 1.5, 0.45, voicing, 44)
            piano.chord(b + 2, 1.9, voicing, 48)
            r = root(sym, 2)
            bass.note(b, 0.9, r, 96)
            bass.note(b + 1.5, 0.45, r, 76)
            bass.note(b + 2, 0.9, r + 7, 88)
            bass.note(b + 3.5, 0.45, r + 12, 72)
            if s > 0:
                tones = chord(sym, 4)[:3]
                pattern = [tones[0], tones[2], tones[0] + 12, tones[2], tones[1] + 12, tones[2], tones[0] + 12, tones[1]]
                for i, p in enumerate(pattern):
                    pizz.note(b + 0.5 * i, 0.4, p, 64 if i % 2 == 0 else 52)
            if s == 2:  # marimba turns to broken chords under the flute
                tones = chord(sym, 5)[:3]
                for i, p in enumerate([tones[0], tones[1], tones[2], tones[1]] * 2):
                    marimba.note(b + 0.5 * i, 0.45, p, 62)
            # Drums: side stick in the opening, snare after it.
            kit.note(b, 0.2, DRUM["kick"], 92)
            kit.note(b + 2, 0.2, DRUM["kick"], 86)
            if k % 2 == 1:
                kit.note(b + 2.5, 0.2, DRUM["kick"], 66)
            back = DRUM["rim"] if s == 0 else DRUM["snare"]
            kit.note(b + 1, 0.2, back, 64)
            kit.note(b + 3, 0.2, back, 68)
            for i in range(8):
                kit.note(b + 0.5 * i, 0.1, DRUM["closed_hat"], 52 if i % 2 == 0 else 36)
            for i in range(16):
                kit.note(b + 0.25 * i, 0.1, DRUM["shaker"], 34 if i % 2 else 44)
            if k == 7:  # a tom fill into the next section (and back to the top)
                for i, tom in enumerate((DRUM["high_tom"], DRUM["high_tom"], DRUM["mid_tom"], DRUM["low_tom"])):
                    kit.note(b + 3 + 0.25 * i, 0.2, tom, 70 + 6 * i)
            if k == 0 and s > 0:
                kit.note(b, 1, DRUM["crash"], 70)
    return song


def swing(part):
    """Swung eighths: the off-beat moves from half to two thirds of the beat."""
    def warp(t):
        whole = math.floor(t + 1e-9)
        frac = t - whole
        return whole + (frac * 4 / 3 if frac <= 0.5 else 2 / 3 + (frac - 0.5) * 2 / 3)
    part.notes = [(warp(s), max(0.05, warp(s + length) - warp(s)), p, v) for s, length, p, v in part.notes]


def day_piece():
    """The title tune made light and bouncy for play: swung, with steel drums,
    an oom-pah bass and off-beat chords."""
    song = Song(150, 4, 32)  # 51.2 s
    steel = song.part(0, 114, 122, 56, "steel drums")
    xylo = song.part(1, 13, 115, 84, "xylophone")
    marimba = song.part(2, 12, 100, 70, "marimba")
    guitar = song.part(3, 25, 78, 40, "steel guitar")
    bass = song.part(4, 32, 88, 64, "bass")
    kit = song.part(9, 0, 88, 64, "drums")
    up = 3  # D major -> F major
    theme_b = [  # the part of its own, in F
        "D5/0.5 F5/0.5 Bb5/1 A5/0.5 G5/0.5 F5/1",
        "E5/0.5 G5/0.5 C6/1 Bb5/0.5 A5/0.5 G5/1",
        "A5/1 C6/0.5 A5/0.5 E5/1 C5/1",
        "D5/0.5 E5/0.5 F5/0.5 A5/0.5 D6/2",
        "Bb5/1 A5/0.5 G5/0.5 D5/1 G5/1",
        "E5/0.5 F5/0.5 G5/0.5 C6/0.5 Bb5/1 G5/1",
        "A5/1 C6/1 F6/1 C6/1",
        "Bb5/0.5 A5/0.5 G5/0.5 E5/0.5 C5/1 E5/1",
    ]
    chords_a = ["F", "Dm", "Bb", "C", "F", "Dm", "Gm", "C7"]
    chords_b = ["Bb", "C", "Am", "Dm", "Gm", "C", "F", "C7"]
    sections = [(0, THEME_A, up, chords_a), (8, theme_b, 0, chords_b),
                (16, THEME_A, up, chords_a), (24, theme_b, 0, chords_b)]
    for s, (bar0, tune, transpose, chords) in enumerate(sections):
        lead = steel if s != 1 else marimba
        play_bars(lead, bar0, tune, 100, 0.55, transpose)
        if s == 2:
            play_bars(xylo, bar0, tune, 84, 0.4, transpose + 12)
        if s == 3:
            play_bars(marimba, bar0, tune, 60, 0.5, transpose - 12)
        for k, sym in enumerate(chords):
            b = (bar0 + k) * 4
            r = root(sym, 2)
            bass.note(b, 0.5, r, 100)
            bass.note(b + 1.5, 0.3, r + 12, 70)
            bass.note(b + 2, 0.5, r + 7, 92)
            bass.note(b + 3.5, 0.3, r + 7 if k % 2 else r + 12, 70)
            voicing = chord(sym, 4)[:3]
            for beat in (1, 3):
                guitar.chord(b + beat, 0.35, voicing, 62)
            guitar.chord(b + 2.5, 0.25, voicing, 46)
            kit.note(b, 0.2, DRUM["kick"], 96)
            kit.note(b + 2, 0.2, DRUM["kick"], 90)
            kit.note(b + 2.5, 0.2, DRUM["kick"], 60)
            kit.note(b + 1, 0.2, DRUM["snare"], 60)
            kit.note(b + 3, 0.2, DRUM["snare"], 64)
            for i in range(8):
                kit.note(b + 0.5 * i, 0.1, DRUM["closed_hat"], 54 if i % 2 == 0 else 40)
            kit.note(b + 1, 0.2, DRUM["tambourine"], 52)
            kit.note(b + 3, 0.2, DRUM["tambourine"], 56)
            if s % 2 == 1:
                kit.note(b + 3, 0.2, DRUM["clap"], 58)
            if k == 7:
                kit.note(b + 3.5, 0.3, DRUM["open_hat"], 60)
    for part in (steel, xylo, marimba, guitar, bass, kit):
        swing(part)
    return song


def night_piece():
    """Calm and flowing: harp arpeggios under a flute, a warm pad and a soft bass."""
    song = Song(75, 4, 20)  # 64 s
    harp = song.part(0, 46, 127, 50, "harp")
    pad = song.part(1, 89, 70, 70, "warm pad")
    flute = song.part(2, 73, 82, 74, "flute")
    celesta = song.part(3, 8, 105, 84, "celesta")
    bass = song.part(4, 35, 92, 64, "fretless bass")
    chords = ["Am", "F", "C", "G", "Am", "F", "C", "G", "Am", "F", "C", "E",
              "F", "G", "Em", "Am", "Dm", "G", "F", "E"]
    for bar, sym in enumerate(chords):
        b = bar * 4
        low = chord(sym, 3)
        notes = [low[0], low[2], low[0] + 12, low[1] + 12, low[2] + 12]
        for i, idx in enumerate((0, 1, 2, 3, 4, 3, 2, 1)):
            harp.note(b + 0.5 * i, min(1.2, 4 - 0.5 * i), notes[idx], 84 if i % 4 == 0 else 70)
        pad.chord(b, 4, chord(sym, 4)[:3], 46)
        r = root(sym, 2)
        bass.note(b, 2.9, r, 80)
        bass.note(b + 3, 0.95, r + 7, 60)
    melody = [
        "E5/1.5 A5/0.5 B5/1 C6/1", "A5/2 G5/1 F5/1", "E5/1.5 G5/0.5 C6/2", "B5/1 A5/1 G5/1 D5/1",
        "E5/1.5 A5/0.5 B5/1 C6/1", "D6/2 C6/1 A5/1", "G5/1.5 E5/0.5 G5/1 C6/1", "B5/3 G#5/1",
        "A5/1.5 C6/0.5 F6/2", "E6/1 D6/1 B5/2", "D6/1 B5/1 G5/1 E5/1", "A5/3 r/1",
    ]
    play_bars(flute, 4, melody, 84, 0.97)
    coda = ["F5/1 A5/1 C6/2", "B5/1 D6/1 G5/2", "E5/1 A5/1 C6/2", "B5/2 G#5/2"]
    play_bars(celesta, 16, coda, 70, 0.95)
    play_bars(celesta, 0, ["r/2 E6/1 C6/1", "r/4", "r/2 G6/1 E6/1", "r/4"], 48, 0.95)
    return song


def snowy_piece():
    """Modal and exotic: a D Hijaz tune (D Eb F# G A Bb C) on clarinet and oboe
    over a sitar ostinato, a string drone and hand drums in a maqsum rhythm."""
    song = Song(100, 4, 24)  # 57.6 s
    sitar = song.part(0, 104, 92, 44, "sitar")
    clarinet = song.part(1, 71, 100, 76, "clarinet")
    oboe = song.part(2, 68, 96, 70, "oboe")
    strings = song.part(3, 48, 78, 64, "strings")
    bass = song.part(4, 32, 100, 64, "bass")
    drums = song.part(9, 0, 96, 64, "hand drums")
    chords = ["D", "D", "D", "D", "D", "D", "Cm", "D", "D", "Gm", "Eb", "D",
              "Gm", "Gm", "Cm", "D", "Gm", "Cm", "Eb", "D", "D", "D", "Cm", "Eb"]
    ostinato = {
        "D": "D3/0.5 D3/0.25 Eb3/0.25 F#3/0.5 G3/0.5 A3/0.5 G3/0.25 F#3/0.25 Eb3/0.5 D3/0.5",
        "Gm": "G2/0.5 G2/0.25 A2/0.25 Bb2/0.5 C3/0.5 D3/0.5 C3/0.25 Bb2/0.25 A2/0.5 G2/0.5",
        "Cm": "C3/0.5 C3/0.25 D3/0.25 Eb3/0.5 G3/0.5 F#3/0.5 G3/0.25 Eb3/0.25 D3/0.5 C3/0.5",
        "Eb": "Eb3/0.5 Eb3/0.25 D3/0.25 Eb3/0.5 G3/0.5 Bb3/0.5 G3/0.25 F#3/0.25 Eb3/0.5 D3/0.5",
    }
    drone = {"D": ("D3", "A3"), "Gm": ("G2", "D3"), "Cm": ("C3", "G3"), "Eb": ("Eb3", "Bb3")}
    for bar, sym in enumerate(chords):
        b = bar * 4
        sitar.line(b, ostinato[sym], 84 if bar % 2 == 0 else 76, 0.9)
        strings.chord(b, 4, drone[sym], 50 if bar < 4 else 62)
        r = root(sym, 2) if sym != "D" else pitch("D2")
        bass.note(b, 0.9, r, 96)
        bass.note(b + 2, 0.9, r, 88)
        # Maqsum: doum tek . tek doum . tek . (in eighths), with riq jingles.
        for pos, hit, vel in ((0, "low_conga", 108), (0.5, "hi_bongo", 80), (1.5, "hi_bongo", 84),
                              (2, "low_conga", 100), (3, "hi_bongo", 88)):
            drums.note(b + pos, 0.2, DRUM[hit], vel)
        drums.note(b, 0.2, DRUM["bass_drum"], 70)
        drums.note(b + 2, 0.2, DRUM["bass_drum"], 60)
        for i in range(8):
            drums.note(b + 0.5 * i, 0.15, DRUM["tambourine"], 44 if i % 2 == 0 else 30)
        for i in (3, 7):
            drums.note(b + 0.5 * i + 0.25, 0.1, DRUM["mute_conga"], 52)
        if bar % 2 == 0:
            drums.note(b, 1, DRUM["triangle"], 34)
        if bar == 23:  # a roll into the top
            for i in range(8):
                drums.note(b + 2 + 0.25 * i, 0.15, DRUM["hi_bongo"], 60 + 5 * i)
    tune_a = [
        "A4/1 Bb4/0.5 A4/0.5 G4/0.5 F#4/0.5 Eb4/0.5 F#4/0.5",
        "G4/0.5 F#4/0.5 Eb4/0.5 D4/0.5 D4/2",
        "C5/1 Bb4/0.5 C5/0.5 Eb5/1 D5/0.5 C5/0.5",
        "Bb4/0.5 A4/0.5 G4/0.5 F#4/0.5 A4/2",
        "D5/1 Eb5/0.5 D5/0.5 C5/0.5 Bb4/0.5 A4/1",
        "Bb4/0.5 C5/0.5 D5/0.5 Bb4/0.5 G4/2",
        "G4/0.5 Bb4/0.5 Eb5/1 D5/0.5 C5/0.5 Bb4/0.5 A4/0.5",
        "G4/0.5 F#4/0.5 Eb4/0.5 F#4/0.5 D4/2",
    ]
    tune_b = [
        "D5/1 G5/1 F#5/0.5 G5/0.5 A5/1",
        "Bb5/1 A5/0.5 G5/0.5 F#5/1 D5/1",
        "Eb5/1 D5/0.5 C5/0.5 G5/1 Eb5/1",
        "F#5/0.5 G5/0.5 F#5/0.5 Eb5/0.5 D5/2",
        "G5/0.5 A5/0.5 Bb5/1 A5/0.5 G5/0.5 D5/1",
        "C5/0.5 D5/0.5 Eb5/1 G5/1 C6/1",
        "Bb5/1 G5/0.5 Bb5/0.5 A5/0.5 G5/0.5 F#5/0.5 Eb5/0.5",
        "D5/0.25 Eb5/0.25 D5/2.5 r/1",
    ]
    play_bars(clarinet, 4, tune_a, 92, 0.95)
    play_bars(oboe, 12, tune_b, 90, 0.95)
    play_bars(clarinet, 20, ["A4/0.5 Bb4/0.5 A4/1 G4/0.5 F#4/0.5 Eb4/1", "D4/3 r/1"], 80, 0.95)
    return song


def space_piece():
    """Slow and spacey: wide pad chords, a choir swell and crystal sparkles."""
    song = Song(60, 4, 16)  # 64 s
    pad = song.part(0, 89, 92, 54, "warm pad")
    halo = song.part(1, 94, 110, 84, "halo pad")
    choir = song.part(2, 91, 105, 40, "choir pad")
    low = song.part(3, 88, 96, 64, "low pad")
    crystal = song.part(4, 98, 124, 64, "crystal")
    chords = ["Dmaj9", "Bm9", "Gmaj7#11", "A6sus2", "Em9", "F#m7", "Gmaj9", "Asus4"]
    for k, sym in enumerate(chords):
        b = 8 * k
        tones = chord(sym, 3)
        pad.chord(b, 8, tones[1:], 58)
        low.note(b, 8, root(sym, 2), 62)
        if k >= 2:
            halo.chord(b, 8, [t + 12 for t in tones[2:4]], 46)
        if k >= 4:
            choir.chord(b, 8, [t + 12 for t in tones[:2]], 40 + 4 * (k - 4))
    rng = random.Random(7)
    scale = [pitch(n) for n in ("D5", "E5", "F#5", "G#5", "A5", "B5", "C#6", "D6", "E6", "F#6", "A6")]
    t = 1.0
    while t < song.cycle_beats - 3:
        crystal.note(t, 2, rng.choice(scale), rng.randint(64, 100))
        t += rng.choice((1.5, 2, 2.5, 3, 3.5))
    return song


def jingle_piece():
    """The win jingle: a brass fanfare up to a held C major chord."""
    song = Song(120, 4, 2)
    trumpet = song.part(0, 56, 110, 64, "trumpet")
    brass = song.part(1, 61, 96, 52, "brass section")
    glock = song.part(2, 9, 70, 84, "glockenspiel")
    timpani = song.part(3, 47, 100, 64, "timpani")
    kit = song.part(9, 0, 90, 64, "cymbals")
    third = 1 / 3
    trumpet.line(0, f"G4/{third} C5/{third} E5/{third} G5/1 E5/0.5 G5/0.5 C6/3", 104, 0.95)
    glock.line(0, f"G5/{third} C6/{third} E6/{third} G6/1 E6/0.5 G6/0.5 C7/2", 60, 0.6)
    brass.chord(1, 1.4, ["C4", "E4", "G4"], 90)
    brass.chord(2.5, 0.45, ["F4", "A4", "C5"], 84)
    brass.chord(3, 3, ["C4", "E4", "G4", "C5"], 96)
    timpani.note(1, 0.5, "C2", 100)
    timpani.note(2.5, 0.4, "G2", 90)
    timpani.note(3, 1.5, "C2", 116)
    kit.note(3, 2, DRUM["crash"], 96)
    return song


# name, composer, loops, sox effects after the dry render, seconds (jingle)
PIECES = [
    ("DuzevaVazMusic", title_piece, True, ["reverb", "35", "50", "60", "100", "8", "-5"], None),
    ("InGameDuzevaVazMusic", day_piece, True, ["reverb", "28", "50", "50", "100", "5", "-6"], None),
    ("GlideMusic", night_piece, True, ["reverb", "70", "45", "90", "100", "20", "-2"], None),
    ("IstanbulMusic", snowy_piece, True, ["reverb", "45", "50", "70", "100", "10", "-4"], None),
    ("DriftingMusic", space_piece, True,
     ["echos", "0.8", "0.85", "750", "0.28", "1500", "0.14", "reverb", "85", "40", "100", "100", "25", "-1"], None),
    ("GlideSuccess", jingle_piece, False, ["reverb", "45", "50", "70", "100", "5", "-4"], 3.6),
]

TARGET_RMS_DB = -19.0
PEAK_DB = -1.5


def run(*cmd, capture=False):
    return subprocess.run(cmd, check=True, capture_output=capture, text=capture)


def read_f32(path, start=0, length=None):
    """Interleaved stereo float samples of a slice of a sound file."""
    trim = ["trim", f"{start}s"] + ([f"{length}s"] if length else [])
    raw = subprocess.run(["sox", path, "-t", "f32", "-"] + trim, check=True, capture_output=True).stdout
    data = array.array("f")
    data.frombytes(raw)
    return data


def level(path):
    """(peak, rms) in linear units from sox."""
    out = subprocess.run(["sox", path, "-n", "stats"], check=True, capture_output=True, text=True).stderr
    fields = {}
    for line in out.splitlines():
        parts = line.rsplit(None, 1)
        if len(parts) == 2 and line.startswith(("Pk lev dB", "RMS lev dB")):
            fields[line[:10].strip()] = float(parts[1])
    return 10 ** (fields["Pk lev dB"] / 20), 10 ** (fields["RMS lev dB"] / 20)


def quietest_point(samples, frames):
    """Frame index in the first `frames` frames where the stereo signal crosses
    zero with the smallest amplitude."""
    best, best_score = 0, float("inf")
    for i in range(frames - 1):
        left, right = samples[2 * i], samples[2 * i + 1]
        mono_now, mono_next = left + right, samples[2 * i + 2] + samples[2 * i + 3]
        score = abs(left) + abs(right) + (0 if mono_now * mono_next <= 0 else 1.0)
        if score < best_score:
            best, best_score = i, score
    return best


def render(name, compose, loops, effects, seconds, work):
    song = compose()
    os.makedirs(SOURCES, exist_ok=True)
    song.write(os.path.join(SOURCES, name + ".mid"))
    cycles = 3 if loops else 1
    lead = song.beats_per_bar
    if loops and abs(song.cycle_seconds / BLOCK_SECONDS - round(song.cycle_seconds / BLOCK_SECONDS)) > 1e-9:
        raise ValueError(f"{name}: a loop must last a multiple of {BLOCK_SECONDS} s")
    mid = os.path.join(work, name + ".mid")
    song.write(mid, cycles=cycles, tail_beats=8, lead_beats=lead)
    dry, wet, cut, pcm = (os.path.join(work, f"{name}.{k}.wav") for k in ("dry", "wet", "cut", "pcm"))
    run("fluidsynth", "-ni", "-q", "-R", "0", "-C", "0", "-g", "0.6", "-r", str(SR), "-O", "float",
        "-T", "wav", "-F", dry, SOUNDFONT, mid)
    # The high-pass takes out the DC that some sound-font pads carry.
    run("sox", "-V1", dry, "-e", "floating-point", "-b", "32", wet, "highpass", "25", *effects)
    lead_frames = round(lead * 60 / song.bpm * SR)
    report = {}
    if loops:
        length = round(song.cycle_seconds * SR)
        start = lead_frames + length
        start += quietest_point(read_f32(wet, start, 2205), 2205)
        run("sox", wet, "-e", "floating-point", "-b", "32", cut, "trim", f"{start}s", f"{length}s")
        # The samples after the cut must be those at its start: that is the loop.
        after = read_f32(wet, start + length, 441)
        head = read_f32(wet, start, 441)
        report["periodic_error"] = max(abs(a - b) for a, b in zip(after, head))
    else:
        run("sox", wet, "-e", "floating-point", "-b", "32", cut, "trim", f"{lead_frames}s", f"{seconds}",
            "fade", "t", "0.005", f"{seconds}", "0.6")
    peak, rms = level(cut)
    gain = min(10 ** (TARGET_RMS_DB / 20) / rms, 10 ** (PEAK_DB / 20) / peak)
    run("sox", "-D", cut, "-b", "16", pcm, "vol", f"{gain:.6f}")
    os.makedirs(OUT, exist_ok=True)
    ogg = os.path.join(OUT, name + ".ogg")
    run("oggenc", "-Q", "-q", "3", "-o", ogg, pcm)
    report.update(check(ogg, loops))
    report["gain_db"] = 20 * math.log10(gain)
    return report


def check(ogg, loops):
    """Levels, and for a loop the step across the seam of the decoded file
    compared with the largest step inside its first and last 50 ms (the seam
    should be no bigger than the steps the music takes anyway)."""
    peak, rms = level(ogg)
    out = {"seconds": float(run("soxi", "-D", ogg, capture=True).stdout), "peak_db": 20 * math.log10(peak),
           "rms_db": 20 * math.log10(rms), "kbytes": os.path.getsize(ogg) / 1024}
    if loops:
        data = read_f32(ogg)
        n = len(data) // 2
        edge = 2205
        seam = max(abs(data[c] - data[2 * (n - 1) + c]) for c in (0, 1))
        inner = 0.0
        for lo in (0, n - edge):
            for i in range(lo, lo + edge - 1):
                for c in (0, 1):
                    inner = max(inner, abs(data[2 * (i + 1) + c] - data[2 * i + c]))
        out["seam_step"], out["edge_max_step"] = seam, inner
        out["first"] = (data[0], data[1])
        out["last"] = (data[-2], data[-1])
    return out


def main(names):
    with tempfile.TemporaryDirectory() as work:
        work = os.environ.get("MUSIC_WORK", work)
        for name, compose, loops, effects, seconds in PIECES:
            if names and name not in names:
                continue
            r = render(name, compose, loops, effects, seconds, work)
            print(name, " ".join(f"{k}={v:.4g}" if isinstance(v, float) else f"{k}={v}" for k, v in r.items()))


if __name__ == "__main__":
    main(set(sys.argv[1:]))
