#include "app/song_playlist.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

#include "animation/animator.h"
#include "app/controlled_play.h"
#include "app/media_bridge.h"
#include "app/player_controls.h"
#include "app/song_name_overlay.h"
#include "app/song_paths.h"
#include "app/song_title.h"
#include "app/prepared_song.h"
#include "app/program.h"
#include "app/unplayable_song.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/outcome.h"
#include "platform/sound.h"
#include "platform/startup_log.h"
#include "platform/window.h"
#include "player/beat_player.h"

namespace {
// Waits until the song is ready to start; Escape or a close request quit meanwhile, as in a
// frame loop.
Outcome waitUntilReady(PreparedSong& song) {
  while (!song.ready(std::chrono::milliseconds(10))) {
    if (stopRequested()) return Outcome::quit();
  }
  return Outcome::goOn();
}

// Tells that the script beside a song cannot be read, and why; the song is skipped.
Outcome tellDamagedScript(const std::string& scriptPath, const std::string& why, Telling how) {
  std::fprintf(stderr, "kalvora: cannot read the beat script '%s': %s\n", scriptPath.c_str(), why.c_str());
  std::fflush(stderr);
  return tellInWindow("Die Skriptdatei '" + scriptPath + "'\nist beschaedigt und wird uebersprungen.", how);
}

// The songs in what was dropped on the window since the last look (a folder stands for the audio
// files in it); what holds none is said on stderr.
std::vector<std::string> takeDroppedSongs() {
  std::vector<std::string> songs;
  for (const std::string& path : droppedFiles()) {
    const SongList found = resolveSongs({path});
    if (!found.error.empty()) {
      std::fprintf(stderr, "kalvora: %s\n", found.error.c_str());
      std::fflush(stderr);
    }
    songs.insert(songs.end(), found.songs.begin(), found.songs.end());
  }
  return songs;
}

// After the last song the window keeps its last picture for `ms` (with none, until Escape or a
// close request, which quit: none); returns the songs dropped on it meanwhile, which play next.
std::optional<std::vector<std::string>> waitAfterList(std::optional<int32_t> ms, const TimerPtr& frameTimer) {
  const int32_t from = millisecs();
  while (!ms || elapsedMillis(from, millisecs()) < *ms) {
    waitTimer(frameTimer);
    if (stopRequested()) return std::nullopt;
    std::vector<std::string> dropped = takeDroppedSongs();
    if (!dropped.empty()) return dropped;
  }
  return std::vector<std::string>{};
}

// The song's beats as the animation paints them until a song found damaged partway has broken
// off; its remaining beats then pass at once.
class UpToTheDamage : public BeatPainter {
 public:
  UpToTheDamage(Animator& animator, const Sound& sound, ChannelId channel)
      : animator_(animator), sound_(sound), channel_(channel) {}
  void nextVeil() override { animator_.nextVeil(); }
  void nextVeilOverPicture() override { animator_.nextVeilOverPicture(); }
  Outcome animateBeat(const BeatRecord& beat, int32_t beatStart) override {
    return brokenOff() ? Outcome::goOn() : animator_.animateBeat(beat, beatStart);
  }

 private:
  bool brokenOff() const { return sound_.stream && sound_.stream->damaged() && channelFinished(channel_); }

  Animator& animator_;
  const Sound& sound_;
  ChannelId channel_;
};

enum class SongOutcome { unplayable, ended, next, previous, quit };

// Takes the overlay away when the list is over, however it returns.
struct OverlayUntilReturn {
  ~OverlayUntilReturn() { setFrameOverlay({}); }
};

// What every song is played with.
struct Shell {
  Animator& animator;
  PlayerControls& controls;
  SongNameOverlay& names;
  MediaBridge& media;
  const PlaylistOptions& options;
};

// The song named in the title bar, and over the picture unless the options say not.
void nameSong(Shell& shell, const std::string& path) {
  const SongTags tags = readSongTags(path);
  setWindowCaption(songWindowTitle(tags));
  shell.media.songStarting(tags, path);
  if (shell.options.showNames) {
    shell.names.show(tags, millisecs());
  } else {
    shell.names.setSong(tags);
  }
}

// Plays the song under the controls, or tells why not (as `how` says). `meanwhile` is called
// before every beat and while the music plays on after them.
SongOutcome playSong(Shell& shell, PreparedSong& song, bool carryPicture, Telling how,
                     const std::function<void()>& meanwhile) {
  Animator& animator = shell.animator;
  PlayerControls& controls = shell.controls;
  // Whatever quits returns at once: nothing more is shown, told or played.
  if (!waitUntilReady(song).goesOn()) return SongOutcome::quit;
  noteStartupMoment("song-ready");
  SoundPtr sound = song.sound();
  if (!sound) {
    return tellUnplayable(song.path(), song.error(), how).goesOn() ? SongOutcome::unplayable : SongOutcome::quit;
  }
  std::optional<BeatSchedule> schedule = song.firstSchedule();
  if (!schedule) {
    const Outcome told = tellDamagedScript(song.scriptPath(), song.error(), how);
    return told.goesOn() ? SongOutcome::unplayable : SongOutcome::quit;
  }
  const ChannelId channel = playSound(sound);
  noteStartupMoment("music-started");
  nameSong(shell, song.path());
  controls.startSong(channel, sound);
  UpToTheDamage painter(animator, *sound, channel);
  BeatPlayer player(std::move(*schedule));
  // The whole song's schedule, when it comes while the song plays, takes over at its next section.
  player.setScheduleUpdate([&](size_t next, BeatSchedule& playing) {
    meanwhile();
    return song.takeOver(next, playing);
  });
  player.setMoves(movesOf(controls));
  if (!player.playBeats(painter, carryPicture).goesOn()) return SongOutcome::quit;
  if (!playOutMusic(player, painter, controls, channel, animator.frameTimer(), meanwhile).goesOn()) {
    return SongOutcome::quit;
  }
  const PlayerControls::Leave leave = controls.leaving();
  if (leave == PlayerControls::Leave::quit) return SongOutcome::quit;
  controls.endSong();
  if (leave != PlayerControls::Leave::no) {
    stopChannel(channel);
    return leave == PlayerControls::Leave::next ? SongOutcome::next : SongOutcome::previous;
  }
  if (sound->stream && sound->stream->damaged()) {
    const Outcome told = tellUnplayable(song.path(), "the file is damaged partway; it was played up to the damage", how);
    if (!told.goesOn()) return SongOutcome::quit;
  }
  return SongOutcome::ended;
}
}  // namespace

Outcome playSongs(const std::vector<std::string>& songs, const PlaylistOptions& options) {
  std::vector<std::string> list = songs;
  // The first song is made ready while start-up makes the images.
  std::unique_ptr<PreparedSong> next = list.empty() ? nullptr : std::make_unique<PreparedSong>(list.front());
  size_t nextIndex = 0;
  Animator animator = startUp();
  if (Outcome window = windowOpened(); !window.goesOn()) return window;
  PlayerControls controls(animator.frameTimer(), true);
  const ControlsOnFrames onFrames(animator, controls);
  SongNameOverlay names;
  setFrameOverlay({[&names] { return names.showsAt(millisecs()); },
                   [&names](Canvas& frame) { names.draw(frame, millisecs()); }});
  const OverlayUntilReturn overlayGoes;
  controls.onShowName = [&names] { names.showAgain(millisecs()); };
  MediaBridge media(controls);
  Shell shell{animator, controls, names, media, options};
  size_t k = 0;
  // Songs dropped on the window while one plays come right after it, in the order they came.
  size_t dropsGoTo = 1;
  const auto takeDrops = [&] {
    const std::vector<std::string> dropped = takeDroppedSongs();
    if (dropped.empty()) return;
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(dropsGoTo), dropped.begin(), dropped.end());
    dropsGoTo += dropped.size();
    next.reset();  // made ready for the song that followed before
  };
  controls.meanwhile = [&] {
    media.takeRequests();
    takeDrops();
  };
  if (options.watch) options.watch(animator);
  bool anyPlayed = false;
  bool anyPlayedThisRound = false;
  for (;;) {
    while (k < list.size()) {
      std::unique_ptr<PreparedSong> current =
          next && nextIndex == k ? std::move(next) : std::make_unique<PreparedSong>(list[k]);
      next.reset();
      dropsGoTo = k + 1;
      // The next song is opened and analysed once this one's work is done, so that the two do not
      // share the processor.
      const auto prepareNext = [&] {
        const bool hasFollowing = k + 1 < list.size() || options.end == PlaylistOptions::End::repeat;
        if (!next && hasFollowing && current->finished()) {
          nextIndex = k + 1 < list.size() ? k + 1 : 0;
          next = std::make_unique<PreparedSong>(list[nextIndex]);
        }
      };
      // A message box would hold the list up; a single song keeps it.
      const Telling how = list.size() > 1 ? Telling::overPicture : Telling::box;
      const SongOutcome outcome = playSong(shell, *current, anyPlayed, how, prepareNext);
      if (outcome == SongOutcome::quit) return Outcome::quit();
      // A drop that came with the key that left the song, or in its last moments, still plays next.
      takeDrops();
      if (outcome != SongOutcome::unplayable) anyPlayed = anyPlayedThisRound = true;
      current.reset();
      if (outcome == SongOutcome::previous) {
        // The first song of the list starts again.
        k = k > 0 ? k - 1 : 0;
        continue;
      }
      ++k;
      if (k == list.size() && options.end == PlaylistOptions::End::repeat && anyPlayedThisRound) {
        k = 0;
        anyPlayedThisRound = false;
      }
      if (!next && k < list.size()) {
        next = std::make_unique<PreparedSong>(list[k]);
        nextIndex = k;
      }
    }
    if (!anyPlayed) return Outcome::error(1);
    media.show();
    // The window closes a moment after the last song's music, so that it does not cut it off.
    const std::optional<std::vector<std::string>> dropped = waitAfterList(
        options.end == PlaylistOptions::End::stay ? std::nullopt : std::optional<int32_t>(2000), animator.frameTimer());
    if (!dropped) return Outcome::quit();
    if (dropped->empty()) return Outcome::goOn();
    list.insert(list.end(), dropped->begin(), dropped->end());
  }
}
