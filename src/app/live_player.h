#pragma once
// The program shell for live mode: captures what the computer plays (or the named device) and
// paints it beat by beat until Escape or a close request (quit). No capture device: an error with
// one line for stderr and status 1, before any window opens.
#include <cstdint>
#include <string>

#include "platform/outcome.h"

// `offsetMs` shows every beat that much later (negative: earlier) than it is captured, for
// speakers that sound late.
Outcome playLive(const std::string& device, int32_t offsetMs);
