/*
 * Turns a song's path into its sound and its beats, or into a fault saying which file failed and
 * why. openSong opens the sound first, because songBeats needs its length should it fall back to
 * steady beats. A script that is present settles the matter, with its schedule or with a fault;
 * the analysis is asked only when there is none, and its failure never becomes a fault.
 */
#include "app/open_song.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "autoscript/schedule_cache.h"
#include "platform/sound.h"
#include "schedule/script_file.h"
#include "schedule/script_path.h"

namespace {
constexpr int32_t steadyBeatMillis = 500;  // 120 beats a minute

BeatSchedule steadySchedule(int64_t songMillis) {
  BeatSchedule schedule;
  // The last beat may run past the end: 1200 ms gives beats at 0, 500 and 1000, the last ending at
  // 1500. A length of 0 gives an empty schedule.
  for (int64_t at = 0; at < songMillis; at += steadyBeatMillis) schedule.push_back({1, steadyBeatMillis, 0, 0});
  return schedule;
}

int64_t songMillis(const Sound& sound) {
  const int64_t frames = sound.lengthFrames();
  // 66150 frames at a rate of 44100 make 1500 ms; a length or rate that is not positive counts as
  // 0.
  return frames > 0 && sound.rate > 0 ? frames * 1000 / sound.rate : 0;
}

// Whether anything stands at the path, a dangling link counting as nothing.
bool present(const std::string& path) {
  struct stat info{};
  // Other failures, such as a folder that may not be searched, count as present, so that reading
  // the script reports them instead of the song quietly getting other beats.
  return stat(path.c_str(), &info) == 0 || errno != ENOENT;
}
}  // namespace

std::string SongFault::line() const {
  switch (kind) {
    case Kind::cannotRead:
      return "cannot read " + file + ": " + why;
    case Kind::cannotPlay:
      return "cannot play " + file + ": " + why;
    case Kind::script:
      break;
  }
  return "cannot read the beat script " + file + ": " + why;
}

std::variant<SoundPtr, SongFault> openSongSound(const std::string& path) {
  // Not opened for reading (a FIFO would wait for a writer): only asked whether it may be read.
  if (access(path.c_str(), R_OK) != 0) return SongFault{SongFault::Kind::cannotRead, path, std::strerror(errno)};
  std::string why;
  SoundPtr sound = loadSong(path, why);
  if (!sound) return SongFault{SongFault::Kind::cannotPlay, path, why};
  return sound;
}

std::variant<BeatSchedule, SongFault> songBeats(const std::string& path, const Sound& sound,
                                                const AnalysisWatch& watch) {
  const std::string scriptPath = scriptPathBeside(path);
  if (present(scriptPath)) {
    ScriptFile script = readScriptFile(scriptPath);
    if (script.fault != ScriptFile::Fault::none) return SongFault{SongFault::Kind::script, scriptPath, script.why};
    return std::move(script.schedule);
  }
  ScheduleResult made = cachedSongSchedule(path, watch);
  // An empty schedule without an error also falls through to steady beats, but prints nothing.
  if (made.error.empty() && !made.schedule.empty()) return std::move(made.schedule);
  // The song plays (it was decoded for playing), so its analysis failing must not stop it.
  if (!made.error.empty()) std::fprintf(stderr, "kalvora: no beats found in '%s': %s\n", path.c_str(), made.error.c_str());
  return steadySchedule(songMillis(sound));
}

std::variant<OpenedSong, SongFault> openSong(const std::string& path, const AnalysisWatch& watch) {
  std::variant<SoundPtr, SongFault> sound = openSongSound(path);
  if (auto* fault = std::get_if<SongFault>(&sound)) return *fault;
  OpenedSong song{std::get<SoundPtr>(sound), {}};
  std::variant<BeatSchedule, SongFault> beats = songBeats(path, *song.sound, watch);
  if (auto* fault = std::get_if<SongFault>(&beats)) return *fault;
  song.schedule = std::move(std::get<BeatSchedule>(beats));
  return song;
}
