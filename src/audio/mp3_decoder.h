#pragma once
// MP3 through libmpg123 itself, told to keep quiet: a damaged or odd file is ours to report in
// one line, not the library's to describe on the terminal.
#include <memory>
#include <string>

#include "audio/decoder.h"

std::unique_ptr<Decoder> openMp3(const std::string& path, std::string& error);
