#pragma once
// What the recorder shows below its help text while recording, so that the user sees each tap
// register: how many beats are recorded so far, and the last one's length and painting choice.
// Texts are German and plain ASCII, like the help text above them.
#include <string>
#include <vector>

#include "recorder/beat_recorder.h"

// The display's lines for that many recorded beats, the last of them last (nullptr: none yet).
std::vector<std::string> tapDisplayLines(size_t beatCount, const TBeatInfo* last);

// Draws the lines for the beats recorded so far over the previous ones and shows them at once,
// without waiting for a frame slot, so the next key is read as soon as it comes.
void showTapDisplay(const std::vector<TBeatInfo>& recordedBeats);
