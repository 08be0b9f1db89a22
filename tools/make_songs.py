#!/usr/bin/env python3
# make_songs.py -- composes the demo songs: key sounds, accompaniment, pictures, charts and
# files/music.txt (python3 tools/make_songs.py; needs oggenc from vorbis-tools).
import math
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import synth  # noqa: E402
from pngwrite import Canvas, clamp, hash_noise, mix, smooth  # noqa: E402
from synth import SR, add_into, midi_hz, note_midi  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# bass root and pad voicing of each chord
CHORDS = {
    "C": (48, [60, 64, 67]), "Am": (45, [57, 60, 64]), "F": (41, [57, 60, 65]),
    "G": (43, [55, 59, 62]), "Em": (40, [55, 59, 64]), "Bm": (47, [54, 59, 62]),
    "D": (50, [57, 62, 66]), "A": (45, [57, 61, 64]), "F#m": (42, [57, 61, 66]),
}

# Accompaniment of each kind of measure: one character per 16th note.
STYLES = {
    "count": dict(kick="x...x...x...x...", hat="..x...x...x...x.", pad=False, bass=None),
    "intro": dict(kick="x.......x.......", hat="..x...x...x...x.", pad=True, bass="x.......x......."),
    "verse": dict(kick="x.....x.x.......", snare="....x.......x...", hat="x.x.x.x.x.x.x.x.",
                  pad=True, bass="x.x.x.x.x.x.x.x."),
    "chorus": dict(kick="x...x...x...x...", snare="....x.......x...", hat="xxxxxxxxxxxxxxxx",
                   ohat="..x...x...x...x.", pad=True, bass="xoxoxoxoxoxoxoxo"),
    "break": dict(kick="x.....x.....", snare="x.x.x.x.xxxx", pad=True, bass="x.....x....."),
    "end": dict(kick="x...............", pad=True, bass="x...............", long=True),
}

SONGS = [
    dict(
        folder="signal", chart="signal.bms", title="夜明けのシグナル", subtitle="～Sunrise Mix～",
        artist="ヴィンダロ・サウンドチーム", genre="SYNTH POP", difficulty="NORMAL ★4", total=220,
        lead="epiano", backbeat="snare", arp=False, serial=1100,
        bmp=["dawn.png", "signal.ogv"],
        measures=[
            # (style, chord, melody, scratch notes, tempo, length, picture)
            ("count", "C", "", [], 140, 1.0, (1,)),
            ("intro", "F", "C5:4 A4:4 F4:4 A4:4", [(0, "crash")], None, 1.0, (2,)),
            ("intro", "G", "D5:4 B4:4 G4:4 B4:4", [], None, 1.0, ()),
            ("intro", "Em", "E5:4 B4:4 G4:4 B4:4", [], None, 1.0, ()),
            ("intro", "Am", "A4:4 C5:4 E5:8", [(12, "scratch")], None, 1.0, ()),
            ("verse", "Am", "A4:4 C5:2 E5:2 D5:4 C5:4", [], None, 1.0, ()),
            ("verse", "F", "C5:2 A4:2 F4:4 A4:4 C5:4", [], None, 1.0, ()),
            ("verse", "C", "G4:4 C5:2 E5:2 G5:4 E5:4", [], None, 1.0, ()),
            ("verse", "G", "D5:6 B4:2 G4:8", [(12, "scratch")], None, 1.0, ()),
            ("verse", "Am", "A4:2 A4:2 C5:2 E5:2 A5:4 G5:4", [], None, 1.0, ()),
            ("verse", "F", "F5:4 E5:2 D5:2 C5:4 A4:4", [], None, 1.0, ()),
            ("verse", "C", "G4:2 C5:2 E5:2 G5:2 E5:4 C5:4", [], None, 1.0, ()),
            ("verse", "G", "D5:4 E5:4 D5:8", [(8, "scratch"), (12, "scratch")], None, 1.0, ()),
            ("chorus", "F", "A5+F5:4 G5:2 F5:2 E5:4 C5:4", [(0, "crash")], None, 1.0, ()),
            ("chorus", "G", "D5+B4:2 E5:2 G5:4 B5:4 A5:2 G5:2", [], None, 1.0, ()),
            ("chorus", "Em", "G5+E5:4 E5:2 B4:2 E5:4 G5:4", [], None, 1.0, ()),
            ("chorus", "Am", "A5+E5:6 G5:2 E5:8", [(12, "scratch")], None, 1.0, ()),
            ("chorus", "F", "F5+C5:2 F5:2 A5:4 C6:4 A5:4", [(0, "crash")], None, 1.0, ()),
            ("chorus", "G", "B5+G5:4 A5:2 G5:2 D5:4 G5:4", [], None, 1.0, ()),
            ("chorus", "C", "E5+C5:4 G5:2 C6:2 B5:4 G5:4", [], None, 1.0, ()),
            ("chorus", "C", "C6+G5+E5:8 r:8", [(8, "scratch"), (12, "scratch")], None, 1.0, ()),
            ("end", "C", "C5+E5+G5+C6:16", [(0, "crash")], None, 1.0, ()),
        ],
    ),
    dict(
        folder="stardust", chart="stardust.bms", title="星屑トラベラー", subtitle="～Stardust Traveler～",
        artist="ほしぞら電子楽団", genre="TRANCE", difficulty="HYPER ★6", total=260,
        lead="lead", backbeat="clap", arp=True, serial=2200,
        bmp=["stars.bmp", "nebula.png"], bpm_defs={1: 112},
        measures=[
            ("count", "Bm", "", [], 128, 1.0, (1,)),
            ("intro", "G", "G4:4 B4:4 D5:4 B4:4", [(0, "crash")], None, 1.0, ()),
            ("intro", "A", "A4:4 C#5:4 E5:4 C#5:4", [(12, "scratch")], None, 1.0, ()),
            ("verse", "Bm", "F#5:2 F#5:2 E5:2 D5:2 B4:4 D5:4", [], None, 1.0, ()),
            ("verse", "G", "E5:4 D5:2 B4:2 G4:4 B4:4", [], None, 1.0, ()),
            ("verse", "D", "A4:2 D5:2 F#5:2 A5:2 F#5:4 E5:4", [], None, 1.0, ()),
            ("verse", "A", "E5:6 C#5:2 A4:8", [(12, "scratch")], None, 1.0, ()),
            ("verse", "Bm", "B4:2 D5:2 F#5:2 B5:2 A5:4 F#5:4", [], None, 1.0, ()),
            ("verse", "G", "G5:4 F#5:2 E5:2 D5:4 B4:4", [], None, 1.0, ()),
            ("verse", "D", "A4:2 B4:2 D5:2 F#5:2 E5:4 D5:4", [], None, 1.0, ()),
            ("verse", "A", "C#5:4 E5:4 A5:8", [(8, "scratch")], None, 1.0, ()),
            # a bar of 3/4 that runs up into the chorus
            ("break", "A", "E5:2 F#5:2 G5:2 A5:2 B5:2 C#6:2", [], None, 0.75, ()),
            # the chorus lifts the tempo (channel 03)
            ("chorus", "G", "D6+B5:4 B5:2 A5:2 G5:4 B5:4", [(0, "crash")], 144, 1.0, (2,)),
            ("chorus", "A", "C#6+A5:2 B5:2 C#6:4 A5:4 E5:4", [], None, 1.0, ()),
            ("chorus", "F#m", "A5+F#5:4 A5:2 C#6:2 A5:4 F#5:4", [], None, 1.0, ()),
            ("chorus", "Bm", "B5+F#5:6 A5:2 F#5:8", [(12, "scratch")], None, 1.0, ()),
            ("chorus", "G", "G5+D5:2 A5:2 B5:4 D6:4 B5:4", [(0, "crash")], None, 1.0, ()),
            ("chorus", "A", "C#6+E5:4 B5:2 A5:2 E5:4 A5:4", [], None, 1.0, ()),
            ("chorus", "D", "F#5+D5:4 A5:2 D6:2 C#6:4 A5:4", [], None, 1.0, ()),
            ("chorus", "D", "D6+A5+F#5:8 r:8", [(8, "scratch"), (12, "scratch")], None, 1.0, ()),
            # and the ending slows down (channel 08, #BPM01)
            ("verse", "G", "B5+G5:4 A5:4 G5:4 F#5:4", [], ("def", 1), 1.0, (1,)),
            ("verse", "A", "E5+C#5:8 A4:4 C#5:4", [], None, 1.0, ()),
            ("end", "D", "D5+F#5+A5+D6:16", [(0, "crash")], None, 1.0, ()),
        ],
    ),
]

LEAD = {"epiano": synth.epiano, "lead": synth.lead}
LANE_CHANNEL = [16, 11, 12, 13, 14, 15, 18, 19]
B36 = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"


def b36(i):
    return B36[i // 36] + B36[i % 36]


def parse_melody(text):
    """'A5+F5:4 G5:2 r:2' -> [(step, [midi...], length)]."""
    out = []
    step = 0
    for tok in text.split():
        notes, length = tok.split(":")
        length = int(length)
        if notes != "r":
            out.append((step, [note_midi(n) for n in notes.split("+")], length))
        step += length
    return out, step


def measure_tempos(song):
    """The tempo in force in each measure and the tempo event that starts it, if any."""
    tempos, events = [], []
    cur = None
    for m in song["measures"]:
        t = m[4]
        ev = None
        if isinstance(t, tuple):
            ev = t
            cur = song["bpm_defs"][t[1]]
        elif t is not None:
            if cur is not None:
                ev = ("hex", t)
            cur = t
        tempos.append(cur)
        events.append(ev)
    return tempos, events


class Renders:
    """Caches rendered sounds so that each distinct one is synthesised once."""

    def __init__(self):
        self.cache = {}

    def get(self, key, fn):
        if key not in self.cache:
            self.cache[key] = fn()
        return self.cache[key]


def render_loop(song, style_name, chord, tempo, length, renders):
    style = STYLES[style_name]
    steps = int(round(16 * length))
    step = 60.0 / tempo / 4
    dur = steps * step
    buf = synth.silence(dur + 0.6)
    root, voicing = CHORDS[chord]

    def at(s):
        return int(round(s * step * SR))

    def hits(pattern, sound, gain, accent=None):
        for i, ch in enumerate(pattern[:steps]):
            if ch != ".":
                g = gain
                if accent is not None and i % 4 != 0:
                    g *= accent
                add_into(buf, sound, at(i), g)

    if style.get("pad"):
        held = dur * (1.6 if style.get("long") else 1.0)
        p = renders.get(("pad", chord, round(held, 3)), lambda: synth.pad([midi_hz(n) for n in voicing], held))
        if style.get("long"):
            buf.extend([0.0] * max(0, len(p) - len(buf)))
        add_into(buf, p, 0, 0.5)
    if style.get("bass"):
        pattern = style["bass"]
        for i, ch in enumerate(pattern[:steps]):
            if ch == ".":
                continue
            note = root + (12 if ch == "o" else 0)
            nxt = next((j for j in range(i + 1, steps) if pattern[j] != "."), steps)
            ln = (nxt - i) * step * 0.85
            if style.get("long"):
                ln = dur * 1.2
            b = renders.get(("bass", note, round(ln, 3)), lambda: synth.bass(midi_hz(note), ln))
            if style.get("long"):
                buf.extend([0.0] * max(0, len(b) - len(buf)))
            add_into(buf, b, at(i), 0.42)
    if song["arp"] and style_name in ("verse", "chorus"):
        tones = [n + 12 for n in voicing] + [voicing[0] + 24]
        order = [0, 1, 2, 3, 2, 1, 0, 1] * 2
        for i in range(steps):
            n = tones[order[i % len(order)]]
            a = renders.get(("pluck", n, round(step, 4)), lambda: synth.pluck(midi_hz(n), step * 0.9))
            add_into(buf, a, at(i), 0.2 if i % 2 == 0 else 0.13)
    kick = renders.get("kick", synth.kick)
    hits(style.get("kick", ""), kick, 0.75)
    back = renders.get(song["backbeat"], synth.snare if song["backbeat"] == "snare" else synth.clap)
    if style_name == "break":
        for i, ch in enumerate(style["snare"][:steps]):
            if ch != ".":
                add_into(buf, back, at(i), 0.18 + 0.32 * i / steps)
    else:
        hits(style.get("snare", ""), back, 0.45)
    hits(style.get("hat", ""), renders.get("hat", synth.hat), 0.22, accent=0.6)
    hits(style.get("ohat", ""), renders.get("ohat", lambda: synth.hat(True)), 0.14)
    return buf


def encode_ogg(wav_path, ogg_path, serial, quality):
    subprocess.run(["oggenc", "-Q", "-q", str(quality), "--serial", str(serial), "-o", ogg_path,
                    wav_path], check=True)


def lane_of_pitch(pitches):
    """Higher notes to the right: the song's distinct melody pitches spread over keys 1-7."""
    ranks = sorted(pitches)
    return {p: 1 + (i * 7) // len(ranks) for i, p in enumerate(ranks)}


def build_song(song, tmp):
    out = os.path.join(ROOT, "files", "songs", song["folder"])
    os.makedirs(out, exist_ok=True)
    for name in os.listdir(out):
        if name.endswith((".ogg", ".wav", ".bms")):
            os.remove(os.path.join(out, name))
    tempos, tempo_events = measure_tempos(song)
    renders = Renders()
    serial = song["serial"]

    wav_defs = []  # (name in the chart, sound, kind)
    wav_index = {}

    def define(key, chart_name, make, kind):
        if key not in wav_index:
            wav_defs.append((chart_name, make(), kind))
            wav_index[key] = len(wav_defs)
        return wav_index[key]

    melodies = [parse_melody(m[2]) for m in song["measures"]]
    pitches = {n for mel, _ in melodies for _, notes, _ in mel for n in notes}
    lanes = lane_of_pitch(pitches)
    lead = LEAD[song["lead"]]

    bgm = []    # (measure, index)
    notes = []  # (measure, step, lane, index)
    for m, (style, chord, _, scratches, _, length, _) in enumerate(song["measures"]):
        tempo = tempos[m]
        steps = int(round(16 * length))
        mel, used = melodies[m]
        assert used in (0, steps), (song["folder"], m, used)
        key = ("loop", style, chord, tempo, length)
        idx = define(key, "bgm%02d.ogg" % (len(bgm) + 1),
                     lambda: render_loop(song, style, chord, tempo, length, renders), "loop")
        bgm.append((m, idx))
        step_s = 60.0 / tempo / 4
        for step, midis, ln in mel:
            taken = set()
            for n in midis:
                lane = lanes[n]
                assert lane not in taken, (song["folder"], m, step, n)
                taken.add(lane)
                # the notes of a full chord are played softer so the chord stays clean
                soft = len(midis) >= 3
                name = "%s_%d_%d_%d%s.wav" % (song["lead"], n, ln, tempo, "s" if soft else "")
                idx = define(("note", n, ln, tempo, soft), name,
                             lambda n=n, ln=ln, g=0.62 if soft else 1.0:
                             [v * g for v in lead(midi_hz(n), ln * step_s * 0.92)], "note")
                notes.append((m, step, lane, idx))
        for step, kind in scratches:
            idx = define(kind, kind + ".wav", synth.crash if kind == "crash" else synth.scratch, kind)
            notes.append((m, step, 0, idx))

    # Levels: one gain per kind of sound, so the sections keep their balance.
    peaks = {"loop": 0.42, "note": 0.3, "crash": 0.2, "scratch": 0.32}
    for kind, peak in peaks.items():
        sounds = [s for _, s, k in wav_defs if k == kind]
        top = max((max(abs(v) for v in s) for s in sounds), default=0.0)
        for s in sounds:
            for i in range(len(s)):
                s[i] *= peak / top if top else 1.0
    for i, (name, sound, kind) in enumerate(wav_defs):
        base = name[:-4]
        if kind in ("crash", "scratch"):
            synth.write_wav(os.path.join(out, base + ".wav"), sound)  # real WAV files
        else:
            wav = os.path.join(tmp, base + ".wav")
            synth.write_wav(wav, sound)
            encode_ogg(wav, os.path.join(out, base + ".ogg"), serial + i, 2 if kind == "loop" else 3)

    write_chart(song, out, wav_defs, bgm, notes, tempo_events, tempos)
    return len(notes)


def pairs(events, steps):
    """Channel data for events [(step, index)] in a measure of steps 16ths, at the
    coarsest grid that holds them."""
    grid = steps
    for g in range(1, steps + 1):
        if steps % g == 0 and all(s % (steps // g) == 0 for s, _ in events):
            grid = g
            break
    cells = ["00"] * grid
    for s, idx in events:
        cells[s // (steps // grid)] = idx
    return "".join(cells)


def write_chart(song, out, wav_defs, bgm, notes, tempo_events, tempos):
    lines = [
        "*---------------------- HEADER FIELD",
        "",
        "#PLAYER 1",
        "#GENRE " + song["genre"],
        "#TITLE " + song["title"],
        "#SUBTITLE " + song["subtitle"],
        "#ARTIST " + song["artist"],
        "#BPM %d" % tempos[0],
        "#PLAYLEVEL %s" % song["difficulty"].split("★")[1],
        "#RANK 2",
        "#TOTAL %d" % song["total"],
        "",
    ]
    for i, (name, _, _) in enumerate(wav_defs):
        lines.append("#WAV%s %s" % (b36(i + 1), name))
    lines.append("")
    for i, name in enumerate(song["bmp"]):
        lines.append("#BMP%s %s" % (b36(i + 1), name))
    for i, bpm in sorted(song.get("bpm_defs", {}).items()):
        lines.append("#BPM%s %d" % (b36(i), bpm))
    lines += ["", "*---------------------- MAIN DATA FIELD", ""]
    for m, plan in enumerate(song["measures"]):
        length, pics = plan[5], plan[6]
        steps = int(round(16 * length))
        if length != 1.0:
            lines.append("#%03d02:%s" % (m, repr(length)))
        ev = tempo_events[m]
        if ev and ev[0] == "hex":
            lines.append("#%03d03:%02X" % (m, ev[1]))
        if ev and ev[0] == "def":
            lines.append("#%03d08:%s" % (m, b36(ev[1])))
        for bm, idx in bgm:
            if bm == m:
                lines.append("#%03d01:%s" % (m, b36(idx)))
        if pics:
            lines.append("#%03d04:%s" % (m, "".join(b36(p) for p in pics)))
        for lane in range(8):
            evs = [(s, b36(idx)) for nm, s, ln, idx in notes if nm == m and ln == lane]
            if evs:
                lines.append("#%03d%02d:%s" % (m, LANE_CHANNEL[lane], pairs(evs, steps)))
        lines.append("")
    data = "\r\n".join(lines).encode("cp932") + b"\r\n"
    with open(os.path.join(out, song["chart"]), "wb") as f:
        f.write(data)


# ---- pictures --------------------------------------------------------------

def value_noise(x, y, seed):
    xi, yi = int(math.floor(x)), int(math.floor(y))
    fx, fy = x - xi, y - yi
    fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
    a = hash_noise(xi, yi, seed)
    b = hash_noise(xi + 1, yi, seed)
    c = hash_noise(xi, yi + 1, seed)
    d = hash_noise(xi + 1, yi + 1, seed)
    return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy


def fbm(x, y, seed, octaves=4):
    v, amp, tot = 0.0, 1.0, 0.0
    for o in range(octaves):
        v += amp * value_noise(x, y, seed + o)
        tot += amp
        x, y, amp = x * 2.03, y * 2.03, amp * 0.5
    return v / tot


def draw_dawn(path):
    w = h = 256
    img = Canvas(w, h, (0, 0, 0, 1))
    horizon = 176
    for y in range(h):
        for x in range(w):
            if y < horizon:
                t = y / horizon
                sky = mix(mix((0.08, 0.05, 0.22), (0.55, 0.25, 0.45), t ** 1.3), (1.0, 0.62, 0.3),
                          t ** 4)
                d = math.hypot(x - 150, (y - horizon) * 1.2)
                sky = tuple(clamp(sky[i] + (1.0, 0.75, 0.4)[i] * 0.5 * math.exp(-d / 40)) for i in range(3))
                cloud = fbm(x / 40.0, y / 12.0, 5)
                if cloud > 0.55 and y < horizon - 10:
                    sky = mix(sky, (1.0, 0.7, 0.6), (cloud - 0.55) * 1.2 * t)
                if hash_noise(x, y, 31) > 0.9975 and t < 0.5:
                    sky = mix(sky, (1, 1, 1), 1 - t * 2)
                col = sky
            else:
                t = (y - horizon) / (h - horizon)
                col = mix((0.32, 0.18, 0.3), (0.05, 0.04, 0.1), t)
                # the sun's road on the water
                if abs(x - 150) < 30 * (1 - t * 0.5) and hash_noise(x // 3, y, 44) > 0.5:
                    col = mix(col, (1.0, 0.7, 0.35), 0.5 * (1 - t))
            img.set(x, y, col + (1.0,))
    # the sun
    img.shade(110, horizon - 40, 191, horizon, lambda px, py: (
        (1.0, 0.85, 0.55), clamp(26.5 - math.hypot(px - 150, py - horizon - 4))) if py < horizon else None)
    # the city skyline and its radio tower
    x = 0
    k = 0
    while x < w:
        if 112 < x < 186:  # the river mouth leaves the sun in view
            x = 186
        bw = 10 + int(hash_noise(k, 0, 50) * 18)
        bh = 14 + int(hash_noise(k, 1, 50) * 40)
        for yy in range(horizon - bh, horizon):
            for xx in range(x, min(w, x + bw)):
                lit = (xx % 4 == 1 and yy % 5 == 2 and hash_noise(xx, yy, 51) > 0.6)
                img.set(xx, yy, ((0.95, 0.8, 0.45) if lit else (0.06, 0.04, 0.1)) + (1.0,))
        x += bw + 1
        k += 1
    tx = 60
    for yy in range(horizon - 110, horizon):
        half = 1 + (yy - (horizon - 110)) * 8 // 110
        for xx in range(tx - half, tx + half + 1):
            if abs(xx - tx) == half or (yy % 9 == 0) or xx == tx:
                img.set(xx, yy, (0.05, 0.03, 0.08, 1.0))
    img.shade(tx - 8, horizon - 120, tx + 9, horizon - 102, lambda px, py: (
        (1.0, 0.3, 0.3), clamp(1.2 * math.exp(-math.hypot(px - tx - 0.5, py - (horizon - 111)) / 2.5))))
    img.save(path, alpha=False)


def star_field(w, h, seed, nebula_colour_a, nebula_colour_b, swirl):
    img = Canvas(w, h, (0, 0, 0, 1))
    cx, cy = w / 2, h / 2
    for y in range(h):
        for x in range(w):
            dx, dy = (x - cx) / w, (y - cy) / h
            r = math.hypot(dx, dy)
            ang = math.atan2(dy, dx) + swirl * r * 6
            u, v = math.cos(ang) * r * 8, math.sin(ang) * r * 8
            n = fbm(u + 3, v + 7, seed)
            neb = smooth(0.45, 0.8, n) * (1 - smooth(0.25, 0.7, r) if swirl else 1.0)
            col = mix((0.01, 0.01, 0.04), mix(nebula_colour_a, nebula_colour_b, fbm(u, v, seed + 9)),
                      neb * 0.8)
            if swirl:
                col = tuple(clamp(col[i] + (1.0, 0.9, 0.8)[i] * math.exp(-r * 22) * 0.9) for i in range(3))
            s = hash_noise(x, y, seed + 20)
            if s > 0.996:
                col = mix(col, (1, 1, 1), (s - 0.996) / 0.004)
            img.set(x, y, col + (1.0,))
    # a few bright stars with glints
    for k in range(7):
        sx, sy = int(hash_noise(k, 1, seed) * w), int(hash_noise(k, 2, seed) * h)
        for d in range(-6, 7):
            a = 1 - abs(d) / 7
            img.blend(sx + d, sy, (0.8, 0.9, 1.0), a)
            img.blend(sx, sy + d, (0.8, 0.9, 1.0), a)
    return img


def write_bmp(path, img):
    """A 24-bit bottom-up BMP."""
    import struct
    row = (img.w * 3 + 3) & ~3
    data = bytearray()
    for y in range(img.h - 1, -1, -1):
        line = bytearray()
        for x in range(img.w):
            p = img.get(x, y)
            line += bytes((int(clamp(p[2]) * 255 + 0.5), int(clamp(p[1]) * 255 + 0.5),
                           int(clamp(p[0]) * 255 + 0.5)))
        line += b"\0" * (row - len(line))
        data += line
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, img.w, img.h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + data)


def write_music_list():
    lines = []
    for song in SONGS:
        lines += ["files/songs/%s/" % song["folder"], song["chart"], song["title"], song["difficulty"]]
    with open(os.path.join(ROOT, "files", "music.txt"), "wb") as f:
        f.write(("\r\n".join(lines) + "\r\n").encode("cp932"))


def main():
    tmp = tempfile.mkdtemp()
    try:
        for song in SONGS:
            n = build_song(song, tmp)
            print(song["folder"], "notes:", n)
    finally:
        shutil.rmtree(tmp)
    draw_dawn(os.path.join(ROOT, "files", "songs", "signal", "dawn.png"))
    write_bmp(os.path.join(ROOT, "files", "songs", "stardust", "stars.bmp"),
              star_field(256, 256, 70, (0.2, 0.3, 0.8), (0.7, 0.2, 0.6), 0.0))
    star_field(256, 256, 90, (0.3, 0.5, 1.0), (0.9, 0.4, 0.7), 1.0).save(
        os.path.join(ROOT, "files", "songs", "stardust", "nebula.png"), alpha=False)
    write_music_list()


if __name__ == "__main__":
    main()
