#include "platform/sdl/desktop.h"

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>

#include "platform/backend.h"
#include "platform/program_name.h"
#include "platform/sdl/sdl_backend.h"

namespace {
// The program resolves media/... from the folder that holds its executable, also when started
// through a link from elsewhere; its lines on the terminal carry the executable's own name.
void enterExecutableFolder() {
  char path[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return;
  path[n] = '\0';
  std::string folder(path);
  folder.erase(folder.find_last_of('/') + 1);
  setProgramName(std::string(path).substr(folder.size()));
  if (!folder.empty() && chdir(folder.c_str()) != 0) {
    std::fprintf(stderr, "%s: cannot change to %s\n", programName(), folder.c_str());
  }
}
}  // namespace

int runDesktop(const std::function<Outcome()>& program) {
  enterExecutableFolder();
  SdlBackend desktop;
  if (!desktop.start()) return 1;
  setBackend(&desktop);
  const Outcome outcome = program();
  setBackend(nullptr);
  // The desktop closes (sound, capture, window, SDL) as `desktop` goes, before main returns.
  return finishWith(outcome) & 0xFF;
}
