// Any bytes as a beat script, loaded beside a short real song under the headless backend.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "load_checks.h"

namespace {
std::filesystem::path scratch;

void removeScratch() {
  std::error_code ignored;
  std::filesystem::remove_all(scratch, ignored);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char pattern[] = "/tmp/kalvora-fuzz-XXXXXX";
  if (mkdtemp(pattern) == nullptr) std::abort();
  scratch = pattern;
  std::atexit(removeScratch);
  std::filesystem::copy_file(KALVORA_FUZZ_CORPUS "/ogg/mono_8000hz_300ms.ogg", scratch / loadchecks::musicName);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string fault = loadchecks::beatScriptFault(scratch.string(), data, size);
  if (fault.empty()) return 0;
  std::fprintf(stderr, "beat script fuzz: %s\n", fault.c_str());
  std::abort();
}
