#pragma once
// The user's offset for each output device, remembered between runs in
// $XDG_CONFIG_HOME/kalvora/output-offsets (or ~/.config/kalvora/): one line per device,
// "MS DEVICE", for example "180 pulseaudio:bluez_sink.00_1B_66_A1_2F_3C.a2dp_sink". `--offset MS`
// given with songs is remembered for the device the songs play on (0 forgets it); without it the
// remembered one is used. A damaged file is never fatal: its bad lines count as absent.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

using OutputOffsets = std::map<std::string, int32_t>;

// The file's lines read; a line that is not "MS DEVICE" with MS in -2000..2000 is skipped.
OutputOffsets parseOutputOffsets(std::string_view text);
std::string formatOutputOffsets(const OutputOffsets& offsets);

// The file's path from the environment; none without an absolute XDG_CONFIG_HOME or a HOME.
std::optional<std::string> outputOffsetsPath();

// The offset for the device that has just opened: `given` (from --offset) is remembered for it and
// used; otherwise the one remembered, or 0. What cannot be written is said on stderr, once.
int32_t chooseOutputOffset(const std::string& device, std::optional<int32_t> given);
