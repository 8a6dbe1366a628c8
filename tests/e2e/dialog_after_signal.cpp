// Raises SIGTERM (or SIGINT) on the desktop backend before any poll has looked at it, then asks
// for a message box ("box") or a file dialog ("file"). Neither is to be shown, and the signal is
// to come back as a close request, on which the program ends with status 0; status 3 says it
// did not.
#include <signal.h>

#include <cstring>

#include "platform/dialogs.h"
#include "platform/input.h"
#include "platform/sdl/desktop.h"

int main(int argc, char** argv) {
  const bool file = argc > 1 && std::strcmp(argv[1], "file") == 0;
  const int signal = argc > 2 && std::strcmp(argv[2], "INT") == 0 ? SIGINT : SIGTERM;
  return runDesktop([&] {
    raise(signal);
    if (file) {
      requestFile("Datei laden", "Alle:*", false, "");
    } else {
      notify("Diese Meldung kommt nach dem Signal.", false);
    }
    return closeRequested() ? Outcome::quit() : Outcome::error(3);
  });
}
