"""Writes Standard MIDI Files (format 1) from a simple song description.

A Song holds one cycle of music in beats; write() can repeat the cycle so a
looping track can be rendered in its steady state (see make_music.py).
"""
import struct

DIVISION = 480  # ticks per quarter note

NOTE_NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def pitch(name):
    """'C4' -> 60, 'F#5' -> 78, 'Bb3' -> 58; an int passes through."""
    if isinstance(name, int):
        return name
    base = NOTE_NAMES[name[0].upper()]
    rest = name[1:]
    while rest and rest[0] in "#b":
        base += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return 12 * (int(rest) + 1) + base


def _varlen(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


class Part:
    def __init__(self, channel, program, volume=100, pan=64, name=""):
        self.channel, self.program, self.volume, self.pan = channel, program, volume, pan
        self.name = name
        self.notes = []  # (start beat, length beats, pitch, velocity)

    def note(self, start, length, p, vel=90):
        self.notes.append((float(start), float(length), pitch(p), int(vel)))

    def chord(self, start, length, pitches, vel=80):
        for p in pitches:
            self.note(start, length, p, vel)

    def line(self, start, text, vel=90, gate=0.92, transpose=0):
        """Plays a line written as 'NOTE/beats' tokens ('r/1' is a rest) and
        returns the beat where it ends. A token may carry a velocity: 'A5/1/110'."""
        t = float(start)
        for token in text.split():
            fields = token.split("/")
            beats = float(fields[1])
            v = int(fields[2]) if len(fields) > 2 else vel
            if fields[0] != "r":
                self.note(t, beats * gate, pitch(fields[0]) + transpose, v)
            t += beats
        return t


class Song:
    def __init__(self, bpm, beats_per_bar, bars):
        if 60_000_000 % bpm:
            raise ValueError("tempo must give a whole number of microseconds per beat")
        self.bpm, self.beats_per_bar, self.bars = bpm, beats_per_bar, bars
        self.parts = []

    @property
    def cycle_beats(self):
        return self.beats_per_bar * self.bars

    @property
    def cycle_seconds(self):
        return self.cycle_beats * 60.0 / self.bpm

    def part(self, *args, **kwargs):
        p = Part(*args, **kwargs)
        self.parts.append(p)
        return p

    def check(self):
        """Every note must end inside the cycle, or a repeat would cut it short."""
        for part in self.parts:
            for start, length, _, _ in part.notes:
                if start < 0 or start + length > self.cycle_beats + 1e-9:
                    raise ValueError(f"{part.name}: note at beat {start} leaves the cycle")

    def write(self, path, cycles=1, tail_beats=0, lead_beats=0):
        """Writes the cycle `cycles` times after `lead_beats` of silence (the lead
        lets the synth settle after the set-up messages)."""
        self.check()
        tracks = [self._tempo_track(lead_beats + self.cycle_beats * cycles + tail_beats)]
        for part in self.parts:
            tracks.append(self._part_track(part, cycles, lead_beats))
        with open(path, "wb") as f:
            f.write(b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks), DIVISION))
            for data in tracks:
                f.write(b"MTrk" + struct.pack(">I", len(data)) + data)

    def _tempo_track(self, total_beats):
        tempo = 60_000_000 // self.bpm
        data = b"\x00\xff\x51\x03" + tempo.to_bytes(3, "big")
        data += b"\x00\xff\x58\x04" + bytes([self.beats_per_bar, 2, 24, 8])
        end = int(round(total_beats * DIVISION))
        return data + _varlen(end) + b"\xff\x2f\x00"

    def _part_track(self, part, cycles, lead_beats):
        ch = part.channel
        events = []  # (tick, order, bytes): note-offs sort before note-ons at the same tick
        setup = [bytes([0xB0 | ch, 7, part.volume]), bytes([0xB0 | ch, 10, part.pan]),
                 bytes([0xB0 | ch, 91, 0]), bytes([0xB0 | ch, 93, 0])]
        if ch != 9:
            setup.append(bytes([0xC0 | ch, part.program]))
        for c in range(cycles):
            offset = lead_beats + c * self.cycle_beats
            for start, length, p, vel in part.notes:
                on = int(round((offset + start) * DIVISION))
                off = max(on + 1, int(round((offset + start + length) * DIVISION)))
                events.append((on, 1, bytes([0x90 | ch, p, vel])))
                events.append((off, 0, bytes([0x80 | ch, p, 0])))
        events.sort(key=lambda e: (e[0], e[1]))
        data = bytearray()
        for msg in setup:
            data += b"\x00" + msg
        now = 0
        for tick, _, msg in events:
            data += _varlen(tick - now) + msg
            now = tick
        data += b"\x00\xff\x2f\x00"
        return bytes(data)
