// Capture from a PulseAudio server of the test's own (a null output, whose monitor is captured)
// that goes away and comes back: the capture reaches it again by itself, with one connection,
// the time away handed over as lost frames.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/pulse_capture.h"
#include "support/scratch_dir.h"

extern char** environ;

namespace {

// pulseaudio with one null output, its socket, home and runtime folder in `dir`; libpulse in this
// process (and pactl) is pointed at it through PULSE_SERVER while the object lives.
class PulseServer {
 public:
  explicit PulseServer(const ScratchDir& dir) : dir_(dir) {
    const char* before = std::getenv("PULSE_SERVER");
    if (before != nullptr) before_ = before;
    hadBefore_ = before != nullptr;
    setenv("PULSE_SERVER", ("unix:" + dir_ / "native").c_str(), 1);
  }
  ~PulseServer() {
    kill();
    if (hadBefore_) setenv("PULSE_SERVER", before_.c_str(), 1);
    else unsetenv("PULSE_SERVER");
  }
  PulseServer(const PulseServer&) = delete;
  PulseServer& operator=(const PulseServer&) = delete;

  // Starts it (again) and waits until it answers.
  bool start() {
    std::vector<std::string> args = {"pulseaudio", "--daemonize=no", "--exit-idle-time=-1", "--disallow-exit", "-n",
                                     "--log-target=stderr", "--log-level=error",
                                     "--load=module-native-protocol-unix auth-anonymous=1 socket=" + dir_ / "native",
                                     "--load=module-null-sink sink_name=speakers"};
    std::vector<std::string> env = {"HOME=" + dir_ / "", "XDG_RUNTIME_DIR=" + dir_ / "", "XDG_CONFIG_HOME=" + dir_ / ""};
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string entry = *e;
      if (entry.rfind("HOME=", 0) != 0 && entry.rfind("XDG_", 0) != 0) env.push_back(entry);
    }
    std::vector<char*> argv, envp;
    for (std::string& a : args) argv.push_back(a.data());
    for (std::string& e : env) envp.push_back(e.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    if (posix_spawnp(&pid_, "pulseaudio", nullptr, nullptr, argv.data(), envp.data()) != 0) return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::system("pactl info >/dev/null 2>&1") != 0) {
      if (std::chrono::steady_clock::now() > deadline || waitpid(pid_, nullptr, WNOHANG) != 0) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
  }
  // Ends it at once, as a crash would.
  void kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = 0;
  }
  // The clients connected, less the pactl that asks; -1 when the server does not answer.
  int otherClients() const {
    FILE* listing = popen("pactl list short clients 2>/dev/null", "r");
    if (listing == nullptr) return -1;
    int clients = 0;
    char line[512];
    while (std::fgets(line, sizeof line, listing) != nullptr)
      if (std::string(line).find("pactl") == std::string::npos) ++clients;
    return pclose(listing) == 0 ? clients : -1;
  }

 private:
  const ScratchDir& dir_;
  pid_t pid_ = 0;
  std::string before_;
  bool hadBefore_ = false;
};

// What the capture thread hands over.
struct Received {
  std::mutex lock;
  std::condition_variable grew;
  uint64_t frames = 0, lost = 0;

  CaptureSink sink() {
    return [this](const int16_t* data, size_t count, int32_t) {
      std::lock_guard hold(lock);
      (data != nullptr ? frames : lost) += count;
      grew.notify_all();
    };
  }
  // Waits (up to a generous limit, not a timing check) until more than `count` frames came.
  bool waitBeyond(uint64_t count) {
    std::unique_lock hold(lock);
    return grew.wait_for(hold, std::chrono::seconds(30), [&] { return frames > count; });
  }
  uint64_t framesNow() {
    std::lock_guard hold(lock);
    return frames;
  }
  uint64_t lostNow() {
    std::lock_guard hold(lock);
    return lost;
  }
};

bool waitUntil(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

TEST(PulseCapture, AServerThatWentAwayIsCapturedAgainOverOneConnection) {
  const ScratchDir dir;
  PulseServer server(dir);
  ASSERT_TRUE(server.start()) << "pulseaudio did not start (scripts/install-deps.sh installs it)";
  Received received;
  PulseCapture capture;
  std::string error;
  ASSERT_TRUE(capture.start("", received.sink(), error)) << error;
  ASSERT_TRUE(received.waitBeyond(0)) << "nothing captured";
  EXPECT_EQ(server.otherClients(), 1);

  server.kill();
  ASSERT_TRUE(waitUntil([&] { return capture.away(); })) << "the server's going away not noticed";
  // Away for a few seconds, trying again all the while (the scenario's own length, not a wait for
  // anything): the tries must not pile up.
  const double awaySeconds = 3;
  std::this_thread::sleep_for(std::chrono::duration<double>(awaySeconds));
  const uint64_t framesBefore = received.framesNow();

  ASSERT_TRUE(server.start()) << "pulseaudio did not start again";
  ASSERT_TRUE(received.waitBeyond(framesBefore)) << "nothing captured after the server's return";
  EXPECT_FALSE(capture.away());
  EXPECT_EQ(server.otherClients(), 1) << "the capture reached the server again over more than one connection";
  // The time away at least, as lost frames, so that what follows stays on time.
  EXPECT_GE(static_cast<double>(received.lostNow()), (awaySeconds - 0.5) * captureRate);
  capture.stop();
}

// No server at the start: said as what it is (the window's message and the line for a server
// that went away are for one that was there).
TEST(PulseCapture, NoServerAtTheStartIsOneThatCannotBeReached) {
  const ScratchDir dir;
  PulseServer server(dir);  // never started: its socket is not there
  Received received;
  PulseCapture capture;
  std::string error;
  ASSERT_FALSE(capture.start("", received.sink(), error));
  EXPECT_EQ(error.rfind("cannot reach the sound server (", 0), 0u) << error;
  EXPECT_FALSE(capture.capturing());
  EXPECT_FALSE(capture.away());
}

}  // namespace
