#pragma once
// The desktop's media controls (media keys, desktop widgets, playerctl) for a list of songs: what
// they ask is done through the player's controls between frames, and every change of the player
// (paused or playing, the volume, a new song) and every seek is told back to them. Without a
// session bus one line on stderr says so, and everything else works as before.
#include <cstdint>
#include <string>

#include "app/player_controls.h"
#include "audio/song_tags.h"
#include "platform/media_controls.h"

class MediaBridge {
 public:
  // Takes the controls' onChange and onSeek.
  explicit MediaBridge(PlayerControls& controls);
  ~MediaBridge();
  MediaBridge(const MediaBridge&) = delete;
  MediaBridge& operator=(const MediaBridge&) = delete;

  // The song about to start on the controls.
  void songStarting(const SongTags& song, const std::string& path);
  // Tells the desktop what the player is doing now (after the list: nothing).
  void show();
  // Does what was asked since (the controls' meanwhile calls it).
  void takeRequests();

 private:

  PlayerControls& controls_;
  MediaState song_;  // the song's part of the state
};
