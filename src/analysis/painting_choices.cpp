/*
 * Turns a song's sections, bars and beats into one schedule. Each label gets its look when first
 * met, and the bars and beats then pick kind, brush and variety from it. Records must be added in
 * time order without gaps or overlaps, because a record holds a duration but no start time.
 */
#include "analysis/painting_choices.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "analysis/painting_looks.h"

namespace {
using namespace looks;

int64_t millisAt(double seconds) { return std::llround(seconds * 1000.0); }

class RecordWriter {
 public:
  void add(double from, double to, uint8_t variety, uint8_t painting, uint8_t brush) {
    // Both ends are rounded before subtracting, so rounding errors don't add up: boundaries at 0,
    // 0.3334, 0.6668 and 1.0002 s give 333, 334 and 333 ms, 1000 in all, where rounding each
    // length would give 999.
    const auto duration = static_cast<int32_t>(millisAt(to) - millisAt(from));
    // Two boundaries in one millisecond make no record; the timing is kept by the boundaries.
    if (duration <= 0) {
      // The mark passes to the next record, so a lead-in of 0.4 ms, too short for its own, still
      // leaves the veil's start to the first beat.
      if (variety == sectionStartMark) pendingMark_ = true;
      return;
    }
    if (pendingMark_ && variety == 0) variety = sectionStartMark;
    pendingMark_ = false;
    schedule_.push_back({variety, duration, painting, brush});
  }
  BeatSchedule take() { return std::move(schedule_); }

 private:
  BeatSchedule schedule_;
  bool pendingMark_ = false;
};

// For an even count this is the upper middle value: 1, 2, 3, 4 gives 3. No beats give 0.
float medianAttacks(std::span<const BeatFeatures> features, size_t from, size_t to) {
  std::vector<float> counts;
  for (size_t b = from; b < to; ++b) counts.push_back(features[b].attacks);
  if (counts.empty()) return 0;
  std::nth_element(counts.begin(), counts.begin() + counts.size() / 2, counts.end());
  return counts[counts.size() / 2];
}
}  // namespace

BeatSchedule choosePaintings(double leadIn, std::span<const BeatSpan> beats, std::span<const BeatFeatures> features,
                             std::span<const size_t> barStarts, std::span<const Section> sections) {
  RecordWriter records;
  std::vector<Look> labelLooks;
  const Look* previous = nullptr;
  for (size_t s = 0; s < sections.size(); ++s) {
    const Section& section = sections[s];
    // Relies on labels being numbered in order of first appearance. The push_back may move the
    // looks, so `previous` is read before it and set again after.
    if (section.label == labelLooks.size()) labelLooks.push_back(newLook(section.intensity, previous, labelLooks));
    const Look& look = labelLooks[section.label];
    previous = &look;

    const size_t firstBeat = barStarts[section.firstBar];
    const size_t endBar = section.firstBar + section.barCount;
    const size_t endBeat = endBar < barStarts.size() ? barStarts[endBar] : beats.size();
    const float usualAttacks = medianAttacks(features, firstBeat, endBeat);

    // The music before the first beat opens the first section, in its look, on a veil of its own.
    if (s == 0 && leadIn > 0) records.add(0, leadIn, sectionStartMark, look.kinds[0], look.brushes[0]);

    for (size_t bar = section.firstBar; bar < endBar; ++bar) {
      const size_t inSection = bar - section.firstBar;
      const bool phraseStart = std::find(section.phraseStarts.begin(), section.phraseStarts.end(), inSection) !=
                               section.phraseStarts.end();
      const uint8_t kind = kindOfBar(look, inSection);
      const uint8_t brush = brushOfBar(look, inSection);
      const size_t barEnd = bar + 1 < barStarts.size() ? barStarts[bar + 1] : beats.size();
      for (size_t b = barStarts[bar]; b < barEnd; ++b) {
        uint8_t variety = 0;
        if (b == barStarts[bar] && phraseStart && !(s == 0 && leadIn > 0 && bar == 0)) variety = sectionStartMark;
        else if (b == barStarts[bar] && section.climax && fullVarietyBar(inSection)) variety = 1;

        const bool crowded = crowdedBeat(features[b].attacks, usualAttacks);
        // A full-variety beat stays whole even when crowded. When a beat is split, only its first
        // half carries a start mark, so the veil starts once.
        if (crowded && variety != 1) {
          const double middle = 0.5 * (beats[b].start + beats[b].end);
          const uint8_t flashBrush = flashBrushAt(b - barStarts[bar]);
          records.add(beats[b].start, middle, variety, flashes, flashBrush);
          records.add(middle, beats[b].end, 0, flashes, flashBrush);
        } else {
          records.add(beats[b].start, beats[b].end, variety, kind, brush);
        }
      }
    }
  }
  return records.take();
}
