#pragma once
// Tunes in a given metre whose beats are known exactly, made at test time: a plucked melody on
// every subdivision of the beat (two to a beat in simple metre, three in compound), a bass note
// on the beat and a chord on the beat's last subdivision, as a jig's or a ballad's accompaniment
// plays them; louder on the first beat of a bar. No drums.
#include <vector>

// `beats` from beat 0 of a bar on; `beatsPerBar` beats to a bar, each split in `split`.
std::vector<float> danceTune(const std::vector<double>& beats, int beatsPerBar, int split, double seconds);

// A slow ballad's piano over `beats`, four to a bar: a bass note and a chord on every beat and a
// melody note on every beat and halfway to the next. No drums.
std::vector<float> balladTune(const std::vector<double>& beats, double seconds);

// A slow ballad over `beats` whose accompaniment runs in even eighths: an arpeggio over the chord,
// every note as strong as the next, the chord and its bass note changing every `beatsPerChord`
// beats, and a long melody note on every beat. Only the harmony and the melody tell the beat from
// the eighths. No drums.
std::vector<float> arpeggioBallad(const std::vector<double>& beats, int beatsPerChord, double seconds);

// Syncopated music over `beats`, four to a bar, in eighths: the bass and a chord on the first
// eighth, the fourth and the sixth (3 + 2 + 3), a melody note on every eighth off the beat. The
// chord changes every bar, on its first beat; more notes fall between the beats than on them.
std::vector<float> syncopatedTune(const std::vector<double>& beats, double seconds);

// Beats at `fromBpm` from 0.3 s on, and from the first beat after `changeAt` seconds at `toBpm`.
std::vector<double> beatsChangingAt(double fromBpm, double toBpm, double changeAt, double seconds);
