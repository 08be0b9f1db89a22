#!/usr/bin/env bash
# make_sound_fixtures.sh -- writes the Ogg Vorbis sounds that the SDL kit's
# sound tests and benchmark load (tests/data/sdl/key_*.ogg, bgm_long.ogg):
# tones as WAV, encoded with oggenc. Usage: tools/make_sound_fixtures.sh
set -euo pipefail
cd "$(dirname "$0")/.."
out=tests/data/sdl
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# name rate channels seconds frequency
while read -r name rate channels seconds freq; do
  python3 - "$tmp/$name.wav" "$rate" "$channels" "$seconds" "$freq" <<'PY'
import math, struct, sys, wave
path, rate, channels, seconds, freq = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), float(sys.argv[4]), float(sys.argv[5])
frames = int(rate * seconds)
with wave.open(path, "wb") as w:
    w.setnchannels(channels)
    w.setsampwidth(2)
    w.setframerate(rate)
    data = bytearray()
    for i in range(frames):
        t = i / rate
        v = int(20000 * math.exp(-6 * t) * math.sin(2 * math.pi * freq * t))
        for c in range(channels):
            data += struct.pack("<h", v if c == 0 else -v)
    w.writeframes(bytes(data))
PY
  oggenc -Q -q 4 -o "$out/$name.ogg" "$tmp/$name.wav"
done <<'LIST'
key_mono 44100 1 0.3 440
key_stereo 44100 2 0.5 660
key_tick 44100 2 0.08 1760
key_22k 22050 1 0.4 330
LIST

# A background sound as long as a song's: two steady tones, one swelling, so
# that its decoding takes a while (bgm_long.ogg).
python3 - "$tmp/bgm_long.wav" <<'PY'
import math, struct, sys, wave
rate, seconds = 44100, 32
with wave.open(sys.argv[1], "wb") as w:
    w.setnchannels(2)
    w.setsampwidth(2)
    w.setframerate(rate)
    data = bytearray()
    for i in range(rate * seconds):
        t = i / rate
        v = int(8000 * math.sin(2 * math.pi * 220 * t) +
                4000 * math.sin(2 * math.pi * 331 * t) * math.sin(2 * math.pi * 0.5 * t))
        data += struct.pack("<hh", v, -v)
    w.writeframes(bytes(data))
PY
oggenc -Q -q 0 -o "$out/bgm_long.ogg" "$tmp/bgm_long.wav"
ls -l "$out"/key_*.ogg "$out"/bgm_long.ogg
