#pragma once
// A progress bar on one line of stderr, drawn only when stderr is a terminal.
#include <cstdio>

class ProgressBar {
 public:
  explicit ProgressBar(std::FILE* out);
  ~ProgressBar();
  void show(double fraction);
  // Ends the bar's line, so that what follows starts on a line of its own.
  void close();

 private:
  std::FILE* out_;
  bool active_;
  int shownPercent_ = -1;
};
