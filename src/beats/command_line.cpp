#include "beats/command_line.h"

#include "files/file_identity.h"
#include "schedule/script_path.h"

ParsedBeatsOptions parseBeatsOptions(const std::vector<std::string>& args) {
  ParsedBeatsOptions parsed;
  BeatsOptions& options = parsed.options;
  bool haveScript = false, optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (!optionsEnded && (arg == "--help" || arg == "-h")) {
      options.action = BeatsOptions::Action::help;
      return parsed;
    }
    if (!optionsEnded && arg == "--version") {
      options.action = BeatsOptions::Action::version;
      return parsed;
    }
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && (arg == "-o" || arg == "--output")) {
      if (haveScript) return {options, "-o is given twice"};
      if (i + 1 >= args.size() || args[i + 1].empty()) return {options, arg + " needs the path of the script to write"};
      options.script = args[++i];
      haveScript = true;
    } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
      return {options, "unknown option " + arg};
    } else if (arg.empty()) {
      return {options, "the song's path is empty"};
    } else if (!options.song.empty()) {
      return {options, "one song at a time: " + arg + " is one too many"};
    } else {
      options.song = arg;
    }
  }
  if (options.song.empty()) return {options, "no song given"};
  if (!haveScript) options.script = scriptPathBeside(options.song);
  // By the file, not the spelling: "./s.wav", a link or another path to the song is the song.
  if (options.script == options.song || sameFile(options.script, options.song)) return {options, "the script would overwrite the song " + options.song};
  return parsed;
}
