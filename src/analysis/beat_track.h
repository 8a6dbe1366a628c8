#pragma once
// Beat placement by dynamic programming: the beats are the sequence of onset frames that
// collects the most onset strength while each gap stays close to the local beat period. Every
// frame remembers its best predecessor, so one pass forward and one back find the whole best
// sequence, and the period may change from frame to frame. Checks then correct the phase: beats
// sitting on swung eighths, or a third of a beat before the kick drum and the bass, are placed
// again, and beats on the off-beats where the kick drum and the bass play halfway between them
// move by half a period.
#include <span>
#include <vector>

// The beat frames, ascending, given the onset envelope, the same for the low bands alone (where
// the kick drum and the bass play) and the beat period (in frames) at each of their frames.
std::vector<int> placeBeats(std::span<const float> onset, std::span<const float> lowOnset,
                            std::span<const double> periodFrames);
