#pragma once
// Songs as a probe with bad input finds them, for the tables of each program's messages: each is
// made at test time, small, and says nothing of what it is in its name.
#include <cstdint>
#include <string>
#include <vector>

namespace badsongs {
using Bytes = std::vector<uint8_t>;

// An ID3v2 tag and nothing after it: no MPEG frame at all.
Bytes tagOnlyMp3();
// A WAV file whose header gives a sample rate of 0 Hz.
Bytes wavWithRateZero();
// A WAV file whose header says MPEG audio (format tag 0x55) before zeros.
Bytes wavSayingMpeg();
// A second of MP3 with a stretch of zeros in its middle that mpg123 cannot resync across.
Bytes mp3WithJunk();
// Ten seconds of a sine as Ogg Vorbis, three as Ogg Opus, cut after two thirds of their bytes.
Bytes cutVorbis();
Bytes cutOpus();
// Two links that lead to each other: `path` and `path` + ".other".
void makeSymlinkLoop(const std::string& path);

// The words that run a program as the user nobody when the test runs as root, so that a file
// without read permission is one for the program too; none otherwise.
std::vector<std::string> unprivileged();
}  // namespace badsongs
