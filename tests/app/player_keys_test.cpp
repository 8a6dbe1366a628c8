// The player's keys while songs play, under the headless backend: what reaches the sound (pauses,
// seeks, the volume), which songs are played, and that every frame shows the beat the song's
// position falls in, at the progress that position gives.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "animation/animator.h"
#include "app/program_files.h"
#include "app/song_playlist.h"
#include "platform/clock.h"
#include "platform/headless/headless_backend.h"
#include "platform/input.h"
#include "platform/ogg_encode.h"

namespace {
using Call = HeadlessBackend::SoundCall;

constexpr int32_t songMs = 25000;
constexpr int32_t beatMs = 1000;

// 25 s of a quiet sine, with one 1 s beat after another over the whole song.
void placeLongSong(const std::string& name) {
  writeFile(name, oggtest::encode(8000, 1, 8000L * songMs / 1000, oggtest::sine(220, 8000, 0.2f)));
  std::vector<Record> beats(songMs / beatMs, Record{0, beatMs, 0, 7});  // brush 7: veil and rim only
  writeFile(name.substr(0, name.size() - 4) + ".script", block(static_cast<int32_t>(beats.size()), beats));
}

struct Key {
  int32_t at;  // ms after the first song's music started
  int virtualKey;
  int ch;
};

struct Played {
  std::vector<std::string> songs;
  std::vector<double> seeks;    // where each seek went
  std::vector<double> volumes;  // each volume set
  int pauses = 0, resumes = 0;
  std::vector<std::string> frameFaults;
  int frames = 0;
};

// Plays the songs with the keys pressed at their times and Escape held at `escapeAt`.
Played playWithKeys(const std::vector<std::string>& songs, const std::vector<Key>& keys, int32_t escapeAt) {
  HeadlessRun run(0);
  Played played;
  PlaylistOptions options;
  options.end = PlaylistOptions::End::stay;
  options.watch = [&](Animator& animator) {
    const int32_t start = millisecs();  // the first song's music starts now: nothing sleeps before it
    for (const Key& key : keys) run->pressAt(start + key.at, key.virtualKey, key.ch);
    run->keyDownAt(start + escapeAt, vkEscape);
    animator.onFrame = [&, a = &animator, song = ChannelId{0}, songStart = int32_t{0}](float t) mutable {
      ++played.frames;
      // The song playing, where it started on the clock (its first frame is its first beat's),
      // and where it is now.
      ChannelId playing = 0;
      for (const Call& call : run->soundCalls()) {
        if (call.kind == Call::play) playing = call.channel;
      }
      if (playing != song) {
        song = playing;
        songStart = a->beatStart();
      }
      const double position = run->channelHearing(song).ms;
      const int32_t beatFromSongStart = elapsedMillis(songStart, a->beatStart());
      const double shown = beatFromSongStart + static_cast<double>(t) * a->beatDuration();
      const bool onABeat = beatFromSongStart >= 0 && beatFromSongStart % beatMs == 0;
      if (!onABeat || std::fabs(shown - position) > 1 || t < 0 || t > 1) {
        played.frameFaults.push_back(testing::PrintToString(position) + " ms shown as beat at " +
                                     std::to_string(beatFromSongStart) + " ms, t " + std::to_string(t));
      }
    };
  };
  // Escape quits in a frame loop or in the idle loop after the list (0).
  EXPECT_NE(run.run([&] { return playSongs(songs, options); }), std::optional<int>(1));
  for (const Call& call : run->soundCalls()) {
    if (call.kind == Call::play) played.songs.push_back(call.path);
    if (call.kind == Call::seek) played.seeks.push_back(call.value);
    if (call.kind == Call::volume) played.volumes.push_back(call.value);
    if (call.kind == Call::pause) ++played.pauses;
    if (call.kind == Call::resume) ++played.resumes;
  }
  return played;
}
}  // namespace

TEST(PlayerKeys, PauseSeekSongsAndVolumeWhileSongsPlay) {
  ScratchFolder folder;
  placeLongSong("one.ogg");
  placeLongSong("two.ogg");
  const std::string one = folder / "one.ogg", two = folder / "two.ogg";
  struct Case {
    const char* name;
    std::vector<Key> keys;
    std::vector<std::string> songs;
    std::vector<double> seeks;  // each within a frame (17 ms) after this
    std::vector<double> volumes;
    int pauses, resumes;
  } cases[] = {
      {"Space pauses, Space resumes", {{3000, vkSpace, ' '}, {5000, vkSpace, ' '}}, {one}, {}, {}, 1, 1},
      {"Right seeks 10 s on", {{3000, vkRight, 0}}, {one}, {13000}, {}, 0, 0},
      {"Left seeks 10 s back", {{3000, vkRight, 0}, {6000, vkLeft, 0}}, {one}, {13000, 6000}, {}, 0, 0},
      {"Left near the start goes to the start", {{3000, vkLeft, 0}}, {one}, {0}, {}, 0, 0},
      {"a seek while paused plays on from there", {{2000, vkSpace, ' '}, {3000, vkRight, 0}}, {one}, {12000}, {}, 1, 1},
      {"Right past the end: the next song", {{3000, vkRight, 0}, {3100, vkRight, 0}, {3200, vkRight, 0}},
       {one, two}, {13000, 23100, 25000}, {}, 0, 0},
      {"n and Page Down: the next song", {{2000, 'N', 'n'}, {4000, vkPageDown, 0}}, {one, two}, {}, {}, 0, 0},
      {"p at the second song: the first again", {{2000, vkPageDown, 0}, {4000, 'P', 'p'}}, {one, two, one}, {}, {}, 0, 0},
      {"Page Up at the first song starts it again", {{2000, vkPageUp, 0}}, {one, one}, {}, {}, 0, 0},
      {"- and + in steps of 10 %, never above 100 %",
       {{1000, 0, '-'}, {1100, 0, '-'}, {1200, 0, '-'}, {1300, 0, '+'}, {1400, 0, '+'}, {1500, 0, '+'}, {1600, 0, '+'}},
       {one}, {}, {0.9, 0.8, 0.7, 0.8, 0.9, 1.0, 1.0}, 0, 0},
      {"m mutes and gives the volume back", {{1000, 0, '-'}, {1100, 'M', 'm'}, {1200, 'M', 'm'}}, {one}, {}, {0.9, 0, 0.9}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Played played = playWithKeys({one, two}, c.keys, 7000);
    EXPECT_EQ(played.songs, c.songs);
    ASSERT_EQ(played.seeks.size(), c.seeks.size());
    for (size_t k = 0; k < c.seeks.size(); ++k) {
      EXPECT_GE(played.seeks[k], c.seeks[k]);
      EXPECT_LE(played.seeks[k], c.seeks[k] + 17);
    }
    ASSERT_EQ(played.volumes.size(), c.volumes.size());
    for (size_t k = 0; k < c.volumes.size(); ++k) EXPECT_NEAR(played.volumes[k], c.volumes[k], 1e-9);
    EXPECT_EQ(played.pauses, c.pauses);
    EXPECT_EQ(played.resumes, c.resumes);
    EXPECT_GT(played.frames, 100);
    EXPECT_TRUE(played.frameFaults.empty()) << played.frameFaults.size() << " frames, first: " << played.frameFaults.front();
  }
}
