#!/usr/bin/env python3
"""Songs of clicks at irregular gaps, each with a hand-made beat script of one beat per click.

Usage: click_songs.py FOLDER COUNT SECONDS
Writes song1.wav, song1.script, ... song<COUNT>. Song 1 opens with 1.5 s of silence (its first
beat, so that a recording started a little late still sees every click); the others start with a
click on their first sample. Every song ends with 1.2 s of silence after its last click, longer
than any gap inside a song, so a recording can be cut into songs at its long silences.
"""
import random
import struct
import sys
import wave

RATE = 44100
CLICK_MS = 6


def click_samples():
    # A short 2 kHz burst that starts at full strength: its first sample is its onset.
    n = RATE * CLICK_MS // 1000
    out = []
    for i in range(n):
        phase = (i * 2000 * 4) // RATE % 4  # a square wave: loud from its first sample on
        out.append(20000 if phase < 2 else -20000)
    return out


def write_song(folder, index, seconds, lead_ms):
    rnd = random.Random(1000 + index)
    gaps = []
    total = lead_ms
    while total < seconds * 1000:
        gap = rnd.randrange(350, 760)
        gaps.append(gap)
        total += gap
    tail_ms = 1200
    frames = (total + tail_ms) * RATE // 1000
    samples = [0] * frames
    burst = click_samples()
    at = lead_ms
    for gap in gaps:
        start = at * RATE // 1000
        samples[start:start + len(burst)] = burst
        at += gap
    # The last click, then the tail.
    start = at * RATE // 1000
    samples[start:start + len(burst)] = burst
    with wave.open(f"{folder}/song{index}.wav", "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<hh", s, s) for s in samples))
    durations = ([lead_ms] if lead_ms else []) + gaps + [tail_ms]
    with open(f"{folder}/song{index}.script", "wb") as f:
        f.write(struct.pack("<i", len(durations)))
        for k, d in enumerate(durations):
            # full variety 0, duration, painting, brush: the five paintings and seven brushes in turn
            f.write(struct.pack("<BiBB", 0, d, k % 5, k % 7))
    return len(gaps) + 1


def main():
    folder, count, seconds = sys.argv[1], int(sys.argv[2]), float(sys.argv[3])
    for k in range(1, count + 1):
        clicks = write_song(folder, k, seconds, 1500 if k == 1 else 0)
        print(f"song{k}.wav: {clicks} clicks")


if __name__ == "__main__":
    main()
