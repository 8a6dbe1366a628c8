#pragma once
// Bars: groups of four beats, the first of each (the downbeat) where the music leans hardest.
#include <cstddef>
#include <span>
#include <vector>

#include "analysis/beat_features.h"

constexpr size_t beatsPerBar = 4;

// Which beat (0 to 3) is the song's first downbeat: the phase whose beats carry the most accent
// over the whole song; the earliest on a tie.
size_t downbeatPhase(std::span<const BeatFeatures> beats);

// The first beat of every bar. Beats before the first downbeat (a pick-up) join the first bar,
// so the first bar starts at beat 0; a last bar may be short. Empty when there are no beats.
std::vector<size_t> barStarts(size_t beatCount, size_t phase);

// The mean of each bar's beats.
std::vector<BeatFeatures> describeBars(std::span<const BeatFeatures> beats, std::span<const size_t> starts);
