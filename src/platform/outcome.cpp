/*
 * Checks Escape before the close request, which stays untaken while Escape is held, and reports
 * final outcomes.
 */
#include "platform/outcome.h"

#include <cstdio>

#include "platform/input.h"

bool stopRequested() { return keyDown(vkEscape) || closeRequested(); }

int finishWith(const Outcome& outcome) {
  if (!outcome.message.empty()) {
    std::fprintf(stderr, "%s\n", outcome.message.c_str());
    std::fflush(stderr);
  }
  return outcome.status;
}
