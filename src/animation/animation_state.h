#pragma once
// The per-beat choices of look and colour, made when a beat begins.
#include <cstdint>

// One of -32, -16, 16, 32 rows: the size is drawn before the direction.
int32_t randomHueStep();
// Full variety (exactly 1) replaces the given painting and brush with random ones and jumps to a
// random hue; any other beat goes on from the hue where the previous one ended.
void chooseBeatLook(uint8_t fullVariety, uint8_t& paintingIndex, uint8_t& brushIndex);
// A beat starting in the dark half always reaches at least the pure hue; one starting in the light
// half darkens by up to 31 columns.
void chooseBeatShade();
