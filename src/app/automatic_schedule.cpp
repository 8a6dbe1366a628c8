#include "app/automatic_schedule.h"

namespace {
constexpr int32_t standInBeatMillis = 500;  // 120 beats a minute
}

BeatSchedule automaticScheduleFor(const std::string& /*songPath*/, int64_t songMillis) {
  BeatSchedule schedule;
  for (int64_t at = 0; at < songMillis; at += standInBeatMillis) {
    schedule.push_back({1, standInBeatMillis, 0, 0});
  }
  return schedule;
}
