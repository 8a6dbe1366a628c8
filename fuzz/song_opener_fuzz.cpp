// Any bytes beside a short real song, as its beat script or its cache entry, through the song
// opener (openSong) that the player and the export use.
#include <cstdio>
#include <cstdlib>

#include "load_checks.h"
#include "scratch_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string fault = loadchecks::songOpenerFault(fuzzscratch::folder(), data, size);
  if (fault.empty()) return 0;
  std::fprintf(stderr, "song opener fuzz: %s\n", fault.c_str());
  std::abort();
}
