// The schedule made from a song follows its shape: sections, fills, climaxes, returning parts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "analysis/song_schedule.h"
#include "autoscript/song_file_schedule.h"
#include "support/drum_song.h"

namespace {
// Feeds the samples to the maker in consecutive blocks and finishes only after the last push. The
// last block is cut to what is left: 10000 samples in blocks of 4096 go in as 4096, 4096 and 1808.
// blockSize must be above zero, or the loop would never advance.
BeatSchedule analyse(const std::vector<float>& samples, double sampleRate, size_t blockSize) {
  ScheduleMaker maker(sampleRate);
  for (size_t at = 0; at < samples.size(); at += blockSize) {
    maker.push(std::span(samples).subspan(at, std::min(blockSize, samples.size() - at)));
  }
  return maker.finish();
}

BeatSchedule analyse(const DrumSong& song) { return analyse(renderDrumSong(song), song.sampleRate, 4096); }

// A record with the time it starts at, in milliseconds from the start of the music.
struct TimedRecord {
  // Sum of the durations of all the records before this one, so the first record starts at 0.
  int64_t start;
  BeatRecord record;
};

std::vector<TimedRecord> timed(const BeatSchedule& schedule) {
  std::vector<TimedRecord> out;
  int64_t t = 0;
  for (const BeatRecord& r : schedule) {
    out.push_back({t, r});
    t += r.duration;
  }
  return out;
}

// A record belongs to the window its start falls in. The end is exclusive, and a record that began
// earlier but reaches into the window is not counted.
std::set<int> kindsBetween(const BeatSchedule& schedule, double fromSeconds, double toSeconds) {
  std::set<int> kinds;
  for (const TimedRecord& r : timed(schedule)) {
    if (r.start >= fromSeconds * 1000 && r.start < toSeconds * 1000) kinds.insert(r.record.painting);
  }
  return kinds;
}
}  // namespace

// At 120 BPM a beat lasts 500 ms, so 64 beats fill 32 seconds and the change lies at 32000 ms.
TEST(SongShape, LoudAndQuietHalvesGetDifferentKindsAndANewVeilBetween) {
  struct Case {
    const char* name;
    DrumSongPart first, second;
  };
  const Case cases[] = {
      {"loud, then quiet", {64, 1.0f, true}, {64, 0.25f, true}},
      {"quiet, then loud", {64, 0.25f, true}, {64, 1.0f, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DrumSong song{44100, 120, {c.first, c.second}};
    const BeatSchedule schedule = analyse(song);
    // Half a minute each; the bars on either side of the change, and the song's last bars (where
    // the music stops), may go either way.
    const std::set<int> first = kindsBetween(schedule, 0, 28), second = kindsBetween(schedule, 36, 60);
    // Two empty sets would share no kind either, so both halves must have records before the
    // comparison means anything.
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    for (int kind : first) EXPECT_EQ(second.count(kind), 0u) << "kind " << kind << " in both halves";

    bool markAtChange = false;
    for (const TimedRecord& r : timed(schedule)) {
      // The section mark shares the fullVariety field with the flag for full variety. The
      // tolerance of 2000 ms is four beats to either side of the change.
      if (r.record.fullVariety == sectionStartMark && std::abs(r.start - 32000) <= 2000) markAtChange = true;
    }
    EXPECT_TRUE(markAtChange) << "no new section where the song changes";
  }
}

// Each part has 48 beats, or 24 seconds, so the third begins at beat 96. The middle part is far
// quieter, which separates the two loud ones.
TEST(SongShape, ASectionThatReturnsGetsItsEarlierLook) {
  const DrumSong song{44100, 120, {{48, 1.0f, true}, {48, 0.08f, true}, {48, 1.0f, true}}};
  const std::vector<TimedRecord> records = timed(analyse(song));
  // Compare the first part with the same place in the third, beat for beat, a little into each
  // beat so that a millisecond of difference between the parts' beats does not matter.
  auto recordAt = [&](int64_t ms) {
    // Starts rise through the list, so searching from the back finds the last record that has
    // begun by 100 ms into the beat. A beat placed at 4001 ms instead of 4000 is therefore still
    // found.
    auto it = std::find_if(records.rbegin(), records.rend(), [&](const TimedRecord& r) { return r.start <= ms + 100; });
    return it == records.rend() ? BeatRecord{} : it->record;
  };
  // Leaves out eight beats at either end of the part, near the changes. Beat 8 at 4000 ms is
  // compared with beat 104 at 52000 ms.
  for (int beat = 8; beat < 40; ++beat) {
    SCOPED_TRACE(beat);
    const BeatRecord early = recordAt(beat * 500), late = recordAt((beat + 96) * 500);
    EXPECT_EQ(early.painting, late.painting);
    EXPECT_EQ(early.brush, late.brush);
  }
}

// The fills are expected on the last beat of each 32-beat part, beats 31 and 63, which begin at
// 15500 and 31500 ms.
TEST(SongShape, ADrumFillBecomesHalfBeatFlashes) {
  const DrumSong song{44100, 120, {{32, 1.0f, true, true}, {32, 1.0f, true, true}, {8, 1.0f, true}}};
  const std::vector<TimedRecord> records = timed(analyse(song));
  for (int64_t fillBeat : {31, 63}) {
    SCOPED_TRACE(fillBeat);
    auto it = std::find_if(records.begin(), records.end(),
                           [&](const TimedRecord& r) { return std::abs(r.start - fillBeat * 500) <= 30; });
    // Has to come before the next check, because stepping past end() is not allowed; that check in
    // turn makes the reads through it + 1 valid.
    ASSERT_NE(it, records.end());
    ASSERT_NE(it + 1, records.end());
    EXPECT_EQ(it->record.painting, 4);
    EXPECT_EQ((it + 1)->record.painting, 4);
    // Half of a 500 ms beat, so the two flashes together fill the beat of the fill.
    EXPECT_NEAR(it->record.duration, 250, 30);
  }
  const auto flashCount = std::count_if(records.begin(), records.end(), [](const TimedRecord& r) { return r.record.painting == 4; });
  // Two fills of two flashes make four records, which leaves room for four more elsewhere.
  EXPECT_LE(flashCount, 8) << "flashes beyond the fills";
}

// The parts last 32, 32, 32 and 16 seconds. The loudest is the third, from 64000 to 96000 ms, and
// only there may full variety appear.
TEST(SongShape, FullVarietyOnlyAtTheClimaxAndSparingly) {
  const DrumSong song{44100, 120, {{64, 0.08f, true}, {64, 0.3f, true}, {64, 1.0f, true}, {32, 0.08f, true}}};
  int fullVariety = 0, climaxRecords = 0;
  for (const TimedRecord& r : timed(analyse(song))) {
    const bool inClimax = r.start >= 64000 && r.start < 96000;
    climaxRecords += inClimax;
    // Skips section marks as well as ordinary records, since a mark is a different value in the
    // same field.
    if (r.record.fullVariety != 1) continue;
    ++fullVariety;
    EXPECT_TRUE(inClimax) << "full variety at " << r.start << " ms";
  }
  EXPECT_GT(fullVariety, 0);
  // At most one climax record in eight. Multiplying keeps the bound exact where an integer
  // division would round it: 64 climax records allow 8, and 63 allow 7.
  EXPECT_LE(fullVariety * 8, climaxRecords);
}

// The reference run gets all samples in a single push. Blocks of 997 end at shifting offsets
// within any power-of-two window, and blocks of one sample split everything, so whatever the maker
// carries from push to push must not depend on the block borders.
TEST(SongShape, TheSameSamplesGiveTheSameScriptHoweverTheyAreFed) {
  const DrumSong song{44100, 120, {{32, 0.2f, false}, {32, 1.0f, true, true}, {16, 0.5f, true}}};
  const std::vector<float> samples = renderDrumSong(song);
  const std::vector<uint8_t> whole = encodeBeatScript(analyse(samples, song.sampleRate, samples.size()));
  EXPECT_EQ(encodeBeatScript(analyse(samples, song.sampleRate, 997)), whole);
  EXPECT_EQ(encodeBeatScript(analyse(samples, song.sampleRate, 1)), whole);
}

// Skips the audio and hands the scheduler beats 499.9 ms apart, a length that whole milliseconds
// cannot hold.
TEST(SongShape, RecordsSpanTheBeatsWithoutDrift) {
  BeatAnalysis beats;
  beats.duration = 10.0;
  beats.onsetHop = 0.01;
  beats.onsetStrength.assign(1000, 0.0f);
  for (double t = 0.3333; t < 9.8; t += 0.4999) beats.beats.push_back(t);
  std::vector<BandFrame> levels(1000, BandFrame{0.01f, 0.01f, 0.01f});
  const BeatSchedule schedule = scheduleFromAnalysis(beats, levels, 0.01);

  const std::vector<TimedRecord> records = timed(schedule);
  // One record more than there are beats: the first covers the music from 0 to the first beat at
  // 333 ms.
  ASSERT_EQ(records.size(), beats.beats.size() + 1);
  EXPECT_EQ(records[0].record.fullVariety, sectionStartMark);
  for (size_t i = 0; i < beats.beats.size(); ++i) {
    // Durations must come from rounded beat times, not be rounded one by one. The tenth beat lies
    // at 4832.4 ms and has to start at 4832; nine durations of 500 ms after 333 would put it at
    // 4833, and the error would grow from there.
    EXPECT_EQ(records[i + 1].start, std::llround(beats.beats[i] * 1000)) << "record " << i + 1;
  }
  // The last beat lasts as long as the one before it, within the music.
  EXPECT_NEAR(records.back().record.duration, records[records.size() - 2].record.duration, 1);
}

TEST(SongShape, TheBundledSongShowsEveryKindAndEveryBrush) {
  const std::string song = std::string(KALVORA_BIN_DIR) + "/media/Morvane_-_01_-_Calling.ogg";
  const ScheduleResult result = analyseSongFile(song);
  ASSERT_EQ(result.error, "");
  std::set<int> kinds, brushes;
  for (const BeatRecord& r : result.schedule) {
    kinds.insert(r.painting);
    brushes.insert(r.brush);
  }
  // Comparing whole sets also fails on a kind or brush outside the expected range, not just on a
  // missing one.
  EXPECT_EQ(kinds, (std::set<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(brushes, (std::set<int>{0, 1, 2, 3, 4, 5, 6}));
}

TEST(SongShape, AnIntroWithoutABeatIsPaintedAsCalmShortBeats) {
  // Ten seconds of soft noise, then drums at 120 BPM.
  constexpr double rate = 44100;
  std::vector<float> samples(static_cast<size_t>(10 * rate));
  uint32_t seed = 1;
  for (float& s : samples) {
    // A fixed seed gives the same noise on every run. The multiplication is meant to wrap, which
    // is well defined for unsigned integers.
    seed = seed * 1664525u + 1013904223u;
    // The upper 24 bits fit a float exactly and give 0 to just under 1, so the noise stays within
    // 0.005 of zero.
    s = 0.01f * (static_cast<float>(seed >> 8) / 16777216.0f - 0.5f);
  }
  const std::vector<float> drums = renderDrumSong({rate, 120, {{32, 1.0f, true}}});
  samples.insert(samples.end(), drums.begin(), drums.end());
  const std::vector<TimedRecord> records = timed(analyse(samples, rate, 4096));

  ASSERT_FALSE(records.empty());
  EXPECT_EQ(records[0].record.fullVariety, sectionStartMark);
  size_t intro = 0;
  // Stops half a second before the drums, which begin at 10000 ms, so that a record near the
  // change is not judged as intro.
  for (; intro < records.size() && records[intro].start < 9500; ++intro) {
    SCOPED_TRACE(intro);
    EXPECT_LE(records[intro].record.duration, 1200);
    EXPECT_TRUE(records[intro].record.painting == 2 || records[intro].record.painting == 0)  // bloom rings, zooms
        << int{records[intro].record.painting};
    EXPECT_NE(records[intro].record.fullVariety, 1);
  }
  // Records of at most 1200 ms need at least eight starts to cover 9500 ms, the eighth at 8400 at
  // the latest. Fewer means the schedule ended early.
  EXPECT_GE(intro, 8u);
}
