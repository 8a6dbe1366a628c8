#pragma once
// Modal dialogs and ending the program.
#include <string>

// filter: groups "description:ext,ext" separated by ";". initialPath: start folder up to its last
// separator, pre-filled name after it. Returns the chosen full path, or "" when cancelled.
std::string requestFile(const std::string& title, const std::string& filter, bool save,
                        const std::string& initialPath);
// Message box captioned with appTitle(); information icon, or warning icon when serious.
void notify(const std::string& text, bool serious);
// Ends the program at once with exit status 0.
[[noreturn]] void endProgram();
// Ends the program at once with the given exit status (-1 for a read error).
[[noreturn]] void endProgramWithStatus(int status);
