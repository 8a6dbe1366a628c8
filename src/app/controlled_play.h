#pragma once
// The beat player under the player's controls: a seek while the beats play moves them to the
// beat at the new place; one after the beats plays them on from there; a song left ends them.
#include <functional>

#include "animation/animator.h"
#include "animation/beat_painter.h"
#include "app/beat_player.h"
#include "app/player_controls.h"
#include "audio/sound_data.h"
#include "platform/outcome.h"

// For BeatPlayer::setMoves.
std::function<BeatPlayer::Move()> movesOf(PlayerControls& controls);

// The controls asked before every frame of the animator's beats, for as long as it lives.
class ControlsOnFrames {
 public:
  ControlsOnFrames(Animator& animator, PlayerControls& controls);
  ~ControlsOnFrames();
  ControlsOnFrames(const ControlsOnFrames&) = delete;
  ControlsOnFrames& operator=(const ControlsOnFrames&) = delete;

 private:
  Animator& animator_;
};

// After the beats: waits tick by tick, keeping the last picture, until the music on `channel`
// has ended or the song is to be left; a seek plays the beats on from the new place. Escape, a
// close request or the controls' quit return quit, as the idle loop does. `meanwhile` is called
// at every tick.
Outcome playOutMusic(BeatPlayer& player, BeatPainter& painter, PlayerControls& controls, ChannelId channel,
                  const TimerPtr& frameTimer, const std::function<void()>& meanwhile);
