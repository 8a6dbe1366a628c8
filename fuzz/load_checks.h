#pragma once
// What loading outside bytes must come to, shared by the fuzz targets and the test that replays
// their findings. Each check returns what went wrong, or "" when the load behaved.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/beat_script.h"
#include "platform/headless/headless_backend.h"
#include "audio/ogg_decode.h"

namespace loadchecks {

// The loader looks for the music at the script's path without its last 7 characters, plus ".ogg".
inline const char* const scriptName = "fuzz.script";
inline const char* const musicName = "fuzz.ogg";

// What one load left behind, for beatScriptFault: the schedule it returned when it returned.
inline std::string beatScriptFaultIn(const HeadlessBackend& backend, std::optional<int> status,
                                     const BeatSchedule& loaded, size_t size) {
  if (!backend.messages().empty() || !backend.fileRequests().empty()) return "a dialog with the music beside the script";
  if (status) {
    if (*status != -1) return "ended with status " + std::to_string(*status) + " instead of the read error";
    if (!backend.soundCalls().empty()) return "the music started after a read error";
  } else {
    if (backend.soundCalls().size() != 1) return "the music did not start once";
    if (loaded.size() > size / 7) return "more beats than the file holds records";
  }
  // Every element set aside is backed by a record in the file (a growing vector may double).
  const size_t room = 2 * (size / 7) + 16;
  if (loaded.capacity() > room) return "room for " + std::to_string(loaded.capacity()) + " beats set aside";
  return "";
}

// Loads the bytes as the beat script "fuzz.script" of the folder, whose music "fuzz.ogg" must be
// there. The load ends in the read error (status -1, the music not started) or in the schedule of
// exactly the records of the last block, and never sets aside more room than the file's records
// could fill.
inline std::string beatScriptFault(const std::string& folder, const uint8_t* data, size_t size) {
  const std::string scriptPath = folder + "/" + scriptName;
  std::FILE* file = std::fopen(scriptPath.c_str(), "wb");
  if (file == nullptr) return "cannot write the script";
  bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
  if (std::fclose(file) != 0 || !written) return "cannot write the script";

  HeadlessRun run;
  BeatSchedule loaded;
  std::optional<int> status = run.run([&] {
    LoadedScript script = loadScriptAndMusic(scriptPath);
    loaded = std::move(script.schedule);
    return script.outcome;
  });
  return beatScriptFaultIn(run.backend(), status, loaded, size);
}

// Nothing, or a mono or stereo sound with a rate, whole frames, and no more frames than bytes of
// this size can honestly hold.
inline std::string oggDecodeFault(const uint8_t* data, size_t size) {
  std::optional<Sound> sound = decodeOggVorbis(data, size);
  if (!sound) return "";
  if (sound->channels != 1 && sound->channels != 2) return "neither mono nor stereo";
  if (sound->rate <= 0) return "no rate";
  const size_t channels = static_cast<size_t>(sound->channels);
  if (sound->samples.size() % channels != 0) return "a frame cut in half";
  if (sound->samples.size() / channels > uint64_t{size} * 4096) return "more frames than the bytes can hold";
  return "";
}

}  // namespace loadchecks
