#pragma once
// A beat script file read whole: the one reader of script files, for the described loader, the
// script beside a song and the schedule cache. Only a regular file is read (a FIFO is never
// waited on), and none larger than any song's beats could fill.
#include <cstddef>
#include <string>

#include "schedule/beat_schedule.h"

// Far more than any song's beats (7 bytes each); a larger file is not a beat script.
constexpr std::size_t maxScriptBytes = std::size_t{256} << 20;

struct ScriptFile {
  // cannotOpen: missing, no permission, no regular file, too large or unreadable;
  // endsInsideBlock: the described read error.
  enum class Fault { none, cannotOpen, endsInsideBlock } fault = Fault::none;
  BeatSchedule schedule;  // the last block's records, when there is no fault
  std::string why;        // for a fault, in a few English words: "it is larger than 256 MiB"
};

ScriptFile readScriptFile(const std::string& path);
