#include "app/load_steps.h"

#include "app/utf8_text.h"
#include "files/regular_file.h"

namespace {
// Far more than any song's beats (7 bytes each); a larger file is not a beat script.
constexpr std::size_t maxScriptBytes = std::size_t{256} << 20;
}  // namespace

std::string musicPathForScript(const std::string& scriptPath) {
  return dropLastCharacters(scriptPath, 7) + ".ogg";
}

ScriptReadError readBeatSchedule(const std::string& scriptPath, BeatSchedule& schedule) {
  std::optional<std::vector<uint8_t>> bytes = readRegularFile(scriptPath, maxScriptBytes);
  if (!bytes) return ScriptReadError::cannotOpen;
  BeatSchedule read;
  if (!parseBeatScript(*bytes, read)) return ScriptReadError::endsInsideBlock;
  schedule = std::move(read);
  return ScriptReadError::none;
}
