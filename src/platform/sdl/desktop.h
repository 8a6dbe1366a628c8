#pragma once
// Runs the program on the desktop: works in the executable's folder, opens SDL and GTK, and
// returns the exit status for main to return: the program's outcome (with its error's line on
// stderr), once the desktop is closed.
#include <functional>

#include "platform/outcome.h"

int runDesktop(const std::function<Outcome()>& program);
