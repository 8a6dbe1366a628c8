#pragma once
// The folder the program was started from. The desktop moves into the executable's folder before
// the program runs, so that media/... resolves beside it; a file the user names relative to where
// they started (a log file in an environment variable) is found from the start folder instead.
#include <string>

// path made absolute from the start folder; an absolute or empty path as it is.
std::string fromStartFolder(const std::string& path);
// The file the environment variable names, from the start folder; empty when it is unset or empty.
std::string fileNamedBy(const char* variable);
