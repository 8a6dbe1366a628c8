// Any bytes as the cache entry of a short real song, read as the player reads its cache.
#include <cstdio>
#include <cstdlib>

#include "load_checks.h"
#include "scratch_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string fault = loadchecks::cacheEntryFault(fuzzscratch::folder(), data, size);
  if (fault.empty()) return 0;
  std::fprintf(stderr, "schedule cache fuzz: %s\n", fault.c_str());
  std::abort();
}
