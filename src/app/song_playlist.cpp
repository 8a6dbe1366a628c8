#include "app/song_playlist.h"

#include <cstdio>

#include "animation/animator.h"
#include "app/automatic_schedule.h"
#include "app/beat_player.h"
#include "app/load_steps.h"
#include "app/program.h"
#include "schedule/script_path.h"
#include "app/unplayable_song.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/input.h"
#include "platform/regular_file.h"
#include "platform/sound.h"

namespace {
// The hand-made beat script beside the song when there is one, else the automatic one.
bool scheduleFor(const std::string& song, const Sound& sound, BeatSchedule& schedule) {
  const std::string scriptPath = scriptPathBeside(song);
  if (!isRegularFile(scriptPath)) {
    const int64_t frames = sound.lengthFrames();
    schedule = automaticScheduleFor(song, frames > 0 ? frames * 1000 / sound.rate : 0);
    return true;
  }
  if (readBeatSchedule(scriptPath, schedule) == ScriptReadError::none) return true;
  std::fprintf(stderr, "kalvora: cannot read the beat script '%s': it ends inside a block or cannot be opened\n",
               scriptPath.c_str());
  std::fflush(stderr);
  notify("Die Skriptdatei '" + scriptPath + "'\nist beschaedigt und wird uebersprungen.", false);
  return false;
}

// Waits, keeping the last picture, until the music has ended; Escape or a close request end the
// program as in the idle loop.
void waitForMusicEnd(ChannelId channel, const TimerPtr& frameTimer) {
  while (!channelFinished(channel)) {
    waitTimer(frameTimer);
    if (keyDown(vkEscape)) endProgram();
    if (closeRequested()) endProgram();
  }
}

// The song's beats as the animation paints them until a song found damaged partway has broken
// off; its remaining beats then pass at once.
class UpToTheDamage : public BeatPainter {
 public:
  UpToTheDamage(Animator& animator, const Sound& sound, ChannelId channel)
      : animator_(animator), sound_(sound), channel_(channel) {}
  void nextVeil() override { animator_.nextVeil(); }
  void nextVeilOverPicture() override { animator_.nextVeilOverPicture(); }
  void animateBeat(const BeatRecord& beat, int32_t beatStart) override {
    if (!brokenOff()) animator_.animateBeat(beat, beatStart);
  }

 private:
  bool brokenOff() const { return sound_.stream && sound_.stream->damaged() && channelFinished(channel_); }

  Animator& animator_;
  const Sound& sound_;
  ChannelId channel_;
};

// Plays the song, or tells why not; false when it could not be played.
bool playSong(Animator& animator, const std::string& song, bool carryPicture, bool last) {
  std::string error;
  SoundPtr sound = loadSong(song, error);
  if (!sound) {
    tellUnplayable(song, error);
    return false;
  }
  BeatSchedule schedule;
  if (!scheduleFor(song, *sound, schedule)) return false;
  const ChannelId channel = playSound(sound);
  UpToTheDamage painter(animator, *sound, channel);
  BeatPlayer(std::move(schedule)).playBeats(painter, carryPicture);
  if (sound->stream && sound->stream->damaged()) {
    waitForMusicEnd(channel, animator.frameTimer());
    tellUnplayable(song, "the file is damaged partway; it was played up to the damage");
  } else if (!last) {
    waitForMusicEnd(channel, animator.frameTimer());
  }
  return true;
}
}  // namespace

void playSongs(const std::vector<std::string>& songs) {
  Animator animator = startUp();
  bool anyPlayed = false;
  for (size_t k = 0; k < songs.size(); ++k) {
    if (playSong(animator, songs[k], anyPlayed, k + 1 == songs.size())) anyPlayed = true;
  }
  if (!anyPlayed) endProgramWithStatus(1);
  idleLoop(animator.frameTimer());
}
