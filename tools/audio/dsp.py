"""A tiny mono DSP kit for the sound effects: oscillators, noise, envelopes,
biquad filters and the finishing steps (DC removal, fades, loudness match).

Pure Python on lists of floats, so it runs anywhere Python 3 does; the
effects are short, so speed is no concern.
"""
import math
import random
import wave

SR = 44100
TAU = 2.0 * math.pi


def count(sec):
    return int(round(sec * SR))


def silence(sec):
    return [0.0] * count(sec)


def _per_sample(value):
    """A constant or a function of time (s) -> a function of time."""
    if callable(value):
        return value
    return lambda _t, v=value: v


def osc(freq, sec, shape="sine", phase=0.0):
    """Oscillator with a time-varying frequency (Hz, or a function of t)."""
    f = _per_sample(freq)
    n = count(sec)
    out = [0.0] * n
    ph = phase
    for i in range(n):
        t = i / SR
        if shape == "sine":
            out[i] = math.sin(TAU * ph)
        elif shape == "tri":
            out[i] = 4.0 * abs(ph - math.floor(ph + 0.5)) - 1.0
        elif shape == "saw":
            out[i] = 2.0 * (ph - math.floor(ph)) - 1.0
        ph += f(t) / SR
        if ph > 1e6:
            ph -= math.floor(ph)
    return out


def partials(freq, sec, spectrum, shape="sine"):
    """Sum of oscillators at ratios of freq: spectrum = [(ratio, amp), ...]."""
    f = _per_sample(freq)
    out = [0.0] * count(sec)
    for ratio, amp in spectrum:
        add(out, osc(lambda t, r=ratio: f(t) * r, sec, shape), 0, amp)
    return out


def noise(sec, rng):
    return [rng.uniform(-1.0, 1.0) for _ in range(count(sec))]


def expdecay(sec, attack, tau, hold=0.0):
    """Linear attack, optional hold, then exponential decay with time constant tau."""
    n = count(sec)
    out = [0.0] * n
    for i in range(n):
        t = i / SR
        if t < attack:
            out[i] = t / attack if attack > 0 else 1.0
        elif t < attack + hold:
            out[i] = 1.0
        else:
            out[i] = math.exp(-(t - attack - hold) / tau)
    # Taper the last few ms so a layer never stops on a step (an audible click).
    taper = min(n, count(0.004))
    for k in range(taper):
        out[n - 1 - k] *= k / taper
    return out


def segments(points, sec):
    """Piecewise-linear envelope through (time, value) points."""
    n = count(sec)
    out = [0.0] * n
    j = 0
    for i in range(n):
        t = i / SR
        while j + 1 < len(points) and points[j + 1][0] <= t:
            j += 1
        if j + 1 >= len(points):
            out[i] = points[-1][1]
            continue
        (t0, v0), (t1, v1) = points[j], points[j + 1]
        if t < t0:
            out[i] = v0
        else:
            out[i] = v0 + (v1 - v0) * (t - t0) / (t1 - t0)
    return out


def mul(a, b):
    n = min(len(a), len(b))
    return [a[i] * b[i] for i in range(n)]


def scale(a, g):
    return [x * g for x in a]


def add(dst, src, at=0, gain=1.0):
    """Mix src into dst starting at sample index at (dst grows if needed)."""
    end = at + len(src)
    if end > len(dst):
        dst.extend([0.0] * (end - len(dst)))
    for i, x in enumerate(src):
        dst[at + i] += x * gain
    return dst


def biquad(x, kind, freq, q=0.707, block=16):
    """RBJ biquad (lowpass, highpass, bandpass with 0 dB peak); freq may vary in time."""
    f = _per_sample(freq)
    out = [0.0] * len(x)
    x1 = x2 = y1 = y2 = 0.0
    b0 = b1 = b2 = a1 = a2 = 0.0
    for i, xi in enumerate(x):
        if i % block == 0:
            fc = min(max(f(i / SR), 10.0), SR * 0.45)
            w0 = TAU * fc / SR
            cw, alpha = math.cos(w0), math.sin(w0) / (2.0 * q)
            a0 = 1.0 + alpha
            if kind == "lowpass":
                b0, b1, b2 = (1 - cw) / 2, 1 - cw, (1 - cw) / 2
            elif kind == "highpass":
                b0, b1, b2 = (1 + cw) / 2, -(1 + cw), (1 + cw) / 2
            else:
                b0, b1, b2 = alpha, 0.0, -alpha
            b0, b1, b2 = b0 / a0, b1 / a0, b2 / a0
            a1, a2 = -2 * cw / a0, (1 - alpha) / a0
        y = b0 * xi + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, xi, y1, y
        out[i] = y
    return out


def fades(x, fade_in=0.002, fade_out=0.010):
    """Raised-cosine fades so the sound starts and ends exactly at zero."""
    n = len(x)
    a, b = max(2, count(fade_in)), max(2, count(fade_out))
    for i in range(min(a, n)):
        x[i] *= 0.5 - 0.5 * math.cos(math.pi * i / a)
    for i in range(min(b, n)):
        x[n - 1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / b)
    x[0] = x[-1] = 0.0
    return x


def short_term_loudness(x, window=0.1, hop=0.01):
    """Loudest 100 ms RMS, measured on a 150 Hz high-passed copy (the ear cares
    little for the lowest bass), in linear units."""
    w = biquad(x, "highpass", 150.0, 0.6)
    win, step = count(window), count(hop)
    sq = [v * v for v in w]
    best, acc = 0.0, sum(sq[:win])
    best = acc
    for s in range(step, max(1, len(sq) - win), step):
        acc = sum(sq[s:s + win])
        best = max(best, acc)
    return math.sqrt(best / win)


def finish(x, target_db=-16.0, peak_db=-1.5):
    """DC removal, fades, then one gain so every effect has the same short-term
    loudness, held back where that would push the peak past peak_db."""
    x = biquad(x, "highpass", 20.0, 0.6)
    x = fades(x)
    loud = short_term_loudness(x)
    peak = max(abs(v) for v in x)
    gain = min(10 ** (target_db / 20) / loud, 10 ** (peak_db / 20) / peak)
    return [v * gain for v in x]


def write_wav(path, x):
    frames = bytearray()
    for v in x:
        s = int(round(max(-1.0, min(1.0, v)) * 32767))
        frames += s.to_bytes(2, "little", signed=True)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(bytes(frames))


def stats(x):
    peak = max(abs(v) for v in x)
    return {
        "seconds": len(x) / SR,
        "peak_db": 20 * math.log10(peak) if peak > 0 else -999,
        "loud_db": 20 * math.log10(short_term_loudness(x)),
        "dc": sum(x) / len(x),
    }


def rng_for(name):
    """Each effect gets its own fixed seed, so regenerating gives the same file."""
    return random.Random(sum((i + 1) * ord(c) for i, c in enumerate(name)))
