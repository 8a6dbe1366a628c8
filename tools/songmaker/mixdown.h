// Renders a score into the finished stereo master: instruments, side-chain ducking, send
// effects, a high-pass on the sum, normalisation to a safe peak and a short fade at the end.
#pragma once

#include "score.h"
#include "stereo_buffer.h"

namespace songmaker {

// Peak of the master, below full scale so that lossy encoding leaves room before clipping.
inline constexpr float kMasterPeak = 0.84f;

StereoBuffer renderSong(const Score& score);

}  // namespace songmaker
