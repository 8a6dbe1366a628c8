#!/usr/bin/python3
"""Feeds raw capture audio (signed 16-bit stereo, 44100 Hz) into a FIFO at a sound card's pace.

    pace_feed.py RAW FIFO DONE

SDL's disk driver, reading a plain file, sleeps SDL_DISKAUDIODELAY ms before each buffer and so
falls behind real time by whatever each sleep overshoots (5 to 9 % on a busy machine). Reading
this FIFO with no delay instead, it gets each 10 ms block when this writes it, on a schedule of
absolute deadlines: a late block is followed by the next at once, so the pace holds on average
as a sound card's does, with the same jitter a busy machine gives a real capture. After the
piece, silence follows at the same pace until the reader goes away (or 60 s pass), so that the
program sees no end of file; DONE receives "AUDIO_SECONDS WALL_SECONDS" once the piece is written.
"""
import os
import sys
import time

RATE = 44100
BLOCK = 441 * 4  # 10 ms of frames, two channels of two bytes


def main():
    raw, fifo, done = sys.argv[1:4]
    with open(raw, "rb") as f:
        sound = f.read()
    out = os.open(fifo, os.O_WRONLY)  # waits for the reader, as a device waits to be opened
    silence = bytes(BLOCK)
    start = time.monotonic()
    written = 0

    def write(block):
        nonlocal written
        # A device hands a block over once its last frame is captured.
        deadline = start + (written + len(block)) / (RATE * 4)
        delay = deadline - time.monotonic()
        if delay > 0:
            time.sleep(delay)
        os.write(out, block)
        written += len(block)

    try:
        for at in range(0, len(sound), BLOCK):
            write(sound[at:at + BLOCK])
        with open(done, "w") as f:
            f.write(f"{len(sound) / (RATE * 4):.3f} {time.monotonic() - start:.3f}\n")
        end = time.monotonic() + 60
        while time.monotonic() < end:
            write(silence)
    except BrokenPipeError:
        pass


if __name__ == "__main__":
    main()
