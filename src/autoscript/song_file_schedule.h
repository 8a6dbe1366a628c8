#pragma once
// The beat schedule of a song file, made by analysing its music.
#include <functional>
#include <string>

#include "schedule/beat_schedule.h"

struct ScheduleResult {
  BeatSchedule schedule;
  std::string error;     // empty on success; otherwise why, in English (the caller names the file)
  bool stopped = false;  // the analysis was stopped before its end (no schedule, no error)
  bool damaged = false;  // the file is damaged partway: the schedule covers it up to the damage,
                         // as far as it plays
};

// Told how far the analysis has come, 0 to 1, now and then.
using ProgressReport = std::function<void(double fraction)>;

// What an analysis that runs beside the player is told and tells on its way.
struct AnalysisWatch {
  ProgressReport progress;
  // Asked between blocks of samples (a few milliseconds of work each): true stops the analysis.
  std::function<bool()> stopWanted;
  // When the song is longer than `openingSeconds`, `opening` is handed the schedule of its first
  // `openingSeconds` as soon as they are analysed, while the analysis goes on with the rest.
  double openingSeconds = 0;
  std::function<void(BeatSchedule)> opening;
};

ScheduleResult analyseSongFile(const std::string& path, const ProgressReport& progress = {});
ScheduleResult analyseSongFile(const std::string& path, const AnalysisWatch& watch);
