#pragma once
// The program's entry: start-up, recording (unless playOnly), playback, then the idle loop.
void runProgram(bool playOnly);
