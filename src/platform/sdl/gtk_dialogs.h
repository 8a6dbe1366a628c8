#pragma once
// Modal GTK dialogs, made transient for the program's window (an X11 window id, 0 for none).
// GTK is started on the first dialog; without a display every dialog is cancelled.
#include <string>

// An open dialog accepts only an existing file; a save dialog asks before replacing one.
// Returns the chosen full path, or "" when cancelled.
std::string gtkRequestFile(const std::string& title, const std::string& filter, bool save,
                           const std::string& initialPath, unsigned long parentWindow);
// A message box with one OK button, the information icon or, when serious, the warning icon.
void gtkNotify(const std::string& caption, const std::string& text, bool serious,
               unsigned long parentWindow);
// True once SIGTERM or SIGINT came while a dialog was open: the dialog was closed at once, and
// the program is to stop without waiting for anything else (the backend makes it a close request).
bool gtkTerminationRequested();
