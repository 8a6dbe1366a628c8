#pragma once
// The beat's octave, from the placed beats: the tempo path's periodicities alone look much the
// same for a fast rock beat whose eighths are lost (the snare halfway between half-speed beats)
// and a slow ballad's eighths (a chord on every other beat), so the level a listener taps is
// judged again from the onsets at the beats themselves. A faster level is the beat when it has
// onsets of its own on every beat, as strong halfway as on the beats; a slower one when every
// other beat is clearly weaker. The tempo prior decides between levels the onsets leave equal,
// but not where the beats are the music's fastest pulse and every other one of them is divided
// by the rest (a slow piece's even eighths): there the accents alone decide.
#include <cstddef>
#include <span>
#include <vector>

// 1 when the beats stand, 0.5 when the beat is twice as fast (the period halves), 2 when it is
// half as fast. `hopSeconds` is the time between onset frames. Fewer beats than `leastBeats` are
// too few to judge (1): a whole song has many, live mode judges from its first few.
double octaveFactor(std::span<const float> onset, std::span<const float> lowOnset, const std::vector<int>& beats,
                    double hopSeconds, size_t leastBeats = 8);
