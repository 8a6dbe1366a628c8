#pragma once
// KALVORA_SYNC_MARK=1 shows the first frame of every beat all white, so that a recording of the
// screen and the sound together shows when each beat reached the screen (the paintings ease in,
// so a beat's start cannot be seen in them). Nothing else changes. The switch is read once.
bool syncMarksOn();
// Sets the switch instead of the environment (tests).
void setSyncMarks(bool on);
// Marks the next frame when the switch is on; called right before a beat's first frame.
void markBeatStart();
// Takes back a mark its beat did not use (a beat that drew no frame).
void endBeatMark();
