#pragma once
// Runs the program on the desktop: works in the executable's folder, opens SDL and GTK, and
// returns the exit status.
#include <functional>
#include <string>
#include <vector>

int runDesktop(const std::function<void()>& program);

// The devices SDL can capture from, found with SDL's audio alone: no display, no window. Empty with
// `error` set when there are none.
std::vector<std::string> desktopCaptureDevices(std::string& error);
