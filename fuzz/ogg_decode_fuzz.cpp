// Any bytes as an Ogg Vorbis file: the decoder gives nothing or a sound that makes sense, and
// never more sound than bytes of this size can honestly hold.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "platform/ogg_decode.h"

namespace {
void check(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "ogg decode fuzz: %s\n", what);
  std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::optional<Sound> sound = decodeOggVorbis(data, size);
  if (!sound) return 0;
  check(sound->channels == 1 || sound->channels == 2, "neither mono nor stereo");
  check(sound->rate > 0, "no rate");
  check(sound->samples.size() % static_cast<size_t>(sound->channels) == 0, "a frame cut in half");
  check(sound->samples.size() / static_cast<size_t>(sound->channels) <= uint64_t{size} * 4096,
        "more frames than the bytes can hold");
  return 0;
}
