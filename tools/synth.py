# synth.py -- the instruments of the demo songs: oscillators, envelopes, filters and drums
# from noise, rendered into lists of float samples (standard library only).
import math
import random
import struct
import wave

SR = 44100
TABLE_BITS = 11
TABLE_SIZE = 1 << TABLE_BITS
TABLE_MASK = TABLE_SIZE - 1
_saw_tables = {}


def midi_hz(m):
    return 440.0 * 2.0 ** ((m - 69) / 12.0)


NOTE_NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def note_midi(name):
    """'C5' -> 72, 'F#4' -> 66."""
    base = NOTE_NAMES[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        base += 1
        rest = rest[1:]
    elif rest.startswith("b"):
        base -= 1
        rest = rest[1:]
    return base + 12 * (int(rest) + 1)


def saw_table(freq):
    """A band-limited saw for this frequency: as many harmonics as stay below Nyquist."""
    limit = max(1, int(SR * 0.45 / max(freq, 1.0)))
    harmonics = max(k for k in (1, 2, 3, 4, 6, 8, 12, 16, 24, 32, 48) if k <= limit)
    if harmonics not in _saw_tables:
        tab = []
        for i in range(TABLE_SIZE):
            x = 2 * math.pi * i / TABLE_SIZE
            s = 0.0
            for k in range(1, harmonics + 1):
                s += math.sin(k * x) / k
            tab.append(s * 2 / math.pi)
        _saw_tables[harmonics] = tab
    return _saw_tables[harmonics]


def silence(seconds):
    return [0.0] * int(seconds * SR)


def add_into(buf, src, offset, gain=1.0):
    end = min(len(buf), offset + len(src))
    for i in range(max(0, offset), end):
        buf[i] += src[i - offset] * gain
    return buf


def normalise(buf, peak):
    m = max((abs(v) for v in buf), default=0.0)
    if m > 0:
        g = peak / m
        for i in range(len(buf)):
            buf[i] *= g
    return buf


def fade_tail(buf, seconds=0.01):
    n = min(len(buf), int(seconds * SR))
    for i in range(n):
        buf[len(buf) - 1 - i] *= i / n
    return buf


def release_env(t, dur, rel):
    return 1.0 if t < dur else math.exp(-(t - dur) / rel)


# ---- pitched instruments -------------------------------------------------

def epiano(freq, dur):
    """FM electric piano: a bright tine at the strike that mellows as it rings."""
    n = int((dur + 0.5) * SR)
    out = [0.0] * n
    w = 2 * math.pi * freq / SR
    wt = w * 7.0
    for i in range(n):
        t = i / SR
        env = min(1.0, t / 0.003) * math.exp(-t * 2.4) * release_env(t, dur, 0.09)
        index = 1.5 * math.exp(-t * 7.0) + 0.3
        car = math.sin(w * i + index * math.sin(w * i))
        tine = 0.22 * math.exp(-t * 30.0) * math.sin(wt * i)
        out[i] = env * (0.8 * car + tine)
    return fade_tail(out)


def lead(freq, dur):
    """Two detuned saws through a closing low-pass, vibrato once the note has settled."""
    n = int((dur + 0.35) * SR)
    out = [0.0] * n
    tab = saw_table(freq * 1.01)
    p1 = p2 = 0.0
    y = y2 = 0.0
    for i in range(n):
        t = i / SR
        vib = 1.0 + 0.005 * math.sin(2 * math.pi * 5.5 * t) * smooth01((t - 0.15) / 0.2)
        inc = freq * vib * TABLE_SIZE / SR
        p1 = (p1 + inc * 1.0015) % TABLE_SIZE
        p2 = (p2 + inc * 0.9985) % TABLE_SIZE
        x = tab[int(p1)] + tab[int(p2)]
        fc = 900.0 + 3800.0 * math.exp(-t * 5.0)
        a = 1.0 - math.exp(-2 * math.pi * fc / SR)
        y += a * (x - y)
        y2 += a * (y - y2)
        env = min(1.0, t / 0.008) * (0.72 + 0.28 * math.exp(-t * 8.0)) * release_env(t, dur, 0.07)
        out[i] = env * y2 * 0.5
    return fade_tail(out)


def pluck(freq, dur):
    n = int((dur + 0.25) * SR)
    out = [0.0] * n
    tab = saw_table(freq)
    p = 0.0
    y = 0.0
    inc = freq * TABLE_SIZE / SR
    for i in range(n):
        t = i / SR
        p = (p + inc) % TABLE_SIZE
        fc = 400.0 + 4200.0 * math.exp(-t * 16.0)
        a = 1.0 - math.exp(-2 * math.pi * fc / SR)
        y += a * (tab[int(p)] - y)
        out[i] = y * math.exp(-t * 7.0) * min(1.0, t / 0.002) * release_env(t, dur, 0.05)
    return fade_tail(out)


def bass(freq, dur):
    n = int((dur + 0.12) * SR)
    out = [0.0] * n
    tab = saw_table(freq)
    p = 0.0
    y = y2 = 0.0
    inc = freq * TABLE_SIZE / SR
    w = 2 * math.pi * freq / SR
    for i in range(n):
        t = i / SR
        p = (p + inc) % TABLE_SIZE
        fc = 220.0 + 1100.0 * math.exp(-t * 14.0)
        a = 1.0 - math.exp(-2 * math.pi * fc / SR)
        y += a * (tab[int(p)] - y)
        y2 += a * (y - y2)
        env = min(1.0, t / 0.004) * (0.8 + 0.2 * math.exp(-t * 6)) * release_env(t, dur, 0.03)
        out[i] = env * (0.75 * y2 + 0.55 * math.sin(w * i))
    return fade_tail(out)


def pad(freqs, dur):
    """A soft string pad: detuned saws through a low-pass, slow attack and release."""
    n = int((dur + 0.45) * SR)
    out = [0.0] * n
    voices = []
    for f in freqs:
        for det in (0.996, 1.004):
            voices.append([saw_table(f * det), f * det * TABLE_SIZE / SR, (f * 977.0) % TABLE_SIZE])
    y = y2 = 0.0
    a = 1.0 - math.exp(-2 * math.pi * 1500.0 / SR)
    for i in range(n):
        t = i / SR
        x = 0.0
        for v in voices:
            v[2] = (v[2] + v[1]) % TABLE_SIZE
            x += v[0][int(v[2])]
        y += a * (x - y)
        y2 += a * (y - y2)
        env = min(1.0, t / 0.12) * release_env(t, dur, 0.18)
        out[i] = y2 * env / len(voices)
    return fade_tail(out)


def smooth01(x):
    x = 0.0 if x < 0 else 1.0 if x > 1 else x
    return x * x * (3 - 2 * x)


# ---- drums and effects from noise ----------------------------------------

def kick():
    n = int(0.35 * SR)
    out = [0.0] * n
    ph = 0.0
    for i in range(n):
        t = i / SR
        f = 48.0 + 120.0 * math.exp(-t * 32.0)
        ph += 2 * math.pi * f / SR
        click = 0.4 * math.exp(-t * 400.0)
        out[i] = (math.sin(ph) * math.exp(-t * 8.0) + click) * 0.95
    return fade_tail(out)


def snare(seed=11):
    rnd = random.Random(seed)
    n = int(0.25 * SR)
    out = [0.0] * n
    lp = 0.0
    a = 1.0 - math.exp(-2 * math.pi * 1800.0 / SR)
    for i in range(n):
        t = i / SR
        x = rnd.uniform(-1, 1)
        lp += a * (x - lp)
        noise = (x - lp * 0.6) * math.exp(-t * 17.0)
        tone = math.sin(2 * math.pi * 185.0 * t) * math.exp(-t * 28.0)
        out[i] = 0.55 * noise + 0.5 * tone
    return fade_tail(out)


def clap(seed=12):
    rnd = random.Random(seed)
    n = int(0.3 * SR)
    out = [0.0] * n
    lp = hp = 0.0
    a1 = 1.0 - math.exp(-2 * math.pi * 2600.0 / SR)
    a2 = 1.0 - math.exp(-2 * math.pi * 700.0 / SR)
    for i in range(n):
        t = i / SR
        x = rnd.uniform(-1, 1)
        lp += a1 * (x - lp)
        hp += a2 * (lp - hp)
        band = lp - hp
        env = 0.0
        for k, start in enumerate((0.0, 0.011, 0.022)):
            if t >= start:
                env = max(env, math.exp(-(t - start) * (110.0 if k < 2 else 14.0)))
        out[i] = band * env * 1.6
    return fade_tail(out)


def hat(open_hat=False, seed=13):
    rnd = random.Random(seed)
    n = int((0.32 if open_hat else 0.07) * SR)
    out = [0.0] * n
    lp = lp2 = 0.0
    a = 1.0 - math.exp(-2 * math.pi * 6000.0 / SR)
    for i in range(n):
        t = i / SR
        x = rnd.uniform(-1, 1)
        lp += a * (x - lp)
        lp2 += a * (lp - lp2)
        hp = x - lp2
        out[i] = hp * math.exp(-t * (11.0 if open_hat else 70.0)) * 0.5
    return fade_tail(out)


def crash(seed=14):
    rnd = random.Random(seed)
    n = int(1.1 * SR)
    out = [0.0] * n
    lp = 0.0
    a = 1.0 - math.exp(-2 * math.pi * 4000.0 / SR)
    partials = [(3150.0, 0.2), (4270.0, 0.15), (5530.0, 0.12), (7110.0, 0.1)]
    for i in range(n):
        t = i / SR
        x = rnd.uniform(-1, 1)
        lp += a * (x - lp)
        ring = sum(g * math.sin(2 * math.pi * f * t) for f, g in partials)
        env = math.exp(-t * 3.2) * min(1.0, t / 0.002)
        out[i] = ((x - lp) * 0.8 + ring * 0.5) * env
    return fade_tail(out, 0.05)


def scratch(seed=15):
    """A record scratch: noise and a rough tone through a band-pass that sweeps forward and back."""
    rnd = random.Random(seed)
    n = int(0.24 * SR)
    out = [0.0] * n
    lp = hp = 0.0
    ph = 0.0
    for i in range(n):
        t = i / SR
        sweep = math.sin(math.pi * t / 0.24)  # forward then back
        fc = 500.0 + 2600.0 * sweep * sweep
        a1 = 1.0 - math.exp(-2 * math.pi * fc * 1.6 / SR)
        a2 = 1.0 - math.exp(-2 * math.pi * fc * 0.6 / SR)
        ph += 2 * math.pi * (120.0 + 500.0 * sweep) / SR
        x = rnd.uniform(-1, 1) * 0.7 + (1.0 if math.sin(ph) > 0 else -1.0) * 0.5
        lp += a1 * (x - lp)
        hp += a2 * (lp - hp)
        env = min(1.0, t / 0.004) * (1.0 if t < 0.2 else math.exp(-(t - 0.2) * 60))
        out[i] = (lp - hp) * env * 1.4
    return fade_tail(out)


def write_wav(path, buf):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(SR)
        data = bytearray()
        for v in buf:
            s = int(max(-1.0, min(1.0, v)) * 32767.0)
            data += struct.pack("<h", s)
        w.writeframes(bytes(data))
