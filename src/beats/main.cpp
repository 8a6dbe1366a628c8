// kalvora-beats SONG [-o SCRIPT]: analyses a song and writes its beat script.
#include <cstdio>
#include <string>
#include <vector>

#include "analysis/song_schedule.h"
#include "autoscript/song_file_schedule.h"
#include "beats/command_line.h"
#include "beats/progress_bar.h"
#include "files/atomic_file.h"

namespace {
constexpr const char* usage =
    "Usage: kalvora-beats SONG [-o SCRIPT]\n"
    "Analyses SONG (any audio file) and writes a beat script for kalvora: the song's beats, each\n"
    "painted to fit the passage it belongs to.\n"
    "\n";
constexpr const char* statusHelp =
    "\n"
    "Exit status: 0 written, 1 the song could not be analysed or the script not written,\n"
    "2 wrong arguments.\n";
}  // namespace

// Wrong arguments end with 2 before any song is opened. Help and version go to stdout as the
// output asked for, while errors, warnings and the progress bar go to stderr.
int main(int argc, char** argv) {
  const ParsedBeatsOptions parsed = parseBeatsOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "kalvora-beats: %s (see 'kalvora-beats --help')\n", parsed.error.c_str());
    return 2;
  }
  const BeatsOptions& options = parsed.options;
  switch (options.action) {
    case BeatsOptions::Action::help:
      // The std::string in the middle is what lets + join the two plain character arrays.
      std::fputs((usage + beatsOptionHelp() + statusHelp).c_str(), stdout);
      return 0;
    case BeatsOptions::Action::version:
      std::printf("kalvora-beats %s (analyser %d)\n", KALVORA_VERSION, analyserVersion);
      return 0;
    case BeatsOptions::Action::analyse:
      break;
  }

  ProgressBar progress(stderr);
  // Only progress is passed, so the analysis has no stopWanted to ask and result.stopped stays
  // false; an error or a schedule are the outcomes left to handle.
  const ScheduleResult result = analyseSongFile(options.song, [&](double f) { progress.show(f); });
  // Must come before the messages below, or they would continue on the bar's line.
  progress.close();
  const char* song = options.song.c_str();
  if (!result.error.empty()) {
    std::fprintf(stderr, "kalvora-beats: %s: %s\n", song, result.error.c_str());
    return 1;
  }
  // Damage partway is a warning and not a failure: the shorter schedule is still written and the
  // status can still be 0.
  if (result.damaged) {
    std::fprintf(stderr, "kalvora-beats: %s: damaged partway; the script covers it up to the damage\n", song);
  }
  // The returned text is empty on success, otherwise it is the line to show.
  const std::string failure = writeWholeFile(options.script, encodeBeatScript(result.schedule));
  if (!failure.empty()) {
    std::fprintf(stderr, "kalvora-beats: %s\n", failure.c_str());
    return 1;
  }
  return 0;
}
