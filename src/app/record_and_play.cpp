#include "app/record_and_play.h"

#include "animation/animator.h"
#include "player/beat_player.h"
#include "app/program.h"
#include "app/unplayable_song.h"
#include "platform/sound.h"
#include "recorder/beat_recorder.h"

void recordAndPlay(const std::string& song) {
  Animator animator = startUp();
  Recording recording = song.empty() ? recordBeats() : recordBeatsFor(song);
  // The song starts again from its beginning, together with the first recorded beat, in the
  // window the animation is made for.
  stopChannel(recording.channel);
  openPlaybackWindow();
  std::string error;
  SoundPtr sound = loadSong(recording.musicPath, error);
  if (sound) {
    playSound(sound);
    BeatPlayer(std::move(recording.schedule)).playBeats(animator);
  } else {
    tellUnplayable(recording.musicPath, error);
  }
  idleLoop(animator.frameTimer());
}
