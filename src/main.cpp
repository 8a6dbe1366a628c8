#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/live_player.h"
#include "app/output_offsets.h"
#include "app/program.h"
#include "app/record_and_play.h"
#include "app/song_paths.h"
#include "app/song_playlist.h"
#include "export/export_command.h"
#include "platform/capture.h"
#include "platform/outcome.h"
#include "platform/playback_clock.h"
#include "platform/sdl/desktop.h"
#include "platform/window.h"

// Whether the beat recorder runs before playback is fixed when the program is built.
#ifndef KALVORA_PLAY_ONLY
#define KALVORA_PLAY_ONLY 1
#endif

int main(int argc, char** argv) {
  constexpr ProgramKind kind = KALVORA_PLAY_ONLY ? ProgramKind::player : ProgramKind::recorder;
  const char* const name = kind == ProgramKind::player ? "kalvora" : "kalvora-recorder";
  // An export is a run of its own, with options of its own (listed in the player's help).
  if (kind == ProgramKind::player) {
    if (auto status = runExportCommand(argc, argv)) return *status;
  }
  const ParsedCommandLine parsed = parseCommandLine(kind, std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "%s\n", parsed.error.c_str());
    return 2;
  }
  const CommandLine& options = parsed.options;
  if (options.help) {
    std::fputs(helpText(kind).c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::fputs(versionText(kind).c_str(), stdout);
    return 0;
  }
  // Both need SDL up (the audio driver lists the devices) but open no window of their own.
  if (options.listDevices) {
    return runDesktop([&] {
      std::string error;
      const std::vector<std::string> devices = captureDevices(error);
      if (devices.empty()) return Outcome::error(1, std::string(name) + ": " + error);
      for (const std::string& device : devices) std::printf("%s\n", device.c_str());
      return Outcome::goOn();
    });
  }
  if (options.listen) {
    return runDesktop([&] {
      if (options.fullscreen) setFullscreen(true);
      return playLive(options.listenDevice, options.offsetMs);
    });
  }
  // Songs are found from the current folder, before the program moves to its own.
  const SongList list = resolveSongs(options.songs);
  if (!list.error.empty()) {
    std::fprintf(stderr, "%s: %s\n", name, list.error.c_str());
    return 2;
  }

  // The recorder plays the song just recorded, not the bundled one.
  std::function<Outcome()> program = runProgram;
  if (kind == ProgramKind::recorder) {
    program = [&] { return recordAndPlay(list.songs.empty() ? std::string() : list.songs.front()); };
  } else if (!list.songs.empty()) {
    PlaylistOptions playlist;
    playlist.showNames = !options.noTitle;
    if (options.stay) playlist.end = PlaylistOptions::End::stay;
    if (options.repeat) playlist.end = PlaylistOptions::End::repeat;
    program = [&, playlist] { return playSongs(list.songs, playlist); };
  }
  // The picture keeps the user's offset for the output the music plays on, found once it opens.
  const std::optional<int32_t> offset = options.offsetGiven ? std::optional<int32_t>(options.offsetMs) : std::nullopt;
  setOffsetForDevice([offset](const std::string& device) { return chooseOutputOffset(device, offset); });
  return runDesktop([&] {
    if (options.fullscreen) setFullscreen(true);
    return program();
  });
}
