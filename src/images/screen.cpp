/*
 * Defines the frame timer at namespace scope, so it lives for the whole run.
 */
#include "images/screen.h"

float screenCenter = 0;
TimerPtr frameTimer;
