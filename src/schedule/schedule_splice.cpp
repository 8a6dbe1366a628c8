#include "schedule/schedule_splice.h"

#include <algorithm>

namespace {
int64_t lengthOf(const BeatRecord& record) { return std::max<int32_t>(record.duration, 0); }

// A stretch shorter than this is not worth a beat of its own: it goes to the beat before it.
constexpr int64_t shortestCutMs = 100;
// The stretch repeated when a schedule has no usable last section.
constexpr size_t repeatedRecords = 16;
constexpr size_t shortestSection = 4;
}  // namespace

int64_t scheduleMillisBefore(const BeatSchedule& schedule, size_t index) {
  int64_t at = 0;
  for (size_t i = 0; i < index && i < schedule.size(); ++i) at += lengthOf(schedule[i]);
  return at;
}

BeatSchedule carriedOnTo(BeatSchedule schedule, int64_t totalMs) {
  int64_t covered = scheduleMillisBefore(schedule, schedule.size());
  if (schedule.empty() || covered >= totalMs) return schedule;
  size_t from = schedule.size();
  while (from > 0 && schedule[from - 1].fullVariety != sectionStartMark) --from;
  from = from > 0 ? from - 1 : 0;  // the mark's own record
  if (schedule[from].fullVariety != sectionStartMark || schedule.size() - from < shortestSection) {
    from = schedule.size() - std::min(schedule.size(), repeatedRecords);
  }
  const BeatSchedule section(schedule.begin() + static_cast<std::ptrdiff_t>(from), schedule.end());
  if (scheduleMillisBefore(section, section.size()) <= 0) return schedule;  // nothing to repeat with time
  while (covered < totalMs) {
    for (size_t k = 0; k < section.size() && covered < totalMs; ++k) {
      BeatRecord record = section[k];
      if (record.fullVariety == sectionStartMark) record.fullVariety = 0;
      if (k == 0 && record.fullVariety == 0) record.fullVariety = sectionStartMark;
      schedule.push_back(record);
      covered += lengthOf(record);
    }
  }
  return schedule;
}

std::optional<BeatSchedule> splicedAtSection(const BeatSchedule& playing, size_t next, const BeatSchedule& better) {
  next = std::min(next, playing.size());
  const int64_t from = scheduleMillisBefore(playing, next);
  // The first section start of `better` at or after `from`.
  size_t section = 0;
  int64_t sectionAt = 0;
  for (; section < better.size(); sectionAt += lengthOf(better[section]), ++section) {
    if (sectionAt >= from && better[section].fullVariety == sectionStartMark) break;
  }
  if (section == better.size()) return std::nullopt;

  BeatSchedule spliced(playing.begin(), playing.begin() + static_cast<std::ptrdiff_t>(next));
  int64_t at = from;
  for (size_t i = next; i < playing.size() && at < sectionAt; ++i) {
    BeatRecord record = playing[i];
    const int64_t left = sectionAt - at;
    if (lengthOf(record) > left) {
      if (left < shortestCutMs && spliced.size() > next) {
        spliced.back().duration += static_cast<int32_t>(left);
        at = sectionAt;
        break;
      }
      record.duration = static_cast<int32_t>(left);
    }
    spliced.push_back(record);
    at += lengthOf(record);
  }
  // `playing` may end before the section does: its last beat then lasts until it.
  if (at < sectionAt) {
    if (spliced.size() > next) {
      spliced.back().duration += static_cast<int32_t>(sectionAt - at);
    } else {
      spliced.push_back({0, static_cast<int32_t>(sectionAt - at), better[section].painting, better[section].brush});
    }
  }
  spliced.insert(spliced.end(), better.begin() + static_cast<std::ptrdiff_t>(section), better.end());
  return spliced;
}
