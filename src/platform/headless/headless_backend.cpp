/*
 * Simulates a desktop on one virtual clock, now_, from which input, capture and sound positions
 * are worked out. Whatever moves the clock then delivers what has come due: capture blocks to the
 * sink first, then scripted input into the shared InputState. Sound channels do not tick; their
 * position is computed from now_ when asked for. Dialogs, message boxes, windows and sound calls
 * are logged for a test to read back. HeadlessRun installs the backend for a scope and resets the
 * input state at both ends.
 */
#include "platform/headless/headless_backend.h"

#include <algorithm>
#include <utility>

#include "platform/canvas/canvas.h"
#include "platform/clock.h"
#include "platform/input_state.h"

HeadlessBackend::HeadlessBackend(int32_t startTime) : now_(startTime) {}
HeadlessBackend::~HeadlessBackend() = default;

void HeadlessBackend::schedule(InputEvent event) {
  // Goes in before the first strictly later event, so events of equal time keep the order they
  // were scheduled in; pressAt needs that to put the key down before its character.
  auto later = std::find_if(events_.begin(), events_.end(), [&](const InputEvent& e) {
    return elapsedMillis(event.time, e.time) > 0;
  });
  events_.insert(later, event);
}

void HeadlessBackend::keyDownAt(int32_t time, int vk) { schedule({InputEvent::keyDown, time, vk}); }
void HeadlessBackend::keyUpAt(int32_t time, int vk) { schedule({InputEvent::keyUp, time, vk}); }
void HeadlessBackend::typeAt(int32_t time, int ch) { schedule({InputEvent::typeChar, time, ch}); }
void HeadlessBackend::closeAt(int32_t time) { schedule({InputEvent::closeRequest, time, 0}); }
void HeadlessBackend::dropAt(int32_t time, const std::string& path) { schedule({InputEvent::drop, time, 0, path}); }

void HeadlessBackend::pressAt(int32_t time, int vk, int ch) {
  keyDownAt(time, vk);
  if (ch != 0) typeAt(time, ch);
  keyUpAt(time + 50, vk);
}

void HeadlessBackend::answerFileRequest(const std::string& path) { fileAnswers_.push_back(path); }

void HeadlessBackend::captureFrom(std::vector<int16_t> stereo, int framesPerBlock) {
  captureSamples_ = std::move(stereo);
  // A block of 0 frames would always be due, and deliverDueCapture would loop for ever.
  captureBlockFrames_ = std::max(1, framesPerBlock);
}

std::vector<std::string> HeadlessBackend::captureDevices(std::string& error) {
  if (!captureSamples_) {
    error = "no capture device found";
    return {};
  }
  return {headlessCaptureDevice};
}

bool HeadlessBackend::startCapture(const std::string& device, CaptureSink sink, std::string& error) {
  // A running capture ends here even when the new request is then refused.
  stopCapture();
  if (!captureSamples_) {
    error = "no capture device found";
    return false;
  }
  if (!device.empty() && device != headlessCaptureDevice) {
    error = noCaptureDeviceNamed(device);
    return false;
  }
  captureSink_ = std::move(sink);
  captureStart_ = now_;
  captureBlocksDelivered_ = 0;
  captureLostFrames_ = 0;
  return true;
}

void HeadlessBackend::stopCapture() { captureSink_ = nullptr; }

bool HeadlessBackend::captureServerAway() {
  // Unlike the test for lost blocks, this one includes the start of the span and leaves out its
  // end.
  if (!captureSink_ || !captureAway_) return false;
  const int32_t since = elapsedMillis(captureStart_, now_);
  return since >= captureAway_->first && since < captureAway_->second;
}

// Hands over every block whose end the clock has reached. One long jump can bring several, each
// with its own due time as clock.
void HeadlessBackend::deliverDueCapture() {
  const size_t blockSamples = static_cast<size_t>(captureBlockFrames_) * captureChannels;
  while (captureSink_) {
    // Worked out from the block count, not by adding rounded steps, so rounding does not pile up:
    // blocks of 100 frames fall due 3, 5, 7 and 10 ms after the start.
    const int64_t endFrame = (captureBlocksDelivered_ + 1) * captureBlockFrames_;
    // The block is whole at its last frame's end, rounded up to the next millisecond.
    const auto due = static_cast<int32_t>(static_cast<uint32_t>(captureStart_) +
                                          static_cast<uint32_t>((endFrame * 1000 + captureRate - 1) / captureRate));
    if (elapsedMillis(due, now_) < 0) return;
    const std::vector<int16_t>& samples = *captureSamples_;
    const size_t first = static_cast<size_t>(captureBlocksDelivered_) * blockSamples;
    captureBlock_.resize(blockSamples);
    for (size_t i = 0; i < blockSamples; ++i) {
      captureBlock_[i] = first + i < samples.size() ? samples[first + i] : 0;
    }
    // Counted before the test for lost blocks, so a lost block still uses up its samples and its
    // time.
    ++captureBlocksDelivered_;
    const int32_t since = elapsedMillis(captureStart_, due);
    // Judged by the block's end. With 441-frame blocks and an absence from 20 to 40 ms, the blocks
    // ending at 30 and 40 are lost; at 50 the sink first gets null for 882 frames, then the sound.
    if (captureAway_ && since > captureAway_->first && since <= captureAway_->second) {
      captureLostFrames_ += static_cast<size_t>(captureBlockFrames_);
      continue;
    }
    if (captureLostFrames_ > 0) captureSink_(nullptr, std::exchange(captureLostFrames_, 0), due);
    captureSink_(captureBlock_.data(), static_cast<size_t>(captureBlockFrames_), due);
  }
}

bool HeadlessBackend::deliverDueEvents() {
  deliverDueCapture();
  InputState& input = inputState();
  bool delivered = false;
  while (!events_.empty() && elapsedMillis(events_.front().time, now_) >= 0) {
    InputEvent e = events_.front();
    events_.pop_front();
    delivered = true;
    switch (e.kind) {
      case InputEvent::keyDown: input.pressKey(e.code); break;
      case InputEvent::keyUp: input.releaseKey(e.code); break;
      case InputEvent::typeChar: input.typeChar(e.code); break;
      case InputEvent::closeRequest: input.requestClose(); break;
      case InputEvent::drop: input.dropFile(e.path); break;
    }
  }
  return delivered;
}

void HeadlessBackend::advance(int32_t ms) {
  now_ = static_cast<int32_t>(static_cast<uint32_t>(now_) + static_cast<uint32_t>(ms));
  deliverDueEvents();
}

void HeadlessBackend::setTime(int32_t time) {
  now_ = time;
  deliverDueEvents();
}

// Returns the time from before the step, so the step shows in the next reading. The step also
// delivers what falls due in it, so merely reading the clock can bring input or capture.
int32_t HeadlessBackend::clock() {
  const int32_t now = now_;
  if (clockStepPerRead != 0) advance(clockStepPerRead);
  return now;
}

void HeadlessBackend::sleepUntil(int32_t target) {
  ++sleepCount_;
  // A target already passed leaves the clock where it is, but due events are still delivered.
  if (elapsedMillis(now_, target) > 0) now_ = target;
  deliverDueEvents();
}

void HeadlessBackend::pumpEvents() {
  bool delivered = deliverDueEvents();
  if (busyPollLimit <= 0) return;
  // Any delivery or movement of the clock starts the count afresh: with a limit of 3, the third
  // idle pump after that makes the jump.
  if (delivered || now_ != lastPumpTime_) {
    idlePumps_ = 0;
    lastPumpTime_ = now_;
    return;
  }
  if (++idlePumps_ < busyPollLimit) return;
  idlePumps_ = 0;
  if (events_.empty()) {
    advance(1);
  } else {
    // Due events were delivered above, so the front one lies ahead and the clock jumps forward.
    setTime(events_.front().time);
  }
  // Without this the next pump would take the jump for movement and not count itself as idle.
  lastPumpTime_ = now_;
}

bool HeadlessBackend::openWindow(int width, int height, const std::string& caption) {
  if (refuseWindows) return false;
  windows_.push_back({width, height, caption});
  return true;
}

void HeadlessBackend::present(const Canvas& canvas) {
  ++presentCount_;
  if (onPresent) onPresent(now_, canvas);
  // The picture is copied only when it is wanted; with keepFrames off, onFrame still sees it but
  // nothing is stored.
  if (keepFrames || onFrame) {
    Frame frame{now_, canvas.grab(0, 0, canvas.width(), canvas.height())};
    if (!onFrame || onFrame(frame)) {
      if (keepFrames) frames_.push_back(std::move(frame));
    }
  }
  // Comes last, so a frame's time does not include its own drawing cost.
  if (drawCostPerFrame > 0) advance(drawCostPerFrame);
}

void HeadlessBackend::hidePointer() { pointerHidden_ = true; }

std::string HeadlessBackend::requestFile(const std::string& title, const std::string& filter,
                                         bool save, const std::string& initialPath) {
  // Logged before the answer is looked up, so a request cancelled for want of an answer is
  // recorded too.
  fileRequests_.push_back({title, filter, initialPath, save});
  if (fileAnswers_.empty()) return "";
  std::string answer = fileAnswers_.front();
  fileAnswers_.pop_front();
  return answer;
}

void HeadlessBackend::notify(const std::string& caption, const std::string& text, bool serious) {
  messages_.push_back({caption, text, serious});
}

// Ids count from 1 in starting order and channels are not erased, so an id keeps its channel. The
// pointer holds only until startChannel grows the vector.
HeadlessBackend::Channel* HeadlessBackend::channel(ChannelId id) {
  if (id < 1 || id > static_cast<ChannelId>(channels_.size())) return nullptr;
  return &channels_[static_cast<size_t>(id - 1)];
}

// Started at 1000, paused at 1600 and resumed at 2000, a channel stands at 600 + 100 = 700 when
// now is 2100. The unsigned difference stays right when the clock wraps.
int64_t HeadlessBackend::Channel::positionMs(int32_t now) const {
  return running ? baseMs + (static_cast<uint32_t>(now) - static_cast<uint32_t>(since)) : baseMs;
}

// Needs a sound with a rate above 0; callers make sure of that first, seekChannel through
// channelFinished.
int64_t HeadlessBackend::Channel::lengthMs() const {
  const int64_t frames = sound->lengthFrames();
  return frames < 0 ? -1 : frames * 1000 / sound->rate;
}

ChannelId HeadlessBackend::startChannel(const SoundPtr& sound, bool paused) {
  Channel c;
  c.sound = sound;
  // A cued channel has neither flag and stays at baseMs, 0 unless a seek moves it, until
  // resumeChannel.
  c.started = c.running = !paused;
  c.since = now_;
  channels_.push_back(c);
  ChannelId id = static_cast<ChannelId>(channels_.size());
  soundCalls_.push_back({paused ? SoundCall::cue : SoundCall::play, now_, id, sound ? sound->path : ""});
  return id;
}

void HeadlessBackend::resumeChannel(ChannelId id) {
  Channel* c = channel(id);
  // Resetting `since` on a running channel would lose the time played since then, so only the log
  // entry is made.
  if (c != nullptr && !c->running) {
    c->started = c->running = true;
    c->since = now_;
  }
  soundCalls_.push_back({SoundCall::resume, now_, id, c != nullptr && c->sound ? c->sound->path : ""});
}

void HeadlessBackend::pauseChannel(ChannelId id) {
  Channel* c = channel(id);
  if (c != nullptr && c->running) {
    c->baseMs = c->positionMs(now_);
    c->running = false;
  }
  soundCalls_.push_back({SoundCall::pause, now_, id, c != nullptr && c->sound ? c->sound->path : ""});
}

uint64_t HeadlessBackend::seekChannel(ChannelId id, double ms) {
  Channel* c = channel(id);
  if (c == nullptr || channelFinished(id)) return 0;
  int64_t to = std::max<int64_t>(static_cast<int64_t>(ms), 0);
  if (c->lengthMs() >= 0) to = std::min(to, c->lengthMs());
  // Both move together; with the old `since`, a running channel would add the time played before
  // the seek to its new position.
  c->baseMs = to;
  c->since = now_;
  soundCalls_.push_back({SoundCall::seek, now_, id, c->sound ? c->sound->path : "", static_cast<double>(to)});
  // Accepted seeks number from 1, which leaves 0 to mean refused; channelHearing reports the
  // latest number for a started channel.
  return ++c->seeks;
}

void HeadlessBackend::setOutputVolume(double volume) {
  volume_ = std::clamp(volume, 0.0, 1.0);
  soundCalls_.push_back({SoundCall::volume, now_, 0, "", volume_});
}

void HeadlessBackend::stopChannel(ChannelId id) {
  Channel* c = channel(id);
  if (c != nullptr) c->stopped = true;
  soundCalls_.push_back({SoundCall::stop, now_, id, c != nullptr && c->sound ? c->sound->path : ""});
}

bool HeadlessBackend::channelFinished(ChannelId id) {
  Channel* c = channel(id);
  if (c == nullptr || c->stopped || !c->sound || c->sound->rate <= 0) return true;
  // Asked before the length, so a cued channel is not over even when its length is 0 or unknown.
  if (!c->started) return false;
  const int64_t length = c->lengthMs();
  if (length <= 0) return true;
  return c->positionMs(now_) >= length;
}

HeadlessRun::HeadlessRun(int32_t startTime) : backend_(startTime) {
  inputState().reset();
  setBackend(&backend_);
}

HeadlessRun::~HeadlessRun() {
  // The destructor's body runs before backend_ is destroyed, so the pointer is withdrawn while it
  // is still good.
  setBackend(nullptr);
  inputState().reset();
}

std::optional<int> HeadlessRun::run(const std::function<Outcome()>& program) {
  const Outcome outcome = program();
  if (outcome.goesOn()) return std::nullopt;
  return finishWith(outcome);
}

// The second field agrees with channelFinished in every case. A position of -1 means there is none
// to give: the channel is unusable, stopped or only cued.
ChannelHearing HeadlessBackend::channelHearing(ChannelId id) {
  Channel* c = channel(id);
  if (c == nullptr || c->stopped || !c->sound || c->sound->rate <= 0) return {-1, true};
  if (!c->started) return {-1, false};
  const int64_t at = c->positionMs(now_);
  const int64_t length = c->lengthMs();
  return {static_cast<double>(at), length < 0 || at >= length, c->seeks};
}
