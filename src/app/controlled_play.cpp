/*
 * Joins the player's controls to the beats. While beats play, the animator's hook polls the
 * controls before a frame, and the function from movesOf then tells the player what was asked.
 * After the beats, playOutMusic polls for itself until the channel ends. Hook and function hold
 * the controls by reference, so the controls must outlive both.
 */
#include "app/controlled_play.h"

#include "platform/sound.h"

std::function<BeatPlayer::Move()> movesOf(PlayerControls& controls) {
  return [&controls] {
    // takeSeek clears the seek as it answers, so it comes last: leaving wins, and one seek is
    // reported once.
    if (controls.leaving() == PlayerControls::Leave::quit) return BeatPlayer::Move::quit;
    if (controls.leaving() != PlayerControls::Leave::no) return BeatPlayer::Move::leave;
    return controls.takeSeek() ? BeatPlayer::Move::sought : BeatPlayer::Move::none;
  };
}

ControlsOnFrames::ControlsOnFrames(Animator& animator, PlayerControls& controls) : animator_(animator) {
  animator_.beforeFrame = [&controls] { return controls.poll(); };
}

ControlsOnFrames::~ControlsOnFrames() { animator_.beforeFrame = nullptr; }

Outcome playOutMusic(BeatPlayer& player, BeatPainter& painter, PlayerControls& controls, ChannelId channel,
                     const TimerPtr& frameTimer, const std::function<void()>& meanwhile) {
  while (!channelFinished(channel)) {
    if (controls.leaving() == PlayerControls::Leave::quit) return Outcome::quit();
    if (controls.leaving() != PlayerControls::Leave::no) break;
    if (controls.takeSeek()) {
      // Beats that went on to their end lead back to the loop's test, as music may still be
      // sounding after them.
      if (Outcome played = player.playOn(painter); !played.goesOn()) return played;
      continue;
    }
    if (meanwhile) meanwhile();
    waitTimer(frameTimer);
    if (stopRequested()) return Outcome::quit();
    controls.poll();
  }
  return Outcome::goOn();
}
