#pragma once
// Reading the onset envelope at placed beats, as the checks on the beats' level, phase and tempo
// all do: beats are placed to a frame, so a beat's onset is looked for within a frame of it.
#include <span>

// The onset a beat carries: the largest within a frame of it, 0 outside the envelope.
double onsetAt(std::span<const float> onset, long frame);

// The median gap between consecutive beats, in frames; at least two beats.
double medianGap(std::span<const int> beats);
