#pragma once
// The window every picture is made for and the pace of its frames: values that start-up makes
// for the whole run, and that the images, the animation and the program all use.
#include <cstdint>

#include "platform/clock.h"

constexpr int32_t screenSize = 640;   // side of the square window in pixels
extern float screenCenter;            // screenSize * 0.5, set by start-up
extern TimerPtr frameTimer;           // 60 Hz (16 ms) frame timer, made by start-up
