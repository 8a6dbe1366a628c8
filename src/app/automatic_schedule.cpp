#include "app/automatic_schedule.h"

#include <cstdio>

#include "autoscript/schedule_cache.h"

namespace {
constexpr int32_t steadyBeatMillis = 500;  // 120 beats a minute

// Steady beats for the song's length, each choosing its painting at random.
BeatSchedule steadySchedule(int64_t songMillis) {
  BeatSchedule schedule;
  for (int64_t at = 0; at < songMillis; at += steadyBeatMillis) schedule.push_back({1, steadyBeatMillis, 0, 0});
  return schedule;
}
}  // namespace

BeatSchedule automaticScheduleFor(const std::string& songPath, int64_t songMillis) {
  return scheduleOrSteady(cachedSongSchedule(songPath), songPath, songMillis);
}

BeatSchedule scheduleOrSteady(ScheduleResult made, const std::string& songPath, int64_t songMillis) {
  if (made.error.empty() && !made.schedule.empty()) return std::move(made.schedule);
  // The song plays (it was decoded for playing), so its analysis failing must not stop it.
  if (!made.error.empty()) std::fprintf(stderr, "kalvora: no beats found in '%s': %s\n", songPath.c_str(), made.error.c_str());
  return steadySchedule(songMillis);
}
