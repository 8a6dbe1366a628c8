// KALVORA_SYNC_MARK: the first frame of every beat is shown all white, and nothing else changes:
// the same frames at the same times, the picture under the mark kept for the frames after it.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/program_files.h"
#include "app/song_playlist.h"
#include "app/sync_mark.h"
#include "platform/headless/headless_backend.h"
#include "platform/input.h"

namespace {
struct Run {
  std::vector<HeadlessBackend::Frame> frames;
  int32_t songStart;
};

Run framesOfASong(bool marks) {
  setSyncMarks(marks);
  ScratchFolder folder;
  placeSong("song.ogg");
  // Three beats, one that draws no frame among them.
  writeFile("song.script", block(4, {{0, 120, 0, 1}, {0, 0, 1, 1}, {0, 150, 2, 2}, {0, 130, 3, 3}}));
  HeadlessRun run(1000);
  run->keyDownAt(3000, vkEscape);
  run.run([&] { return playSongs({folder / "song.ogg"}); });
  setSyncMarks(false);
  return {run->frames(), run->soundCalls().at(0).time};
}

bool allWhite(const Pixmap& p) {
  return std::all_of(p.pixels.begin(), p.pixels.end(), [](uint32_t c) { return (c & 0xFFFFFFu) == 0xFFFFFFu; });
}
}  // namespace

TEST(SyncMark, FirstFrameOfEveryBeatIsWhiteAndNothingElseChanges) {
  const auto [plain, songStart] = framesOfASong(false);
  const auto marked = framesOfASong(true).frames;
  ASSERT_EQ(marked.size(), plain.size());
  std::vector<size_t> white;
  for (size_t i = 0; i < marked.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(marked[i].time, plain[i].time);
    if (allWhite(marked[i].picture)) {
      white.push_back(i);
      EXPECT_FALSE(allWhite(plain[i].picture));
    } else {
      EXPECT_TRUE(marked[i].picture.pixels == plain[i].picture.pixels);
    }
  }
  ASSERT_EQ(white.size(), 3u) << "one mark per beat that draws";
  const auto first = std::find_if(marked.begin(), marked.end(), [&](const auto& f) { return f.time > songStart; });
  EXPECT_EQ(white[0], static_cast<size_t>(first - marked.begin())) << "the first frame after the song started (one before it, at the same moment, is the start-up picture)";
  for (size_t k = 1; k < white.size(); ++k) EXPECT_GT(white[k], white[k - 1] + 1);
}
