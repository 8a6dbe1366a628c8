#!/usr/bin/python3
"""Scores of our own for the beat evaluation, written as MIDI files: what the rendered game music
lacks. Jigs, slip jigs and slides (6/8, 9/8, 12/8, the beat a dotted quarter), waltzes, slow
ballads, fast rock, shuffles, pieces without drums, drums alone, abrupt and gradual tempo changes,
changes of metre, breaks, half-time bridges and rubato; slow pieces whose accompaniment runs in
even eighths or sixteenths (arpeggios, repeated chords, strumming), fast pieces in half time or
without eighths, polkas, hymns; and band music as pop, rock, funk, dance bands, folk players and
game tunes play it (BANDS: backbeats, sixteenth hats, two-beat, punk, drum and bass, swing, a
piano's left hand, a music box, a string quartet, a reel, a 6/8 march, a 12/8 blues, band ballads,
arrangements that change halfway); every note's time humanised a little.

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
                 bars=None, programs=None, options=None):
        self.name, self.style, self.bpm = name, style, bpm
        self.beats_per_bar, self.split = beats_per_bar, split
        self.drums, self.changes, self.humanise_ms = drums, changes, humanise_ms
        self.rubato, self.swing = rubato, swing
        # A band style's instruments (channel: program, or a list to choose from) and its choices
        # (say, its hi-hat's notes a beat, or which of its grooves it plays).
        self.programs, self.options = programs or {}, options or {}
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


# The band styles' instruments, channel by channel (0 the melody, 1 the chords, 2 the bass, 3 a
# fourth voice): General MIDI programs, or lists to choose from.
BAND_PROGRAMS = {
    "pop": {0: [73, 80, 54, 65, 11, 81], 1: [0, 4, 5, 24, 27], 2: [33, 34, 38]},
    "funk": {0: [61, 65, 56, 81], 1: [7, 28, 4], 2: [36, 37, 38]},
    "twobeat": {0: [40, 105, 22, 71], 1: [25, 21, 0], 2: [32, 33, 58]},
    "punk": {0: [30, 29, 81], 1: [30], 2: [33, 34]},
    "dnb": {0: [81, 80, 11, 54], 1: [89, 90, 91], 2: [38, 39]},
    "swing": {0: [65, 66, 56, 26], 1: [0, 4, 26], 2: [32]},
    "shuffle_ride": {0: [65, 27, 16, 56], 1: [0, 16, 17], 2: [32, 33]},
    "piano_lh": {0: 0, 1: 0, 2: 0},
    "music_box": {0: 10, 1: 10, 2: 10},
    # The cello plucked: bowed notes swell for 80 to 180 ms in these sounds, so the beat they are
    # written on would come long before it is heard.
    "quartet": {0: 40, 1: 40, 2: 45, 3: 41},
    "reel": {0: 40, 1: [24, 25], 2: [32, 24]},
    "march": {0: [56, 60, 72], 1: [61, 57], 2: 58},
    "blues": {0: [27, 29, 65, 26], 1: [0, 16, 17], 2: [32, 33]},
    "pop_ballad": {0: [73, 54, 65, 71], 1: [0, 4, 5], 2: [33, 32]},
}
ROCK = {0: [29, 30, 81], 1: [29, 30], 2: [33, 34]}
POLKA = {0: [21, 71, 56], 1: [21], 2: [58]}
CHASE = {0: [80], 1: [81, 80], 2: [38, 39], 3: [80]}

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
    # Band music of the kinds real pop, rock, dance, folk and game music plays and the pieces above
    # mostly do not (the styles in BANDS). The beat is the written one at the level a listener
    # taps: the quarter in 4/4 and 2/4, the dotted quarter in 6/8 and 12/8. Backbeat pop and rock
    # with even eighths on the hi-hat and in the bass (the level a tracker doubles):
    Piece("pop_92", "pop", 92, 4, 2, options={"comp": "held"}),
    Piece("rock_96", "pop", 96, 4, 2, options={"comp": "guitar8"}, programs=ROCK),
    Piece("pop_100_piano", "pop", 100, 4, 2, options={"comp": "piano8"}),
    Piece("rock_108", "pop", 108, 4, 2, options={"comp": "guitar8", "octave_bass": True}, programs=ROCK),
    Piece("pop_114", "pop", 114, 4, 2, chord_beats=2, options={"comp": "held"}),
    Piece("rock_118", "pop", 118, 4, 2, options={"comp": "guitar8"}, programs=ROCK, humanise_ms=10),
    # Funk: sixteenth hats, a syncopated kick and bass, played tight.
    Piece("funk_88", "funk", 88, 4, 2, options={"groove": 0}, humanise_ms=8),
    Piece("funk_90", "funk", 90, 4, 2, options={"groove": 2}, humanise_ms=8),
    Piece("funk_92", "funk", 92, 4, 2, options={"groove": 1}, humanise_ms=8),
    Piece("funk_96", "funk", 96, 4, 2, options={"groove": 2}, humanise_ms=8),
    Piece("funk_104", "funk", 104, 4, 2, options={"groove": 1}, humanise_ms=8),
    # Fast two-beat (bass on one and three, snare and chords on two and four): a polka band in
    # 2/4, country bands, a game's chase tune with a square-wave arpeggio (played by a machine,
    # so hardly humanised), and a dance speeding up across the whole piece.
    Piece("polka_172", "twobeat", 172, 2, 2, programs=POLKA),
    Piece("twobeat_184", "twobeat", 184, 4, 2),
    Piece("chase_196", "twobeat", 196, 4, 2, options={"arp": True}, programs=CHASE, humanise_ms=3),
    Piece("twobeat_208", "twobeat", 208, 4, 2),
    Piece("accel_twobeat_104_168", "twobeat", 104, 4, 2, bars=40, changes=[(0, 168, 40)]),
    # Fast punk, power chords in eighths.
    Piece("punk_176", "punk", 176, 4, 2, humanise_ms=8),
    Piece("punk_184", "punk", 184, 4, 2, humanise_ms=8),
    Piece("punk_190", "punk", 190, 4, 2, humanise_ms=8),
    Piece("punk_200", "punk", 200, 4, 2, humanise_ms=8),
    # Drum and bass, counted as it is written at 170 to 174 (where the snare falls on three
    # alone, the half-time feel, a listener may well tap half that; the convention is the
    # written tempo).
    Piece("dnb_170", "dnb", 170, 4, 2, humanise_ms=4),
    Piece("dnb_halftime_170", "dnb", 170, 4, 2, options={"half": True}, humanise_ms=4),
    Piece("dnb_halftime_174", "dnb", 174, 4, 2, options={"half": True}, humanise_ms=4),
    # Shuffles and swing with the ride in triplets, the beat the quarter.
    Piece("shuffle_104_ride", "shuffle_ride", 104, 4, 2, humanise_ms=14),
    Piece("swing_116", "swing", 116, 4, 2, humanise_ms=14),
    Piece("swing_120", "swing", 120, 4, 2, humanise_ms=14),
    Piece("shuffle_126_blues", "shuffle_ride", 126, 4, 2, humanise_ms=12),
    # Without drums: a piano with its left hand in eighths, a music box (mechanical, so hardly
    # humanised), a string quartet, a fiddle's reel (a reel is counted in half notes, two to its
    # bar of 2/2, four notes to each: written here as quarters with the tune in sixteenths).
    Piece("piano_lh8_100", "piano_lh", 100, 4, 2, drums="none", humanise_ms=14),
    Piece("piano_lh8_104", "piano_lh", 104, 4, 2, drums="none", humanise_ms=14),
    Piece("musicbox_104", "music_box", 104, 4, 2, drums="none", humanise_ms=3),
    Piece("musicbox_112", "music_box", 112, 4, 2, drums="none", humanise_ms=3),
    Piece("quartet_96", "quartet", 96, 4, 2, drums="none", humanise_ms=16),
    Piece("quartet_112", "quartet", 112, 4, 2, drums="none", humanise_ms=16),
    Piece("reel_fiddle_112", "reel", 112, 4, 2, drums="none", humanise_ms=10),
    Piece("reel_fiddle_116", "reel", 116, 4, 2, drums="none", humanise_ms=10),
    # A 6/8 march and a slow 12/8 blues, the beat a dotted quarter.
    Piece("march68_112", "march", 112, 2, 3, humanise_ms=10),
    Piece("march68_116", "march", 116, 2, 3, humanise_ms=10),
    Piece("blues12_8_56", "blues", 56, 4, 3, humanise_ms=16),
    Piece("blues12_8_60", "blues", 60, 4, 3, humanise_ms=16),
    # Pop ballads with the band, ending in a ritardando over four bars.
    Piece("ritballad_band_66", "pop_ballad", 66, 4, 2, bars=18, changes=[(14, 42, 4)], humanise_ms=16),
    Piece("ritballad_band_72", "pop_ballad", 72, 4, 2, bars=20, changes=[(16, 46, 4)], humanise_ms=16),
    # The arrangement changing halfway: the drums drop out, two bars' break, the hi-hat from
    # eighths to sixteenths, two bars of drums alone.
    Piece("pop_106_drumsout", "pop", 106, 4, 2, bars=32, options={"comp": "piano8"},
          sections=[(16, {"drums": "none"})]),
    Piece("rock_100_break2", "pop", 100, 4, 2, bars=30, options={"comp": "guitar8"}, programs=ROCK,
          sections=[(14, {"break": True}), (15, {"break": True})]),
    Piece("pop_110_hats16", "pop", 110, 4, 2, bars=32, options={"comp": "held"},
          sections=[(16, {"hats": 16})]),
    Piece("funk_98_drumbreak", "funk", 98, 4, 2, bars=28, options={"groove": 0}, humanise_ms=8,
          sections=[(14, {"only_drums": True}), (16, {"only_drums": False})]),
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
        for channel, program in sorted((piece.programs or BAND_PROGRAMS.get(piece.style, {})).items()):
            programs[channel] = rng.choice(program) if isinstance(program, list) else program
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


# Band styles: what pop, rock, funk, dance bands, folk players and game tunes play on each beat,
# the drums included. Each takes one beat and returns the melody's slots in it (ticks).
CRASH, PEDAL_HAT = 49, 44


class BandBeat:
    """One beat of a band style: where it is, the bar's looks and the harmony sounding."""

    def __init__(self, **fields):
        self.__dict__.update(fields)
        self.options = self.piece.options
        self.sixteenth = self.beat // 4
        self.drums_on = self.looks["drums"] != "none"
        self.only_drums = self.looks.get("only_drums", False)
        self.bass = self.key - 24 + self.root

    def note(self, tick, channel, note, velocity, length):
        if self.only_drums and channel != DRUMS:
            return
        self.score.note(tick, channel, note, velocity, length)

    def at16(self, positions):
        """The ticks in this beat of a bar's sixteenths (0 to 4 * beats - 1) from a groove."""
        return [self.at + (p % 4) * self.sixteenth for p in positions if p // 4 == self.b]

    def swung(self):
        """The beat and its swung eighth, two thirds on."""
        return [self.at, self.at + self.beat * 2 // 3]

    def slots(self, slots):
        return [] if self.only_drums else slots


def backbeat(x, hats=None, kick_and=True, ride=False):
    """Kick on one and three, snare on two and four, the hi-hat in eighths or sixteenths; a crash
    at each eight-bar phrase and an open hat closing every fourth bar."""
    if not x.drums_on:
        return
    hats = hats or x.looks.get("hats", x.options.get("hats", 8))
    if x.b % 2 == 0:
        x.note(x.at, DRUMS, KICK, 104 if x.b == 0 else 96, x.sub)
        if kick_and and x.b == 2 and x.rng.random() < 0.5:
            x.note(x.at + x.sub, DRUMS, KICK, 84, x.sub)
    else:
        x.note(x.at, DRUMS, SNARE, 106, x.sub)
    if x.b == 0 and x.bar % 8 == 0:
        x.note(x.at, DRUMS, CRASH, 92, 4 * x.beat)
    per_beat = hats // 4
    for i in range(per_beat):
        tick = x.at + i * x.beat // per_beat
        last = x.b == x.per_bar - 1 and i == per_beat - 1
        if last and x.bar % 4 == 3 and not ride:
            x.note(tick, DRUMS, OPEN_HAT, 70, x.beat // per_beat)
            continue
        on_eighth = i * 2 % per_beat == 0
        velocity = 80 if i == 0 else 60 if on_eighth else 42
        x.note(tick, DRUMS, RIDE if ride else HAT, velocity + x.rng.randint(-4, 4), x.beat // per_beat)


def pop(x):
    """Backbeat pop and rock: the bass in even eighths, the chords as the options say (held, a
    piano's or a guitar's eighths), the hi-hat in eighths (or sixteenths from a section on)."""
    comp = x.options.get("comp", "held")
    for i in range(2):
        x.note(x.at + i * x.sub, 2, x.bass + (12 if x.options.get("octave_bass") and i == 1 else 0),
               98 if i == 0 else 82, x.sub)
    if comp == "held" and x.b % 2 == 0:
        for n in x.chord:
            x.note(x.at, 1, n, 70, 2 * x.beat)
    elif comp in ("piano8", "guitar8"):
        notes = x.chord if comp == "piano8" else [x.key - 12 + x.root, x.key - 5 + x.root, x.key + x.root]
        for i in range(2):
            for n in notes:
                x.note(x.at + i * x.sub, 1, n, (74 if i == 0 else 60) + x.rng.randint(-3, 3), x.sub)
    backbeat(x)
    if x.rng.random() < 0.55:
        return x.slots([x.at])
    return x.slots([x.at, x.at + x.sub])


# Funk grooves over a 4/4 bar in sixteenths: the kick, the bass (sixteenth, semitones above the
# root) and the chord stabs; the snare on two and four.
GROOVES = [
    {"kick": [0, 3, 6, 10], "bass": [(0, 0), (3, 0), (6, 12), (8, 7), (10, 0), (11, 3), (14, 12)],
     "stabs": [2, 6, 10, 13]},
    {"kick": [0, 7, 10], "bass": [(0, 0), (2, 12), (7, 0), (10, 7), (11, 10), (13, 12), (15, 0)],
     "stabs": [1, 6, 9, 14]},
    {"kick": [0, 2, 9, 11], "bass": [(0, 0), (2, 0), (5, 12), (9, 7), (11, 0), (14, 10)],
     "stabs": [3, 6, 11, 14]},
]


def funk(x):
    """Sixteenth-note hi-hat (accents on the eighths), a syncopated kick and bass, ghost notes on
    the snare, short chord stabs between the beats."""
    groove = GROOVES[x.options.get("groove", 0)]
    for p, step in groove["bass"]:
        if p // 4 == x.b:
            x.note(x.at + p % 4 * x.sixteenth, 2, x.bass + step, 100 if p % 4 == 0 else 86,
                   x.sixteenth * 3 // 2)
    for tick in x.at16(groove["stabs"]):
        for n in x.chord:
            x.note(tick, 1, n + 12, 68 + x.rng.randint(-4, 4), x.sixteenth // 2)
    if x.drums_on:
        for tick in x.at16(groove["kick"]):
            x.note(tick, DRUMS, KICK, 102, x.sixteenth)
        if x.b % 2 == 1:
            x.note(x.at, DRUMS, SNARE, 108, x.sixteenth)
        for i in range(1, 4):
            if x.rng.random() < 0.2:
                x.note(x.at + i * x.sixteenth, DRUMS, SNARE, 34, x.sixteenth)
        for i in range(4):
            velocity = 82 if i == 0 else 64 if i == 2 else 40
            open_hat = x.b == x.per_bar - 1 and i == 2 and x.bar % 2 == 1
            x.note(x.at + i * x.sixteenth, DRUMS, OPEN_HAT if open_hat else HAT,
                   velocity + x.rng.randint(-5, 5), x.sixteenth)
    r = x.rng.random()
    if r < 0.35:
        return x.slots([x.at])
    if r < 0.55:
        return x.slots([x.at + 2 * x.sixteenth])
    if r < 0.8:
        return x.slots([x.at + 3 * x.sixteenth])
    return []


def twobeat(x):
    """Boom-chick: the bass on one and three (root, then fifth), the chords and the snare on two
    and four, the fiddle or lead in eighths. With the option "arp" (a game's chase tune) a
    square-wave arpeggio runs in sixteenths above."""
    count = x.bar * x.per_bar + x.b
    if count % 2 == 0:
        x.note(x.at, 2, x.bass + (7 if count % 4 == 2 else 0), 100, x.beat * 3 // 4)
        if x.drums_on:
            x.note(x.at, DRUMS, KICK, 92, x.sub)
    else:
        for n in x.chord:
            x.note(x.at, 1, n, 72 + x.rng.randint(-3, 3), x.beat // 2)
        if x.drums_on:
            x.note(x.at, DRUMS, SNARE, 100, x.sub)
    if x.drums_on:
        for i in range(2):
            x.note(x.at + i * x.sub, DRUMS, HAT, 64 if i == 0 else 44, x.sub)
    if x.options.get("arp"):
        pattern = x.chord + [x.chord[0] + 12]
        for i in range(4):
            x.note(x.at + i * x.sixteenth, 3, pattern[i] + 12, 50, x.sixteenth)
    if x.options.get("arp") or x.rng.random() < 0.7:
        return x.slots([x.at, x.at + x.sub])
    return x.slots([x.at])


def punk(x):
    """Fast punk: a distorted power chord on every eighth (all downstrokes), the bass in eighths,
    kick on one and three, snare on two and four, a crash-ride in eighths."""
    power = [x.key - 12 + x.root, x.key - 5 + x.root, x.key + x.root]
    for i in range(2):
        for n in power:
            x.note(x.at + i * x.sub, 1, n, (92 if i == 0 else 84) + x.rng.randint(-3, 3), x.sub)
        x.note(x.at + i * x.sub, 2, x.bass, 96 if i == 0 else 86, x.sub)
    backbeat(x, ride=True)
    return x.slots([x.at] if x.rng.random() < 0.6 else [x.at, x.at + x.sub])


def dnb(x):
    """Drum and bass at 170: the two-step (kick on one and on the and of three, snare on two and
    four) or, with the option "half", the half-time feel (snare on three alone); sixteenth hats, a
    sub bass with the kick, a pad held through the bar."""
    half = x.options.get("half", False)
    kicks = [0, 7, 11] if half else [0, 10]
    snares = [8] if half else [4, 12]
    if x.drums_on:
        for tick in x.at16(kicks):
            x.note(tick, DRUMS, KICK, 106, x.sixteenth)
        for tick in x.at16(snares):
            x.note(tick, DRUMS, SNARE, 112, x.sixteenth)
        for tick in x.at16([7, 15] if not half else [14]):
            if x.rng.random() < 0.4:
                x.note(tick, DRUMS, SNARE, 40, x.sixteenth)
        for i in range(4):
            x.note(x.at + i * x.sixteenth, DRUMS, HAT, (72 if i % 2 == 0 else 46) + x.rng.randint(-4, 4),
                   x.sixteenth)
    for p, tick in zip(kicks, x.at16(kicks)):
        nxt = ([k for k in kicks if k > p] + [16])[0]
        x.note(tick, 2, x.bass - (12 if x.bass > 40 else 0), 104, (nxt - p) * x.sixteenth)
    if x.b == 0:
        for n in x.chord:
            x.note(x.at, 1, n, 54, x.per_bar * x.beat)
    if x.b % 2 == 0 and x.rng.random() < 0.7:
        return x.slots([x.at])
    return []


def swing(x):
    """A jazz swing: the ride's "ding, ding-a" (the skip note a triplet before two and four's
    following beats), the hi-hat's foot on two and four, a walking bass in quarters, the piano
    comping now and then, the melody in swung eighths."""
    on, skip = x.swung()
    walk = [0, x.rng.choice([2, 4]), 7, x.rng.choice([9, 11, -1])][x.b % 4]
    x.note(on, 2, x.bass + walk, 92 if x.b % 2 == 0 else 84, x.beat * 9 // 10)
    if x.rng.random() < 0.35:
        for n in x.chord:
            x.note(x.rng.choice([on, skip]), 1, n, 58, x.beat // 3)
    if x.drums_on:
        x.note(on, DRUMS, RIDE, 84 if x.b % 2 == 1 else 74, x.sub)
        if x.b % 2 == 1:
            x.note(skip, DRUMS, RIDE, 56, x.sub)
            x.note(on, DRUMS, PEDAL_HAT, 70, x.sub)
        x.note(on, DRUMS, KICK, 36, x.sub)  # feathered
        if x.rng.random() < 0.15:
            x.note(skip, DRUMS, SNARE, 48, x.sub)
    return x.slots([on, skip] if x.rng.random() < 0.65 else [on])


def shuffle_ride(x):
    """A shuffle: the ride on the first and last triplet of every beat, kick on one and three,
    snare on two and four, a boogie bass and the chords on the swung eighths."""
    on, skip = x.swung()
    walk = [0, 4, 7, 9][x.b % 4]
    x.note(on, 2, x.bass + walk, 96, x.beat * 2 // 3)
    x.note(skip, 2, x.bass + walk, 80, x.beat // 3)
    for n in x.chord:
        x.note(skip, 1, n, 60, x.beat // 3)
    if x.drums_on:
        x.note(on, DRUMS, KICK if x.b % 2 == 0 else SNARE, 104, x.sub)
        x.note(on, DRUMS, RIDE, 80, x.sub)
        x.note(skip, DRUMS, RIDE, 58, x.sub)
    return x.slots([on, skip] if x.rng.random() < 0.5 else [on])


def piano_lh(x):
    """A pianist alone: the left hand in even eighths (root, fifth, octave, fifth), the right
    hand's chord on one and three under the melody."""
    low = x.bass + 12 if x.bass < 43 else x.bass
    pattern = [0, 7, 12, 7]
    for i in range(2):
        step = pattern[(x.b % 2) * 2 + i]
        x.note(x.at + i * x.sub, 2, low + step, (74 if i == 0 else 58) + x.rng.randint(-3, 3), x.sub)
    if x.b % 2 == 0:
        for n in x.chord:
            x.note(x.at, 1, n, 56, x.beat)
    return x.slots([x.at] if x.rng.random() < 0.55 else [x.at, x.at + x.sub])


def music_box(x):
    """A music box: a high arpeggio in eighths, a low note on one and three, the tune on the
    beats; every pin where the cylinder puts it."""
    pattern = x.chord + [x.chord[0] + 12]
    for i in range(2):
        x.note(x.at + i * x.sub, 1, pattern[(x.b * 2 + i) % 4] + 12, 60, x.sub)
    if x.b % 2 == 0:
        x.note(x.at, 2, x.bass + 24, 72, x.beat)
    return x.slots([x.at] if x.rng.random() < 0.6 else [x.at, x.at + x.sub])


def quartet(x):
    """A string quartet: the cello plucked in quarters (root, root, fifth, root), the viola's repeated
    eighths on the third, the second violin holding the fifth over two beats, the first violin's
    tune."""
    x.note(x.at, 2, x.bass + (7 if x.b == 2 else 0), 86, x.beat * 4 // 5)
    third = x.chord[1] - 12
    for i in range(2):
        x.note(x.at + i * x.sub, 3, third, 60 if i == 0 else 52, x.sub * 9 // 10)
    if x.b % 2 == 0:
        x.note(x.at, 1, x.chord[2], 58, 2 * x.beat)
    return x.slots([x.at] if x.rng.random() < 0.5 else [x.at, x.at + x.sub])


def reel(x):
    """A reel played on a fiddle: four notes to the beat (the reel's half note, written here as a
    quarter); the guitar's bass on the beat, its chord on the off-beat eighth."""
    x.note(x.at, 2, x.bass + (7 if x.b % 2 == 1 else 0), 88, x.sub)
    for n in x.chord:
        x.note(x.at + x.sub, 1, n - 12, 62, x.sub * 4 // 5)
    return x.slots([x.at + i * x.sixteenth for i in range(4)])


def march(x):
    """A 6/8 march: the bass drum on every beat, the snare long-short (first and third eighth),
    the cymbal on the bar, the tuba on the beat (root and fifth in turn), the band's chord on the
    third eighth, the tune long-short."""
    x.note(x.at, 2, x.bass + (7 if x.b % 2 == 1 else 0), 98, 2 * x.sub)
    for n in x.chord:
        x.note(x.at + 2 * x.sub, 1, n, 66, x.sub)
    if x.drums_on:
        x.note(x.at, DRUMS, KICK, 100, x.sub)
        x.note(x.at, DRUMS, SNARE, 86, x.sub)
        x.note(x.at + 2 * x.sub, DRUMS, SNARE, 62, x.sub)
        if x.b == 0:
            x.note(x.at, DRUMS, CRASH, 66, x.beat)
    r = x.rng.random()
    return x.slots([x.at, x.at + 2 * x.sub] if r < 0.55 else [x.at] if r < 0.8
                   else [x.at + i * x.sub for i in range(3)])


def blues(x):
    """A slow 12/8 blues: the piano's chord on every triplet eighth, the bass on the beat and its
    last eighth, kick on one and three, snare on two and four, the hi-hat in triplets; the guitar
    answering in long notes."""
    for i in range(3):
        for n in x.chord:
            x.note(x.at + i * x.sub, 1, n, (64 if i == 0 else 46) + x.rng.randint(-3, 3), x.sub)
    walk = [0, 4, 7, 9][x.b % 4]
    x.note(x.at, 2, x.bass + walk, 94, 2 * x.sub)
    x.note(x.at + 2 * x.sub, 2, x.bass + walk, 76, x.sub)
    if x.drums_on:
        x.note(x.at, DRUMS, KICK if x.b % 2 == 0 else SNARE, 100, x.sub)
        for i in range(3):
            x.note(x.at + i * x.sub, DRUMS, HAT, 70 if i == 0 else 46, x.sub)
    r = x.rng.random()
    return x.slots([x.at] if r < 0.5 else [x.at, x.at + 2 * x.sub] if r < 0.8 else [])


def pop_ballad(x):
    """A pop ballad with the band: the piano's chord in soft eighths, the bass in half notes, kick
    on one and on the and of three, the cross-stick on two and four, the hi-hat in eighths."""
    for i in range(2):
        for n in x.chord:
            x.note(x.at + i * x.sub, 1, n, (62 if i == 0 else 50) + x.rng.randint(-3, 3), x.sub)
    if x.b % 2 == 0:
        x.note(x.at, 2, x.bass, 90, 2 * x.beat)
    if x.drums_on:
        if x.b == 0:
            x.note(x.at, DRUMS, KICK, 96, x.sub)
        if x.b == 2:
            x.note(x.at + x.sub, DRUMS, KICK, 84, x.sub)
        if x.b % 2 == 1:
            x.note(x.at, DRUMS, RIM, 90, x.sub)
        for i in range(2):
            x.note(x.at + i * x.sub, DRUMS, HAT, 60 if i == 0 else 40, x.sub)
    return x.slots([x.at] if x.rng.random() < 0.7 else [x.at, x.at + x.sub])


BANDS = {"pop": pop, "funk": funk, "twobeat": twobeat, "punk": punk, "dnb": dnb, "swing": swing,
         "shuffle_ride": shuffle_ride, "piano_lh": piano_lh, "music_box": music_box,
         "quartet": quartet, "reel": reel, "march": march, "blues": blues, "pop_ballad": pop_ballad}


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
            if style in BANDS:  # the whole band, drums and the melody's slots too
                band_slots = BANDS[style](BandBeat(
                    score=score, piece=piece, rng=rng, looks=looks, key=key, root=root, minor=minor,
                    chord=chord, at=at, b=b, per_bar=per_bar, beat=beat, sub=sub, bar=bar))
            elif style == "waltz":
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
            elif style in BANDS:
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
            elif style in BANDS:
                slots = band_slots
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
