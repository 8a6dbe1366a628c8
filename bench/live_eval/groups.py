#!/usr/bin/python3
"""The groups and the half of every piece of an evaluation set, one piece a line:

    NAME HALF GROUP,GROUP,...

HALF is "tune" or "held", fixed by a hash of the piece's name without its degradation or tempo
ramp, so that every copy of one piece falls in the same half. The groups: clean or degraded (a
name with _deg_), slow (< 90 BPM) or fast (> 150 BPM) from the median beat, tempo change (the
local tempo of eight beats moves by more than 15 %), and from the piece's MIDI file where it is
found (MIDI_DIR, default Debian's openttd-openmsx): drums only, no drums, compound (6/8, 9/8,
12/8 or 3/8). A set that brings SET_DIR/groups.txt (NAME GROUP,GROUP,... a line) is read from
there instead, and only the half is added.

    groups.py SET_DIR [MIDI_DIR]
"""
import os
import re
import statistics
import sys
import zlib


def base_name(name):
    return re.sub(r"_(deg_\w+|ramp_\d+_\d+)$", "", re.sub(r"_deg_\w+$", "", name))


def half(name):
    return "held" if zlib.crc32(base_name(name).encode()) % 2 else "tune"


def tempo_groups(beats):
    groups = []
    intervals = [b - a for a, b in zip(beats, beats[1:])]
    if not intervals:
        return groups
    bpm = 60 / statistics.median(intervals)
    if bpm < 90:
        groups.append("slow")
    if bpm > 150:
        groups.append("fast")
    local = [8 / (beats[i + 8] - beats[i]) for i in range(0, len(beats) - 8, 4)]
    if local and max(local) / min(local) > 1.15:
        groups.append("tempo_change")
    return groups


def midi_groups(path):
    import mido

    midi = mido.MidiFile(path)
    drums = other = 0
    compound = False
    for track in midi.tracks:
        for message in track:
            if message.type == "note_on" and message.velocity > 0:
                if message.channel == 9:
                    drums += 1
                else:
                    other += 1
            if message.type == "time_signature" and message.denominator == 8 and message.numerator % 3 == 0:
                compound = True
    groups = []
    if drums and not other:
        groups.append("drums_only")
    if not drums:
        groups.append("no_drums")
    if compound:
        groups.append("compound")
    return groups


def main(argv):
    set_dir = argv[1]
    midi_dir = argv[2] if len(argv) > 2 else "/usr/share/games/openttd/baseset/openmsx"
    given = {}
    listed = os.path.join(set_dir, "groups.txt")
    if os.path.exists(listed):
        for line in open(listed):
            if line.strip():
                name, groups = (line.split() + [""])[:2]
                given[name] = [g for g in groups.split(",") if g]
    for file in sorted(os.listdir(set_dir)):
        if not file.endswith(".beats"):
            continue
        name = file[: -len(".beats")]
        if given:
            groups = given.get(name, [])
        else:
            beats = [float(t) for t in open(os.path.join(set_dir, file)) if t.strip()]
            groups = ["degraded" if "_deg_" in name else "clean"] + tempo_groups(beats)
            midi = os.path.join(midi_dir, base_name(name) + ".mid")
            if os.path.exists(midi):
                groups += midi_groups(midi)
        print(name, half(name), ",".join(groups) or "-")


main(sys.argv)
