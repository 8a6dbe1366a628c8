#pragma once
// Attacks: the moments where something clearly starts (a drum hit, a new note), picked from an
// onset strength curve. Counting them per beat tells a sparse passage from a dense one and finds
// drum fills.
#include <span>
#include <vector>

// Frame indices of the peaks of `strength` that stand out from their neighbourhood (a local
// maximum within about 35 ms that exceeds the local mean by half and the song's quiet floor),
// at least `minGapFrames` apart, ascending.
std::vector<size_t> findAttacks(std::span<const float> strength, size_t minGapFrames);
