// Live mode's beats on music whose beats are known exactly, fed as a capture device hands it over
// and asked for as the frame loop asks (live_replay.h): how soon the beat is found, how many of
// the shown beats land on it and how early or late, a change of tempo, silence in the middle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "analysis/beat_track_score.h"
#include "analysis/online_beat_tracker.h"
#include "live/capture_clock.h"
#include "live/live_beats.h"
#include "live/live_replay.h"
#include "support/click_track.h"
#include "support/dance_tune.h"
#include "support/drone.h"
#include "support/drum_song.h"

namespace {

constexpr double rate = clickTrackRate;

// The median of shown minus true beat over the shown beats within 70 ms of a true one, in ms.
double medianOffsetMs(const std::vector<double>& shown, const std::vector<double>& truth) {
  std::vector<double> offsets;
  for (double s : shown) {
    const auto nearest = std::min_element(truth.begin(), truth.end(),
                                          [s](double a, double b) { return std::abs(a - s) < std::abs(b - s); });
    if (nearest != truth.end() && std::abs(*nearest - s) <= 0.07) offsets.push_back((s - *nearest) * 1000);
  }
  if (offsets.empty()) return 1e9;
  std::nth_element(offsets.begin(), offsets.begin() + offsets.size() / 2, offsets.end());
  return offsets[offsets.size() / 2];
}

std::vector<double> between(const std::vector<double>& times, double from, double to) {
  std::vector<double> inside;
  for (double t : times)
    if (t >= from && t < to) inside.push_back(t);
  return inside;
}

TEST(LiveBeats, FindsTheBeatSoonAndShowsItWhenItSounds) {
  struct Case {
    const char* name;
    double bpm;
    bool kick;
  };
  for (const Case& c : {Case{"clicks at 120", 120, false}, Case{"clicks at 90", 90, false},
                        Case{"clicks at 160", 160, false}, Case{"kick drum at 128", 128, true}}) {
    SCOPED_TRACE(c.name);
    const double seconds = 40;
    const auto truth = rampBeats(c.bpm, c.bpm, seconds);
    const auto music = c.kick ? kicks(truth, seconds) : clickTrack(truth, seconds);
    const auto shown = beatsOnMusic(replayLive(std::span<const float>(music), rate));
    ASSERT_FALSE(shown.empty());
    EXPECT_LT(shown.front(), 5.0) << "the beat was found late";
    EXPECT_GE(scoreBeats(shown, truth).fMeasure, 0.95);
    EXPECT_LE(std::abs(medianOffsetMs(shown, truth)), 20.0);
  }
}

// Clicks on the beats and a kick drum under them, with clicks on the off-beats too from
// `offBeatsFrom` and the beats themselves only from `beatsFrom`: a start on the off-beats.
std::vector<float> clicksAndBass(const std::vector<double>& beats, double beatsFrom, double offBeatsFrom,
                                 double seconds) {
  std::vector<double> onBeats, offBeats;
  for (size_t b = 0; b + 1 < beats.size(); ++b) {
    if (beats[b] >= beatsFrom) onBeats.push_back(beats[b]);
    const double off = (beats[b] + beats[b + 1]) / 2;
    if (off >= offBeatsFrom) offBeats.push_back(off);
  }
  auto music = clickTrack(onBeats, seconds);
  const auto offClicks = clickTrack(offBeats, seconds), bass = kicks(onBeats, seconds);
  for (size_t i = 0; i < music.size(); ++i) music[i] += offClicks[i] + bass[i];
  return music;
}

TEST(LiveBeats, LocksOnTheBeatWithinFourSecondsAndMendsAnOffBeatStartWithinTwoBars) {
  struct Case {
    const char* name;
    double bpm;
    double beatsFrom;  // the first beat clearly heard; off-beats only before it
    double showsBy;    // every beat shown from then on is on the beat
  };
  const double bar = 4 * 60.0 / 120;
  for (const Case& c : {Case{"starts on an off-beat", 120, 0.5, 4}, Case{"slower, starts on an off-beat", 100, 0.5, 4},
                        Case{"two bars of off-beats first", 120, 2 * bar, 2 * bar + 2 * bar},
                        Case{"a bar of off-beats first, fast", 160, 1.5, 1.5 + 2 * 4 * 60.0 / 160}}) {
    SCOPED_TRACE(c.name);
    const double seconds = 30;
    const auto beats = rampBeats(c.bpm, c.bpm, seconds);
    const auto music = clicksAndBass(beats, c.beatsFrom, 0, seconds);
    const auto shown = beatsOnMusic(replayLive(std::span<const float>(music), rate));
    ASSERT_FALSE(shown.empty());
    EXPECT_LT(shown.front(), c.beatsFrom + 4) << "the first beat was shown late";
    std::vector<double> truth;
    for (double t : beats)
      if (t >= c.beatsFrom) truth.push_back(t);
    const auto after = between(shown, c.showsBy, seconds);
    EXPECT_GE(scoreBeats(after, between(truth, c.showsBy, seconds), 0.07, 0).fMeasure, 0.95)
        << "off the beat after " << c.showsBy << " s";
  }
}

// A jig's notes fit a beat of two eighths as well as its dotted quarter; the bar tells them apart.
TEST(LiveBeats, FollowsAJigAtItsDottedQuarter) {
  for (double bpm : {70.0, 100.0}) {
    SCOPED_TRACE(bpm);
    const double seconds = 60;
    const auto truth = rampBeats(bpm, bpm, seconds);
    const auto music = danceTune(truth, 2, 3, seconds);
    const auto shown = beatsOnMusic(replayLive(std::span<const float>(music), rate));
    EXPECT_GE(scoreBeats(shown, truth).fMeasure, 0.85);
    // Once a few bars have shown the metre, the beat stays at the dotted quarter: what the octave
    // judgements said of the two eighths does not carry over to it.
    EXPECT_GE(scoreBeats(between(shown, 10, seconds), between(truth, 10, seconds), 0.07, 0).fMeasure, 0.93);
  }
}

// Whether a beat is twice as fast as the tempo's first guess is judged again from the onsets at the
// beats: a fast rock beat (kick on one and three, snare on two and four, the snare halfway between
// kicks at half speed, a quieter bass under it) is tracked at its own tempo, not at half, and a
// slow ballad, whose eighths the tempo model first takes for the beat, at its quarter.
TEST(LiveBeats, TracksTheBeatAtItsOwnOctave) {
  struct Case {
    const char* name;
    double bpm;
    bool rock;  // otherwise the ballad's piano
  };
  for (const Case& c : {Case{"rock at 160", 160, true}, Case{"rock at 176", 176, true}, Case{"rock at 186", 186, true},
                        Case{"ballad at 72", 72, false}}) {
    SCOPED_TRACE(c.name);
    const double seconds = 40;
    const auto truth = rampBeats(c.bpm, c.bpm, seconds);
    std::vector<float> music;
    if (c.rock) {
      std::vector<double> ones, twos;
      for (size_t b = 0; b < truth.size(); ++b) (b % 2 == 0 ? ones : twos).push_back(truth[b]);
      music = kicks(ones, seconds);
      const auto snare = clickTrack(twos, seconds), bass = kicks(twos, seconds);
      for (size_t i = 0; i < music.size(); ++i) music[i] += snare[i] + 0.5f * bass[i];
    } else {
      music = balladTune(truth, seconds);
    }
    const auto shown = beatsOnMusic(replayLive(std::span<const float>(music), rate));
    EXPECT_GE(scoreBeats(shown, truth).fMeasure, 0.9);
  }
}

// The first shown beat that starts four on the beat in a row, or -1: the moment the beat was found.
double lockTime(const std::vector<double>& shown, const std::vector<double>& truth) {
  auto hit = [&](double s) {
    return std::any_of(truth.begin(), truth.end(), [s](double t) { return std::abs(s - t) <= 0.07; });
  };
  for (size_t i = 0; i + 3 < shown.size(); ++i)
    if (hit(shown[i]) && hit(shown[i + 1]) && hit(shown[i + 2]) && hit(shown[i + 3])) return shown[i];
  return -1;
}

// A slow ballad, kick and snare on the beats and quiet hi-hats on the eighths: the tempo first
// hears the eighths, and the octave is judged from the first few beats on, so the first beats
// shown are the quarters, within four seconds, not twice as many for the first seconds.
TEST(LiveBeats, ShowsASlowBalladAtItsQuarterWithinFourSeconds) {
  for (double bpm : {60.0, 66.0, 72.0}) {
    SCOPED_TRACE(bpm);
    DrumSong song{rate, bpm, {DrumSongPart{static_cast<int>(bpm / 2)}}};
    const auto music = renderDrumSong(song);
    const double seconds = static_cast<double>(music.size()) / rate;
    std::vector<double> truth;
    for (double t = 0; t < seconds; t += 60.0 / bpm) truth.push_back(t);
    const auto shown = beatsOnMusic(replayLive(std::span<const float>(music), rate));
    const double lock = lockTime(shown, truth);
    EXPECT_GE(lock, 0) << "never on the beat";
    EXPECT_LE(lock, 4) << "on the beat only late";
    EXPECT_GE(scoreBeats(shown, truth).fMeasure, 0.9);
  }
}

// A slow ballad whose accompaniment runs in even eighths, with nothing but the harmony and a
// melody note on the beat to tell the beat from them: eight seconds of beats cannot tell the two
// levels apart, all the beats heard can, as the whole song's can. Once it has heard enough, live
// mode shows the ballad at its quarter.
TEST(LiveBeats, ShowsASlowBalladInEvenEighthsAtItsQuarterOnceItHasHeardEnough) {
  struct Case {
    const char* name;
    double fromBpm, toBpm;
    int beatsPerChord;
  };
  for (const Case& c : {Case{"arpeggio ballad at 66", 66, 66, 1},
                        Case{"arpeggio ballad at 56, a chord every two beats", 56, 56, 2},
                        Case{"arpeggio ballad quickening from 56 to 84", 56, 84, 1}}) {
    SCOPED_TRACE(c.name);
    const double seconds = 90;
    const auto truth = rampBeats(c.fromBpm, c.toBpm, seconds);
    const auto music = arpeggioBallad(truth, c.beatsPerChord, seconds);
    const auto shown = beatsOnMusic(replayLive(std::span<const float>(music), rate));
    EXPECT_GE(scoreBeats(between(shown, 45, seconds), between(truth, 45, seconds), 0.07, 0).fMeasure, 0.9);
  }
}

TEST(LiveBeats, FollowsAChangeOfTempoWithinFourBeats) {
  // 100 BPM for 20 s, then 130 BPM from the next beat on.
  std::vector<double> truth = rampBeats(100, 100, 20);
  for (double t = truth.back() + 60.0 / 130; t < 40; t += 60.0 / 130) truth.push_back(t);
  const auto music = clickTrack(truth, 40);
  const auto shown = beatsOnMusic(replayLive(std::span<const float>(music), rate));
  const double followedFrom = 20 + 4 * 60.0 / 130;
  EXPECT_GE(scoreBeats(between(shown, followedFrom, 40), between(truth, followedFrom, 40), 0.07, 0).fMeasure, 0.9);
}

// A tune with a kick drum on every beat changes tempo from one beat to the next: from the third bar
// of the new tempo on, the beats shown are its beats, and they were the old tempo's before.
TEST(LiveBeats, FollowsAnAbruptTempoChangeWithinTwoBars) {
  struct Case {
    double from, to;
    int beatsPerBar;
  };
  for (const Case& c : {Case{92, 120, 4}, Case{120, 92, 4}, Case{150, 100, 4}, Case{132, 88, 3}}) {
    SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to) + " in " + std::to_string(c.beatsPerBar));
    const double seconds = 50, change = 25;
    const auto truth = beatsChangingAt(c.from, c.to, change, seconds);
    auto music = danceTune(truth, c.beatsPerBar, 2, seconds);
    addKicks(music, truth, seconds);
    const auto shown = beatsOnMusic(replayLive(std::span<const float>(music), rate));
    const double changedAt = *std::find_if(truth.begin(), truth.end(), [&](double t) { return t >= change; });
    const double bar = c.beatsPerBar * 60 / c.to;
    const double twoBarsOn = changedAt + 2 * bar - 0.035, fourBarsOn = twoBarsOn + 2 * bar;
    EXPECT_GE(scoreBeats(between(shown, twoBarsOn, fourBarsOn), between(truth, twoBarsOn, fourBarsOn), 0.07, 0).fMeasure,
              0.9)
        << "the third and fourth bars";
    EXPECT_GE(scoreBeats(between(shown, twoBarsOn, seconds), between(truth, twoBarsOn, seconds), 0.07, 0).fMeasure, 0.97);
    EXPECT_GE(scoreBeats(between(shown, 5, changedAt - 0.035), between(truth, 5, changedAt - 0.035), 0.07, 0).fMeasure,
              0.97)
        << "before the change";
  }
}

// Clicks and a kick drum slowing down or speeding up steadily over the whole piece: the beats
// stay on them, neither early nor late by the time the tempo window lags.
TEST(LiveBeats, FollowsAGlideOnTheBeat) {
  for (const auto& [from, to] : {std::pair{140.0, 90.0}, std::pair{128.0, 84.0}, std::pair{90.0, 140.0}}) {
    SCOPED_TRACE(std::to_string(from) + " to " + std::to_string(to));
    const double seconds = 50;
    const auto truth = rampBeats(from, to, seconds);
    auto music = clickTrack(truth, seconds);
    addKicks(music, truth, seconds);
    const auto shown = beatsOnMusic(replayLive(std::span<const float>(music), rate));
    EXPECT_GE(scoreBeats(shown, truth).fMeasure, 0.98);
    EXPECT_LE(std::abs(medianOffsetMs(shown, truth)), 40.0);
  }
}

TEST(LiveBeats, GoesCalmInSilenceAndTakesTheBeatUpWithinTwoBeats) {
  // 120 BPM music, ten seconds of silence, the music again.
  std::vector<double> truth;
  for (double t : rampBeats(120, 120, 20)) truth.push_back(t);
  for (double t : rampBeats(120, 120, 20)) truth.push_back(30 + t);
  auto music = clickTrack(truth, 50);
  std::fill(music.begin() + static_cast<long>(20 * rate), music.begin() + static_cast<long>(30 * rate), 0.0f);
  const auto beats = replayLive(std::span<const float>(music), rate);

  for (const ReplayedBeat& beat : beats) {
    // Silence lets go of the beat after a little more than a second (a break is not an end).
    if (beat.time > 21.5 && beat.time < 30) {
      EXPECT_FALSE(beat.onMusic) << "a beat of the music shown in silence at " << beat.time;
      // Calm, never frozen: the picture keeps moving in slow beats.
      EXPECT_GT(beat.duration, 0);
      EXPECT_LE(beat.duration, LiveBeats::calmBeatMs);
    }
  }
  const auto shown = beatsOnMusic(beats);
  const auto after = between(shown, 30, 50);
  ASSERT_FALSE(after.empty());
  EXPECT_LE(after.front(), 30.3 + 2 * 0.5) << "the beat was taken up late";
  EXPECT_GE(scoreBeats(after, between(truth, 30, 50), 0.07, 0).fMeasure, 0.9);
}

// Noise, and a steady tone, whose onset envelope wavers periodically as the frames fall on its
// waves.
TEST(LiveBeats, SoundWithoutABeatStaysCalm) {
  std::vector<float> noise(static_cast<size_t>(30 * rate));
  std::mt19937 generator(3);
  std::normal_distribution<float> hiss(0.0f, 0.1f);
  for (float& s : noise) s = hiss(generator);
  struct Case {
    const char* name;
    std::vector<float> samples;
  };
  for (const Case& c : {Case{"noise", noise}, Case{"a steady tone", drone({.hz = 220}, 30)}}) {
    SCOPED_TRACE(c.name);
    const auto beats = replayLive(std::span<const float>(c.samples), rate);
    EXPECT_LE(beatsOnMusic(beats).size(), 3u);
  }
}

TEST(OnlineBeatTracker, GivesTheSameEstimatesWhateverTheBlocks) {
  const auto truth = rampBeats(110, 110, 30);
  const auto music = clickTrack(truth, 30);
  OnlineBeatTracker small(rate), large(rate);
  const size_t every = 441000;  // both block sizes meet here, every ten seconds
  for (size_t at = 0; at + every <= music.size(); at += every) {
    for (size_t i = at; i < at + every; i += 441) small.push(std::span<const float>(music).subspan(i, 441));
    for (size_t i = at; i < at + every; i += 1000) large.push(std::span<const float>(music).subspan(i, 1000));
    const LiveBeatEstimate a = small.estimate(), b = large.estimate();
    EXPECT_EQ(a.locked, b.locked);
    EXPECT_EQ(a.lastBeat, b.lastBeat);
    EXPECT_EQ(a.period, b.period);
  }
}

// Listening may start long before the music: the silence before it changes nothing, the beat is
// found as soon and in the same place, within a frame or two.
TEST(OnlineBeatTracker, FindsTheBeatAsSoonWhateverTheSilenceBeforeTheMusic) {
  const double seconds = 12;
  std::vector<double> beats;  // the music starts with its first beat
  for (double t = 0; t < seconds; t += 60.0 / 116) beats.push_back(t);
  auto music = kicks(beats, seconds);
  const auto clicks = clickTrack(beats, seconds);
  for (size_t i = 0; i < music.size(); ++i) music[i] = 0.5f * (music[i] + clicks[i]);
  // Every tenth of a second of the music: the beat followed, if any, as seconds of the music.
  auto track = [&](double silence) {
    OnlineBeatTracker tracker(rate);
    tracker.push(std::vector<float>(static_cast<size_t>(silence * rate), 0.0f));
    std::vector<LiveBeatEstimate> seen;
    for (size_t at = 0; at + 4410 <= music.size(); at += 4410) {
      tracker.push(std::span<const float>(music).subspan(at, 4410));
      seen.push_back(tracker.estimate());
      seen.back().lastBeat -= std::round(silence * rate) / rate;
    }
    return seen;
  };
  auto firstLock = [](const std::vector<LiveBeatEstimate>& seen) {
    return std::find_if(seen.begin(), seen.end(), [](const LiveBeatEstimate& e) { return e.locked; }) - seen.begin();
  };
  const auto without = track(0);
  ASSERT_LT(firstLock(without), 30);
  for (double silence : {1.0, 2.5, 7.3}) {
    SCOPED_TRACE(silence);
    const auto with = track(silence);
    EXPECT_LE(std::abs(firstLock(with) - firstLock(without)), 1);
    for (size_t k = firstLock(without) + 2; k < without.size(); ++k) {
      SCOPED_TRACE(0.1 * static_cast<double>(k + 1));
      ASSERT_TRUE(with[k].locked);
      EXPECT_NEAR(with[k].period, without[k].period, 0.02 * without[k].period);
      EXPECT_NEAR(std::remainder(with[k].lastBeat - without[k].lastBeat, without[k].period), 0, 0.025);
    }
  }
}

TEST(CaptureClock, FollowsTheCaptureWhateverItsPaceAndTheClockWrapping) {
  struct Case {
    const char* name;
    int32_t firstClock;
    double pace;  // clock ms per ms of audio: the device runs slow above 1
  };
  for (const Case& c : {Case{"on time", 0, 1.0}, Case{"across the wrap", INT32_MAX - 300, 1.0},
                        Case{"3 % slow", 5000, 1.03}, Case{"5 % fast", 0, 0.95}}) {
    SCOPED_TRACE(c.name);
    CaptureClock clock(44100);
    // Blocks of 441 frames (10 ms of audio) handed over 5 ms after their last frame, every third
    // 7 ms later.
    auto handOver = [&](uint64_t k) {
      const double late = 5 + (k % 3 == 0 ? 7 : 0);
      return static_cast<int32_t>(static_cast<uint32_t>(c.firstClock) +
                                  static_cast<uint32_t>(std::lround(10 * (k + 1) * c.pace + late)));
    };
    for (uint64_t k = 0; k < 2000; ++k) clock.blockArrived(441 * k, 441, handOver(k));
    // Audio captured at 15 s and at 19 s sounded 5 ms before the hand-over of its block's end.
    for (double seconds : {15.0, 19.0}) {
      const int32_t at = clock.wrap(clock.clockAt(seconds));
      const double expected = seconds * 1000 * c.pace + 5;
      EXPECT_NEAR(static_cast<int32_t>(static_cast<uint32_t>(at) - static_cast<uint32_t>(c.firstClock)), expected, 1.5);
      EXPECT_NEAR(clock.secondsAt(clock.unwrap(at)), seconds, 1e-3);
    }
  }
}

}  // namespace
