#include "app/song_playlist.h"

#include <cstdio>

#include "animation/beat_animation.h"
#include "app/automatic_schedule.h"
#include "app/beat_player.h"
#include "app/load_steps.h"
#include "app/program.h"
#include "images/screen.h"
#include "app/song_paths.h"
#include "app/unplayable_song.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/input.h"
#include "platform/regular_file.h"
#include "platform/sound.h"
#include "recorder/beat_recorder.h"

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
void waitForMusicEnd(ChannelId channel) {
  while (!channelFinished(channel)) {
    waitTimer(frameTimer);
    if (keyDown(vkEscape)) endProgram();
    if (closeRequested()) endProgram();
  }
}

// Plays the song, or tells why not; false when it could not be played.
bool playSong(const std::string& song, bool carryPicture, bool last) {
  std::string error;
  SoundPtr sound = loadSong(song, error);
  if (!sound) {
    tellUnplayable(song, error);
    return false;
  }
  BeatSchedule schedule;
  if (!scheduleFor(song, *sound, schedule)) return false;
  // A file found damaged partway plays up to the damage; its remaining beats then pass at once.
  const ChannelId channel = playSound(sound);
  const auto brokenOff = [&] { return sound->stream && sound->stream->damaged() && channelFinished(channel); };
  playSchedule(
      schedule,
      [&](uint8_t variety, float duration, uint8_t painting, uint8_t brush) {
        if (!brokenOff()) animateBeat(variety, duration, painting, brush);
      },
      carryPicture);
  if (sound->stream && sound->stream->damaged()) {
    waitForMusicEnd(channel);
    tellUnplayable(song, "the file is damaged partway; it was played up to the damage");
  } else if (!last) {
    waitForMusicEnd(channel);
  }
  return true;
}
}  // namespace

void playSongs(const std::vector<std::string>& songs) {
  startUp();
  bool anyPlayed = false;
  for (size_t k = 0; k < songs.size(); ++k) {
    if (playSong(songs[k], anyPlayed, k + 1 == songs.size())) anyPlayed = true;
  }
  if (!anyPlayed) endProgramWithStatus(1);
  idleLoop();
}

void recordAndPlay(const std::string& song) {
  startUp();
  const Recording recording = song.empty() ? recordBeats() : recordBeatsFor(song);
  // The song starts again from its beginning, together with the first recorded beat, in the
  // window the animation is made for.
  stopChannel(recording.channel);
  openPlaybackWindow();
  std::string error;
  SoundPtr sound = loadSong(recording.musicPath, error);
  if (sound) {
    playSound(sound);
    playSchedule(recordedSchedule(), animateBeat);
  } else {
    tellUnplayable(recording.musicPath, error);
  }
  idleLoop();
}
