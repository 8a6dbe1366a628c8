// The song's name while a list plays, under the headless backend: in the title bar, and over
// the picture for four seconds at the song's start (and again on i) without leaving any trace in
// the picture itself.
#include <gtest/gtest.h>

#include "app/program_files.h"
#include "app/song_playlist.h"
#include "platform/canvas/canvas.h"
#include "platform/headless/headless_backend.h"
#include "platform/input.h"
#include "platform/ogg_encode.h"

namespace {
// A frame as presented: its time and a digest of the band near the bottom where the name goes and
// of everything else.
struct Frame {
  int32_t time;
  uint64_t band, rest;
};

struct Shown {
  std::vector<Frame> frames;
  std::vector<std::string> captions;
};

uint64_t mixIn(uint64_t digest, uint32_t pixel) { return (digest ^ pixel) * 1099511628211ull; }

Shown playTagged(const std::string& song, bool showNames, std::optional<int32_t> pressI) {
  HeadlessRun run(5000);  // the same start, so the same random choices, in every run
  if (pressI) run->pressAt(*pressI, 'I', 'i');
  run->keyDownAt(5000 + 8000, vkEscape);
  Shown shown;
  run->keepFrames = false;
  run->onPresent = [&](int32_t time, const Canvas& canvas) {
    Frame frame{time, 14695981039346656037ull, 14695981039346656037ull};
    for (int y = 0; y < canvas.height(); ++y) {
      uint64_t& digest = y >= 500 && y < 600 ? frame.band : frame.rest;
      for (int x = 0; x < canvas.width(); ++x) digest = mixIn(digest, canvas.pixel(x, y));
    }
    shown.frames.push_back(frame);
  };
  PlaylistOptions options;
  options.showNames = showNames;
  options.end = PlaylistOptions::End::stay;
  run.run([&] { return playSongs({song}, options); });
  shown.captions = run->captions();
  return shown;
}
}  // namespace

TEST(SongName, InTheTitleBarAndOverThePictureForFourSecondsWithoutATrace) {
  ScratchFolder folder;
  writeFile("tagged.ogg", oggtest::encode(8000, 1, 8000 * 8, oggtest::sine(220, 8000, 0.2f),
                                          {{"TITLE", "Sch\xc3\xb6ne Gr\xc3\xbc\xc3\x9f" "e"}, {"ARTIST", "Die Band"}, {"ALBUM", "Eins"}}));
  writeFile("tagged.script", block(8, std::vector<Record>(8, Record{0, 1000, 1, 0})));
  const std::string song = folder / "tagged.ogg";
  const Shown plain = playTagged(song, false, std::nullopt);
  const Shown named = playTagged(song, true, std::nullopt);
  const Shown again = playTagged(song, false, 5000 + 3000);  // i, 3 s in, with --no-title

  EXPECT_EQ(named.captions, (std::vector<std::string>{"Die Band \u2013 Sch\u00f6ne Gr\u00fc\u00dfe \u2013 Kalvora"}));
  EXPECT_EQ(plain.captions, named.captions) << "the title bar names the song either way";
  ASSERT_EQ(plain.frames.size(), named.frames.size());
  ASSERT_EQ(plain.frames.size(), again.frames.size());
  const int32_t musicStart = plain.frames.front().time;
  int shownNamed = 0, shownAgain = 0;
  for (size_t k = 0; k < plain.frames.size(); ++k) {
    const int32_t at = plain.frames[k].time - musicStart;
    SCOPED_TRACE(testing::Message() << "frame at " << at << " ms");
    ASSERT_EQ(named.frames[k].time, plain.frames[k].time);
    EXPECT_EQ(named.frames[k].rest, plain.frames[k].rest) << "the name is drawn in its band only";
    EXPECT_EQ(again.frames[k].rest, plain.frames[k].rest);
    if (named.frames[k].band != plain.frames[k].band) {
      ++shownNamed;
      EXPECT_LT(at, 4000 + 17);
    }
    // Once it is gone the pictures are the same: it never went into the picture itself.
    if (at >= 4000 + 17) {
      EXPECT_EQ(named.frames[k].band, plain.frames[k].band);
    }
    if (again.frames[k].band != plain.frames[k].band) {
      ++shownAgain;
      EXPECT_GE(at, 3000 - 17);
      EXPECT_LT(at, 7000 + 34);
    }
  }
  EXPECT_GT(shownNamed, 200) << "about four seconds of frames";
  EXPECT_GT(shownAgain, 200);
}
