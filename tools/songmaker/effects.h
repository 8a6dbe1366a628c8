// The two send effects: a plate-like reverb (Schroeder/Moorer network of damped combs and
// all-passes) and a tempo-locked ping-pong delay.
#pragma once

#include "stereo_buffer.h"

namespace songmaker {

// Replaces the buffer by its reverberated (wet only) version.
void applyReverb(StereoBuffer& buffer, float roomSize, float damping);

// Replaces the buffer by its echoes (wet only): `delayFrames` apart, alternating sides.
void applyPingPongDelay(StereoBuffer& buffer, int delayFrames, float feedback);

}  // namespace songmaker
