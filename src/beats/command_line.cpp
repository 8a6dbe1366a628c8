/*
 * Turns the words after the program's name into an action, the song and the script's path, or into
 * one line of error. A single table of options serves both the parsing and the help text, so the
 * two cannot drift apart. The table's handlers write straight into variables of the calling
 * function, while plain words come back as operands and are checked afterwards. The song is
 * settled before the script, whose default path is derived from it.
 */
#include "beats/command_line.h"

#include "files/file_identity.h"
#include "options/option_table.h"
#include "schedule/script_path.h"

namespace {
// The handlers keep references to the three arguments, so these must outlive every use of the
// returned table.
std::vector<Option> table(BeatsOptions& options, bool& help, bool& version) {
  return {
      {"output", 'o', Takes::value, "SCRIPT",
       "where to write the script (default: beside SONG, with .script in\n"
       "place of its extension)",
       [&options](const std::string& path) -> std::string {
         if (!options.script.empty()) return "-o is given twice";
         // An empty script stands for "no -o so far": the test for a second -o and the default
         // path both rest on that, so an empty value must not get through.
         if (path.empty()) return "-o needs the path of the script to write";
         options.script = path;
         return "";
       }},
      {"help", 'h', Takes::nothing, nullptr, "show this help", setFlag(help)},
      {"version", 0, Takes::nothing, nullptr, "show the version", setFlag(version)},
  };
}
}  // namespace

ParsedBeatsOptions parseBeatsOptions(const std::vector<std::string>& args) {
  ParsedBeatsOptions parsed;
  BeatsOptions& options = parsed.options;
  bool help = false, version = false;
  const ReadWords read = readOptions(table(options, help, version), args);
  // Help and version are answered whatever else the line holds, as they were asked for.
  if (help || version) {
    options.action = help ? BeatsOptions::Action::help : BeatsOptions::Action::version;
    return parsed;
  }
  if (!read.error.empty()) return {options, read.error};
  for (const std::string& song : read.operands) {
    if (song.empty()) return {options, "the song's path is empty"};
    if (!options.song.empty()) return {options, "one song at a time: " + song + " is one too many"};
    options.song = song;
  }
  if (options.song.empty()) return {options, "no song given"};
  if (options.script.empty()) options.script = scriptPathBeside(options.song);
  // By the file, not the spelling: "./s.wav", a link or another path to the song is the song.
  if (options.script == options.song || sameFile(options.script, options.song)) {
    // This also catches a default path: for a song named beat.script, putting .script in place of
    // the extension gives the song itself.
    return {options, "the script would overwrite the song " + options.song};
  }
  return parsed;
}

std::string beatsOptionHelp() {
  // These exist only for the table's handlers to refer to; nothing reads them afterwards.
  BeatsOptions options;
  bool help = false, version = false;
  return optionHelp(table(options, help, version), 23);
}
