#!/usr/bin/python3
"""The groups and the half of every piece of an evaluation set, one piece a line:

    NAME HALF GROUP,GROUP,...

A set made by bench/beat_eval/make_set.sh brings each copy's NAME.about (its half, whether it is
clean or degraded, and its groups from the score), which is read as it is. For a set without
them: the half from a hash of the piece's name without its degradation or tempo ramp, so that
every copy of one piece falls in the same half; clean or degraded (a name with _deg_); slow
(< 90 BPM) or fast (> 150 BPM) from the median beat; tempo change (the local tempo of eight beats
moving by more than 15 %); and from the piece's MIDI file where it is found (MIDI_DIR, default
Debian's openttd-openmsx): drums only, no drums, compound (6/8, 9/8, 12/8 or 3/8).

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
    for file in sorted(os.listdir(set_dir)):
        if not file.endswith(".beats"):
            continue
        name = file[: -len(".beats")]
        about = os.path.join(set_dir, name + ".about")
        if os.path.exists(about):
            fields = {}
            for line in open(about):
                key, *values = line.split() or [""]
                fields[key] = values
            groups = ["clean" if fields.get("copy") == ["clean"] else "degraded"] + fields.get("groups", [])
            print(name, fields["half"][0], ",".join(groups))
            continue
        beats = [float(t) for t in open(os.path.join(set_dir, file)) if t.strip()]
        groups = ["degraded" if "_deg_" in name else "clean"] + tempo_groups(beats)
        midi = os.path.join(midi_dir, base_name(name) + ".mid")
        if os.path.exists(midi):
            groups += midi_groups(midi)
        print(name, half(name), ",".join(groups) or "-")


main(sys.argv)
