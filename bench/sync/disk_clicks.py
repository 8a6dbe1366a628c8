#!/usr/bin/env python3
"""Reads what SDL's disk driver writes into a FIFO and prints each click's onset on the wall clock.

Usage: disk_clicks.py FIFO RATE CHANNELS > CLICKS
The disk driver writes one buffer at a time, then waits for its length: a buffer's first frame is
"heard" as it is written. Each read is stamped with the wall clock as it returns; a read is never
earlier than the write, only later (when this reader was not scheduled at once), so each frame's
time is taken from the earliest read around it: its place in the samples plus the smallest
(stamp - place) of the reads within 50 ms of it (four buffers of 512 frames either side). The
disk driver runs some per cent slower than the wall clock (it sleeps a buffer's length after
each), so a wider window would take an earlier read's smaller offset and place clicks early. Clicks are found as in
match_marks.py: the first loud sample after 100 ms of quiet.
"""
import array
import bisect
import os
import sys
import time


def main():
    fifo, rate, channels = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    frame_bytes = 2 * channels
    fd = os.open(fifo, os.O_RDONLY)
    data = bytearray()
    starts, offsets = [], []  # each read's first frame, and its stamp less that frame's place
    while True:
        chunk = os.read(fd, 1 << 16)
        stamp = time.time()
        if not chunk:
            break
        first = len(data) // frame_bytes
        data += chunk
        starts.append(first)
        offsets.append(stamp - first / rate)
    samples = array.array("h")
    samples.frombytes(bytes(data[:len(data) // frame_bytes * frame_bytes]))
    mono = samples[::channels]
    window = rate // 20

    def time_of(frame):
        lo = bisect.bisect_left(starts, frame - window)
        hi = max(bisect.bisect_right(starts, frame + window), lo + 1)
        return frame / rate + min(offsets[lo:hi])
    quiet_needed, quiet = rate // 10, rate // 10
    for i, s in enumerate(mono):
        if abs(s) > 4000:
            if quiet >= quiet_needed:
                print(f"{time_of(i):.6f}")
            quiet = 0
        else:
            quiet += 1


if __name__ == "__main__":
    main()
