/*
 * Turns the program's arguments into a song path, a script path and an action, or into one line of
 * error text. The words are read left to right and the first help, version or mistake ends the
 * reading. The checks that need both paths come after the loop, once a missing -o has been filled
 * in from the song's path.
 */
#include "beats/command_line.h"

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
    // Later words are taken as paths, so "-- -take.ogg" names a song that starts with a dash.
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
  // This also catches a derived path: the song "take.script" without -o gives "take.script" again.
  if (options.script == options.song) return {options, "the script would overwrite the song " + options.song};
  return parsed;
}

std::string scriptPathBeside(const std::string& song) {
  const size_t slash = song.find_last_of('/');
  const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  // The search covers the folders too: in "a.b/song" the dot at 1 lies before nameStart 4, so the
  // name counts as having no extension.
  const size_t dot = song.find_last_of('.');
  // A leading dot names a hidden file; it is no extension.
  if (dot == std::string::npos || dot <= nameStart) return song + ".script";
  return song.substr(0, dot) + ".script";
}
