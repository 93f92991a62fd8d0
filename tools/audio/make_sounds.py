#!/usr/bin/env python3
"""Synthesises every sound effect of the game into assets/sounds/<Name>.wav
(16-bit mono, 44.1 kHz), all matched to one short-term loudness.

    python3 tools/audio/make_sounds.py [Name ...]

Each effect is a function below; the output is deterministic.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from dsp import (SR, add, biquad, count, expdecay, finish, mul, noise, osc,  # noqa: E402
                 partials, rng_for, scale, segments, silence, stats,
                 write_wav)

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "sounds")


def ClickOneSound(rng):
    """Button and dialog click: a crisp, bright tick."""
    sec = 0.07
    out = silence(sec)
    tick = partials(lambda t: 1900 - 3000 * min(t, 0.05), sec, [(1, 1.0), (1.51, 0.45), (2.3, 0.2)])
    add(out, mul(tick, expdecay(sec, 0.0008, 0.010)), 0, 0.8)
    snap = biquad(noise(sec, rng), "bandpass", 3800, 1.4)
    add(out, mul(snap, expdecay(sec, 0.0003, 0.003)), 0, 1.6)
    body = osc(430, sec)
    add(out, mul(body, expdecay(sec, 0.001, 0.014)), 0, 0.35)
    return out


def ClickTwoSound(rng):
    """Picking up a tile: a rounder, wooden 'tok', lower than the button click."""
    sec = 0.10
    out = silence(sec)
    f = lambda t: 980 - 900 * min(t, 0.04)
    wood = partials(f, sec, [(1, 1.0), (2.76, 0.35), (5.4, 0.08)])
    add(out, mul(wood, expdecay(sec, 0.0008, 0.020)), 0, 0.9)
    knock = biquad(noise(sec, rng), "bandpass", 2100, 1.8)
    add(out, mul(knock, expdecay(sec, 0.0003, 0.004)), 0, 1.0)
    return out


def _ratchet_click(rng, freq, gain):
    sec = 0.035
    c = partials(freq, sec, [(1, 1.0), (2.2, 0.4)])
    c = mul(c, expdecay(sec, 0.0005, 0.006))
    n = mul(biquad(noise(sec, rng), "bandpass", freq * 2.5, 2.0), expdecay(sec, 0.0002, 0.002))
    return [gain * (a + 0.8 * b) for a, b in zip(c, n)]


def TwistPieceSound(rng):
    """A tile turning a quarter over 0.4 s: ratchet clicks over a glassy swirl,
    ending with a firm seat."""
    sec = 0.48
    out = silence(sec)
    for k, t in enumerate((0.0, 0.075, 0.15, 0.225)):
        add(out, _ratchet_click(rng, 1500 + 120 * k, 0.45 + 0.05 * k), count(t))
    swirl = biquad(noise(sec, rng), "bandpass", lambda t: 900 + 4000 * t, 3.0)
    add(out, mul(swirl, segments([(0, 0), (0.05, 0.25), (0.3, 0.3), (0.42, 0)], sec)))
    seat = 0.34
    thud = partials(lambda t: 520 - 400 * min(t, 0.05), 0.12, [(1, 1.0), (2.4, 0.3)])
    add(out, mul(thud, expdecay(0.12, 0.001, 0.022)), count(seat), 0.9)
    add(out, _ratchet_click(rng, 1200, 0.6), count(seat))
    return out


def TwistSound(rng):
    """The source valve opening before the liquid starts: a short squeaky turn
    and the first rush of liquid."""
    sec = 0.75
    out = silence(sec)
    # Creak: an irregular pulse train through two body resonances.
    creak_len = 0.38
    pulses = silence(creak_len)
    t = 0.0
    while t < creak_len - 0.01:
        rate = 70 + 90 * (t / creak_len) + rng.uniform(-8, 8)
        pulses[count(t)] = rng.uniform(0.7, 1.0)
        t += 1.0 / rate
    body = [a + b for a, b in zip(biquad(pulses, "bandpass", 1250, 9.0),
                                   biquad(pulses, "bandpass", lambda t: 2400 + 900 * t, 7.0))]
    body = biquad(body, "lowpass", 4500, 0.7)
    body = mul(body, segments([(0, 0), (0.03, 1), (0.3, 0.9), (0.38, 0)], creak_len))
    add(out, body, 0, 3.0)
    # Rush of liquid into the pipe.
    rush = biquad(noise(sec, rng), "lowpass", lambda t: 400 + 2500 * max(0.0, t - 0.25), 0.9)
    rush = mul(rush, segments([(0, 0), (0.25, 0), (0.45, 0.5), (0.6, 0.35), (0.75, 0)], sec))
    add(out, rush, 0, 1.0)
    return out


def _sweep_noise(rng, sec, f, q, env_points):
    band = biquad(noise(sec, rng), "bandpass", f, q)
    return mul(band, segments(env_points, sec))


def SwapOneSound(rng):
    """The level banner flying in: a rising swoosh with a soft tonal shimmer."""
    sec = 0.65
    out = _sweep_noise(rng, sec, lambda t: 350 * (9 ** (t / sec)), 2.2,
                       [(0, 0), (0.35, 1.0), (0.5, 0.6), (0.65, 0)])
    glide = partials(lambda t: 320 * (3 ** (t / sec)), sec, [(1, 1.0), (2, 0.3), (3.01, 0.12)])
    add(out, mul(glide, segments([(0, 0), (0.3, 0.22), (0.5, 0.12), (0.65, 0)], sec)))
    return out


def SwapTwoSound(rng):
    """Two tiles trading places (and the menu sliding off): a quick crossing
    double glide with an airy swish."""
    sec = 0.28
    out = silence(sec)
    env = segments([(0, 0), (0.02, 1), (0.16, 0.5), (0.26, 0)], sec)
    up = osc(lambda t: 480 * (2 ** (t / 0.22)), sec, "tri")
    down = osc(lambda t: 960 * (2 ** (-t / 0.22)), sec, "tri")
    add(out, mul([a + b for a, b in zip(up, down)], env), 0, 0.35)
    add(out, _sweep_noise(rng, sec, lambda t: 2500 + 6000 * t, 1.5,
                          [(0, 0), (0.08, 0.6), (0.28, 0)]))
    return out


def SwishSound(rng):
    """An airy swish: the lit path, and each part of the champion logo."""
    sec = 0.4
    return _sweep_noise(rng, sec, lambda t: 1400 * (4 ** (t / sec)), 1.6,
                        [(0, 0), (0.16, 1.0), (0.26, 0.45), (0.4, 0)])


def BigWhooshSound(rng):
    """A big, deep whoosh for the champion screen's entrance."""
    sec = 1.3
    centre = lambda t: 180 + 1400 * math.sin(math.pi * min(t / 1.1, 1.0)) ** 2
    out = _sweep_noise(rng, sec, centre, 1.2, [(0, 0), (0.5, 1.0), (0.8, 0.55), (1.3, 0)])
    air = _sweep_noise(rng, sec, lambda t: centre(t) * 3.5, 2.0,
                       [(0, 0), (0.55, 0.35), (0.9, 0.1), (1.3, 0)])
    add(out, air)
    rumble = mul(osc(lambda t: 48 + 20 * t, sec), segments([(0, 0), (0.5, 0.35), (1.3, 0)], sec))
    add(out, rumble)
    return out


def PopTwoSound(rng):
    """A bubbly pop: rolling over a button, tiles popping in, a bubble opening."""
    sec = 0.09
    out = mul(osc(lambda t: 380 + 900 * min(t / 0.035, 1.0) ** 0.7, sec),
              expdecay(sec, 0.002, 0.022))
    add(out, mul(biquad(noise(sec, rng), "bandpass", 1800, 2.0), expdecay(sec, 0.0003, 0.002)), 0, 0.5)
    return out


def _bubble(f0, sec=0.12, rise=0.7, tau=0.04):
    """A bubble's resonance: a sine whose pitch climbs as the bubble closes."""
    tone = osc(lambda t: f0 * (1 + rise * t / sec), sec)
    return mul(tone, expdecay(sec, 0.003, tau))


def BlubThreeSound(rng):
    """The drain swallowing the liquid: three deep blubs and a short gurgle."""
    sec = 0.8
    out = silence(sec)
    for t, f0, g in ((0.0, 360, 1.0), (0.16, 290, 0.9), (0.34, 230, 1.0)):
        add(out, _bubble(f0, 0.14, 0.8, 0.045), count(t), g)
    gurgle = biquad(noise(sec, rng), "bandpass", 420, 3.0)
    wobble = [0.5 + 0.5 * math.sin(2 * math.pi * 11 * i / SR) for i in range(len(gurgle))]
    gurgle = mul(mul(gurgle, wobble), segments([(0, 0), (0.35, 0.0), (0.45, 0.5), (0.8, 0)], sec))
    add(out, gurgle, 0, 0.9)
    return out


def PourSound(rng):
    """A pipe leaking: liquid gushing out, with bubbles in the stream."""
    sec = 1.15
    env = segments([(0, 0), (0.06, 1.0), (0.7, 0.8), (1.15, 0)], sec)
    stream = biquad(noise(sec, rng), "lowpass", 1400, 0.8)
    body = biquad(noise(sec, rng), "bandpass", 550, 1.5)
    out = mul([0.7 * a + 0.8 * b for a, b in zip(stream, body)], env)
    t = 0.01
    while t < sec - 0.15:
        f0 = rng.uniform(450, 1400)
        add(out, _bubble(f0, 0.05, 0.5, 0.012), count(t), rng.uniform(0.15, 0.4) * env[count(t)])
        t += rng.uniform(0.008, 0.04)
    return out


def AlarmBeepSound(rng):
    """The countdown's warning tick: a short, clear beep, soft enough to repeat."""
    sec = 0.16
    tone = partials(1320, sec, [(1, 1.0), (3, 0.11), (5, 0.04)])
    return mul(tone, segments([(0, 0), (0.004, 1), (0.12, 0.85), (0.16, 0)], sec))


def _bell(freq, sec, tau, bright=1.0):
    tone = partials(freq, sec, [(1, 1.0), (2.0, 0.35 * bright), (3.0, 0.12 * bright), (4.16, 0.06 * bright)])
    return mul(tone, expdecay(sec, 0.004, tau))


def BonusOneSound(rng):
    """Points scored: a quick, bright three-note chime up."""
    sec = 0.75
    out = silence(sec)
    for k, f in enumerate((1046.5, 1318.5, 1568.0)):
        add(out, _bell(f, sec - 0.06 * k, 0.22), count(0.06 * k), 0.6)
    return out


def BonusTwoSound(rng):
    """A bigger reward (an award, a secret): a five-note sparkle up to a held
    top note with a shimmer."""
    sec = 1.1
    out = silence(sec)
    notes = (784.0, 1046.5, 1318.5, 1568.0, 2093.0)
    for k, f in enumerate(notes):
        start = 0.055 * k
        tau = 0.18 if k < len(notes) - 1 else 0.35
        add(out, _bell(f, sec - start, tau, 0.8), count(start), 0.5)
    shimmer = osc(lambda t: 4186 * (1 + 0.004 * math.sin(2 * math.pi * 9 * t)), sec)
    add(out, mul(shimmer, segments([(0, 0), (0.25, 0.0), (0.35, 0.07), (1.1, 0)], sec)))
    return out


def CheeringSound(rng):
    """A small crowd cheering and clapping after a win."""
    sec = 2.6
    crowd_env = segments([(0, 0), (0.25, 1.0), (1.5, 0.85), (2.55, 0)], sec)
    vowels = {  # formant centres (Hz), relative gains
        "ah": ((800, 1.0), (1200, 0.6), (2600, 0.25)),
        "eh": ((550, 1.0), (1800, 0.5), (2500, 0.25)),
        "oo": ((380, 1.0), (900, 0.4), (2300, 0.15)),
    }
    out = silence(sec)
    for vowel, formants in vowels.items():
        group = silence(sec)
        for _ in range(11):
            f0 = rng.uniform(170, 430)
            onset = rng.uniform(0.0, 0.35)
            rise, fall = rng.uniform(0.2, 0.45), rng.uniform(0.7, 1.6)
            vib, vib_rate = rng.uniform(0.01, 0.03), rng.uniform(4.5, 7.0)
            glide = rng.uniform(0.1, 0.35)
            life = min(sec - onset, onset + rise + fall + 0.6)

            def pitch(t, f0=f0, vib=vib, vr=vib_rate, g=glide, r=rise):
                contour = 1 + g * min(t / r, 1.0) - 0.6 * g * max(0.0, t - r) / 1.5
                return f0 * contour * (1 + vib * math.sin(2 * math.pi * vr * t))
            voice = osc(pitch, life, "saw")
            env = segments([(0, 0), (rise, 1.0), (rise + fall, 0.5), (life, 0)], life)
            add(group, mul(voice, env), count(onset), rng.uniform(0.5, 1.0))
        breath = scale(noise(sec, rng), 0.25)
        add(group, mul(breath, crowd_env))
        for fc, g in formants:
            add(out, biquad(group, "bandpass", fc, 5.0), 0, g * 0.5)
    claps = silence(sec)
    t = 0.05
    while t < sec - 0.05:
        burst = mul(noise(0.02, rng), expdecay(0.02, 0.0005, rng.uniform(0.003, 0.006)))
        add(claps, burst, count(t), rng.uniform(0.4, 1.0) * crowd_env[count(t)])
        t += rng.uniform(0.005, 0.03)
    add(out, biquad(claps, "bandpass", 1500, 0.9), 0, 1.3)
    add(out, biquad(claps, "bandpass", 3200, 1.2), 0, 0.5)
    return mul(out, crowd_env)


def _boom(rng, sec, depth):
    thump = mul(osc(lambda t: depth * (1.6 - 0.6 * min(t / 0.15, 1.0)), sec), expdecay(sec, 0.002, 0.16))
    blast = mul(biquad(noise(sec, rng), "lowpass", lambda t: 2500 * math.exp(-t / 0.08) + 250, 0.8),
                expdecay(sec, 0.001, 0.25))
    return [1.0 * a + 1.3 * b for a, b in zip(thump, blast)]


def _crackle(rng, sec, start, density, freq_lo, freq_hi, tau):
    out = silence(sec)
    t = start
    while t < sec - 0.03:
        level = math.exp(-(t - start) / tau)
        spark = mul(biquad(noise(0.012, rng), "bandpass", rng.uniform(freq_lo, freq_hi), 2.0),
                    expdecay(0.012, 0.0002, 0.0015))
        add(out, spark, count(t), rng.uniform(0.4, 1.0) * level)
        t += rng.expovariate(density)
    return out


def FireworkOneSound(rng):
    """A rocket: a rising whistle, the bang, then crackling sparks."""
    sec = 2.1
    out = silence(sec)
    whistle_len = 0.5
    whistle = osc(lambda t: 900 * (2.4 ** (t / whistle_len)), whistle_len)
    hiss = biquad(noise(whistle_len, rng), "bandpass", lambda t: 2500 + 3000 * t, 2.0)
    rise = segments([(0, 0), (0.05, 0.25), (0.45, 0.4), (0.5, 0)], whistle_len)
    add(out, mul([0.5 * a + 0.6 * b for a, b in zip(whistle, hiss)], rise))
    bang = 0.52
    add(out, _boom(rng, sec - bang, 62), count(bang), 1.0)
    add(out, _crackle(rng, sec, bang + 0.12, 90, 2500, 6500, 0.45), 0, 1.6)
    return out


def FireworkTwoSound(rng):
    """A burst without the whistle: a deeper bang and a long glittering rain."""
    sec = 1.9
    out = silence(sec)
    add(out, _boom(rng, sec, 50), 0, 1.0)
    add(out, _boom(rng, 0.6, 80), count(0.09), 0.35)
    glitter = _crackle(rng, sec, 0.15, 160, 4000, 9000, 0.6)
    add(out, glitter, 0, 1.3)
    return out


EFFECTS = [ClickOneSound, ClickTwoSound, TwistPieceSound, TwistSound, SwapOneSound,
           SwapTwoSound, SwishSound, BigWhooshSound, PopTwoSound, BlubThreeSound, PourSound,
           AlarmBeepSound, BonusOneSound, BonusTwoSound, CheeringSound, FireworkOneSound,
           FireworkTwoSound]


def main(names):
    os.makedirs(OUT, exist_ok=True)
    for effect in EFFECTS:
        if names and effect.__name__ not in names:
            continue
        x = finish(effect(rng_for(effect.__name__)))
        write_wav(os.path.join(OUT, effect.__name__ + ".wav"), x)
        s = stats(x)
        print(f"{effect.__name__:18s} {s['seconds']:5.2f} s  peak {s['peak_db']:6.1f} dBFS"
              f"  loudness {s['loud_db']:6.1f} dB  dc {s['dc']:+.5f}")


if __name__ == "__main__":
    main(set(sys.argv[1:]))
