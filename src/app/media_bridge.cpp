/*
 * Carries the player's state out to the desktop and the desktop's requests in. Changes and seeks
 * leave through the two hooks set on the controls; requests are worked off in order by
 * takeRequests, and the control calls they cause fire the same hooks, so their effect is reported
 * back. songStarting only stores the song's part of the state, so it must run before the controls
 * announce the new song.
 */
#include "app/media_bridge.h"

#include <cstdio>

MediaBridge::MediaBridge(PlayerControls& controls) : controls_(controls) {
  std::string error;
  // Widened before multiplying: 3600000 ms, one hour, is 3600000000 microseconds, too many for 32
  // bits.
  if (!startMediaControls([&controls] { return int64_t{controls.positionMs()} * 1000; }, error) && !error.empty()) {
    std::fprintf(stderr, "kalvora: no media controls: %s\n", error.c_str());
    std::fflush(stderr);
  }
  controls_.onChange = [this] { show(); };
  controls_.onSeek = [](int32_t positionMs) { announceSeek(int64_t{positionMs} * 1000); };
}

MediaBridge::~MediaBridge() {
  // Both hooks go first, since onChange holds this object and the controls live on.
  controls_.onChange = nullptr;
  controls_.onSeek = nullptr;
  stopMediaControls();
}

void MediaBridge::songStarting(const SongTags& song, const std::string& path) {
  // Counts songs started, so the same file played twice in a row still gets a new number.
  song_.track += 1;
  song_.title = song.title;
  song_.artist = song.artist;
  song_.album = song.album;
  song_.path = path;
}

void MediaBridge::show() {
  MediaState state;
  if (controls_.playing()) {
    state = song_;
    state.status = controls_.paused() ? MediaState::Status::paused : MediaState::Status::playing;
    // An unknown length stays -1 instead of being scaled to -1000.
    state.lengthUs = controls_.lengthMs() < 0 ? -1 : controls_.lengthMs() * 1000;
  }
  state.volume = controls_.muted() ? 0 : controls_.volume();
  state.canGoNext = state.canGoPrevious = controls_.playing();
  showMediaState(state);
}

void MediaBridge::takeRequests() {
  for (const MediaRequest& request : takeMediaRequests()) {
    switch (request.kind) {
      case MediaRequest::playPause: controls_.togglePause(); break;
      case MediaRequest::play: controls_.play(); break;
      case MediaRequest::pause: controls_.pause(); break;
      case MediaRequest::next: controls_.next(); break;
      case MediaRequest::previous: controls_.previous(); break;
      case MediaRequest::seekBy: controls_.seekBy(static_cast<int32_t>(request.microseconds / 1000)); break;
      case MediaRequest::seekTo: controls_.seekTo(static_cast<int32_t>(request.microseconds / 1000)); break;
      case MediaRequest::setVolume: controls_.setVolume(request.volume); break;
      case MediaRequest::quit: controls_.quit(); return;  // nothing after it is done
    }
  }
}
