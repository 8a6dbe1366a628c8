/*
 * Writes the reason to stderr and flushes it before the box is raised; the box itself omits the
 * reason.
 */
#include "app/unplayable_song.h"

#include <cstdio>

#include "platform/dialogs.h"

void tellUnplayable(const std::string& song, const std::string& why) {
  std::fprintf(stderr, "kalvora: cannot play '%s': %s\n", song.c_str(), why.c_str());
  std::fflush(stderr);
  notify("Die Sounddatei '" + song + "'\nkann nicht abgespielt werden.", false);
}
