#include "app/player_controls.h"

#include <algorithm>
#include <cmath>

#include "platform/input.h"
#include "platform/outcome.h"
#include "platform/playback_clock.h"
#include "platform/sound.h"
#include "platform/window.h"

PlayerControls::PlayerControls(TimerPtr frameTimer, bool songsAround)
    : frameTimer_(std::move(frameTimer)), songsAround_(songsAround) {}

void PlayerControls::startSong(ChannelId channel, const SoundPtr& sound) {
  channel_ = channel;
  sound_ = sound;
  // The clock holds at the song's start until its first sample is heard: this is where the
  // song's beats count from.
  songStart_ = playbackMillis();
  paused_ = false;
  sought_ = false;
  leave_ = Leave::no;
  changed();
}

void PlayerControls::endSong() {
  channel_ = 0;
  sound_.reset();
  paused_ = false;
  sought_ = false;
  leave_ = Leave::no;
}

bool PlayerControls::poll() {
  if (meanwhile) meanwhile();
  if (leave_ == Leave::quit) return false;
  readKeys();
  while (paused_ && !sought_ && leave_ == Leave::no) {
    // The held picture, shown again so that what is drawn over it (the song's name) goes on.
    presentFrame();
    waitTimer(frameTimer_);
    if (stopRequested()) {
      quit();
      break;
    }
    if (meanwhile) meanwhile();
    if (leave_ == Leave::quit) break;
    readKeys();
  }
  return !sought_ && leave_ == Leave::no;
}

bool PlayerControls::takeSeek() {
  const bool was = sought_;
  sought_ = false;
  return was;
}

void PlayerControls::readKeys() {
  // Keys that type nothing come as presses, the rest as the characters they type, so that the
  // letters and + and - follow the keyboard's layout.
  for (int key = nextKeyPress(); key != 0; key = nextKeyPress()) {
    switch (key) {
      case vkLeft: seekBy(-seekStepMs); break;
      case vkRight: seekBy(seekStepMs); break;
      case vkPageUp: previous(); break;
      case vkPageDown: next(); break;
      default: break;
    }
  }
  for (int ch = nextChar(); ch != 0; ch = nextChar()) {
    switch (ch) {
      case ' ': togglePause(); break;
      case 'n': case 'N': next(); break;
      case 'p': case 'P': previous(); break;
      case '+': stepVolume(1); break;
      case '-': stepVolume(-1); break;
      case 'm': case 'M': toggleMute(); break;
      case 'i': case 'I': showName(); break;
      default: break;
    }
  }
}

void PlayerControls::changed() const {
  if (onChange) onChange();
}

void PlayerControls::togglePause() {
  if (paused_) {
    play();
  } else {
    pause();
  }
}

void PlayerControls::pause() {
  if (channel_ == 0 || paused_ || channelFinished(channel_)) return;
  pauseChannel(channel_);
  paused_ = true;
  changed();
}

void PlayerControls::play() {
  if (!paused_) return;
  resumeChannel(channel_);
  paused_ = false;
  changed();
}

int32_t PlayerControls::positionMs() const {
  return channel_ == 0 ? 0 : std::max(0, elapsedMillis(songStart_, playbackMillis()));
}

int64_t PlayerControls::lengthMs() const {
  if (!sound_ || sound_->rate <= 0) return -1;
  const int64_t frames = sound_->lengthFrames();
  return frames < 0 ? -1 : frames * 1000 / sound_->rate;
}

void PlayerControls::seekBy(int32_t ms) {
  if (channel_ != 0) seekTo(positionMs() + ms);
}

void PlayerControls::seekTo(int32_t ms) {
  if (channel_ == 0) return;
  int64_t target = std::max(ms, 0);
  if (lengthMs() >= 0) target = std::min(target, lengthMs());
  if (!seekChannel(channel_, static_cast<double>(target))) return;
  sought_ = true;
  // A seek plays on from the new place, also from a pause: the picture there is yet to be drawn.
  if (paused_) play();
  if (onSeek) onSeek(static_cast<int32_t>(target));
}

void PlayerControls::next() {
  if (songsAround_ && channel_ != 0 && leave_ != Leave::quit) leave_ = Leave::next;
}

void PlayerControls::previous() {
  if (songsAround_ && channel_ != 0 && leave_ != Leave::quit) leave_ = Leave::previous;
}

void PlayerControls::setVolume(double volume) {
  volume_ = std::clamp(volume, 0.0, 1.0);
  muted_ = false;
  setOutputVolume(volume_);
  changed();
}

void PlayerControls::stepVolume(int steps) {
  // From the step nearest the volume, so that a volume set from outside falls into the steps.
  setVolume(std::round(volume_ / volumeStep + steps) * volumeStep);
}

void PlayerControls::toggleMute() {
  muted_ = !muted_;
  setOutputVolume(muted_ ? 0.0 : volume_);
  changed();
}

void PlayerControls::showName() {
  if (onShowName) onShowName();
}
