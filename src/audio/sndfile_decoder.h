#pragma once
// FLAC, Ogg Opus and WAV through libsndfile, which reads them all and reports a file's own
// channel map where it has one.
#include <memory>
#include <string>

#include "audio/audio_format.h"
#include "audio/decoder.h"

std::unique_ptr<Decoder> openSndfile(const std::string& path, AudioFormat format, std::string& error);
