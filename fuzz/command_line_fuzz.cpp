// Any words (each ended by a NUL) as the command line of kalvora, kalvora-recorder and
// kalvora-beats.
#include <cstdio>
#include <cstdlib>

#include "command_line_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string fault = commandlinechecks::commandLineFault(data, size);
  if (fault.empty()) return 0;
  std::fprintf(stderr, "command line fuzz: %s\n", fault.c_str());
  std::abort();
}
