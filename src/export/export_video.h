#pragma once
// A whole export: the song's animation drawn on one thread, converted and encoded with its music
// on another, written under a temporary name beside OUT and renamed into place once complete.
// A failed or stopped export leaves nothing behind.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "export/export_options.h"
#include "export/program_frames.h"
#include "export/video_file.h"

struct ExportTimes {
  DrawingSeconds drawing;
  EncodingSeconds encoding;
  double encoderIdle = 0;  // the encoding thread waiting for pictures
  double wall = 0;
};

struct ExportReport {
  enum class Result { written, failed, stopped } result = Result::failed;
  std::string error;  // for failed: one line that names what went wrong
  int64_t frames = 0;
  double seconds = 0;      // the video's length
  int crf = 0;             // the video codec's rate factor
  int64_t fileBytes = 0;   // for written: the file's size
  int64_t videoBytes = 0;  // the picture stream's share of it
  ExportTimes times;
};

// Told of the frames written so far, from the encoding thread.
using ExportProgress = std::function<void(int64_t written, int64_t total)>;

// The options must have passed parseExportOptions. stop is looked at between pictures.
ExportReport exportVideo(const ExportOptions& options, const std::atomic<bool>& stop, const ExportProgress& progress);
