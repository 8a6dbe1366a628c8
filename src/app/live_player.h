#pragma once
// The program shell for live mode: captures what the computer plays (or the named device) and
// paints it beat by beat until Escape or a close request. No capture device: one line on stderr
// and status 1, before any window opens.
#include <cstdint>
#include <string>

// `offsetMs` shows every beat that much later (negative: earlier) than it is captured, for
// speakers that sound late.
void playLive(const std::string& device, int32_t offsetMs);
