"""The sounds: interface click and error, and the fourteen note samples of
the music box (C D E F G A H, each as a music-box tine and as a softer
wooden "second colour"). Synthesised in Python into 16-bit mono WAV at
44.1 kHz and encoded with oggenc, with a fixed stream serial number per file
so that the output is the same on every run."""
import math
import os
import random
import struct
import subprocess
import tempfile
import wave
import zlib

RATE = 44100

# file stem -> frequency (the fifth octave: C5 .. B5)
NOTES = [("1c", 523.25), ("1d", 587.33), ("1e", 659.26), ("1f", 698.46), ("1g", 783.99), ("2a", 880.00),
         ("2b", 987.77)]


def write_wav(path, samples):
    peak = max(1e-9, max(abs(v) for v in samples))
    scale = 0.89 / peak
    data = struct.pack("<%dh" % len(samples), *[int(round(max(-1.0, min(1.0, v * scale)) * 32767)) for v in samples])
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data)


def envelope(i, n, attack, release):
    a = min(1.0, i / max(1, attack))
    r = min(1.0, (n - 1 - i) / max(1, release))
    return a * r


def additive(freq, partials, dur, attack=0.002, release=0.05, tremolo=0.0):
    """partials: (ratio, amplitude, decay per second)."""
    n = int(dur * RATE)
    out = [0.0] * n
    att, rel = int(attack * RATE), int(release * RATE)
    for ratio, amp, decay in partials:
        w = 2 * math.pi * freq * ratio / RATE
        k = math.exp(-decay / RATE)
        g = amp
        for i in range(n):
            out[i] += g * math.sin(w * i)
            g *= k
    for i in range(n):
        e = envelope(i, n, att, rel)
        if tremolo:
            e *= 1.0 - 0.12 * (1 - math.cos(2 * math.pi * tremolo * i / RATE)) / 2
        out[i] *= e
    return out


def music_box(freq):
    return additive(freq, [(1.0, 1.0, 3.2), (2.0, 0.22, 5.5), (3.0, 0.06, 9.0), (5.4, 0.16, 14.0), (8.9, 0.05, 24.0)],
                    1.3, attack=0.0015, release=0.08)


def wooden(freq):
    return additive(freq, [(1.0, 1.0, 4.2), (2.0, 0.12, 7.0), (3.93, 0.28, 16.0), (9.9, 0.05, 40.0), (0.5, 0.10, 5.0)],
                    1.2, attack=0.004, release=0.08, tremolo=5.5)


def lowpass(samples, a):
    y = 0.0
    out = []
    for v in samples:
        y += a * (v - y)
        out.append(y)
    return out


def click():
    rnd = random.Random(501)
    n = int(0.07 * RATE)
    noise = lowpass([rnd.uniform(-1, 1) for _ in range(n)], 0.35)
    out = []
    for i in range(n):
        t = i / RATE
        v = 0.8 * math.sin(2 * math.pi * 1850 * t) * math.exp(-t * 90) + 0.5 * noise[i] * math.exp(-t * 160)
        v += 0.35 * math.sin(2 * math.pi * 620 * t) * math.exp(-t * 60)
        out.append(v * envelope(i, n, 20, 200))
    return out


def error():
    out = []
    for freq, dur in ((233.08, 0.11), (0.0, 0.03), (174.61, 0.2)):
        n = int(dur * RATE)
        for i in range(n):
            t = i / RATE
            if freq == 0:
                out.append(0.0)
                continue
            v = sum(math.sin(2 * math.pi * freq * h * t) / h for h in (1, 3, 5, 7))
            out.append(v * math.exp(-t * 6) * envelope(i, n, 60, 900))
    return lowpass(out, 0.3)


def sounds():
    out = {"sounds/gui_click.ogg": click(), "sounds/gui_error.ogg": error()}
    for stem, f in NOTES:
        out["sounds/note_%s.ogg" % stem] = music_box(f)
        out["sounds/note_%s_c.ogg" % stem] = wooden(f)
    return out


def write_sounds(data):
    with tempfile.TemporaryDirectory() as tmp:
        for name, samples in sounds().items():
            wav = os.path.join(tmp, "s.wav")
            write_wav(wav, samples)
            dest = os.path.join(data, name)
            os.makedirs(os.path.dirname(dest), exist_ok=True)
            serial = zlib.crc32(name.encode("ascii")) & 0x7FFFFFFF
            subprocess.run(["oggenc", "-Q", "-q", "3", "--serial", str(serial), "-o", dest, wav], check=True)
            print("  %s" % name)
