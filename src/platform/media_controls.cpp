/*
 * Forwards each call to the backend's media controls, looked up afresh every time, so no state is
 * kept here. Where the backend has none, starting fails with an empty error, taking requests gives
 * an empty list and the other calls do nothing.
 */
#include "platform/media_controls.h"

#include "platform/backend.h"

bool startMediaControls(std::function<int64_t()> positionUs, std::string& error) {
  MediaControls* controls = backend().mediaControls();
  if (controls == nullptr) {
    error.clear();
    return false;
  }
  return controls->start(std::move(positionUs), error);
}

std::vector<MediaRequest> takeMediaRequests() {
  MediaControls* controls = backend().mediaControls();
  return controls != nullptr ? controls->takeRequests() : std::vector<MediaRequest>{};
}

void showMediaState(const MediaState& state) {
  if (MediaControls* controls = backend().mediaControls()) controls->show(state);
}

void announceSeek(int64_t positionUs) {
  if (MediaControls* controls = backend().mediaControls()) controls->announceSeek(positionUs);
}

void stopMediaControls() {
  if (MediaControls* controls = backend().mediaControls()) controls->stop();
}
