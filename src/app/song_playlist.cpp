#include "app/song_playlist.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

#include "animation/animator.h"
#include "player/beat_player.h"
#include "app/prepared_song.h"
#include "app/program.h"
#include "app/unplayable_song.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/input.h"
#include "platform/sound.h"
#include "platform/startup_log.h"

namespace {
// Waits until the song is ready to start; Escape or a close request end the program meanwhile,
// as in a frame loop.
void waitUntilReady(PreparedSong& song) {
  while (!song.ready(std::chrono::milliseconds(10))) {
    if (keyDown(vkEscape)) endProgram();
    if (closeRequested()) endProgram();
  }
}

// Tells that the script beside a song cannot be read, and why; the song is skipped.
void tellDamagedScript(const std::string& scriptPath, const std::string& why, Telling how) {
  std::fprintf(stderr, "kalvora: cannot read the beat script '%s': %s\n", scriptPath.c_str(), why.c_str());
  std::fflush(stderr);
  tellInWindow("Die Skriptdatei '" + scriptPath + "'\nist beschaedigt und wird uebersprungen.", how);
}

// Waits, keeping the last picture, until the music has ended; Escape or a close request end the
// program as in the idle loop.
void waitForMusicEnd(ChannelId channel, const TimerPtr& frameTimer, const std::function<void()>& meanwhile) {
  while (!channelFinished(channel)) {
    meanwhile();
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

// Plays the song, or tells why not (as `how` says); false when it could not be played. `meanwhile`
// is called before every beat and while the music rings out.
bool playSong(Animator& animator, PreparedSong& song, bool carryPicture, bool last, Telling how,
              const std::function<void()>& meanwhile) {
  waitUntilReady(song);
  noteStartupMoment("song-ready");
  SoundPtr sound = song.sound();
  if (!sound) {
    tellUnplayable(song.path(), song.error(), how);
    return false;
  }
  std::optional<BeatSchedule> schedule = song.firstSchedule();
  if (!schedule) {
    tellDamagedScript(song.scriptPath(), song.error(), how);
    return false;
  }
  const ChannelId channel = playSound(sound);
  noteStartupMoment("music-started");
  UpToTheDamage painter(animator, *sound, channel);
  BeatPlayer player(std::move(*schedule));
  // The whole song's schedule, when it comes while the song plays, takes over at its next section.
  player.setScheduleUpdate([&](size_t next, BeatSchedule& playing) {
    meanwhile();
    return song.takeOver(next, playing);
  });
  player.playBeats(painter, carryPicture);
  if (sound->stream && sound->stream->damaged()) {
    waitForMusicEnd(channel, animator.frameTimer(), meanwhile);
    tellUnplayable(song.path(), "the file is damaged partway; it was played up to the damage", how);
  } else if (!last) {
    waitForMusicEnd(channel, animator.frameTimer(), meanwhile);
  }
  return true;
}
}  // namespace

void playSongs(const std::vector<std::string>& songs) {
  // The first song is made ready while start-up makes the images.
  std::unique_ptr<PreparedSong> next = songs.empty() ? nullptr : std::make_unique<PreparedSong>(songs.front());
  Animator animator = startUp();
  bool anyPlayed = false;
  for (size_t k = 0; k < songs.size(); ++k) {
    std::unique_ptr<PreparedSong> current = std::move(next);
    // The next song is opened and analysed once this one's work is done, so that the two do not
    // share the processor.
    const auto prepareNext = [&] {
      if (!next && k + 1 < songs.size() && current->finished()) next = std::make_unique<PreparedSong>(songs[k + 1]);
    };
    // A message box would hold the list up; a single song keeps it.
    const Telling how = songs.size() > 1 ? Telling::overPicture : Telling::box;
    if (playSong(animator, *current, anyPlayed, k + 1 == songs.size(), how, prepareNext)) anyPlayed = true;
    current.reset();
    if (!next && k + 1 < songs.size()) next = std::make_unique<PreparedSong>(songs[k + 1]);
  }
  if (!anyPlayed) endProgramWithStatus(1);
  idleLoop(animator.frameTimer());
}
