// The live paintings follow the music beat by beat, as a whole song's schedule does, without
// looking ahead.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "live/live_paintings.h"

namespace {
// A stretch of music, beat by beat alike but for a little jitter (as real beats have).
struct Stretch {
  size_t beats;
  float loudness;
  float attacks = 1;
  float brightness = -12;
  float warmth = -6;
  bool calmBefore = false;  // a silence ends just before the stretch
};

struct Beat {
  BeatFeatures features;
  bool afterCalm = false;
};

std::vector<Beat> beatsOf(const std::vector<Stretch>& music) {
  std::vector<Beat> beats;
  uint32_t seed = 12345;
  auto jitter = [&] {  // -1, 0 or 1, the same on every run
    seed = seed * 1103515245u + 12345u;
    return static_cast<float>((seed >> 16) % 3) - 1.0f;
  };
  for (const Stretch& s : music) {
    for (size_t i = 0; i < s.beats; ++i) {
      BeatFeatures f;
      f.loudness = s.loudness + jitter();
      f.attacks = s.attacks + (jitter() > 0 ? 1.0f : 0.0f);
      f.brightness = s.brightness + jitter();
      f.warmth = s.warmth + jitter();
      beats.push_back({f, s.calmBefore && i == 0});
    }
  }
  return beats;
}

// The painting of every beat: each chosen at the beat's start from the beat before it.
std::vector<LivePainting> paint(const std::vector<Beat>& beats) {
  LivePaintings paintings;
  BeatFeatures silence;
  silence.loudness = silenceDb;
  std::vector<LivePainting> out;
  for (size_t b = 0; b < beats.size(); ++b) {
    const bool afterCalm = b == 0 || beats[b].afterCalm;
    out.push_back(paintings.next(afterCalm ? silence : beats[b - 1].features, afterCalm));
  }
  // What holds for any music: valid indices, flashes on halves, full variety sparingly.
  size_t lastFullVariety = 0;
  bool anyFullVariety = false;
  for (size_t b = 0; b < out.size(); ++b) {
    SCOPED_TRACE(b);
    EXPECT_LE(out[b].fullVariety, 1);
    EXPECT_LE(out[b].painting, 4);
    EXPECT_LE(out[b].brush, 6);
    if (out[b].halves) {
      EXPECT_EQ(out[b].painting, 4);
    }
    if (out[b].fullVariety == 1) {
      if (anyFullVariety) {
        EXPECT_GE(b - lastFullVariety, 16u);
      }
      anyFullVariety = true;
      lastFullVariety = b;
    }
  }
  return out;
}

std::vector<size_t> veilsOf(const std::vector<LivePainting>& paintings) {
  std::vector<size_t> veils;
  for (size_t b = 0; b < paintings.size(); ++b) {
    if (paintings[b].newVeil) veils.push_back(b);
  }
  return veils;
}

std::set<int> kindsBetween(const std::vector<LivePainting>& paintings, size_t from, size_t to) {
  std::set<int> kinds;
  for (size_t b = from; b < to; ++b) {
    if (!paintings[b].halves && paintings[b].fullVariety == 0) kinds.insert(paintings[b].painting);
  }
  return kinds;
}

std::set<int> brushesBetween(const std::vector<LivePainting>& paintings, size_t from, size_t to) {
  std::set<int> brushes;
  for (size_t b = from; b < to; ++b) {
    if (!paintings[b].halves && paintings[b].fullVariety == 0) brushes.insert(paintings[b].brush);
  }
  return brushes;
}

const std::set<int> calmKinds{0, 2}, loudKinds{1, 3};
const std::set<int> calmBrushes{0, 6, 3, 1, 4}, loudBrushes{2, 5, 1, 3, 4};

bool within(const std::set<int>& values, const std::set<int>& allowed) {
  for (int v : values) {
    if (!allowed.contains(v)) return false;
  }
  return true;
}
}  // namespace

TEST(LivePaintings, AChangeOfSoundStartsANewSectionWithinTwoBarsOfHolding) {
  struct Case {
    const char* name;
    Stretch before, after;
    std::set<int> kindsAfter, brushesAfter;  // empty: any look but the one before
  };
  const Case cases[] = {
      {"quiet, then loud", {80, -30}, {64, -14, 2}, loudKinds, loudBrushes},
      {"loud, then quiet", {80, -14, 2}, {64, -30}, calmKinds, calmBrushes},
      {"the same loudness, brighter", {80, -20, 1, -20}, {64, -20, 1, -6}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<LivePainting> p = paint(beatsOf({c.before, c.after}));
    const std::vector<size_t> veils = veilsOf(p);
    // Only the veils of the first stretch's phrases before the change, then one within the
    // hysteresis (eight beats held, after a bar of the new sound), none in between.
    ASSERT_GE(veils.size(), 4u);
    EXPECT_EQ(std::vector<size_t>(veils.begin(), veils.begin() + 3), (std::vector<size_t>{0, 32, 64}));
    EXPECT_GT(veils[3], 80u);
    EXPECT_LE(veils[3], 80u + 14);
    const size_t change = veils[3];

    const std::set<int> kindsAfter = kindsBetween(p, change, change + 32);
    const std::set<int> brushesAfter = brushesBetween(p, change, change + 32);
    EXPECT_EQ(kindsAfter.size(), 2u) << "a pair of kinds, every eight beats the other";
    EXPECT_EQ(brushesAfter.size(), 3u) << "a family of brushes, every four beats the next";
    if (!c.kindsAfter.empty()) {
      EXPECT_TRUE(within(kindsAfter, c.kindsAfter));
      EXPECT_TRUE(within(brushesAfter, c.brushesAfter));
    }
    EXPECT_TRUE(kindsAfter != kindsBetween(p, 32, 64) || brushesAfter != brushesBetween(p, 32, 64))
        << "the new section looks like the one before";
  }
}

TEST(LivePaintings, SteadyMusicGetsANewVeilEveryEightBarsAndNothingElse) {
  struct Case {
    const char* name;
    std::vector<Stretch> music;
  };
  const Case cases[] = {
      {"steady", {{400, -18, 1}}},
      {"a bar's break", {{100, -18, 1}, {4, -32, 0}, {296, -18, 1}}},
      {"a bar's swell", {{100, -18, 1}, {4, -8, 1}, {296, -18, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<LivePainting> p = paint(beatsOf(c.music));
    std::vector<size_t> expected;
    for (size_t b = 0; b < 400; b += 32) expected.push_back(b);
    EXPECT_EQ(veilsOf(p), expected);
    for (size_t b = 0; b < p.size(); ++b) {
      SCOPED_TRACE(b);
      EXPECT_FALSE(p[b].halves);
      EXPECT_EQ(p[b].fullVariety, 0);
      // The kind holds for two bars, the brush for one.
      if (b % 8 != 0) {
        EXPECT_EQ(p[b].painting, p[b - 1].painting);
      }
      if (b % 4 != 0) {
        EXPECT_EQ(p[b].brush, p[b - 1].brush);
      }
    }
    EXPECT_EQ(kindsBetween(p, 0, 400).size(), 2u);
  }
}

TEST(LivePaintings, AFillIsPaintedAsHalfBeatFlashesFromTheBeatAfterEachCrowdedOne) {
  // Two bars of fill: longer than a change must hold, but no change of the music.
  const std::vector<LivePainting> p = paint(beatsOf({{42, -18, 1}, {8, -18, 6}, {46, -18, 1}}));
  for (size_t b = 0; b < p.size(); ++b) {
    SCOPED_TRACE(b);
    const bool afterFillBeat = b >= 43 && b <= 50;
    EXPECT_EQ(p[b].halves, afterFillBeat);
    if (afterFillBeat) {
      EXPECT_TRUE(p[b].brush == 4 || p[b].brush == 2) << "frame or star";
    }
  }
  EXPECT_EQ(veilsOf(p), (std::vector<size_t>{0, 32, 64})) << "a fill is no new section";
}

TEST(LivePaintings, MusicThatGetsDenserForGoodIsNoLongerPaintedAsFlashesOnceItsSectionStarts) {
  const std::vector<LivePainting> p = paint(beatsOf({{80, -18, 1}, {80, -18, 4}}));
  const std::vector<size_t> veils = veilsOf(p);
  ASSERT_GE(veils.size(), 4u);
  const size_t change = veils[3];
  EXPECT_GT(change, 80u);
  EXPECT_LE(change, 80u + 14);
  for (size_t b = change + 1; b < p.size(); ++b) EXPECT_FALSE(p[b].halves) << b;
}

TEST(LivePaintings, FullVarietyOnlyAtTheClimaxAndAtMostOnceInSixteenBeats) {
  struct Case {
    const char* name;
    std::vector<Stretch> music;
    size_t climaxFrom, climaxTo;  // where full variety may come
  };
  const Case cases[] = {
      // Once the loud part has been heard for a bar or two; not after it.
      {"quiet, loud, quiet", {{128, -30}, {96, -12, 2}, {96, -30}}, 128 + 8, 224 + 8},
      // Still loud, but no longer among the loudest.
      {"quiet, loudest, a little less loud", {{128, -30}, {96, -10, 2}, {96, -14, 2}}, 128 + 8, 224 + 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<LivePainting> p = paint(beatsOf(c.music));
    size_t inClimax = 0;
    for (size_t b = 0; b < p.size(); ++b) {
      if (p[b].fullVariety != 1) continue;
      EXPECT_GE(b, c.climaxFrom) << "full variety before the climax";
      EXPECT_LT(b, c.climaxTo) << "full variety after the climax";
      ++inClimax;
    }
    EXPECT_GE(inClimax, 4u);
  }
  // A new section within the climax, wherever it falls, keeps full variety as rare (`paint`
  // checks the gaps).
  for (size_t change = 140; change < 172; ++change) {
    SCOPED_TRACE(change);
    paint(beatsOf({{128, -30}, {change - 128, -12, 2, -12}, {64, -12, 2, 0}}));
  }
}

TEST(LivePaintings, TheFirstBeatAfterACalmStretchStartsANewVeil) {
  Stretch again{60, -18, 1};
  again.calmBefore = true;
  const std::vector<LivePainting> p = paint(beatsOf({{40, -18, 1}, again}));
  EXPECT_EQ(veilsOf(p), (std::vector<size_t>{0, 32, 40, 72}));
}

TEST(LivePaintings, ASectionThatSoundsLikeAnEarlierOneReturnsWithItsLook) {
  const Stretch quiet{64, -30, 1, -16, -4}, loud{64, -14, 2, -8, -8};
  const std::vector<LivePainting> p = paint(beatsOf({quiet, loud, quiet, loud}));
  const std::vector<size_t> veils = veilsOf(p);
  auto sectionStartAfter = [&](size_t beat) {
    for (size_t v : veils) {
      if (v > beat && v % 32 != 0) return v;
    }
    return p.size();
  };
  const size_t firstLoud = sectionStartAfter(64), secondQuiet = sectionStartAfter(128),
               secondLoud = sectionStartAfter(192);
  ASSERT_LT(secondLoud, p.size() - 32);
  for (size_t i = 0; i < 32; ++i) {
    SCOPED_TRACE(i);
    const LivePainting &early = p[firstLoud + i], &late = p[secondLoud + i];
    if (early.halves || late.halves || early.fullVariety || late.fullVariety) continue;  // not the section's look
    EXPECT_EQ(early.painting, late.painting);
    EXPECT_EQ(early.brush, late.brush);
  }
  EXPECT_NE(p[secondQuiet].painting, p[firstLoud].painting);
}

TEST(LivePaintings, TheSameMusicGetsTheSamePaintings) {
  const std::vector<Beat> music = beatsOf({{80, -30}, {8, -20, 6}, {120, -12, 3}, {60, -26, 1, -4, -12}});
  const std::vector<LivePainting> first = paint(music), second = paint(music);
  ASSERT_EQ(first.size(), second.size());
  for (size_t b = 0; b < first.size(); ++b) {
    SCOPED_TRACE(b);
    EXPECT_EQ(first[b].fullVariety, second[b].fullVariety);
    EXPECT_EQ(first[b].painting, second[b].painting);
    EXPECT_EQ(first[b].brush, second[b].brush);
    EXPECT_EQ(first[b].newVeil, second[b].newVeil);
    EXPECT_EQ(first[b].halves, second[b].halves);
  }
}
