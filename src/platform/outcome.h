#pragma once
// What a step of the program (a frame loop, a loader, the recorder, a whole program) says when it
// returns: go on, the user asked to stop (Escape, a close request, a signal), or an error the
// program ends with. Steps pass an outcome that does not go on up to their caller at once; only
// the shell at the top turns it into the end of the process: the error's line on stderr, then its
// exit status.
#include <string>
#include <utility>

struct [[nodiscard]] Outcome {
  enum class Kind { goOn, quit, error };
  Kind kind = Kind::goOn;
  int status = 0;       // the exit status when the program ends with it
  std::string message;  // an error's line on stderr, without its newline; may be empty

  static Outcome goOn() { return {}; }
  static Outcome quit() { return {Kind::quit, 0, {}}; }
  static Outcome error(int status, std::string message = {}) { return {Kind::error, status, std::move(message)}; }

  bool goesOn() const { return kind == Kind::goOn; }
};

// The shell's last step: an error's line on stderr, then the exit status the process ends with.
int finishWith(const Outcome& outcome);

// True when Escape is held or the window was asked to close (the request is taken): the step
// returns Outcome::quit().
bool stopRequested();
