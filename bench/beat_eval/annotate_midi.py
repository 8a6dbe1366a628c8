#!/usr/bin/python3
"""Beat times of a MIDI file, exactly, from its own tempo map; optionally a tempo ramp first.

    annotate_midi.py IN.mid OUT.beats [--beat-ticks N] [--ramp FROM_BPM TO_BPM OUT.mid]
                     [--groups OUT.groups]

A beat is a quarter note unless --beat-ticks gives its length (a dotted quarter in compound
metre: 1.5 times the file's ticks per quarter), or unless the notes say otherwise: a swing tune
may be written with its triplet eighths as sixteenths and the tempo raised by a third, so that its
beat (the ride's "ding", the hi-hat on two and four) is three of the file's sixteenths and the
file's quarter falls across it, four against three. Such a file's notes repeat far better at three
sixteenths, six and the bar than at the quarter, its double and its bar, and then that is the beat. Beats run from the first tick to the end of the
last note, on the tempo map's clock: the times are the ones the synthesiser plays the notes at.
With --ramp, the tempo map is replaced by one that glides linearly in BPM from FROM_BPM at the
first beat to TO_BPM at the last, one tempo event per beat, written to OUT.mid; the beats are then
those of the new file. With --groups, what the piece is (the groups its figures are reported in),
when its first note sounds and how often its tempo changes are written to OUT.groups, a line each.
"""
import argparse
import sys

import mido


def tempo_map(midi):
    """(tick, microseconds per quarter) changes, ascending, starting at tick 0."""
    changes = []
    for track in midi.tracks:
        tick = 0
        for message in track:
            tick += message.time
            if message.type == "set_tempo":
                changes.append((tick, message.tempo))
    changes.sort(key=lambda change: change[0])
    if not changes or changes[0][0] > 0:
        changes.insert(0, (0, 500000))
    return changes


def last_note_tick(midi):
    end = 0
    for track in midi.tracks:
        tick = 0
        for message in track:
            tick += message.time
            if message.type in ("note_on", "note_off"):
                end = max(end, tick)
    return end


def seconds_at(tick, changes, ticks_per_beat):
    seconds, previous_tick, tempo = 0.0, 0, changes[0][1]
    for change_tick, change_tempo in changes:
        if change_tick >= tick:
            break
        seconds += (change_tick - previous_tick) * tempo / 1e6 / ticks_per_beat
        previous_tick, tempo = change_tick, change_tempo
    return seconds + (tick - previous_tick) * tempo / 1e6 / ticks_per_beat


def with_ramp(midi, from_bpm, to_bpm):
    """The same notes under a tempo map gliding from from_bpm to to_bpm, a step each beat."""
    beats = last_note_tick(midi) // midi.ticks_per_beat + 1
    ramped = mido.MidiFile(type=1, ticks_per_beat=midi.ticks_per_beat)
    conductor = mido.MidiTrack()
    for beat in range(beats):
        bpm = from_bpm + (to_bpm - from_bpm) * beat / max(1, beats - 1)
        conductor.append(mido.MetaMessage("set_tempo", tempo=mido.bpm2tempo(bpm),
                                          time=0 if beat == 0 else midi.ticks_per_beat))
    ramped.tracks.append(conductor)
    for track in midi.tracks:
        kept, carried = mido.MidiTrack(), 0
        for message in track:
            if message.type == "set_tempo":
                carried += message.time
                continue
            kept.append(message.copy(time=message.time + carried))
            carried = 0
        ramped.tracks.append(kept)
    return ramped


def first_note_tick(midi):
    return min((tick for tick, _ in notes(midi)), default=0)


def notes(midi):
    """(tick, channel) of every sounding note."""
    found = []
    for track in midi.tracks:
        tick = 0
        for message in track:
            tick += message.time
            if message.type == "note_on" and message.velocity > 0:
                found.append((tick, message.channel))
    return found


def repeats(onsets, lag):
    """The share of notes that the same instrument (the same drum) plays again `lag` ticks later."""
    again = sum(1 for ticks in onsets.values() for tick in ticks if tick + lag in ticks)
    return again / max(1, sum(len(ticks) for ticks in onsets.values()))


def beat_from_notes(midi):
    """The quarter, or three sixteenths where the notes repeat at that beat much more than at the
    quarter (the beat, twice it and the bar of three or four beats, on average). Among the game
    music the two kinds lie far apart: at most 0.93 for pieces in quarters, 1.54 and 1.68 for the
    two swing tunes written in triplets as sixteenths."""
    onsets = {}
    for track in midi.tracks:
        tick = 0
        for message in track:
            tick += message.time
            if message.type == "note_on" and message.velocity > 0:
                key = (message.channel, message.note if message.channel == 9 else None)
                onsets.setdefault(key, set()).add(tick)

    def fit(beat):
        return (repeats(onsets, beat) + repeats(onsets, 2 * beat)
                + max(repeats(onsets, 3 * beat), repeats(onsets, 4 * beat))) / 3

    quarter = midi.ticks_per_beat
    if quarter % 4 == 0 and fit(3 * quarter // 4) > 1.25 * fit(quarter):
        return 3 * quarter // 4
    return quarter


def groups(midi, beat_ticks, beats):
    """The groups a piece is reported in: its metre, tempo and instruments."""
    found = ["compound"] if beat_ticks * 2 == midi.ticks_per_beat * 3 else []
    periods = sorted(b - a for a, b in zip(beats, beats[1:]))
    if periods:
        bpm = 60 / periods[len(periods) // 2]
        found += ["slow"] if bpm < 90 else ["fast"] if bpm > 150 else []
        # The tempo changes: a stretch of beats more than 10 % from another's.
        smooth = [sum(periods_between) / len(periods_between)
                  for periods_between in (list(b - a for a, b in zip(beats[i:i + 5], beats[i + 1:i + 5]))
                                          for i in range(0, max(1, len(beats) - 4)))]
        if max(smooth) > 1.1 * min(smooth):
            found.append("tempo_change")
    channels = {channel for _, channel in notes(midi)}
    if channels == {9}:
        found.append("drums_only")
    elif 9 not in channels:
        found.append("no_drums")
    return found


def main(argv):
    parser = argparse.ArgumentParser()
    parser.add_argument("midi")
    parser.add_argument("beats")
    parser.add_argument("--beat-ticks", type=int)
    parser.add_argument("--ramp", nargs=3)
    parser.add_argument("--groups")
    args = parser.parse_args(argv[1:])
    midi = mido.MidiFile(args.midi)
    if args.ramp:
        midi = with_ramp(midi, float(args.ramp[0]), float(args.ramp[1]))
        midi.save(args.ramp[2])
    beat_ticks = args.beat_ticks or beat_from_notes(midi)
    changes = tempo_map(midi)
    end = last_note_tick(midi)
    beats = [seconds_at(tick, changes, midi.ticks_per_beat) for tick in range(0, end + 1, beat_ticks)]
    with open(args.beats, "w") as out:
        for beat in beats:
            out.write(f"{beat:.6f}\n")
    if args.groups:
        with open(args.groups, "w") as out:
            out.write("groups " + " ".join(groups(midi, beat_ticks, beats)) + "\n")
            out.write(f"first_note {seconds_at(first_note_tick(midi), changes, midi.ticks_per_beat):.6f}\n")
            out.write(f"tempo_changes {len(changes) - 1}\n")


if __name__ == "__main__":
    main(sys.argv)
