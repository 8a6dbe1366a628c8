/*
 * Carries one animator through recording and playback: the recorder hands over a music path, a
 * channel and a schedule, and an outcome that does not go on is returned at once.
 */
#include "app/record_and_play.h"

#include "animation/animator.h"
#include "app/beat_player.h"
#include "app/program.h"
#include "app/unplayable_song.h"
#include "platform/sound.h"
#include "platform/window.h"
#include "recorder/beat_recorder.h"

Outcome recordAndPlay(const std::string& song) {
  Animator animator = startUp();
  if (Outcome window = windowOpened(); !window.goesOn()) return window;
  Recording recording = song.empty() ? recordBeats() : recordBeatsFor(song);
  if (!recording.outcome.goesOn()) return recording.outcome;
  // The song starts again from its beginning, together with the first recorded beat, in the
  // window the animation is made for.
  stopChannel(recording.channel);
  openPlaybackWindow();
  // The window has just been opened again, so the check made after start-up does not cover it.
  if (Outcome window = windowOpened(); !window.goesOn()) return window;
  std::string error;
  SoundPtr sound = loadSong(recording.musicPath, error);
  if (sound) {
    playSound(sound);
    if (Outcome played = BeatPlayer(std::move(recording.schedule)).playBeats(animator); !played.goesOn()) {
      return played;
    }
  } else if (Outcome told = tellUnplayable(recording.musicPath, error); !told.goesOn()) {
    return told;
  }
  // Also reached without any beats played, when the song did not load and telling so let the
  // program go on.
  return idleLoop(animator.frameTimer());
}
