#!/usr/bin/python3
"""When a rendered piece first sounds: the time (seconds) of the first sample louder than a
thousandth of the file's peak (-60 dB), read from a 16-bit WAV file.

    first_sound.py FILE.wav
"""
import array
import sys
import wave


def main(path):
    with wave.open(path) as wav:
        assert wav.getsampwidth() == 2
        samples = array.array("h", wav.readframes(wav.getnframes()))
        channels, rate = wav.getnchannels(), wav.getframerate()
    if sys.byteorder == "big":
        samples.byteswap()
    peak = max(max(samples, default=0), -min(samples, default=0))
    threshold = peak / 1000
    for i, s in enumerate(samples):
        if abs(s) > threshold:
            print(f"{i // channels / rate:.6f}")
            return
    print("none")


if __name__ == "__main__":
    main(sys.argv[1])
