#pragma once
// One beat of the music as a sequence of frames, and the state that carries from beat to beat.
#include <cstdint>

extern int32_t hueState[2];
extern int32_t shadeState[2];
extern float scaleState[2];
extern float rotationState[2];
extern float orbitState[2];

void initAnimationState();
// Animates one beat counted from beatStart; returns when its time is over, ends the program on
// Escape or a close request.
void animateBeat(uint8_t fullVariety, float duration, uint8_t paintingIndex, uint8_t brushIndex);
