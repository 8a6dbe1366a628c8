#pragma once
// The beat schedule of a song file, made by analysing its music.
#include <functional>
#include <string>

#include "schedule/beat_schedule.h"

struct ScheduleResult {
  BeatSchedule schedule;
  std::string error;  // empty on success; otherwise one line for the user, in English
};

// Told how far the analysis has come, 0 to 1, now and then.
using ProgressReport = std::function<void(double fraction)>;

ScheduleResult analyseSongFile(const std::string& path, const ProgressReport& progress = {});
