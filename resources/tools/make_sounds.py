#!/usr/bin/env python3
"""Synthesizes the two chat notification sounds (standard library only).

    make_sounds.py <output folder>

talk_tfc.wav is a soft two-note beep, talk_hl2.wav a short dry click. Both are 16-bit mono PCM at
22050 Hz, short enough that a busy chat does not turn into noise.
"""
import math
import os
import random
import struct
import sys
import wave

RATE = 22050


def envelope(t, attack, decay):
    """Linear attack, exponential decay."""
    if t < attack:
        return t / attack
    return math.exp(-(t - attack) / decay)


def beep():
    notes = [(0.000, 0.070, 1046.5), (0.075, 0.150, 1568.0)]  # C6 then G6
    length = 0.24
    out = []
    for i in range(int(length * RATE)):
        t = i / RATE
        v = 0.0
        for start, dur, freq in notes:
            if start <= t < start + dur + 0.08:
                lt = t - start
                amp = envelope(lt, 0.004, dur * 0.45)
                v += amp * (math.sin(2 * math.pi * freq * lt) + 0.18 * math.sin(4 * math.pi * freq * lt))
        out.append(v * 0.42)
    return out


def click():
    rng = random.Random(7)
    length = 0.07
    out = []
    low = 0.0
    for i in range(int(length * RATE)):
        t = i / RATE
        # A burst of softened noise for the edge, a short 1.8 kHz ring for the body.
        low += 0.35 * (rng.uniform(-1.0, 1.0) - low)
        v = 0.55 * low * envelope(t, 0.0005, 0.0035)
        v += 0.5 * math.sin(2 * math.pi * 1800 * t) * envelope(t, 0.0008, 0.009)
        out.append(v * 0.8)
    return out


def write(path, samples):
    fade = int(0.004 * RATE)  # end on silence so the output never pops
    for k in range(fade):
        samples[-1 - k] *= k / fade
    frames = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(s * 32767))))) for s in samples)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


def main():
    if len(sys.argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    write(os.path.join(folder, "talk_tfc.wav"), beep())
    write(os.path.join(folder, "talk_hl2.wav"), click())
    return 0


if __name__ == "__main__":
    sys.exit(main())
