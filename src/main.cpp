#include <cstdio>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/program.h"
#include "app/song_paths.h"
#include "app/song_playlist.h"
#include "platform/sdl/desktop.h"
#include "platform/window.h"

// Whether the beat recorder runs before playback is fixed when the program is built.
#ifndef KALVORA_PLAY_ONLY
#define KALVORA_PLAY_ONLY 1
#endif

int main(int argc, char** argv) {
  constexpr ProgramKind kind = KALVORA_PLAY_ONLY ? ProgramKind::player : ProgramKind::recorder;
  const ParsedCommandLine parsed = parseCommandLine(kind, std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "%s\n", parsed.error.c_str());
    return 2;
  }
  if (parsed.options.help) {
    std::fputs(helpText(kind).c_str(), stdout);
    return 0;
  }
  if (parsed.options.version) {
    std::fputs(versionText(kind).c_str(), stdout);
    return 0;
  }
  // Full screen is asked for once the desktop is up, before the first window opens.
  const bool fullscreen = parsed.options.fullscreen;
  auto run = [fullscreen](auto body) {
    return runDesktop([&] {
      if (fullscreen) setFullscreen(true);
      body();
    });
  };
  if (parsed.options.songs.empty()) return run([] { runProgram(KALVORA_PLAY_ONLY != 0); });

  // Songs are found from the current folder, before the program moves to its own.
  const SongList list = resolveSongs(parsed.options.songs);
  if (!list.error.empty()) {
    std::fprintf(stderr, "%s: %s\n", kind == ProgramKind::player ? "kalvora" : "kalvora-recorder", list.error.c_str());
    return 2;
  }
  if (kind == ProgramKind::recorder) {
    if (list.songs.size() != 1) {
      std::fprintf(stderr, "kalvora-recorder: one song at a time can be recorded\n");
      return 2;
    }
    return run([&] { recordAndPlay(list.songs.front()); });
  }
  return run([&] { playSongs(list.songs); });
}
