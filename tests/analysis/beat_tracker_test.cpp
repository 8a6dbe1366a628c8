// The beat tracker on music whose beats are known exactly: the bundled song (its grid is fixed
// by construction) and click tracks, steady and ramping; and on sound that has no beat at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "analysis/beat_track_score.h"
#include "analysis/beat_tracker.h"
#include "audio/ogg_decode.h"
#include "support/click_track.h"
#include "support/dance_tune.h"
#include "support/drone.h"

namespace {

constexpr double rate = clickTrackRate;

std::vector<float> monoOf(const Sound& sound) {
  std::vector<float> mono(sound.samples.size() / sound.channels);
  for (size_t i = 0; i < mono.size(); ++i) {
    float sum = 0;
    for (int c = 0; c < sound.channels; ++c) sum += sound.samples[i * sound.channels + c];
    mono[i] = sum / (32768.0f * sound.channels);
  }
  return mono;
}

TEST(BeatTracker, FindsTheBeatsOfClickTracks) {
  struct Case {
    const char* name;
    double fromBpm, toBpm;
  };
  for (const Case& c : {Case{"steady 120", 120, 120}, Case{"steady 72", 72, 72},
                        Case{"steady 160", 160, 160}, Case{"ramp 90 to 150", 90, 150},
                        Case{"ramp 160 to 100", 160, 100}}) {
    SCOPED_TRACE(c.name);
    const double seconds = 60;
    const auto truth = rampBeats(c.fromBpm, c.toBpm, seconds);
    const auto analysis = trackBeats(clickTrack(truth, seconds), rate);
    EXPECT_FALSE(analysis.steadyFallback);
    EXPECT_GE(scoreBeats(analysis.beats, truth).fMeasure, 0.95);
  }
}

// Louder notes between the beats must not draw the beats onto them: a swung eighth two thirds
// of the way to the next beat, and off-beat chords halfway over a kick drum on the beat; also
// where they grow louder only halfway through, after half a minute of being softer than the beat.
TEST(BeatTracker, FindsTheBeatsUnderLouderNotesBetweenThem) {
  struct Case {
    const char* name;
    double between;  // where the louder notes fall, in beats after each beat
    bool kickOnTheBeat;
    float loudness;     // of the notes between, against the beats'
    double louderFrom;  // seconds; before, the notes between are half as loud as the beats
  };
  for (const Case& c : {Case{"swung eighths", 2.0 / 3, false, 1.5, 0}, Case{"off-beats over a kick", 0.5, true, 1, 0},
                        Case{"swung eighths louder from halfway", 2.0 / 3, false, 1.5, 30},
                        Case{"off-beats over a kick louder from halfway", 0.5, true, 2.5, 30}}) {
    for (double bpm : {100.0, 140.0}) {
      SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(bpm));
      const double seconds = 60;
      const auto truth = rampBeats(bpm, bpm, seconds);
      std::vector<double> between;
      for (double beat : truth) between.push_back(beat + c.between * 60.0 / bpm);
      auto samples = c.kickOnTheBeat ? kicks(truth, seconds) : clickTrack(truth, seconds);
      const auto louder = clickTrack(between, seconds);
      for (size_t i = 0; i < samples.size(); ++i) samples[i] += (i < c.louderFrom * rate ? 0.5f : c.loudness) * louder[i];
      EXPECT_GE(scoreBeats(trackBeats(samples, rate).beats, truth).fMeasure, 0.95);
    }
  }
}

// A fast swing with a kick drum on every other beat may be heard at half its tempo, and then its
// short swung eighths fall a third of the way from each of those beats, as if the beats were on
// swung eighths themselves: the beats must stay on the music's beats (every one, or every other),
// not move onto the swung eighths.
TEST(BeatTracker, KeepsAFastSwingOnItsBeatsAtHalfItsTempo) {
  for (double bpm : {160.0, 180.0}) {
    for (float swung : {0.6f, 1.0f}) {
      SCOPED_TRACE(std::to_string(bpm) + " BPM, swung eighths at " + std::to_string(swung));
      const double seconds = 60;
      const auto truth = rampBeats(bpm, bpm, seconds);
      std::vector<double> eighths, kick;
      for (size_t i = 0; i < truth.size(); ++i) {
        eighths.push_back(truth[i] + 2.0 / 3 * 60.0 / bpm);
        if (i % 2 == 0) kick.push_back(truth[i]);
      }
      auto samples = clickTrack(truth, seconds);
      const auto swungEighths = clickTrack(eighths, seconds), kickDrum = kicks(kick, seconds);
      for (size_t i = 0; i < samples.size(); ++i) samples[i] += swung * swungEighths[i] + kickDrum[i];
      const auto beats = trackBeats(samples, rate).beats;
      EXPECT_GE(beats.size(), truth.size() / 2 - 2);
      EXPECT_GE(scoreBeats(beats, truth).precision, 0.95);
    }
  }
}

// A beat split in three whose eighths after the beat sound louder than the beat itself, which only
// a kick drum marks (a jig through a telephone's band): the beats stay on the kick rather than on
// the loud last eighth.
TEST(BeatTracker, KeepsTheBeatOnAKickUnderLouderEighths) {
  struct Case {
    double bpm;
    float second, third;  // the loudness of the beat's second and third eighths, against a click's
  };
  for (const Case& c : {Case{80, 0.5f, 2}, Case{100, 0.5f, 1}, Case{120, 0, 2}, Case{120, 1, 2}}) {
    SCOPED_TRACE(std::to_string(c.bpm) + " BPM, eighths at " + std::to_string(c.second) + " and " + std::to_string(c.third));
    const double seconds = 60, period = 60.0 / c.bpm;
    const auto truth = rampBeats(c.bpm, c.bpm, seconds);
    std::vector<double> secondEighths, thirdEighths;
    for (double beat : truth) secondEighths.push_back(beat + period / 3), thirdEighths.push_back(beat + 2 * period / 3);
    auto samples = kicks(truth, seconds);
    const auto second = clickTrack(secondEighths, seconds), third = clickTrack(thirdEighths, seconds);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = 0.5f * samples[i] + c.second * second[i] + c.third * third[i];
    EXPECT_GE(scoreBeats(trackBeats(samples, rate).beats, truth).fMeasure, 0.95);
  }
}

// The beat at the level the music is written at, where the notes would also fit another: a jig's
// dotted quarter rather than two of its three eighths (a beat that meets the music once a bar),
// a slow ballad's quarter rather than its eighths, whose every other note is the weaker; and a
// slow ballad's quarter over an arpeggio in even eighths, where only the chords and the melody,
// changing on the beats, mark every other eighth as the beat.
TEST(BeatTracker, FindsTheBeatAtTheWrittenLevel) {
  struct Case {
    const char* name;
    double bpm;
    int beatsPerBar, split;  // a split of 0: the ballad's piano; -N: an arpeggio, a chord every N beats
  };
  for (const Case& c : {Case{"jig in 6/8 at 70", 70, 2, 3}, Case{"jig in 6/8 at 100", 100, 2, 3},
                        Case{"ballad in 4/4 at 72", 72, 4, 0}, Case{"arpeggio ballad at 66", 66, 4, -1},
                        Case{"arpeggio ballad at 56, a chord every two beats", 56, 4, -2}}) {
    SCOPED_TRACE(c.name);
    const double seconds = 60;
    const auto truth = rampBeats(c.bpm, c.bpm, seconds);
    const auto music = c.split > 0    ? danceTune(truth, c.beatsPerBar, c.split, seconds)
                       : c.split == 0 ? balladTune(truth, seconds)
                                      : arpeggioBallad(truth, -c.split, seconds);
    const auto analysis = trackBeats(music, rate);
    EXPECT_GE(scoreBeats(analysis.beats, truth).fMeasure, 0.9);
  }
}

// Syncopated music whose notes fall more between the beats than on them (3 + 2 + 3 eighths a bar)
// is still tracked on the beat, where its chord changes once a bar, not on the off-beats.
TEST(BeatTracker, FindsTheBeatOfSyncopatedMusicWhereItsChordsChange) {
  for (double bpm : {120.0, 140.0}) {
    SCOPED_TRACE(bpm);
    const double seconds = 60;
    const auto truth = rampBeats(bpm, bpm, seconds);
    EXPECT_GE(scoreBeats(trackBeats(syncopatedTune(truth, seconds), rate).beats, truth).fMeasure, 0.95);
  }
}

// A slow ballad under louder notes at random times (a busy texture): no window of a few seconds
// tells its beat from noise, but the whole song keeps it. The beat is found, at the written level
// or twice it, rather than guessed.
TEST(BeatTracker, FindsABeatThatOnlyTheWholeSongShows) {
  const double seconds = 70, bpm = 72;
  const auto truth = rampBeats(bpm, bpm, seconds);
  std::mt19937 generator(3);
  std::exponential_distribution<double> gap(20.0);  // a louder note every 50 ms on average
  std::vector<double> loose;
  for (double t = gap(generator); t < seconds; t += gap(generator)) loose.push_back(t);
  auto samples = balladTune(truth, seconds);
  const auto noise = clickTrack(loose, seconds);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] += 1.5f * noise[i];
  std::vector<double> twice;
  for (size_t i = 0; i < truth.size(); ++i) {
    twice.push_back(truth[i]);
    if (i + 1 < truth.size()) twice.push_back((truth[i] + truth[i + 1]) / 2);
  }
  const auto analysis = trackBeats(samples, rate);
  EXPECT_FALSE(analysis.steadyFallback);
  EXPECT_GE(std::max(scoreBeats(analysis.beats, truth).fMeasure, scoreBeats(analysis.beats, twice).fMeasure), 0.9);
}

// After an abrupt change of tempo, the beats are the new tempo's from two bars on, and the old
// tempo's up to the change, whatever the change's size: also where a tempo nearer the old one fits
// the new music too (90 to 140 in 3/4, where 70 fits; 132 to 88, where two thirds of the old
// beat's tempo does), and where the new beat is the old one's eighths or half notes, so that the
// tempo's periodicities go on as before (76 to 152, 164 to 84).
TEST(BeatTracker, FollowsAnAbruptTempoChangeWithinTwoBars) {
  struct Case {
    double from, to;
    int beatsPerBar;
  };
  for (const Case& c : {Case{92, 120, 4}, Case{120, 92, 4}, Case{90, 140, 3}, Case{132, 88, 3},
                        Case{76, 152, 4}, Case{164, 84, 4}}) {
    SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to) + " in " + std::to_string(c.beatsPerBar));
    const double seconds = 70, change = 35;
    const auto truth = beatsChangingAt(c.from, c.to, change, seconds);
    auto samples = danceTune(truth, c.beatsPerBar, 2, seconds);
    addKicks(samples, truth, seconds);
    const auto analysis = trackBeats(samples, rate);
    const double changedAt = *std::find_if(truth.begin(), truth.end(), [&](double t) { return t >= change; });
    const double twoBarsOn = changedAt + 2 * c.beatsPerBar * 60 / c.to - 0.035;
    EXPECT_GE(scoreBeats(analysis.beats, truth, 0.07, twoBarsOn).fMeasure, 0.9);
    // And the old tempo's beats up to the change, also in its last two bars, where the tempo's
    // windows already hear the new one.
    const auto changeBeat = std::find(truth.begin(), truth.end(), changedAt);
    std::vector<double> before(truth.begin(), changeBeat), lastBars(changeBeat - 2 * c.beatsPerBar, changeBeat);
    std::vector<double> detected, detectedLast;
    for (double b : analysis.beats) {
      if (b < changedAt - 0.035) detected.push_back(b);
      if (b >= lastBars.front() - 0.035 && b < changedAt - 0.035) detectedLast.push_back(b);
    }
    EXPECT_GE(scoreBeats(detected, before).fMeasure, 0.9);
    EXPECT_GE(scoreBeats(detectedLast, lastBars).fMeasure, 0.9);
  }
}

TEST(BeatTracker, FindsTheBeatsOfTheBundledSong) {
  const auto sound = decodeOggVorbisFile(std::string(KALVORA_BIN_DIR) + "/media/Morvane_-_01_-_Calling.ogg");
  ASSERT_TRUE(sound);
  const auto mono = monoOf(*sound);
  std::vector<double> truth;  // 125 BPM from the first sample on
  for (double t = 0; t < mono.size() / double(sound->rate); t += 0.48) truth.push_back(t);
  const auto analysis = trackBeats(mono, sound->rate);
  EXPECT_GE(scoreBeats(analysis.beats, truth).fMeasure, 0.95);
}

TEST(BeatTracker, GivesTheSameBeatsHoweverTheSamplesAreSplit) {
  const auto truth = rampBeats(100, 130, 30);
  const auto samples = clickTrack(truth, 30);
  const auto whole = trackBeats(samples, rate);
  for (size_t block : {1u, 1000u, 4096u, 44100u}) {
    SCOPED_TRACE(block);
    BeatTracker tracker(rate);
    for (size_t i = 0; i < samples.size(); i += block)
      tracker.push(std::span(samples).subspan(i, std::min(block, samples.size() - i)));
    const auto split = tracker.finish();
    EXPECT_EQ(split.beats, whole.beats);  // exactly, not nearly
    EXPECT_EQ(split.onsetStrength, whole.onsetStrength);
  }
}

// A damaged decoder's NaN or infinity counts as a silent sample rather than poisoning every frame
// after it.
TEST(BeatTracker, HearsNaNAndInfinityAsSilence) {
  const auto samples = clickTrack(rampBeats(120, 120, 20), 20);
  auto damaged = samples, silenced = samples;
  const float bad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                       -std::numeric_limits<float>::infinity()};
  for (size_t i = 1000, k = 0; i < samples.size(); i += 7919, ++k) damaged[i] = bad[k % 3], silenced[i] = 0;
  const auto heard = trackBeats(damaged, rate);
  EXPECT_EQ(heard.onsetStrength, trackBeats(silenced, rate).onsetStrength);  // exactly, not nearly
  EXPECT_GE(scoreBeats(heard.beats, rampBeats(120, 120, 20)).fMeasure, 0.95);
}

TEST(BeatTracker, GivesASteadyGridWhereThereIsNoBeat) {
  std::mt19937 generator(11);
  std::normal_distribution<float> gauss(0.0f, 0.2f);
  std::vector<float> noise(static_cast<size_t>(30 * rate));
  for (float& s : noise) s = gauss(generator);
  struct Case {
    const char* name;
    std::vector<float> samples;
  };
  // A steady tone's onset envelope wavers periodically, as the frames fall on its waves: its
  // beat would look the clearest of all.
  auto swelling = drone({.hz = 330}, 30);
  for (size_t i = 0; i < swelling.size(); ++i) swelling[i] *= static_cast<float>(std::min(1.0, i / (20 * rate)));
  for (const Case& c : {Case{"silence", std::vector<float>(static_cast<size_t>(20 * rate))},
                        Case{"half a second", std::vector<float>(static_cast<size_t>(0.5 * rate), 0.1f)},
                        Case{"white noise", noise}, Case{"a steady tone", drone({.hz = 440}, 30)},
                        Case{"a drone with slow vibrato", drone({.hz = 110, .harmonics = 20, .vibratoCents = 20, .vibratoHz = 0.2}, 30)},
                        Case{"a tone swelling for 20 s", swelling}}) {
    SCOPED_TRACE(c.name);
    const auto analysis = trackBeats(c.samples, rate);
    EXPECT_TRUE(analysis.steadyFallback);
    ASSERT_FALSE(analysis.beats.empty());
    EXPECT_GT(analysis.beats.front(), 0);
    ASSERT_EQ(analysis.tempo.size(), 1u);
    EXPECT_EQ(analysis.tempo[0].bpm, 120) << "no tempo is likelier than another";
    const double period = 60 / analysis.tempo[0].bpm;
    for (size_t i = 0; i < analysis.beats.size(); ++i)
      EXPECT_NEAR(analysis.beats[i], (i + 1) * period, 1e-9);
    EXPECT_GE(analysis.beats.back() + period, c.samples.size() / rate);
  }
}

// A beat that is clear for only a part of the song, after a long stretch without one (noise, as
// of wind or a crowd), is still tracked there, rather than the song being taken for beatless.
TEST(BeatTracker, TracksABeatThatComesOnlyLate) {
  std::mt19937 generator(5);
  std::normal_distribution<float> gauss(0.0f, 0.1f);
  const double seconds = 60, beatFrom = 40;
  std::vector<double> truth;
  for (double t : rampBeats(120, 120, seconds))
    if (t >= beatFrom) truth.push_back(t);
  auto samples = clickTrack(truth, seconds);
  for (size_t i = 0; i < beatFrom * rate; ++i) samples[i] += gauss(generator);
  const auto analysis = trackBeats(samples, rate);
  EXPECT_FALSE(analysis.steadyFallback);
  EXPECT_GE(scoreBeats(analysis.beats, truth, 0.07, beatFrom + 4).fMeasure, 0.9);
}

// Where the drums drop out and only a soft part plays on, the beats go on with it to its end;
// where the music stops and noise goes on (a noisy copy's last seconds), they stop with the music.
TEST(BeatTracker, RunsOnThroughAQuietEndButNotThroughNoiseAfterIt) {
  struct Case {
    const char* name;
    float softPart;  // the loudness of the clicks alone after the drums stop, against the band's
    double musicEnds, noise;
  };
  for (const Case& c : {Case{"drums drop out at 30 s", 0.1f, 60, 0}, Case{"drums drop out, a louder part plays on", 0.3f, 60, 0},
                        Case{"noise goes on 10 s after the music", 1, 50, 0.1}}) {
    SCOPED_TRACE(c.name);
    const double seconds = 60, drumsEnd = c.softPart < 1 ? 30 : seconds, bpm = 112;
    std::vector<double> truth, drums, between;
    for (double t : rampBeats(bpm, bpm, seconds))
      if (t < c.musicEnds) truth.push_back(t);
    for (double t : truth)
      if (t < drumsEnd) drums.push_back(t), between.push_back(t + 30.0 / bpm);
    auto samples = clickTrack(truth, seconds);
    const auto kick = kicks(drums, seconds), hats = clickTrack(between, seconds);
    std::mt19937 generator(3);
    std::normal_distribution<float> gauss(0.0f, 1.0f);
    for (size_t i = 0; i < samples.size(); ++i) {
      const bool band = i < drumsEnd * rate;
      samples[i] = (band ? 1.0f : c.softPart) * samples[i] + kick[i] + 0.7f * hats[i];
      samples[i] += c.noise * gauss(generator) * (i < c.musicEnds * rate ? 0.3f : 1.0f);
    }
    const auto beats = trackBeats(samples, rate).beats;
    EXPECT_GE(scoreBeats(beats, truth).fMeasure, 0.95);
    ASSERT_FALSE(beats.empty());
    EXPECT_GE(beats.back(), truth.back() - 1);
    EXPECT_LE(beats.back(), truth.back() + 0.5);
  }
}

TEST(BeatTracker, MakesNothingOfNoSamples) {
  const auto analysis = trackBeats({}, rate);
  EXPECT_TRUE(analysis.beats.empty());
  EXPECT_EQ(analysis.duration, 0);
}

}  // namespace
