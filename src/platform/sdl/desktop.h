#pragma once
// Runs the program on the desktop: works in the executable's folder, opens SDL and GTK, and
// returns the exit status.
#include <functional>

int runDesktop(const std::function<void()>& program);
