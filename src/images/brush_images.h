#pragma once
// The seven 160 x 160 brushes: circle, square, star, ring, frame, triangle pattern, dot pattern.
#include <array>

#include "platform/graphics.h"
#include "schedule/beat_schedule.h"

constexpr int brushSize = 160;
extern std::array<ImagePtr, brushCount> brushImages;

// Draws the seven brushes; leaves the clear colour black for the rest of the run.
void makeBrushImages();
