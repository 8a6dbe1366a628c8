#pragma once
// What loading outside bytes must come to, shared by the fuzz targets and the test that replays
// their findings. Each check returns what went wrong, or "" when the load behaved.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/beat_script.h"
#include "app/open_song.h"
#include "audio/decoder.h"
#include "audio/ogg_decode.h"
#include "autoscript/schedule_cache.h"
#include "platform/headless/headless_backend.h"

namespace loadchecks {

// The loader looks for the music at the script's path without its last 7 characters, plus ".ogg";
// the song opener for the script at the song's path with ".script" for its extension.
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

inline bool writeBytes(const std::string& path, const uint8_t* data, size_t size) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
  return std::fclose(file) == 0 && written;
}

// Any bytes as a song file, through openDecoder: the format told by content, then libsndfile,
// libmpg123 or libvorbisfile, and the mix-down of more channels. Refused with a reason of one
// line, or a mono or stereo song at a rate that reads in whole frames, never more than asked
// for, and nothing once it has told its damage. At most `frameLimit` frames are read: a few
// bytes of FLAC may honestly hold minutes of silence.
inline std::string audioFileFault(const std::string& folder, const uint8_t* data, size_t size,
                                  long frameLimit = long{1} << 20) {
  const std::string path = folder + "/fuzz.song";
  if (!writeBytes(path, data, size)) return "cannot write the song";
  OpenedDecoder opened = openDecoder(path);
  if (!opened.decoder) {
    if (opened.error.empty()) return "refused without a reason";
    if (opened.error.find('\n') != std::string::npos) return "a reason of more than one line";
    return "";
  }
  Decoder& decoder = *opened.decoder;
  if (decoder.channels() != 1 && decoder.channels() != 2) return "neither mono nor stereo";
  if (decoder.rate() <= 0) return "no rate";
  if (decoder.lengthFrames() < -1) return "a negative length";
  constexpr long chunk = 4096;
  std::vector<float> samples(chunk * static_cast<size_t>(decoder.channels()));
  for (long read = 0; read < frameLimit;) {
    const long n = decoder.read(samples.data(), chunk);
    if (n > chunk || n < -1) return "read " + std::to_string(n) + " frames of " + std::to_string(chunk);
    if (n == 0) break;
    if (n < 0) {
      if (decoder.read(samples.data(), chunk) != -1) return "frames after the damage";
      break;
    }
    read += n;
  }
  return "";
}

// Cache entries live in `folder`/cache (the fuzz target and the replay set XDG_CACHE_HOME there),
// the song "fuzz.ogg" beside them.
inline std::string cacheEntryPath(const std::string& folder) {
  const std::optional<std::string> cache = cacheFolder();
  const std::optional<std::string> name = cacheFileName(folder + "/" + musicName);
  if (!cache || !name) return "";
  std::filesystem::create_directories(*cache);
  return *cache + "/" + *name;
}

// Any bytes as the cache entry of a good song: the song gets a schedule of at least one beat
// without an error (an entry that holds none is made afresh), never with more room set aside than
// the entry's records could fill or the analysis made.
inline std::string cacheEntryFault(const std::string& folder, const uint8_t* data, size_t size) {
  const std::string entry = cacheEntryPath(folder);
  if (entry.empty() || !writeBytes(entry, data, size)) return "cannot write the cache entry";
  const ScheduleResult result = cachedSongSchedule(folder + "/" + musicName);
  if (!result.error.empty()) return "an error for a good song: " + result.error;
  if (result.schedule.empty()) return "no beats";
  const size_t room = 2 * (size / 7) + 64;
  if (result.schedule.capacity() > room) return "room for " + std::to_string(result.schedule.capacity()) + " beats";
  return "";
}

// Any bytes beside a good song, through the song opener: the first byte says where the rest goes,
// 0 as the beat script beside the song, otherwise as its cache entry with no script. The song
// opens with a schedule (no more beats than a script holds records, at least one from the cache
// or the analysis), or the script that cannot be read is named in one line.
inline std::string songOpenerFault(const std::string& folder, const uint8_t* data, size_t size) {
  if (size == 0) return "";
  const std::string song = folder + "/" + musicName;
  const std::string script = folder + "/" + scriptName;
  std::error_code ignored;
  std::filesystem::remove(script, ignored);
  const bool asScript = data[0] == 0;
  const std::string target = asScript ? script : cacheEntryPath(folder);
  if (target.empty() || !writeBytes(target, data + 1, size - 1)) return "cannot write the input";
  std::variant<OpenedSong, SongFault> opened = openSong(song);
  if (const auto* fault = std::get_if<SongFault>(&opened)) {
    if (!asScript || fault->kind != SongFault::Kind::script || fault->file != script) {
      return "the good song was refused: " + fault->line();
    }
    return fault->line().find('\n') == std::string::npos ? "" : "a fault of more than one line";
  }
  const BeatSchedule& schedule = std::get<OpenedSong>(opened).schedule;
  if (asScript && schedule.size() > (size - 1) / 7) return "more beats than the script holds records";
  if (!asScript && schedule.empty()) return "no beats from the cache or the analysis";
  return "";
}

}  // namespace loadchecks
