#pragma once
// What an export is asked to make (`--export OUT [SONG] [--size N] [--fps F] [--seed S]
// [--quality low|medium|high | --crf N]`, read with the rest of the command line) and the
// container OUT's name asks for.
#include <optional>
#include <string>

#include "app/command_line.h"

// The container follows OUT's extension, and with it the codecs.
enum class Container { mp4, webm, mkv };

std::optional<Container> containerFor(const std::string& path);
// The highest --crf the container's video codec takes (H.264 51, VP9 63).
int largestCrf(Container container);
