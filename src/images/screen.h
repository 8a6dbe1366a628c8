#pragma once
// The window every picture is made for.
#include <cstdint>

constexpr int32_t screenSize = 640;                                  // side of the square window in pixels
constexpr float screenCenter = static_cast<float>(screenSize) * 0.5f;  // the window centre in both axes
