// The opt-in key latency lines: one per character taken, measured from its own event.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/sdl/key_latency.h"

namespace {
std::string written(std::FILE* file) {
  std::string text;
  std::rewind(file);
  // An int keeps EOF apart from a byte of 0xFF, and the rewind above is what allows reading a
  // stream just written to.
  for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
  return text;
}
}  // namespace

TEST(KeyLatencyProbe, ReportsTheFirstQueuedCharacterAtTheNextClockReadOnly) {
  struct Case {
    const char* what;
    uint32_t queuedAt, laterQueuedAt, readAt;
    const char* line;  // how the line begins; "" for no line
  };
  // The latency is the read time less the first character's queueing time: 1004 - 1000 is 4,
  // although '3' was queued at 1002. In 32-bit unsigned arithmetic 1 - 0xFFFFFFFE is 3, so the
  // wrap needs no special case. Char 50 is the ASCII code of '2'.
  const Case cases[] = {
      {"same millisecond", 1000, 0, 1000, "kalvora: key latency 0 ms (char 50, clock read at "},
      {"a few ms later", 1000, 0, 1003, "kalvora: key latency 3 ms (char 50, clock read at "},
      {"a second char before the read counts not", 1000, 1002, 1004, "kalvora: key latency 4 ms (char 50, "},
      {"across the clock's wrap", 0xFFFFFFFEu, 0, 1, "kalvora: key latency 3 ms (char 50, "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    KeyLatencyProbe probe(out);
    probe.clockRead(500);  // nothing queued yet
    probe.charQueued('2', c.queuedAt);
    if (c.laterQueuedAt) probe.charQueued('3', c.laterQueuedAt);
    probe.clockRead(c.readAt);
    probe.clockRead(c.readAt + 10);  // reported once
    std::string text = written(out);
    EXPECT_EQ(text.rfind(c.line, 0), 0u) << text;
    // The first line break must be the last character, so a second report would fail here.
    EXPECT_EQ(text.find('\n'), text.size() - 1) << "one line: " << text;
    std::fclose(out);
  }
}
