// Any bytes as an Ogg Vorbis file, decoded from memory as loadSound decodes a file's bytes.
#include <cstdio>
#include <cstdlib>

#include "load_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string fault = loadchecks::oggDecodeFault(data, size);
  if (fault.empty()) return 0;
  std::fprintf(stderr, "ogg decode fuzz: %s\n", fault.c_str());
  std::abort();
}
