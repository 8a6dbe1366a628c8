// The recorder's tap display: its lines for the recorded beats, and where the recorder shows them.
#include "recorder/tap_display.h"

#include <gtest/gtest.h>

#include "app/program_files.h"
#include "platform/canvas/canvas.h"
#include "platform/clock.h"
#include "platform/headless/headless_backend.h"
#include "platform/input.h"
#include "platform/window.h"

namespace {
TBeatInfo beat(uint8_t variety, int32_t duration, uint8_t painting, uint8_t brush) {
  TBeatInfo b;
  b.full_variety_info = variety;
  b.duration_info = duration;
  b.paintingIndex_info = painting;
  b.brushIndex_info = brush;
  return b;
}

TEST(TapDisplay, CountsTheBeatsAndNamesTheLastOnesLengthAndChoiceByItsKeys) {
  struct Case {
    size_t count;
    std::optional<TBeatInfo> last;
    std::vector<std::string> lines;
  } cases[] = {
      {0, std::nullopt, {"Beats getippt: 0", ""}},
      {1, beat(0, 500, 0, 0), {"Beats getippt: 1 - letzter Beat: 500 ms", "Art 1 (Zoom) - Pinsel 1 (Kreis)"}},
      {12, beat(0, 1234, 4, 6),
       {"Beats getippt: 12 - letzter Beat: 1234 ms", "Art 5 (Blitze) - Pinsel 7 (Punktmuster)"}},
      {3, beat(1, 0, 2, 3), {"Beats getippt: 3 - letzter Beat: 0 ms", "voller Zufall"}},
      // Out of range only in a hand-made record; the number alone then.
      {2, beat(0, 40, 9, 200), {"Beats getippt: 2 - letzter Beat: 40 ms", "Art 10 - Pinsel 201"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    EXPECT_EQ(tapDisplayLines(c.count, c.last ? &*c.last : nullptr), c.lines);
  }
}

// Keys tapped into the recorder: after each, the frame shown holds the help text and the display's
// lines for the beats so far, in the help text's grey below it.
TEST(TapDisplay, RecorderShowsItBelowTheHelpTextAfterEveryTap) {
  ScratchFolder folder;
  placeSong("song.ogg");
  HeadlessRun run(5000);
  run->answerFileRequest(folder / "song.ogg");
  run->busyPollLimit = 16;
  run->pressAt(5100, vkSpace, ' ');
  run->pressAt(5600, '3', '3');
  run->pressAt(5850, vkEscape, 27);
  setAppTitle("Kalvora");
  Recording recording;
  ASSERT_EQ(run.run([&] { recording = recordBeats(); }), std::nullopt);

  const auto& frames = run->frames();
  ASSERT_EQ(frames.size(), 4u);  // help text; music started; two taps
  const Pixmap& help = frames[0].picture;
  const Pixmap& last = frames.back().picture;
  // The help text stays as it was.
  for (int y = 0; y < 330; ++y)
    for (int x = 0; x < 600; ++x) ASSERT_EQ(last.at(x, y), help.at(x, y)) << x << "," << y;
  // Below it, exactly the display's lines for the two beats, drawn over the earlier ones.
  Canvas expected(600, 400);
  expected.setColor(200, 200, 200);
  const BeatRecord& lastBeat = recording.schedule.back();
  TBeatInfo lastInfo;
  lastInfo.full_variety_info = lastBeat.fullVariety;
  lastInfo.duration_info = lastBeat.duration;
  lastInfo.paintingIndex_info = lastBeat.painting;
  lastInfo.brushIndex_info = lastBeat.brush;
  std::vector<std::string> lines = tapDisplayLines(2, &lastInfo);
  EXPECT_EQ(lines[0], "Beats getippt: 2 - letzter Beat: 250 ms");
  for (size_t i = 0; i < lines.size(); ++i) expected.drawText(lines[i], 10, 340 + 20 * static_cast<float>(i));
  size_t lit = 0, differing = 0;
  for (int y = 330; y < 400; ++y) {
    for (int x = 0; x < 600; ++x) {
      lit += last.at(x, y) == 0xFFC8C8C8u;
      differing += last.at(x, y) != expected.pixel(x, y);
    }
  }
  EXPECT_GT(lit, 0u);
  EXPECT_EQ(differing, 0u);
}
}  // namespace
