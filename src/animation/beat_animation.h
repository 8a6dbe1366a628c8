#pragma once
// One beat of the music as a sequence of frames, and the state that carries from beat to beat.
#include <cstdint>
#include <functional>

extern int32_t hueState[2];    // palette row at the beat's start, change over the beat
extern int32_t shadeState[2];  // palette column at the beat's start, change over the beat
extern float scaleState[2];
extern float rotationState[2];
extern float orbitState[2];    // [0] the angle of a ring's first copy, kept for the next bloom

// The millisecs time the current beat counts from: set by the player before each beat, read once
// when the beat begins.
extern int32_t beatStart;

void initAnimationState();
// Animates one beat counted from beatStart; returns when its time is over, ends the program on
// Escape or a close request. A painting index outside 0..4 or a duration of 0 or less returns at
// once without a frame; a brush index outside 0..6 paints frames without brush copies.
void animateBeat(uint8_t fullVariety, float duration, uint8_t paintingIndex, uint8_t brushIndex);

// Told of every frame a beat draws, with its progress t, before its veil; empty in the program.
extern std::function<void(float t)> beatFrameWatcher;
