#pragma once
// The desktop's media controls: the player as media keys, desktop widgets and playerctl see it
// (MPRIS 2 on the session bus, in the desktop backend). What they ask is queued and taken by the
// program between frames, on its own thread; what they show the program tells after every change.
// A backend without them (the headless one) has none, and says nothing about it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct MediaRequest {
  enum Kind { playPause, play, pause, next, previous, seekBy, seekTo, setVolume, quit } kind;
  int64_t microseconds = 0;  // seekBy (may be negative), seekTo (from the song's start)
  double volume = 0;         // setVolume, 0 to 1
};

struct MediaState {
  enum class Status { stopped, playing, paused } status = Status::stopped;
  double volume = 1;
  bool canGoNext = false, canGoPrevious = false;
  // The song, while one plays: its number (new for each song started) and what the tags say.
  uint64_t track = 0;
  std::string title, artist, album;
  std::string path;        // the file, as given
  int64_t lengthUs = -1;   // -1 when unknown

  friend bool operator==(const MediaState&, const MediaState&) = default;
};

// Offers the player to the desktop; `positionUs` is asked whenever a control reads where the song
// stands. False with the reason in English when there is no session bus (`error` empty when the
// backend has no media controls at all).
bool startMediaControls(std::function<int64_t()> positionUs, std::string& error);
// What was asked since the last call, in order.
std::vector<MediaRequest> takeMediaRequests();
// Tells the desktop what changed since the last state.
void showMediaState(const MediaState& state);
// Tells the desktop that the song jumped to a new place (not just played on).
void announceSeek(int64_t positionUs);
void stopMediaControls();

// The backend's side.
class MediaControls {
 public:
  virtual ~MediaControls() = default;
  virtual bool start(std::function<int64_t()> positionUs, std::string& error) = 0;
  virtual std::vector<MediaRequest> takeRequests() = 0;
  virtual void show(const MediaState& state) = 0;
  virtual void announceSeek(int64_t positionUs) = 0;
  virtual void stop() = 0;
};
