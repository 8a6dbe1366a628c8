#pragma once
// The test backend: a virtual clock that moves only when the program sleeps or waits (or a test
// moves it), input scripted at virtual times, scripted dialog answers, recorded message boxes,
// captured frames and recorded sound calls, and a capture device fed by the test.
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/backend.h"
#include "platform/canvas/pixmap.h"
#include "platform/outcome.h"

class HeadlessBackend : public Backend {
 public:
  struct InputEvent {
    enum Kind { keyDown, keyUp, typeChar, closeRequest, drop } kind;
    int32_t time;
    int code;  // virtual key for keyDown/keyUp, character for typeChar
    std::string path = {};  // a file or folder dropped on the window
  };
  struct Frame {
    int32_t time;
    Pixmap picture;
  };
  struct Message {
    std::string caption;
    std::string text;
    bool serious;
  };
  struct FileRequest {
    std::string title, filter, initialPath;
    bool save;
  };
  struct SoundCall {
    enum Kind { play, cue, resume, stop, pause, seek, volume } kind;
    int32_t time;
    ChannelId channel;  // 0 for volume
    std::string path;
    double value = 0;  // where a seek went (ms, clamped), or the volume
  };
  struct WindowOpened {
    int width, height;
    std::string caption;
  };

  explicit HeadlessBackend(int32_t startTime = 0);
  ~HeadlessBackend() override;

  // Scripting input: events are delivered when the virtual clock reaches their time.
  void keyDownAt(int32_t time, int virtualKey);
  void keyUpAt(int32_t time, int virtualKey);
  void typeAt(int32_t time, int ch);
  // A key press as the keyboard gives it: key down, its character (if any), key up 50 ms later.
  void pressAt(int32_t time, int virtualKey, int ch);
  void closeAt(int32_t time);
  // A file or folder dragged from a file manager and dropped on the window.
  void dropAt(int32_t time, const std::string& path);
  // Answers for the next file dialogs, in order; "" cancels. With none left, dialogs cancel.
  void answerFileRequest(const std::string& path);
  // Called with every presented frame before it is stored (return false to drop it).
  std::function<bool(const Frame&)> onFrame;
  bool keepFrames = true;
  // With it, openWindow fails, as on a desktop that has no window to give.
  bool refuseWindows = false;
  // Called with the canvas itself at every present, before onFrame: a reader that copies only
  // what it needs saves grabbing a whole picture per frame.
  std::function<void(int32_t time, const Canvas& canvas)> onPresent;
  // ms the virtual clock moves on at each present, to have frames take time as drawing does.
  int32_t drawCostPerFrame = 0;
  // ms the virtual clock moves on right after each reading, as a real clock moves on while the
  // program works between two readings.
  int32_t clockStepPerRead = 0;

  // A loop that polls input without ever sleeping (the beat recorder's) would hold the virtual
  // clock still for ever. With busyPollLimit > 0, that many pumps in a row that deliver nothing
  // while the clock stands still count as a busy wait: the clock jumps to the next scripted event
  // (1 ms on when none is left) and delivers it. Pick a limit above the pumps the program makes
  // between taking a character and reading the clock, so each key is timed at its scripted time.
  // Off (0) by default, so every other run keeps its exact timing.
  int busyPollLimit = 0;

  // The one capture device, named headlessCaptureDevice, plays these interleaved stereo samples
  // (at captureRate) from the moment capture starts, and silence after them. The sink gets them
  // in blocks of framesPerBlock, each as the virtual clock passes the block's end, with that end
  // as the block's clock: on the thread that moves the clock, from inside sleepUntil, pumpEvents,
  // advance and setTime (and clock() with clockStepPerRead). Without it there is no device.
  void captureFrom(std::vector<int16_t> stereo, int framesPerBlock = 441);
  static constexpr const char* headlessCaptureDevice = "Monitor of Headless Output";
  bool capturing() const { return static_cast<bool>(captureSink_); }
  // The sound server is away from `from` to `to` ms after capture starts: the blocks of that
  // time never come (captureServerAway() says so meanwhile), and the first block after it comes
  // with their frames told as lost.
  void captureServerAwayBetween(int32_t fromMs, int32_t toMs) { captureAway_ = {fromMs, toMs}; }

  void advance(int32_t ms);  // moves the clock, delivering due events
  void setTime(int32_t time);

  const std::vector<Frame>& frames() const { return frames_; }
  int presentCount() const { return presentCount_; }
  const std::vector<Message>& messages() const { return messages_; }
  const std::vector<FileRequest>& fileRequests() const { return fileRequests_; }
  const std::vector<SoundCall>& soundCalls() const { return soundCalls_; }
  const std::vector<WindowOpened>& windows() const { return windows_; }
  bool pointerHidden() const { return pointerHidden_; }
  int sleepCount() const { return sleepCount_; }

  // Backend
  int32_t clock() override;
  void sleepUntil(int32_t target) override;
  void pumpEvents() override;
  bool openWindow(int width, int height, const std::string& caption) override;
  void present(const Canvas& canvas) override;
  void hidePointer() override;
  void setCaption(const std::string& caption) override { captions_.push_back(caption); }
  // Every caption set after a window was opened, in order.
  const std::vector<std::string>& captions() const { return captions_; }
  std::string requestFile(const std::string& title, const std::string& filter, bool save,
                          const std::string& initialPath) override;
  void notify(const std::string& caption, const std::string& text, bool serious) override;
  ChannelId startChannel(const SoundPtr& sound, bool paused) override;
  void resumeChannel(ChannelId channel) override;
  void pauseChannel(ChannelId channel) override;
  uint64_t seekChannel(ChannelId channel, double ms) override;
  void setOutputVolume(double volume) override;
  double outputVolume() const { return volume_; }
  void stopChannel(ChannelId channel) override;
  // A channel plays on the virtual clock for its sound's length (at once over when unknown).
  bool channelFinished(ChannelId channel) override;
  // Exactly the virtual time it has played (paused time not counted, seeks taken at once): no latency.
  ChannelHearing channelHearing(ChannelId channel) override;
  std::vector<std::string> captureDevices(std::string& error) override;
  bool startCapture(const std::string& device, CaptureSink sink, std::string& error) override;
  void stopCapture() override;
  bool captureServerAway() override;

 private:
  void schedule(InputEvent event);
  bool deliverDueEvents();  // true when something was delivered
  void deliverDueCapture();

  int32_t now_;
  std::deque<InputEvent> events_;  // kept sorted by time
  std::deque<std::string> fileAnswers_;
  std::vector<Frame> frames_;
  int presentCount_ = 0;
  std::vector<Message> messages_;
  std::vector<FileRequest> fileRequests_;
  std::vector<SoundCall> soundCalls_;
  std::vector<WindowOpened> windows_;
  std::vector<std::string> captions_;
  struct Channel {
    SoundPtr sound;
    bool started = false;   // it has played (a cued channel has not)
    bool running = false;   // playing now
    int64_t baseMs = 0;     // where it stood at `since`
    int32_t since = 0;
    uint64_t seeks = 0;
    bool stopped = false;
    int64_t positionMs(int32_t now) const;
    int64_t lengthMs() const;  // -1 when unknown
  };
  Channel* channel(ChannelId id);
  double volume_ = 1;
  std::vector<Channel> channels_;
  bool pointerHidden_ = false;
  int sleepCount_ = 0;
  int idlePumps_ = 0;           // pumps in a row that delivered nothing at lastPumpTime_
  int32_t lastPumpTime_ = 0;
  std::optional<std::vector<int16_t>> captureSamples_;
  int captureBlockFrames_ = 441;
  CaptureSink captureSink_;
  std::vector<int16_t> captureBlock_;
  int32_t captureStart_ = 0;
  int64_t captureBlocksDelivered_ = 0;
  std::optional<std::pair<int32_t, int32_t>> captureAway_;
  size_t captureLostFrames_ = 0;  // not yet told
};

// Installs a headless backend for the duration of a scope, with a fresh input state, and runs
// the program's code under it as the desktop's shell runs it: an outcome that ends the program
// has its error's line told on stderr and gives the exit status; one that goes on (or code that
// returns none) gives nullopt.
class HeadlessRun {
 public:
  explicit HeadlessRun(int32_t startTime = 0);
  ~HeadlessRun();
  HeadlessBackend& backend() { return backend_; }
  HeadlessBackend* operator->() { return &backend_; }
  std::optional<int> run(const std::function<Outcome()>& program);
  template <class Program>
    requires std::is_void_v<std::invoke_result_t<Program&>>
  std::optional<int> run(Program&& program) {
    return run(std::function<Outcome()>([&program] {
      program();
      return Outcome::goOn();
    }));
  }

 private:
  HeadlessBackend backend_;
};
