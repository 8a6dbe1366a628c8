#!/usr/bin/python3
"""Scores of our own for the beat evaluation, written as MIDI files: what the rendered game music
lacks. Jigs, slip jigs and slides (6/8, 9/8, 12/8, the beat a dotted quarter), waltzes, slow
ballads, fast rock, shuffles, pieces without drums, drums alone, abrupt and gradual tempo changes,
changes of metre, breaks, half-time bridges and rubato; slow pieces whose accompaniment runs in
even eighths or sixteenths (arpeggios, repeated chords, strumming), fast pieces in half time or
without eighths, polkas, hymns; every note's time humanised a little.

    make_scores.py OUT_DIR

For each piece, OUT_DIR/NAME.mid and OUT_DIR/NAME.beat (the beat's length in ticks, which
annotate_midi.py reads). The same pieces, note for note, on every run: each piece's random choices
come from a generator seeded by its name.
"""
import hashlib
import math
import os
import random
import sys

import mido

TICKS = 480  # per quarter note
EIGHTH = TICKS // 2  # the subdivision of every piece: two to a simple beat, three to a compound one
DRUMS = 9
KICK, SNARE, RIM, HAT, OPEN_HAT, RIDE, TAMBOURINE, LOW_TOM = 36, 38, 37, 42, 46, 51, 54, 45

# Major-key chord roots (semitones above the key) and whether the chord is minor, four bars a line.
PROGRESSIONS = [
    [(0, False), (5, False), (7, False), (0, False)],
    [(0, False), (9, True), (5, False), (7, False)],
    [(0, False), (7, False), (9, True), (5, False)],
    [(2, True), (7, False), (0, False), (0, False)],
]
SCALE = [0, 2, 4, 5, 7, 9, 11]


class Piece:
    """A piece: its metre, its tempo over time and its style."""

    def __init__(self, name, style, bpm, beats_per_bar, split, seconds=70, drums="full",
                 changes=(), humanise_ms=12, rubato=0.0, swing=False, chord_beats=None, sections=(),
                 bars=None):
        self.name, self.style, self.bpm = name, style, bpm
        self.beats_per_bar, self.split = beats_per_bar, split
        self.drums, self.changes, self.humanise_ms = drums, changes, humanise_ms
        self.rubato, self.swing = rubato, swing
        # Beats per chord (None: a chord a bar).
        self.chord_beats = chord_beats or beats_per_bar
        # A piece whose metre changes keeps one beat of a quarter note and splits it in two or
        # three as each section asks; any other piece's beat is its eighths, two or three.
        self.sections = sections
        self.beat_ticks = TICKS if sections else split * EIGHTH
        self.bars = bars or max(8, round(seconds * bpm / 60 / beats_per_bar))
        self.rng = random.Random(int(hashlib.sha256(name.encode()).hexdigest()[:12], 16))

    def bar_style(self, bar):
        """The bar's style, beat split, beats and drums, whether its drums are in half time and
        whether it is a break (one chord held through it, that bar only): the piece's, then each
        section's from its first bar on."""
        style = {"style": self.style, "split": self.split, "beats_per_bar": self.beats_per_bar,
                 "drums": self.drums, "half_time": False}
        for first, changes in self.sections:
            if bar >= first:
                style.update(changes)
        style["break"] = any(first == bar and changes.get("break") for first, changes in self.sections)
        return style

    def bar_start(self, bar):
        """The bar's first beat."""
        if not self.sections:
            return bar * self.beats_per_bar
        return sum(self.bar_style(b)["beats_per_bar"] for b in range(bar))

    def bpm_at_beat(self, beat):
        """The written tempo at a beat: the start tempo, then each change (at a bar: a jump, or a
        glide over some bars)."""
        bpm = self.bpm
        for bar, to_bpm, glide_bars in self.changes:
            start = self.bar_start(bar)
            length = self.bar_start(bar + glide_bars) - start
            if beat >= start + length:
                bpm = to_bpm
            elif beat >= start and length > 0:
                bpm = bpm + (to_bpm - bpm) * (beat - start) / length
        return bpm


# The pieces. Names tell the style and the beat's tempo (dotted quarters in compound metre).
PIECES = [
    Piece("jig_70", "jig", 70, 2, 3, drums="none"),
    Piece("jig_78_bodhran", "jig", 78, 2, 3, drums="folk"),
    Piece("jig_88", "jig", 88, 2, 3, drums="none", humanise_ms=18),
    Piece("jig_100", "jig", 100, 2, 3, drums="none"),
    Piece("jig_104_band", "jig", 104, 2, 3, drums="full"),
    Piece("jig_116_bodhran", "jig", 116, 2, 3, drums="folk"),
    Piece("jig_132", "jig", 132, 2, 3, drums="none"),
    Piece("slipjig_74", "jig", 74, 3, 3, drums="none"),
    Piece("slipjig_96_band", "jig", 96, 3, 3, drums="folk"),
    Piece("slide_82", "jig", 82, 4, 3, drums="none"),
    Piece("slide_110_band", "jig", 110, 4, 3, drums="full"),
    Piece("ballad68_12_8", "ballad", 68, 4, 3, drums="full"),
    Piece("ballad56_12_8_piano", "ballad", 56, 4, 3, drums="none"),
    Piece("waltz_84", "waltz", 84, 3, 2, drums="none"),
    Piece("waltz_112_band", "waltz", 112, 3, 2, drums="full"),
    Piece("waltz_138", "waltz", 138, 3, 2, drums="none"),
    Piece("waltz_176_fast", "waltz", 176, 3, 2, drums="full"),
    Piece("ballad_60_piano", "ballad", 60, 4, 2, drums="none"),
    Piece("ballad_66", "ballad", 66, 4, 2, drums="full"),
    Piece("ballad_72", "ballad", 72, 4, 2, drums="full"),
    Piece("ballad_72_piano", "ballad", 72, 4, 2, drums="none"),
    Piece("ballad_80", "ballad", 80, 4, 2, drums="full", humanise_ms=20),
    Piece("ballad_86_rubato", "ballad", 86, 4, 2, drums="none", rubato=0.04),
    Piece("rock_124", "rock", 124, 4, 2),
    Piece("rock_160", "rock", 160, 4, 2),
    Piece("rock_168", "rock", 168, 4, 2),
    Piece("rock_176", "rock", 176, 4, 2),
    Piece("punk_186", "rock", 186, 4, 2, humanise_ms=8),
    Piece("clave_332_180", "clave", 180, 4, 2),
    Piece("clave_332_150", "clave", 150, 4, 2, drums="none"),
    Piece("shuffle_96", "shuffle", 96, 4, 2, swing=True),
    Piece("shuffle_118", "shuffle", 118, 4, 2, swing=True),
    Piece("shuffle_140_drumless", "shuffle", 140, 4, 2, drums="none", swing=True),
    Piece("folk_108_drumless", "rock", 108, 4, 2, drums="none"),
    Piece("drums_rock_120", "rock", 120, 4, 2, drums="only"),
    Piece("drums_shuffle_104", "shuffle", 104, 4, 2, drums="only", swing=True),
    Piece("drums_jig_92", "jig", 92, 2, 3, drums="only"),
    Piece("drums_fast_172", "rock", 172, 4, 2, drums="only"),
    Piece("drums_ballad_70", "ballad", 70, 4, 2, drums="only"),
    Piece("change_rock_92_120", "rock", 92, 4, 2, changes=[(14, 120, 0)], seconds=80),
    Piece("change_rock_132_96", "rock", 132, 4, 2, changes=[(20, 96, 0)], seconds=80),
    Piece("change_jig_84_112", "jig", 84, 2, 3, drums="folk", changes=[(24, 112, 0)], seconds=80),
    Piece("change_waltz_90_140", "waltz", 90, 3, 2, changes=[(16, 140, 0)], seconds=80),
    Piece("ramp_rock_80_130", "rock", 80, 4, 2, changes=[(4, 130, 28)], seconds=80),
    Piece("ramp_ballad_96_70", "ballad", 96, 4, 2, drums="none", changes=[(4, 70, 16)], seconds=80),
    Piece("ramp_jig_110_80", "jig", 110, 2, 3, drums="none", changes=[(8, 80, 24)], seconds=80),
    # More changes, abrupt at a bar and by up to twice the tempo, either way, and glides.
    Piece("change_rock_76_152", "rock", 76, 4, 2, changes=[(11, 152, 0)], seconds=100),
    Piece("change_rock_100_176", "rock", 100, 4, 2, changes=[(15, 176, 0)], seconds=100),
    Piece("change_rock_144_100", "rock", 144, 4, 2, changes=[(22, 100, 0)], seconds=70),
    Piece("change_rock_164_84", "rock", 164, 4, 2, changes=[(24, 84, 0)], seconds=55),
    Piece("change_jig_76_104", "jig", 76, 2, 3, drums="folk", changes=[(20, 104, 0)], seconds=80),
    Piece("change_jig_104_72", "jig", 104, 2, 3, drums="none", changes=[(26, 72, 0)], seconds=55),
    Piece("change_slide_92_120", "jig", 92, 4, 3, drums="full", changes=[(10, 120, 0)], seconds=80),
    Piece("change_ballad_70_104", "ballad", 70, 4, 2, drums="none", changes=[(9, 104, 0)], seconds=80),
    Piece("change_shuffle_98_132", "shuffle", 98, 4, 2, swing=True, changes=[(12, 132, 0)], seconds=80),
    Piece("change_waltz_132_88", "waltz", 132, 3, 2, drums="none", changes=[(22, 88, 0)], seconds=55),
    Piece("ramp_rock_84_136", "rock", 84, 4, 2, changes=[(4, 136, 20)], seconds=80),
    Piece("ramp_waltz_128_84", "waltz", 128, 3, 2, changes=[(6, 84, 20)], seconds=55),
    Piece("ramp_ballad_98_72", "ballad", 98, 4, 2, drums="none", changes=[(4, 72, 16)], seconds=80),
    Piece("ramp_ballad_72_98", "ballad", 72, 4, 2, drums="none", changes=[(4, 98, 14)], seconds=80),
    Piece("ramp_waltz_84_120", "waltz", 84, 3, 2, drums="none", changes=[(4, 120, 20)], seconds=70),
    Piece("ramp_jig_78_104", "jig", 78, 2, 3, drums="folk", changes=[(6, 104, 24)], seconds=70),
    Piece("ramp_rock_132_86", "rock", 132, 4, 2, drums="none", changes=[(6, 86, 20)], seconds=70),
    # Slow and drumless music, where the beat's level and phase rest on the notes alone.
    Piece("ballad_52_piano", "ballad", 52, 4, 2, drums="none"),
    Piece("ballad_58_piano", "ballad", 58, 4, 2, drums="none"),
    Piece("ballad_64_piano", "ballad", 64, 4, 2, drums="none", humanise_ms=18),
    Piece("ballad_92_piano", "ballad", 92, 4, 2, drums="none"),
    Piece("ballad60_12_8_piano", "ballad", 60, 4, 3, drums="none"),
    Piece("waltz_60_piano", "waltz", 60, 3, 2, drums="none"),
    Piece("jig_60", "jig", 60, 2, 3, drums="none"),
    Piece("folk_76_drumless", "rock", 76, 4, 2, drums="none"),
    Piece("rock_102_drumless", "rock", 102, 4, 2, drums="none"),
    # Where the level is hard: slow accompaniment in even notes that outnumber the beats (an
    # arpeggio, repeated chords, a strummed guitar) with the harmony changing on the beats; fast
    # pieces whose drums play in half time or leave out the eighths; polkas, whose chords come
    # between the beats.
    Piece("arp_50", "arp", 50, 4, 2, drums="none", chord_beats=2),
    Piece("arp_58", "arp", 58, 4, 2, drums="none", chord_beats=1),
    Piece("arp_70", "arp", 70, 4, 2, drums="none", chord_beats=2),
    Piece("arp_76", "arp", 76, 3, 2, drums="none", chord_beats=3),
    Piece("arp_80", "arp", 80, 4, 2, drums="none", chord_beats=4),
    Piece("arp16_64", "arp16", 64, 4, 2, drums="none", chord_beats=2),
    Piece("arp_74_12_8", "arp", 74, 4, 3, drums="none", chord_beats=2),
    Piece("eighths_68_piano", "eighths", 68, 4, 2, drums="none", chord_beats=2),
    Piece("eighths_86_piano", "eighths", 86, 4, 2, drums="none", chord_beats=1),
    Piece("strum_68", "strum", 68, 4, 2, drums="none", chord_beats=4),
    Piece("strum_80", "strum", 80, 4, 2, drums="none", chord_beats=2),
    Piece("strum_100", "strum", 100, 4, 2, drums="none", chord_beats=4),
    Piece("halftime_164", "halftime", 164, 4, 2),
    Piece("halftime_180", "halftime", 180, 4, 2),
    Piece("kick13_152", "kick13", 152, 4, 2),
    Piece("kick13_164", "kick13", 164, 4, 2, drums="none"),
    Piece("kick13_188", "kick13", 188, 4, 2),
    Piece("polka_110", "polka", 110, 2, 2, drums="none"),
    Piece("polka_126", "polka", 126, 2, 2, drums="full"),
    # Nothing between the beats, where the beat must not be halved: a hymn's four voices moving
    # together on every beat, chords on every beat over a bass on one and three, and oom-pah in
    # quarters (the bass on one and three, the chord on two and four).
    Piece("hymn_76", "hymn", 76, 4, 2, drums="none"),
    Piece("hymn_96", "hymn", 96, 4, 2, drums="none"),
    Piece("quarters_84", "quarters", 84, 4, 2, drums="none"),
    Piece("quarters_100", "quarters", 100, 4, 2, drums="none"),
    Piece("oompah_100", "oompah", 100, 4, 2, drums="none"),
    Piece("oompah_120", "oompah", 120, 4, 2, drums="none"),
    # Tempo changes as songs make them: a ritardando at the end; a break or a fermata, then a new
    # tempo; a change of metre (to 12/8 at the same beat, between 4/4 and 6/8 at the same eighth);
    # changes by 4:3 and 3:2 in piano and drumless pieces; folk tunes that speed up; a slow intro,
    # then the band at twice or 1.5 times its tempo; a bridge with the drums in half time.
    Piece("rit_rock_120", "rock", 120, 4, 2, bars=36, changes=[(32, 72, 4)]),
    Piece("rit_ballad_piano_84", "ballad", 84, 4, 2, drums="none", bars=24, changes=[(20, 56, 4)]),
    Piece("rit_waltz_112", "waltz", 112, 3, 2, bars=40, changes=[(35, 72, 5)]),
    Piece("break_rock_100_128", "rock", 100, 4, 2, bars=40, sections=[(16, {"break": True})],
          changes=[(17, 128, 0)]),
    Piece("fermata_waltz_126_92", "waltz", 126, 3, 2, drums="none", bars=44,
          sections=[(20, {"break": True})], changes=[(20, 50, 0), (21, 92, 0)]),
    Piece("metre_rock_120_12_8", "rock", 120, 4, 2, bars=36, sections=[(16, {"split": 3})]),
    Piece("metre_rock_132_jig_88", "rock", 132, 4, 2, bars=40, changes=[(16, 88, 0)],
          sections=[(16, {"style": "jig", "split": 3, "beats_per_bar": 2, "drums": "folk"})]),
    Piece("metre_jig_100_reel_148", "jig", 100, 2, 3, drums="none", bars=48, changes=[(20, 148, 0)],
          sections=[(20, {"style": "rock", "split": 2, "beats_per_bar": 4})]),
    Piece("change_ballad_piano_66_88", "ballad", 66, 4, 2, drums="none", bars=24, changes=[(10, 88, 0)]),
    Piece("change_rock_drumless_120_80", "rock", 120, 4, 2, drums="none", bars=36, changes=[(18, 80, 0)]),
    Piece("change_waltz_piano_75_100", "waltz", 75, 3, 2, drums="none", bars=36, changes=[(14, 100, 0)]),
    Piece("change_rock_90_135", "rock", 90, 4, 2, bars=36, changes=[(14, 135, 0)]),
    Piece("change_jig_band_84_112", "jig", 84, 2, 3, bars=56, changes=[(24, 112, 0)]),
    Piece("accel_jig_82_122", "jig", 82, 2, 3, drums="none", bars=48, changes=[(2, 122, 40)]),
    Piece("accel_reel_90_136", "rock", 90, 4, 2, drums="none", bars=40, changes=[(2, 136, 34)]),
    Piece("intro_ballad_70_rock_140", "ballad", 70, 4, 2, bars=40, changes=[(8, 140, 0)],
          sections=[(0, {"drums": "none"}), (8, {"style": "rock", "drums": "full"})]),
    Piece("intro_piano_80_band_120", "ballad", 80, 4, 2, bars=40, changes=[(8, 120, 0)],
          sections=[(0, {"drums": "none"}), (8, {"style": "rock", "drums": "full"})]),
    Piece("halftime_rock_128", "rock", 128, 4, 2, bars=48,
          sections=[(16, {"half_time": True}), (32, {"half_time": False})]),
    Piece("halftime_shuffle_116", "shuffle", 116, 4, 2, swing=True, bars=40,
          sections=[(12, {"half_time": True}), (24, {"half_time": False})]),
]

MELODY = [0, 73, 40, 22, 24, 71, 11, 105, 56, 65]
CHORDS = [0, 4, 24, 25, 48, 19, 46, 21]
BASS = [32, 33, 34, 35, 42, 0]


class Score:
    """Notes collected as (tick, channel, note, velocity, length in ticks), written at the end."""

    def __init__(self, piece):
        self.piece, self.notes = piece, []

    def note(self, tick, channel, note, velocity, length):
        self.notes.append((tick, channel, note, max(1, min(127, int(velocity))), max(10, length)))

    def to_midi(self):
        piece, rng = self.piece, self.piece.rng
        midi = mido.MidiFile(type=1, ticks_per_beat=TICKS)
        conductor = mido.MidiTrack()
        numerator = piece.beats_per_bar * (3 if piece.split == 3 else 1)
        conductor.append(mido.MetaMessage("time_signature", numerator=numerator,
                                          denominator=8 if piece.split == 3 else 4, time=0))
        # A tempo event where the tempo moves: every beat of a glide or of rubato, once at a jump.
        tick, last = 0, None
        drift = 0.0
        for beat in range(piece.bar_start(piece.bars) + 1):
            bpm = piece.bpm_at_beat(beat)
            if piece.rubato:
                drift = 0.8 * drift + rng.gauss(0, piece.rubato)
                bpm *= 1 + max(-2 * piece.rubato, min(2 * piece.rubato, drift))
            tempo = round(60e6 / bpm * TICKS / piece.beat_ticks)
            if tempo != last:
                at = beat * piece.beat_ticks
                conductor.append(mido.MetaMessage("set_tempo", tempo=tempo, time=at - tick))
                tick, last = at, tempo
        midi.tracks.append(conductor)
        programs = {0: rng.choice(MELODY), 1: rng.choice(CHORDS), 2: rng.choice(BASS)}
        if piece.style in ("ballad", "arp", "arp16", "eighths"):
            programs[1] = rng.choice([0, 4, 48, 24])
        elif piece.style == "strum":
            programs[1] = rng.choice([24, 25])
        events = []
        for channel, program in programs.items():
            events.append((0, 0, mido.Message("program_change", channel=channel, program=program)))
        end = 0
        for tick, channel, note, velocity, length in self.notes:
            if piece.drums == "only" and channel != DRUMS:
                continue
            if piece.drums == "none" and channel == DRUMS:
                continue
            # Humanised: each note early or late by a few milliseconds (converted at the start
            # tempo: the few percent a change makes do not matter here).
            jitter = rng.gauss(0, piece.humanise_ms / 1000) * piece.bpm / 60 * piece.beat_ticks
            tick = max(0, round(tick + jitter)) if tick > 0 else 0
            events.append((tick, 1, mido.Message("note_on", channel=channel, note=note, velocity=velocity)))
            events.append((tick + length, 0, mido.Message("note_off", channel=channel, note=note, velocity=0)))
            end = max(end, tick + length)
        events.sort(key=lambda e: (e[0], e[1]))
        track, now = mido.MidiTrack(), 0
        for tick, _, message in events:
            track.append(message.copy(time=tick - now))
            now = tick
        midi.tracks.append(track)
        return midi


def chord_notes(key, root, minor):
    third = 3 if minor else 4
    return [key + root, key + root + third, key + root + 7]


def write_piece(piece):
    rng, score = piece.rng, Score(piece)
    key = rng.randint(55, 62)
    progression = rng.choice(PROGRESSIONS)
    beat = piece.beat_ticks
    melody_pitch = 7
    for bar in range(piece.bars):
        root, minor = progression[bar % len(progression)]
        chord = chord_notes(key, root, minor)
        looks = piece.bar_style(bar)
        style, split, per_bar, drums = looks["style"], looks["split"], looks["beats_per_bar"], looks["drums"]
        sub = beat // split  # an eighth, or a triplet's where a quarter is split in three
        start = piece.bar_start(bar) * beat
        last_bar = bar == piece.bars - 1
        if looks["break"]:  # the band stops; one chord rings through the bar
            for n in chord:
                score.note(start, 1, n, 70, per_bar * beat)
            continue
        for b in range(per_bar):
            at = start + b * beat
            strong = b == 0
            # Subdivision positions of this beat in ticks: eighths, or swung eighths (2/3 on).
            subs = [at + i * sub for i in range(split)]
            if piece.swing:
                subs = [at, at + beat * 2 // 3]
            if last_bar and b > 0:
                continue
            # Styles whose harmony changes within the bar take each beat's chord from the line.
            if piece.chord_beats != piece.beats_per_bar:
                root, minor = progression[((bar * per_bar + b) // piece.chord_beats) % len(progression)]
                chord = chord_notes(key, root, minor)
            chord_starts = (bar * per_bar + b) % piece.chord_beats == 0
            # Bass.
            bass = key - 24 + root + (7 if (b % 2 == 1 and style != "waltz") else 0)
            if style == "waltz":
                if b == 0:
                    score.note(at, 2, bass, 100, beat)
                else:
                    for n in chord:
                        score.note(at, 1, n, 62, beat // 2)
            elif style == "jig":
                score.note(at, 2, bass, 96 if strong else 84, sub * 2)
                for n in chord:  # the chord on the beat's last eighth: oom-pa
                    score.note(at + 2 * sub, 1, n, 58, sub)
            elif style == "ballad":
                if b % 2 == 0:
                    score.note(at, 2, bass, 90, 2 * beat)
                # Arpeggio on every subdivision, softer off the beat.
                pattern = chord + [chord[0] + 12]
                for i, s in enumerate(subs):
                    note = pattern[(b * split + i) % len(pattern)]
                    score.note(s, 1, note, 66 if i == 0 else 52, sub * 2)
            elif style in ("arp", "arp16"):
                # An even arpeggio, the same strength on every note: only the harmony and the bass,
                # changing with the chord, and the melody's long notes tell the beat.
                if chord_starts:
                    score.note(at, 2, key - 24 + root, 84, piece.chord_beats * beat)
                notes_per_beat = split * (2 if style == "arp16" else 1)
                step = beat // notes_per_beat
                pattern = chord + [chord[0] + 12, chord[1] + 12, chord[2]]
                for i in range(notes_per_beat):
                    score.note(at + i * step, 1, pattern[(b * notes_per_beat + i) % len(pattern)],
                               56 + rng.randint(-3, 3), 2 * step)
            elif style == "eighths":
                # The chord repeated on every eighth, evenly, as a pianist's right hand does.
                if chord_starts:
                    score.note(at, 2, key - 24 + root, 84, piece.chord_beats * beat)
                for s in subs:
                    for n in chord:
                        score.note(s, 1, n, 58 + rng.randint(-3, 3), sub)
            elif style == "strum":
                # A strummed guitar: down on the beat, up between, the strings a few milliseconds
                # apart; the pattern D - D U - U D U over the bar, the bass on one and three.
                spread = max(1, round(0.007 * piece.bpm / 60 * beat))
                strings = [chord[0] - 12, chord[0] - 5, chord[0], chord[1], chord[2], chord[0] + 12]
                for i, s in enumerate(subs):
                    if (b * 2 + i) % 8 in (1, 4):
                        continue
                    down = i == 0
                    order = strings if down else list(reversed(strings[2:]))
                    for k, n in enumerate(order):
                        score.note(s + k * spread, 1, n, (70 if down else 60) + rng.randint(-4, 4), sub * 2)
                if b % 2 == 0:
                    score.note(at, 2, key - 24 + root + (7 if b == 2 else 0), 86, beat)
            elif style == "halftime":
                # Bass and chords on every beat at the written tempo; the drums in half time below.
                score.note(at, 2, key - 24 + root + (7 if b == 3 else 0), 92 if b % 2 == 0 else 80, beat // 2)
                if b == 0:
                    for n in chord:
                        score.note(at, 1, n, 66, per_bar * beat)
            elif style == "kick13":
                # Fast, no eighths anywhere: bass on one and three, a chord a bar.
                if b % 2 == 0:
                    score.note(at, 2, key - 24 + root + (7 if b == 2 else 0), 96, 2 * beat)
                if b == 0:
                    for n in chord:
                        score.note(at, 1, n, 68, per_bar * beat)
            elif style == "oompah":
                if b % 2 == 0:
                    score.note(at, 2, key - 24 + root + (7 if b == 2 else 0), 90, beat)
                else:
                    for n in chord:
                        score.note(at, 1, n, 64, beat // 2)
            elif style in ("hymn", "quarters"):
                # Block chords on every beat, a little stronger on the first; the hymn's bass moves
                # on every beat too, the other's on one and three.
                if style == "hymn" or b % 2 == 0:
                    walk = [0, 4, 7, 5][b] if style == "hymn" else (7 if b == 2 else 0)
                    score.note(at, 2, key - 24 + root + walk, 84 if strong else 76, beat)
                for n in chord:
                    score.note(at, 1, n, 64 if strong else 58, beat)
            elif style == "polka":
                # Oom-pah in 2/4: the bass on each beat, root then fifth, the chord between.
                score.note(at, 2, key - 24 + root + (7 if b == 1 else 0), 96, sub)
                for n in chord:
                    score.note(at + sub, 1, n, 72, sub * 4 // 5)
            elif style == "clave":
                # 3+3+2: the bass and chords on eighths 0, 3 and 6 of every bar.
                if b == 0:
                    for k in (0, 3, 6):
                        score.note(start + k * sub, 2, bass, 100, sub * 2)
                        for n in chord:
                            score.note(start + k * sub, 1, n, 70, sub * 2)
            elif style == "shuffle":
                walk = [0, 4, 7, 9][b % 4]
                score.note(at, 2, key - 24 + root + walk, 92, beat * 2 // 3)
                for n in chord:
                    score.note(subs[1], 1, n, 56, beat // 3)
            else:  # rock
                for i, s in enumerate(subs):
                    score.note(s, 2, bass, 96 if i == 0 else 78, sub)
                if b % 2 == 0:
                    for n in chord:
                        score.note(at, 1, n, 72, 2 * beat)
            # Drums.
            if drums == "none" and piece.drums != "none":
                pass
            elif looks["half_time"]:  # the kick on the bar's first beat, the snare on its third
                if b in (0, 2):
                    score.note(at, DRUMS, KICK if b == 0 else SNARE, 104, sub)
                score.note(at, DRUMS, HAT, 70, sub)
            elif style == "jig":
                if drums == "folk":
                    score.note(at, DRUMS, LOW_TOM, 100 if strong else 88, sub)
                    score.note(at + sub, DRUMS, RIM, 40, sub)
                    score.note(at + 2 * sub, DRUMS, LOW_TOM, 60, sub)
                else:
                    score.note(at, DRUMS, KICK if b % 2 == 0 else SNARE, 100, sub)
                    for i in range(split):
                        score.note(at + i * sub, DRUMS, HAT, 80 if i == 0 else 50, sub)
            elif style == "waltz":
                score.note(at, DRUMS, KICK if b == 0 else SNARE, 96 if b == 0 else 60, sub)
                score.note(at, DRUMS, HAT, 60, sub)
            elif style == "ballad":
                if b % 2 == 0:
                    score.note(at, DRUMS, KICK, 90, sub)
                else:
                    score.note(at, DRUMS, SNARE if split == 2 else RIM, 80, sub)
                for i, s in enumerate(subs):
                    score.note(s, DRUMS, HAT if split == 2 else RIDE, 56 if i == 0 else 36, sub)
            elif style == "halftime":
                if b == 0 or (b == 1 and rng.random() < 0.5):
                    score.note(at + (sub if b == 1 else 0), DRUMS, KICK, 104, sub)
                if b == 2:
                    score.note(at, DRUMS, SNARE, 108, sub)
                for i, s in enumerate(subs):
                    score.note(s, DRUMS, HAT, 70 if i == 0 else 50, sub)
            elif style == "kick13":
                score.note(at, DRUMS, KICK if b % 2 == 0 else SNARE, 104, sub)
                score.note(at, DRUMS, HAT if b % 2 == 0 else OPEN_HAT, 66, sub)
            elif style == "polka":
                score.note(at, DRUMS, KICK, 96, sub)
                score.note(at + sub, DRUMS, SNARE, 70, sub)
            elif style in ("arp", "arp16", "eighths", "strum", "hymn", "quarters", "oompah"):
                pass  # never with drums
            elif style == "clave":
                if b == 0:
                    for k in (0, 3, 6):
                        score.note(start + k * sub, DRUMS, KICK, 100, sub)
                if b in (1, 3):
                    score.note(at, DRUMS, SNARE, 90, sub)
                for s in subs:
                    score.note(s, DRUMS, HAT, 60, sub)
            else:  # rock and shuffle
                score.note(at, DRUMS, KICK if b % 2 == 0 else SNARE, 104, sub)
                if style == "rock" and b == 2 and rng.random() < 0.5:
                    score.note(at + sub, DRUMS, KICK, 84, sub)
                for i, s in enumerate(subs):
                    score.note(s, DRUMS, RIDE if piece.swing else HAT, 76 if i == 0 else 54, sub)
            # Melody: a walk through the scale on the beat and, most of the time, its subdivisions;
            # a jig's long-short (quarter then eighth) now and then.
            if last_bar:
                score.note(at, 0, key + 12, 90, beat * per_bar)
                continue
            slots = list(subs)
            if style in ("ballad", "eighths", "strum"):
                slots = [at] if rng.random() < 0.7 else [at, subs[-1]]
            elif style in ("arp", "arp16"):
                # Long notes: one a beat, now and then a beat of rest.
                if b % 2 == 1 and rng.random() < 0.4:
                    continue
                slots = [at]
            elif style in ("halftime", "kick13"):
                slots = [at] if rng.random() < 0.75 else subs
            elif style in ("hymn", "quarters", "oompah"):
                slots = [at]
            elif style == "jig" and rng.random() < 0.3:
                slots = [at, at + 2 * sub]
            elif style == "clave":
                slots = [at] if rng.random() < 0.6 else subs
            for i, s in enumerate(slots):
                melody_pitch = max(0, min(13, melody_pitch + rng.choice([-2, -1, -1, 1, 1, 2, 0])))
                pitch = key + 12 + 12 * (melody_pitch // 7) + SCALE[melody_pitch % 7]
                length = (slots[i + 1] if i + 1 < len(slots) else at + beat) - s
                score.note(s, 0, pitch, (92 if strong else 82) if i == 0 else 66, length)
    return score.to_midi()


def main(argv):
    out = argv[1]
    os.makedirs(out, exist_ok=True)
    for piece in PIECES:
        write_piece(piece).save(os.path.join(out, piece.name + ".mid"))
        with open(os.path.join(out, piece.name + ".beat"), "w") as f:
            f.write(f"{piece.beat_ticks}\n")


if __name__ == "__main__":
    main(sys.argv)
