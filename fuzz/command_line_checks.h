#pragma once
// What reading any words as a command line must come to, shared by the fuzz target and the test
// that replays its findings: for kalvora, kalvora-recorder and kalvora-beats, a line that is good
// by each program's own rules, or one message that names the program and where to look.
#include <cstdint>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "beats/command_line.h"

namespace commandlinechecks {

// The bytes as words: each NUL ends one.
inline std::vector<std::string> wordsOf(const uint8_t* data, size_t size) {
  std::vector<std::string> words(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) words.emplace_back();
    else words.back() += static_cast<char>(data[i]);
  }
  if (words.back().empty()) words.pop_back();
  return words;
}

inline std::string programFault(ProgramKind kind, const std::vector<std::string>& words) {
  const std::string name = kind == ProgramKind::player ? "kalvora" : "kalvora-recorder";
  const ParsedCommandLine parsed = parseCommandLine(kind, words);
  const CommandLine& c = parsed.options;
  if (!parsed.error.empty()) {
    if (!parsed.error.starts_with(name + ": ")) return "a message not naming " + name + ": " + parsed.error;
    if (!parsed.error.ends_with("(see '" + name + " --help')")) return "a message without the help: " + parsed.error;
    return "";
  }
  if (c.help || c.version) return "";
  if (c.listen && !c.songs.empty()) return "songs with --listen";
  if (c.offsetMs != 0 && !c.offsetGiven) return "an offset that was not given";
  if (c.offsetMs < -2000 || c.offsetMs > 2000) return "an offset out of range";
  if (c.exportTo) {
    const ExportOptions& e = *c.exportTo;
    if (!c.songs.empty()) return "songs beside the export's";
    if (e.out.empty()) return "an export without a file";
    if (e.size < 64 || e.size > 4096 || e.size % 2 != 0) return "a size out of range";
    if (e.fps != 30 && e.fps != 50 && e.fps != 60) return "a rate out of range";
    if (c.listen || c.listDevices || c.fullscreen) return "a window or a device with --export";
  }
  if (kind == ProgramKind::recorder && (c.songs.size() > 1 || c.listen || c.listDevices || c.exportTo)) {
    return "the player's options in the recorder";
  }
  return "";
}

inline std::string beatsFault(const std::vector<std::string>& words) {
  const ParsedBeatsOptions parsed = parseBeatsOptions(words);
  const BeatsOptions& o = parsed.options;
  if (!parsed.error.empty() || o.action != BeatsOptions::Action::analyse) return "";
  if (o.song.empty()) return "no song";
  if (o.script.empty()) return "no script";
  if (o.script == o.song) return "the script in the song's place";
  return "";
}

// What is wrong with any of the three programs' reading of the words, or "".
inline std::string commandLineFault(const uint8_t* data, size_t size) {
  const std::vector<std::string> words = wordsOf(data, size);
  for (ProgramKind kind : {ProgramKind::player, ProgramKind::recorder}) {
    const std::string fault = programFault(kind, words);
    if (!fault.empty()) return fault;
  }
  return beatsFault(words);
}

}  // namespace commandlinechecks
