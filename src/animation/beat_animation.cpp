// Placeholder until the beat animation is built.
#include "animation/beat_animation.h"

int32_t hueState[2];
int32_t shadeState[2];
float scaleState[2];
float rotationState[2];
float orbitState[2];

void initAnimationState() {}
void animateBeat(uint8_t, float, uint8_t, uint8_t) {}
