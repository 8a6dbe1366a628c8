// The headless capture device: a test's samples reach the sink block by block on the virtual
// clock, as a sound card would hand them over, so that live mode can be run whole without sound.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "platform/capture.h"
#include "platform/headless/headless_backend.h"

namespace {

struct Block {
  std::vector<int16_t> samples;
  int32_t clock;
};

std::vector<int16_t> ramp(int frames) {
  std::vector<int16_t> samples;
  for (int i = 0; i < frames; ++i) {
    samples.push_back(static_cast<int16_t>(i + 1));
    samples.push_back(static_cast<int16_t>(-(i + 1)));
  }
  return samples;
}

CaptureSink collectInto(std::vector<Block>& blocks) {
  return [&blocks](const int16_t* frames, size_t count, int32_t clock) {
    blocks.push_back({std::vector<int16_t>(frames, frames + count * captureChannels), clock});
  };
}

}  // namespace

TEST(CaptureFeed, BlocksArriveInOrderAsTheClockPassesTheirEnds) {
  // Started just before the clock wraps, so the block times cross it.
  const int32_t start = INT32_MAX - 15;
  const auto at = [&](int32_t ms) { return static_cast<int32_t>(static_cast<uint32_t>(start) + ms); };
  HeadlessRun run(start);
  run->captureFrom(ramp(1200), 512);
  std::vector<Block> blocks;
  std::string error;
  ASSERT_TRUE(startCapture("", collectInto(blocks), error)) << error;

  // 512 frames last 11.6 ms: the first block is whole 12 ms after the start, not before.
  run->sleepUntil(at(11));
  EXPECT_TRUE(blocks.empty());
  run->pumpEvents();
  EXPECT_TRUE(blocks.empty());
  run->sleepUntil(at(12));
  ASSERT_EQ(blocks.size(), 1u);
  // One long sleep hands over every block that became whole during it, each with its own time.
  run->sleepUntil(at(40));
  ASSERT_EQ(blocks.size(), 3u);
  EXPECT_EQ(blocks[0].clock, at(12));
  EXPECT_EQ(blocks[1].clock, at(24));  // 1024 frames: 23.2 ms
  EXPECT_EQ(blocks[2].clock, at(35));  // 1536 frames: 34.8 ms

  std::vector<int16_t> all;
  for (const Block& block : blocks) {
    EXPECT_EQ(block.samples.size(), 512u * captureChannels);
    all.insert(all.end(), block.samples.begin(), block.samples.end());
  }
  const std::vector<int16_t> sound = ramp(1200);
  ASSERT_EQ(all.size(), 1536u * captureChannels);
  EXPECT_EQ(std::vector<int16_t>(all.begin(), all.begin() + static_cast<long>(sound.size())), sound);
  EXPECT_EQ(std::vector<int16_t>(all.begin() + static_cast<long>(sound.size()), all.end()),
            std::vector<int16_t>(all.size() - sound.size(), 0))
      << "silence after the sound, as from a device that went quiet";
}

TEST(CaptureFeed, NothingArrivesAfterStop) {
  HeadlessRun run(100);
  run->captureFrom(ramp(44100));
  std::vector<Block> blocks;
  std::string error;
  ASSERT_TRUE(startCapture(HeadlessBackend::headlessCaptureDevice, collectInto(blocks), error)) << error;
  run->advance(25);
  ASSERT_EQ(blocks.size(), 2u);  // 441 frames are 10 ms
  stopCapture();
  EXPECT_FALSE(run->capturing());
  run->advance(1000);
  run->sleepUntil(2000);
  EXPECT_EQ(blocks.size(), 2u);
}

TEST(CaptureFeed, DevicesAndTheirErrors) {
  HeadlessRun run;
  std::string error;
  EXPECT_TRUE(captureDevices(error).empty());
  EXPECT_EQ(error, "no capture device found");
  EXPECT_FALSE(startCapture("", [](const int16_t*, size_t, int32_t) {}, error));
  EXPECT_EQ(error, "no capture device found");

  run->captureFrom(ramp(10));
  EXPECT_EQ(captureDevices(error), std::vector<std::string>{HeadlessBackend::headlessCaptureDevice});
  EXPECT_EQ(error, "");
  EXPECT_FALSE(startCapture("Built-in Microphone", [](const int16_t*, size_t, int32_t) {}, error));
  EXPECT_EQ(error, "no capture device named 'Built-in Microphone' (see 'kalvora --list-devices')");
  EXPECT_FALSE(run->capturing());
}
