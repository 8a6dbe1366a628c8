#pragma once
// With KALVORA_LIVE_LOG=path (a relative one from where the program was started), live mode writes
// one line per beat shown on the music, "index,ms": the beat's start on the capture timeline (ms
// of captured audio since the first captured frame), line by line so that a run ended by Escape
// leaves every line. Calm beats are not written.
#include <cstdint>
#include <cstdio>

class LiveBeatLog {
 public:
  LiveBeatLog();  // opens the file the variable names, if any
  ~LiveBeatLog();
  LiveBeatLog(const LiveBeatLog&) = delete;
  LiveBeatLog& operator=(const LiveBeatLog&) = delete;

  void write(double captureMillis);

 private:
  std::FILE* file_ = nullptr;
  int64_t index_ = 0;
};
