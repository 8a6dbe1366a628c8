#pragma once
// What a listener can do while songs play, from the keyboard or (through the same calls) from
// the desktop's media controls: pause and resume sound and picture together, seek, go to the
// previous or next song, change the volume, show the song's name again.
//
// Keys: Space pauses and resumes; Left and Right seek 10 s; Page Up or p, Page Down or n go to
// the previous and next song; + and - change the volume in steps of 10 %, m mutes; i shows the
// song's name again. The player asks before every frame (poll) and every beat (takeSeek,
// leaving); while paused, poll waits, showing the held picture.
#include <cstdint>
#include <functional>

#include "audio/sound_data.h"
#include "platform/clock.h"

class PlayerControls {
 public:
  static constexpr int32_t seekStepMs = 10000;
  static constexpr double volumeStep = 0.1;

  // quit: the user asked the program to stop (Escape or a close request while paused, a media
  // control's Quit); no other leave takes its place.
  enum class Leave { no, next, previous, quit };

  // `songsAround`: there are other songs to go to (a list); without, next and previous do nothing.
  PlayerControls(TimerPtr frameTimer, bool songsAround);

  // The song now playing on `channel`, its music started a moment ago: not paused, not left.
  void startSong(ChannelId channel, const SoundPtr& sound);
  // No song plays (between songs, after the last). Not told as a change: the next song follows at
  // once, and a media control would only flicker.
  void endSong();

  // Does what the keys pressed since the last look ask. While paused it waits here, the picture
  // held, until resumed, sought or left; Escape and a close request meanwhile leave with quit, as
  // a frame loop quits. False when the beat under way is to end at once: the song was sought or
  // is to be left.
  bool poll();
  // True once after a seek: the beats go on from the clock's new place.
  bool takeSeek();
  // Whether the song is to be left for another, and which.
  Leave leaving() const { return leave_; }

  // The calls the keys make, for the media controls too.
  void togglePause();
  void pause();
  void play();
  void seekBy(int32_t ms);
  void seekTo(int32_t ms);  // from the song's start
  void next();
  void previous();
  void quit() { leave_ = Leave::quit; }
  void setVolume(double volume);  // 0 to 1; unmutes
  void stepVolume(int steps);
  void toggleMute();
  void showName();

  bool playing() const { return channel_ != 0; }
  bool paused() const { return paused_; }
  double volume() const { return volume_; }
  bool muted() const { return muted_; }
  // Where the picture stands in the song, ms from its start (it follows the sound heard).
  int32_t positionMs() const;
  // The song's length in ms; -1 when unknown or no song plays.
  int64_t lengthMs() const;

  // Told after a change that a media control shows (paused or playing, volume, a new song).
  std::function<void()> onChange;
  // Told after a seek, with the new position.
  std::function<void(int32_t positionMs)> onSeek;
  // Asked to show the song's name (i).
  std::function<void()> onShowName;
  // Called at every tick while paused, and at every poll (the media controls' own events).
  std::function<void()> meanwhile;

 private:
  void readKeys();
  void changed() const;

  TimerPtr frameTimer_;
  bool songsAround_;
  ChannelId channel_ = 0;
  SoundPtr sound_;
  int32_t songStart_ = 0;  // the playback clock at the song's start
  bool paused_ = false;
  bool sought_ = false;
  Leave leave_ = Leave::no;
  double volume_ = 1;
  bool muted_ = false;
};
