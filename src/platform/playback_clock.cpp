#include "platform/playback_clock.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/backend.h"
#include "platform/clock.h"

PlaybackClock::PlaybackClock(int32_t wallNow) : value_(wallNow), anchor_(wallNow), lastWall_(wallNow), shiftKnown_(true) {}

void PlaybackClock::follow(int32_t wallNow) {
  held_ = false;
  read(wallNow, -1, true);
  anchor_ = value_;
  shiftKnown_ = false;
  awaiting_ = true;
}

void PlaybackClock::jumpTo(int32_t wallNow, double positionMs) {
  lastWall_ = wallNow;
  const auto into = static_cast<int32_t>(std::floor(positionMs - offsetMs_));
  value_ = static_cast<int32_t>(static_cast<uint32_t>(anchor_) + static_cast<uint32_t>(into));
  shiftKnown_ = false;
}

void PlaybackClock::hold(int32_t wallNow) {
  lastWall_ = wallNow;
  held_ = true;
}

void PlaybackClock::release(int32_t wallNow) {
  lastWall_ = wallNow;
  held_ = false;
  // On from where it stands, whatever the wall clock did meanwhile.
  shift_ = elapsedMillis(wallNow, value_);
  shiftKnown_ = true;
}

int32_t PlaybackClock::read(int32_t wallNow, double heardMs, bool over) {
  const double sinceLast = std::max(0, elapsedMillis(lastWall_, wallNow));
  lastWall_ = wallNow;
  if (held_) return value_;
  // Where the clock would be now, less the wall clock; and how far past the sound it may go.
  double limit;
  if (over && heardMs < 0) {
    // No sound followed (or it is gone): on with the wall clock from where the clock stands.
    awaiting_ = false;
    if (!shiftKnown_) shift_ = elapsedMillis(wallNow, value_);
    shiftKnown_ = true;
    limit = shift_;
  } else {
    const double heard = heardMs - offsetMs_;
    if (heardMs < 0 || heard < 0) return value_;  // nothing of it heard yet
    awaiting_ = false;
    const double measured = elapsedMillis(wallNow, anchor_) + heard;
    if (!shiftKnown_ || std::fabs(measured - shift_) > snapMs) {
      shift_ = measured;  // a start, a gap, a seek: taken as it is
    } else {
      shift_ += (measured - shift_) * std::min(1.0, sinceLast / smoothingMs);
    }
    shiftKnown_ = true;
    limit = std::min(shift_, measured + leadMs);
  }
  const double ahead = std::floor(elapsedMillis(value_, wallNow) + limit);
  if (ahead > 0) value_ = static_cast<int32_t>(static_cast<uint32_t>(value_) + static_cast<uint32_t>(ahead));
  return value_;
}

namespace {
std::optional<PlaybackClock> sharedClock;
ChannelId followed = 0;
int32_t offsetMs = 0;
uint64_t awaitedSeek = 0;  // the followed channel's latest seek, whose sound the clock waits for

// What of the followed channel is heard; what still plays from before its latest seek counts
// as nothing heard yet.
ChannelHearing followedHearing() {
  if (followed == 0) return {-1, true};
  ChannelHearing heard = backend().channelHearing(followed);
  if (heard.seek < awaitedSeek && !heard.over) heard.ms = -1;
  return heard;
}

PlaybackClock& theClock(int32_t wallNow) {
  if (!sharedClock) {
    sharedClock.emplace(wallNow);
    sharedClock->setOffsetMs(offsetMs);
  }
  return *sharedClock;
}
}  // namespace

int32_t playbackMillis() {
  // The sound first, then the wall clock: a headless clock that moves on at each reading then
  // gives both at the same moment.
  const ChannelHearing heard = followedHearing();
  const int32_t wall = millisecs();
  return theClock(wall).read(wall, heard.ms, heard.over);
}

bool playbackAwaitsSound() {
  playbackMillis();
  return sharedClock && sharedClock->awaitingSound();
}

void followChannel(ChannelId channel) {
  const ChannelHearing heard = followedHearing();
  const int32_t wall = millisecs();
  PlaybackClock& c = theClock(wall);
  c.read(wall, heard.ms, heard.over);
  followed = channel;
  awaitedSeek = 0;
  c.follow(wall);
}

void channelSought(ChannelId channel, double ms, uint64_t seek) {
  if (channel != followed || followed == 0) return;
  const ChannelHearing heard = followedHearing();
  const int32_t wall = millisecs();
  PlaybackClock& c = theClock(wall);
  c.read(wall, heard.ms, heard.over);
  awaitedSeek = seek;
  c.jumpTo(wall, ms);
}

void channelPaused(ChannelId channel, bool paused) {
  if (channel != followed || followed == 0) return;
  const ChannelHearing heard = followedHearing();
  const int32_t wall = millisecs();
  PlaybackClock& c = theClock(wall);
  c.read(wall, heard.ms, heard.over);
  if (paused) {
    c.hold(wall);
  } else {
    c.release(wall);
  }
}

void setOutputOffsetMs(int32_t ms) {
  offsetMs = ms;
  if (sharedClock) sharedClock->setOffsetMs(ms);
}

namespace {
std::function<int32_t(const std::string&)> offsetForDevice;
}  // namespace

void setOffsetForDevice(std::function<int32_t(const std::string& device)> choose) {
  offsetForDevice = std::move(choose);
}

void outputDeviceOpened(const std::string& device) {
  if (offsetForDevice) setOutputOffsetMs(offsetForDevice(device));
}

void resetPlaybackClock() {
  sharedClock.reset();
  followed = 0;
  awaitedSeek = 0;
}
