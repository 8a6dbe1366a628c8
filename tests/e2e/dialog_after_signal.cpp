// Raises SIGTERM (or SIGINT) on the desktop backend before any poll has looked at it, then asks
// for a message box ("box") or a file dialog ("file"). The program is to end at once with status
// 0, showing neither; status 3 says the dialog came back instead.
#include <signal.h>

#include <cstring>

#include "platform/dialogs.h"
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
    return Outcome::error(3);
  });
}
