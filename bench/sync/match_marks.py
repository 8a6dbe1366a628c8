#!/usr/bin/env python3
"""Matches each click heard to the white frame shown for it, in one recording of screen and sound.

Usage: match_marks.py [--calibrated] RECORDING.nut
With --calibrated, the first group of clicks is calibrate.py's flashes, reported as such: their
lag is the recording's own, which the songs' lags are also shown less of.
The recording holds a small patch of the screen (gray, grabbed far faster than frames are shown)
and the sound output's monitor, both stamped with the wall clock as they were taken. A white
frame's onset is the first grab of a run of white ones; a click's onset is its first loud sample
after a quiet stretch. Songs are told apart by the silence of more than 0.9 s after each one's
last click. Prints, per song: clicks matched, the picture's lag behind the sound (median), the
95th percentile of |lag - median|, and the drift (the lag's straight-line fit, end less start).
"""
import array
import statistics
import subprocess
import sys


def run(*args):
    return subprocess.run(args, check=True, capture_output=True).stdout


def stream_start(path, kind):
    out = run("ffprobe", "-v", "error", "-select_streams", kind, "-show_entries", "packet=pts_time",
              "-of", "csv=p=0", path).decode().split()
    return [float(t) for t in out if t and t != "N/A"]


def white_onsets(path):
    times = stream_start(path, "v")
    pixels = run("ffmpeg", "-v", "error", "-i", path, "-map", "0:v", "-fps_mode", "passthrough",
                 "-f", "rawvideo", "-pix_fmt", "gray", "-")
    size = len(pixels) // max(len(times), 1)
    onsets, was_white = [], False
    for k, t in enumerate(times):
        patch = pixels[k * size:(k + 1) * size]
        white = len(patch) > 0 and min(patch) >= 240
        if white and not was_white:
            onsets.append(t)
        was_white = white
    return onsets, len(times)


def click_onsets(path):
    start = stream_start(path, "a")[0]
    raw = run("ffmpeg", "-v", "error", "-i", path, "-map", "0:a", "-ac", "1", "-ar", "48000", "-f", "s16le", "-")
    samples = array.array("h")
    samples.frombytes(raw)
    rate, quiet_needed = 48000, 48000 // 10
    onsets, quiet = [], quiet_needed
    for i, s in enumerate(samples):
        if abs(s) > 4000:
            if quiet >= quiet_needed:
                onsets.append(start + i / rate)
            quiet = 0
        else:
            quiet += 1
    return onsets, len(samples) / rate


def songs_of(clicks):
    songs, current = [], []
    for c in clicks:
        if current and c - current[-1] > 0.9:
            songs.append(current)
            current = []
        current.append(c)
    if current:
        songs.append(current)
    return songs


def fit_drift(times, lags):
    n = len(times)
    if n < 2:
        return 0.0
    mt, ml = sum(times) / n, sum(lags) / n
    var = sum((t - mt) ** 2 for t in times)
    slope = sum((t - mt) * (l - ml) for t, l in zip(times, lags)) / var if var else 0.0
    return slope * (times[-1] - times[0])


def percentile(values, p):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(round(p / 100 * (len(ordered) - 1))))]


def main():
    calibrated = sys.argv[1] == "--calibrated"
    path = sys.argv[-1]
    whites, grabs = white_onsets(path)
    clicks, seconds = click_onsets(path)
    print(f"recording: {seconds:.1f} s of sound, {grabs} screen grabs, {len(clicks)} clicks, {len(whites)} white frames")
    medians = []
    groups = songs_of(clicks)
    own = 0.0
    for k, song in enumerate(groups, 0 if calibrated else 1):
        lags = []
        times = []
        for c in song:
            near = min(whites, key=lambda w: abs(w - c), default=None)
            if near is not None and abs(near - c) < 0.25:
                lags.append((near - c) * 1000)
                times.append(c)
        if not lags:
            print(f"song {k}: {len(song)} clicks, none matched")
            continue
        median = statistics.median(lags)
        p95 = percentile([abs(l - median) for l in lags], 95)
        name = "calibration" if k == 0 else f"song {k}"
        corrected = f" ({median - own:.1f} ms less the recording's own)" if calibrated and k > 0 else ""
        print(f"{name}: {len(lags)}/{len(song)} clicks matched, lag median {median:.1f} ms{corrected}, "
              f"p95 residual {p95:.1f} ms, drift {fit_drift(times, lags):.1f} ms, "
              f"min {min(lags):.1f}, max {max(lags):.1f}")
        if k == 0:
            own = median
        else:
            medians.append(median)
    if len(medians) > 1:
        spread = max(abs(m - medians[0]) for m in medians[1:])
        print(f"spread: later songs' median lag at most {spread:.1f} ms from song 1's")


if __name__ == "__main__":
    main()
