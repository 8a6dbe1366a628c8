#include "app/prepared_song.h"

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "app/open_song.h"
#include "schedule/schedule_splice.h"

struct PreparedSong::Work {
  std::atomic<bool> stop{false};

  std::mutex mutex;
  std::condition_variable changed;
  bool ready = false;
  bool finished = false;
  SoundPtr sound;
  std::string error;
  std::optional<BeatSchedule> first;
  std::string scriptPath;
  std::optional<BeatSchedule> whole;

  void run(const std::string& path);
  void start(std::optional<BeatSchedule> schedule, bool last) {
    {
      std::lock_guard lock(mutex);
      first = std::move(schedule);
      ready = true;
      finished = last;
    }
    changed.notify_all();
  }
  void end() {
    {
      std::lock_guard lock(mutex);
      ready = true;
      finished = true;
    }
    changed.notify_all();
  }
};

namespace {
// How long a song no longer wanted is waited for before it is left to end on its own: well within
// the time in which the program answers a request to stop.
constexpr std::chrono::milliseconds stopWait{50};

// SIGTERM and SIGINT are the program's to answer, on its own thread; here they would only break
// off a read or an open.
void leaveTerminationSignalsToTheProgram() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGINT);
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}
}  // namespace

void PreparedSong::Work::run(const std::string& path) {
  leaveTerminationSignalsToTheProgram();
  std::variant<SoundPtr, SongFault> opened = openSongSound(path);
  {
    std::lock_guard lock(mutex);
    if (auto* fault = std::get_if<SongFault>(&opened)) {
      error = fault->why;
    } else {
      sound = std::get<SoundPtr>(opened);
    }
  }
  if (!sound || stop) return end();

  const int64_t frames = sound->lengthFrames();
  const int64_t songMillis = frames > 0 ? frames * 1000 / sound->rate : 0;
  AnalysisWatch watch;
  watch.stopWanted = [this] { return stop.load(); };
  watch.openingSeconds = openingSeconds;
  // Until the whole song is analysed, the opening's last section goes on.
  watch.opening = [&](BeatSchedule opening) { start(carriedOnTo(std::move(opening), songMillis), false); };
  std::variant<BeatSchedule, SongFault> beats = songBeats(path, *sound, watch);
  if (stop) return end();
  if (auto* fault = std::get_if<SongFault>(&beats)) {
    {
      std::lock_guard lock(mutex);
      scriptPath = fault->file;
      error = fault->why;
    }
    return start(std::nullopt, true);
  }
  {
    std::lock_guard lock(mutex);
    if (ready) {
      whole = std::move(std::get<BeatSchedule>(beats));
    } else {
      first = std::move(std::get<BeatSchedule>(beats));
      ready = true;
    }
    finished = true;
  }
  changed.notify_all();
}

PreparedSong::PreparedSong(std::string path) : path_(std::move(path)), work_(std::make_shared<Work>()) {
  std::thread([work = work_, path = path_] { work->run(path); }).detach();
}

PreparedSong::~PreparedSong() {
  work_->stop = true;
  // The work stops at its next look, a few milliseconds away. A file that does not open (a stalled
  // network share) may keep it longer; it is then left to end on its
  // own, and a stopped analysis keeps nothing.
  std::unique_lock lock(work_->mutex);
  work_->changed.wait_for(lock, stopWait, [&] { return work_->finished; });
}

bool PreparedSong::ready(std::chrono::milliseconds wait) {
  std::unique_lock lock(work_->mutex);
  return work_->changed.wait_for(lock, wait, [&] { return work_->ready; });
}

bool PreparedSong::finished() const {
  std::lock_guard lock(work_->mutex);
  return work_->finished;
}

SoundPtr PreparedSong::sound() const {
  std::lock_guard lock(work_->mutex);
  return work_->sound;
}

std::string PreparedSong::error() const {
  std::lock_guard lock(work_->mutex);
  return work_->error;
}

std::optional<BeatSchedule> PreparedSong::firstSchedule() const {
  std::lock_guard lock(work_->mutex);
  return work_->first;
}

std::string PreparedSong::scriptPath() const {
  std::lock_guard lock(work_->mutex);
  return work_->scriptPath;
}

std::optional<BeatSchedule> PreparedSong::takeWholeSchedule() {
  std::lock_guard lock(work_->mutex);
  std::optional<BeatSchedule> whole = std::move(work_->whole);
  work_->whole.reset();
  return whole;
}

bool PreparedSong::takeOver(size_t next, BeatSchedule& playing) {
  const std::optional<BeatSchedule> whole = takeWholeSchedule();
  if (!whole) return false;
  // Without a section start ahead now, it has none ahead of any later beat either.
  std::optional<BeatSchedule> spliced = splicedAtSection(playing, next, *whole);
  if (!spliced) return false;
  playing = std::move(*spliced);
  return true;
}
