#pragma once
// The look of a beat that carries from one beat to the next: where on the colour wheel it starts
// and how far it glides, and how dark or light it starts and how far it goes.
#include <cstdint>

struct HueState {
  int32_t row = 0;   // palette row at the beat's start
  int32_t step = 0;  // rows the colour moves over the beat
};

struct ShadeState {
  int32_t column = 0;  // palette column at the beat's start
  int32_t change = 0;  // columns the colour moves over the beat
};

// One of -32, -16, 16, 32 rows: the size is drawn before the direction.
int32_t randomHueStep();
// A random row and a random step: the colour the animation starts with.
HueState initialHue();
// Full variety (exactly 1) replaces the given painting and brush with random ones and jumps to a
// random hue; any other beat goes on from the hue where the previous one ended.
void chooseBeatLook(uint8_t fullVariety, uint8_t& paintingIndex, uint8_t& brushIndex, HueState& hue);
// A beat starting in the dark half always reaches at least the pure hue; one starting in the light
// half darkens by up to 31 columns.
ShadeState chooseBeatShade();
