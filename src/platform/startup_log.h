#pragma once
// Opt-in start-up timing: with KALVORA_STARTUP_LOG set (not "0"), the first time each moment is
// noted one line goes to stderr with the milliseconds since the process started and the wall
// clock, so that a launcher can also count the time before the program's own code ran.
void noteStartupMoment(const char* moment);
