#pragma once
// Which of two grids is the beat: the placed beats or the grid halfway between them. In
// syncopated music (a 3+2+3 figure, chords pushed ahead of the beat) the notes between the beats
// can outnumber and outweigh those on them, and the beats settle there. What still marks the beat
// is where the music changes once a bar: the chord and the bass change on the first beat, so the
// largest change of sound in the bar's pattern falls on a beat.
#include <span>
#include <vector>

// The beat frames, each moved halfway to the next (the first also gets one half a gap before it,
// and the last one half a gap beyond it, where the envelope has them) where the bar's largest
// change of sound falls clearly halfway and the low bands' onsets do not hold the beats where
// they are: over the whole song, or over the stretch of a few bars around the beat. `soundChange` and `lowOnset` have
// a value per onset frame.
std::vector<int> beatsOnTheBarsChanges(std::span<const float> soundChange, std::span<const float> lowOnset,
                                       std::vector<int> beats);
