#pragma once
// Which of two grids is the beat: the placed beats or the grid halfway between them. In
// syncopated music (a 3+2+3 figure, chords pushed ahead of the beat) the notes between the beats
// can outnumber and outweigh those on them, and the beats settle there. What still marks the beat
// is where the music changes once a bar: the chord and the bass change on the first beat, so the
// largest change of sound in the bar's pattern falls on a beat.
#include <span>
#include <vector>

// The beat frames, or the frames halfway between them (and half a gap beyond the first and the
// last, where the envelope has them) when the bar's largest change of sound falls clearly halfway
// and the low bands' onsets do not hold the beats where they are. `soundChange` and `lowOnset` have
// a value per onset frame.
std::vector<int> beatsOnTheBarsChanges(std::span<const float> soundChange, std::span<const float> lowOnset,
                                       std::vector<int> beats);

// The beat frames, with every lasting stretch that sits a fraction of a beat off the rest of the
// song moved back onto it. Most of a song's beats fall alike in its pattern of onsets (the kick
// and the bass on the beat, a melody's eighths after it), so a stretch whose pattern around its
// beats is the song's pattern turned by a quarter, a third or half a beat has slipped there: where
// the beat's own notes are faint (noise, a telephone's band), a louder eighth can draw the beats
// for a while. Only where the beats stepped by that much against the tempo, `periodFrames`, at the
// stretch's ends. `onset` and `periodFrames` have a value per onset frame.
std::vector<int> beatsKeepingTheSongsPattern(std::span<const float> onset, std::span<const double> periodFrames,
                                             std::vector<int> beats);
