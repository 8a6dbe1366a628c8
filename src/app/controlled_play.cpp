#include "app/controlled_play.h"

#include "platform/dialogs.h"
#include "platform/input.h"
#include "platform/sound.h"

std::function<BeatPlayer::Move()> movesOf(PlayerControls& controls) {
  return [&controls] {
    if (controls.leaving() != PlayerControls::Leave::no) return BeatPlayer::Move::leave;
    return controls.takeSeek() ? BeatPlayer::Move::sought : BeatPlayer::Move::none;
  };
}

ControlsOnFrames::ControlsOnFrames(Animator& animator, PlayerControls& controls) : animator_(animator) {
  animator_.beforeFrame = [&controls] { return controls.poll(); };
}

ControlsOnFrames::~ControlsOnFrames() { animator_.beforeFrame = nullptr; }

void playOutMusic(BeatPlayer& player, BeatPainter& painter, PlayerControls& controls, ChannelId channel,
                  const TimerPtr& frameTimer, const std::function<void()>& meanwhile) {
  while (!channelFinished(channel)) {
    if (controls.leaving() != PlayerControls::Leave::no) return;
    if (controls.takeSeek()) {
      player.playOn(painter);
      continue;
    }
    if (meanwhile) meanwhile();
    waitTimer(frameTimer);
    if (keyDown(vkEscape)) endProgram();
    if (closeRequested()) endProgram();
    controls.poll();
  }
}
