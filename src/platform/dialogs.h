#pragma once
// Modal dialogs. A termination signal closes an open dialog (cancelled) and keeps one from
// opening, and becomes a close request: the program then stops as it does on one.
#include <string>

// filter: groups "description:ext,ext" separated by ";". initialPath: start folder up to its last
// separator, pre-filled name after it. Returns the chosen full path, or "" when cancelled.
std::string requestFile(const std::string& title, const std::string& filter, bool save,
                        const std::string& initialPath);
// Message box captioned with appTitle(); information icon, or warning icon when serious.
void notify(const std::string& text, bool serious);
