#include <string_view>

#include "app/program.h"
#include "platform/sdl/desktop.h"
#include "platform/window.h"

// Whether the beat recorder runs before playback is fixed when the program is built.
#ifndef KALVORA_PLAY_ONLY
#define KALVORA_PLAY_ONLY 1
#endif

int main(int argc, char** argv) {
  bool fullscreen = false;
  for (int i = 1; i < argc; ++i) fullscreen = fullscreen || std::string_view(argv[i]) == "--fullscreen";
  return runDesktop([fullscreen] {
    if (fullscreen) setFullscreen(true);
    runProgram(KALVORA_PLAY_ONLY != 0);
  });
}
