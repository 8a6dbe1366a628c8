// Any bytes as a song file, opened and decoded as the player opens every song: the format told by
// content, libsndfile, libmpg123 or libvorbisfile underneath, and the mix-down of more channels.
#include <cstdio>
#include <cstdlib>

#include "load_checks.h"
#include "scratch_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string fault = loadchecks::audioFileFault(fuzzscratch::folder(), data, size);
  if (fault.empty()) return 0;
  std::fprintf(stderr, "audio file fuzz: %s\n", fault.c_str());
  std::abort();
}
