#pragma once
// The seven 160 x 160 brushes: circle, square, star, ring, frame, triangle pattern, dot pattern.
#include <array>

#include "platform/canvas/canvas.h"
#include "platform/graphics.h"
#include "schedule/beat_schedule.h"

constexpr int brushSize = 160;
using BrushImages = std::array<ImagePtr, brushCount>;

// Draws the seven brushes on the canvas (at least brushSize square, its drawing state carried on
// from whatever was drawn before); leaves its clear colour black.
BrushImages makeBrushImages(Canvas& canvas);
