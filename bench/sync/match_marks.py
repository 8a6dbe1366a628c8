#!/usr/bin/env python3
"""Matches each click heard to the white frame shown for it, in one recording of screen and sound.

Usage: match_marks.py [--calibrated] [--clicks CLICKS] RECORDING.nut
With --clicks, the clicks' onsets are read from CLICKS (one wall clock time a line, as
disk_clicks.py writes them for SDL's disk driver) and the recording need hold only the screen.
With --calibrated, the first group of clicks is calibrate.py's flashes, reported as a check of the
recording: a flash and a click made together by one process, the click through pacat's own small
latency (some 5 to 25 ms, growing where pacat runs short), so they land a little after their flash.
The songs' lags are not corrected by it: the recording's two clocks agree once the sound's stamps
have settled (audio_clock below), and the calibration's own path is not known to better than that.
The recording holds a small patch of the screen (gray, grabbed far faster than frames are shown)
and the sound output's monitor, both stamped with the wall clock as they were taken. A white
frame's onset is the first grab of a run of white ones; a click's onset is its first loud sample
after a quiet stretch. Songs are told apart by the silence of more than 0.9 s after each one's
last click. Prints, per song: clicks matched, the picture's lag behind the sound (median), the
95th percentile of |lag - median|, and the drift (the lag's straight-line fit, end less start).
"""
import array
import bisect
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


def audio_clock(path):
    """Maps a sample's index to the wall clock time it was heard at.

    ffmpeg's pulse input stamps each packet with the wall clock less the monitor's latency, through
    a filter that takes a second or two to settle: its first packets are stamped some 700 ms too
    early, and counting samples from the first stamp puts every click that much early for the
    whole recording (the steady 740-765 ms "lag" measured before). The settled stamps are right, so
    each sample is placed by the stamps of the packets around it, the first seconds left out.
    """
    rate, channels = (int(v) for v in run("ffprobe", "-v", "error", "-select_streams", "a",
                                          "-show_entries", "stream=sample_rate,channels", "-of",
                                          "csv=p=0", path).decode().split(",")[:2])
    rows = run("ffprobe", "-v", "error", "-select_streams", "a", "-show_entries", "packet=pts_time,size",
               "-of", "csv=p=0", path).decode().split()
    starts, offsets = [], []  # each packet's first sample, and its stamp less its place in the samples
    count = 0
    first = None
    for row in rows:
        pts, size = row.split(",")[:2]
        if pts == "N/A":
            continue
        pts = float(pts)
        first = pts if first is None else first
        starts.append(count)
        offsets.append(pts - count / rate)
        count += int(size) // (2 * channels)
    settled = next((k for k, s in enumerate(starts) if s >= 3 * rate), 0)
    starts, offsets = starts[settled:], offsets[settled:]
    if not starts:
        raise SystemExit("the recording's sound is shorter than the 3 s its time stamps need to settle")
    window = 2 * rate

    def time_of(sample):
        lo = bisect.bisect_left(starts, sample - window)
        hi = max(bisect.bisect_right(starts, sample + window), lo + 1)
        return sample / rate + statistics.median(offsets[lo:hi])
    return rate, time_of, count / rate


def click_onsets(path):
    rate, time_of, seconds = audio_clock(path)
    raw = run("ffmpeg", "-v", "error", "-i", path, "-map", "0:a", "-ac", "1", "-f", "s16le", "-")
    samples = array.array("h")
    samples.frombytes(raw)
    quiet_needed = rate // 10
    onsets, quiet = [], quiet_needed
    for i, s in enumerate(samples):
        if abs(s) > 4000:
            if quiet >= quiet_needed:
                onsets.append(time_of(i))
            quiet = 0
        else:
            quiet += 1
    return onsets, seconds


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
    args = sys.argv[1:]
    calibrated = "--calibrated" in args
    path = args[-1]
    whites, grabs = white_onsets(path)
    if "--clicks" in args:
        clicks = [float(line) for line in open(args[args.index("--clicks") + 1]) if line.strip()]
        seconds = clicks[-1] - clicks[0] if clicks else 0.0
    else:
        clicks, seconds = click_onsets(path)
    print(f"recording: {seconds:.1f} s of sound, {grabs} screen grabs, {len(clicks)} clicks, {len(whites)} white frames")
    medians = []
    groups = songs_of(clicks)
    for k, song in enumerate(groups, 0 if calibrated else 1):
        lags = []
        times = []
        # Each click owns the time up to halfway to its neighbours (the gaps are irregular, 350 to
        # 760 ms): its white frame is the first one in there, so a lag of up to half a gap is
        # measured and never paired with the neighbouring beat's frame.
        for j, c in enumerate(song):
            before = c - song[j - 1] if j > 0 else song[1] - c if len(song) > 1 else 0.5
            after = song[j + 1] - c if j + 1 < len(song) else before
            owned = [w for w in whites if c - before / 2 <= w < c + after / 2]
            if owned:
                lags.append((owned[0] - c) * 1000)
                times.append(c)
        if not lags:
            print(f"song {k}: {len(song)} clicks, none matched")
            continue
        median = statistics.median(lags)
        p95 = percentile([abs(l - median) for l in lags], 95)
        name = "calibration" if k == 0 else f"song {k}"
        print(f"{name}: {len(lags)}/{len(song)} clicks matched, lag median {median:.1f} ms, "
              f"p95 residual {p95:.1f} ms, drift {fit_drift(times, lags):.1f} ms, "
              f"min {min(lags):.1f}, max {max(lags):.1f}")
        if k > 0:
            medians.append(median)
    if len(medians) > 1:
        spread = max(abs(m - medians[0]) for m in medians[1:])
        print(f"spread: later songs' median lag at most {spread:.1f} ms from song 1's")


if __name__ == "__main__":
    main()
