#!/usr/bin/python3
"""Beat times of a MIDI file, exactly, from its own tempo map; optionally a tempo ramp first.

    annotate_midi.py IN.mid OUT.beats [--ramp FROM_BPM TO_BPM OUT.mid]

A beat is a quarter note (every piece in the set counts in quarters: x/4 or no time signature).
Beats run from the first tick to the end of the last note, on the tempo map's clock: the times
are the ones the synthesiser plays the notes at. With --ramp, the tempo map is replaced by one
that glides linearly in BPM from FROM_BPM at the first beat to TO_BPM at the last, one tempo
event per beat, written to OUT.mid; the beats are then those of the new file.
"""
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


def main(argv):
    midi = mido.MidiFile(argv[1])
    if len(argv) == 7 and argv[3] == "--ramp":
        midi = with_ramp(midi, float(argv[4]), float(argv[5]))
        midi.save(argv[6])
    changes = tempo_map(midi)
    end = last_note_tick(midi)
    with open(argv[2], "w") as out:
        for tick in range(0, end + 1, midi.ticks_per_beat):
            out.write(f"{seconds_at(tick, changes, midi.ticks_per_beat):.6f}\n")


if __name__ == "__main__":
    main(sys.argv)
