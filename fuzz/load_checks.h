#pragma once
// What loading outside bytes must come to, shared by the fuzz targets and the test that replays
// their findings. Each check returns what went wrong, or "" when the load behaved.
#include <algorithm>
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

// What one load left behind, for beatScriptFault.
inline std::string beatScriptFaultIn(const HeadlessBackend& backend, std::optional<int> status, size_t size) {
  if (!backend.messages().empty() || !backend.fileRequests().empty()) return "a dialog with the music beside the script";
  const size_t records = beatDurations.size();
  if (beatVariety.size() != records || beatPaintings.size() != records || beatBrushes.size() != records) {
    return "beat arrays of different lengths";
  }
  if (status) {
    if (*status != -1) return "ended with status " + std::to_string(*status) + " instead of the read error";
    if (!backend.soundCalls().empty()) return "the music started after a read error";
  } else {
    if (static_cast<int64_t>(records) != std::max<int32_t>(beatCount, 0)) return "beatCount does not match the arrays";
    if (backend.soundCalls().size() != 1) return "the music did not start once";
  }
  // Every element set aside is backed by a record in the file (a growing vector may double).
  const size_t room = 2 * (size / 7) + 16;
  for (size_t capacity : {beatVariety.capacity(), beatDurations.capacity(), beatPaintings.capacity(),
                          beatBrushes.capacity()}) {
    if (capacity > room) return "room for " + std::to_string(capacity) + " beats set aside";
  }
  return "";
}

// Empty beat arrays that hold no memory: the room a load sets aside is then its own, and arrays
// left allocated between inputs would make libFuzzer look for leaks after every one.
inline void forgetBeats() {
  // Moving empty vectors in frees the storage; "= {}" would assign from an empty list and keep it.
  beatCount = 0;
  beatVariety = std::vector<uint8_t>();
  beatDurations = std::vector<int32_t>();
  beatPaintings = std::vector<uint8_t>();
  beatBrushes = std::vector<uint8_t>();
}

// Loads the bytes as the beat script "fuzz.script" of the folder, whose music "fuzz.ogg" must be
// there. The load ends in the read error (status -1, the music not started) or in beat
// arrays holding exactly the records of the last block, and never sets aside more room than the
// file's records could fill.
inline std::string beatScriptFault(const std::string& folder, const uint8_t* data, size_t size) {
  const std::string scriptPath = folder + "/" + scriptName;
  std::FILE* file = std::fopen(scriptPath.c_str(), "wb");
  if (file == nullptr) return "cannot write the script";
  bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
  if (std::fclose(file) != 0 || !written) return "cannot write the script";

  forgetBeats();
  HeadlessRun run;
  std::optional<int> status = run.run([&] { loadBeatScript(scriptPath); });
  std::string fault = beatScriptFaultIn(run.backend(), status, size);
  forgetBeats();
  return fault;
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
