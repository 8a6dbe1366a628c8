#include "app/program.h"
#include "export/export_command.h"
#include "platform/sdl/desktop.h"

// Whether the beat recorder runs before playback is fixed when the program is built.
#ifndef KALVORA_PLAY_ONLY
#define KALVORA_PLAY_ONLY 1
#endif

int main(int argc, char** argv) {
  if (auto status = runExportCommand(argc, argv)) return *status;
  return runDesktop([] { runProgram(KALVORA_PLAY_ONLY != 0); });
}
