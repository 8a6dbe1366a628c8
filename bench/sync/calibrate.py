#!/usr/bin/env python3
"""Flashes the screen white and clicks at the same moment, a few times, before the program runs.

The recording's own offset between screen and sound shows in these pairs: a window covering the
screen turns white (the X requests flushed), and the click is written right after into a pacat
stream kept running with 5 ms of latency, so it is heard 5 ms or so later. Whatever the pairs'
lag is beyond that belongs to the recording, not to the program.
"""
import random
import subprocess
import time
import tkinter

RATE = 44100
CHUNK = RATE // 200  # 5 ms


def main():
    pacat = subprocess.Popen(["pacat", "--raw", "--format=s16le", "--rate=44100", "--channels=1",
                              "--latency-msec=5", "--device=speakers"], stdin=subprocess.PIPE)
    silence = b"\0\0" * CHUNK
    click = b"".join((20000 if (i * 8000 // RATE) % 2 == 0 else -20000).to_bytes(2, "little", signed=True)
                     for i in range(CHUNK))
    rnd = random.Random(7)
    root = tkinter.Tk()
    root.overrideredirect(True)
    root.geometry("640x640+0+0")
    root.configure(background="black")
    root.update()

    def paint(colour):
        root.configure(background=colour)
        root.update()
    start = time.monotonic()
    sent = 0
    flashes = [0.6 + k * 0.5 + rnd.random() * 0.2 for k in range(8)]
    flashed = 0
    while flashed < len(flashes) or time.monotonic() - start < flashes[-1] + 0.6:
        now = time.monotonic() - start
        chunk = silence
        if flashed < len(flashes) and now >= flashes[flashed]:
            paint("white")
            chunk = click
            flashed += 1
        elif flashed and now >= flashes[flashed - 1] + 0.15 and root.cget("background") == "white":
            paint("black")
        pacat.stdin.write(chunk)
        pacat.stdin.flush()
        sent += CHUNK
        # Keep the stream just ahead of real time, so a click waits for little before it plays.
        ahead = sent / RATE - (time.monotonic() - start)
        if ahead > 0.004:
            time.sleep(ahead - 0.004)
    root.destroy()
    pacat.stdin.close()
    pacat.wait()


if __name__ == "__main__":
    main()
