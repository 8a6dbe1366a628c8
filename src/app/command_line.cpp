#include "app/command_line.h"

#include <functional>

namespace {
const char* programName(ProgramKind kind) { return kind == ProgramKind::player ? "kalvora" : "kalvora-recorder"; }

struct Option {
  const char* name;
  const char* valueName;  // nullptr for a switch
  const char* help;
  // Takes the option's value (empty for a switch); returns an error line, or "" when it is good.
  std::function<std::string(CommandLine&, const std::string& value)> apply;
};

const std::vector<Option>& options() {
  static const std::vector<Option> table = {
      {"--help", nullptr, "show this help and exit", [](CommandLine& c, const std::string&) { c.help = true; return ""; }},
      {"--version", nullptr, "show the version and exit",
       [](CommandLine& c, const std::string&) { c.version = true; return ""; }},
      {"--fullscreen", nullptr, "start in full screen (F11 or a double click toggles it)",
       [](CommandLine& c, const std::string&) { c.fullscreen = true; return ""; }},
  };
  return table;
}

const Option* findOption(const std::string& name) {
  for (const Option& option : options()) {
    if (name == option.name) return &option;
  }
  return nullptr;
}
}  // namespace

ParsedCommandLine parseCommandLine(ProgramKind kind, const std::vector<std::string>& args) {
  ParsedCommandLine parsed;
  const std::string name = programName(kind);
  auto fail = [&](const std::string& line) {
    parsed.error = name + ": " + line + " (see '" + name + " --help')";
    return parsed;
  };
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (optionsEnded || arg == "-" || arg.empty() || arg[0] != '-') {
      parsed.options.songs.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    // --name=value as well as --name value
    const size_t equals = arg.find('=');
    const std::string optionName = arg.substr(0, equals);
    const Option* option = findOption(optionName);
    if (option == nullptr) return fail("unrecognised option '" + arg + "'");
    std::string value;
    if (option->valueName == nullptr) {
      if (equals != std::string::npos) return fail("option '" + optionName + "' takes no value");
    } else if (equals != std::string::npos) {
      value = arg.substr(equals + 1);
    } else if (i + 1 < args.size()) {
      value = args[++i];
    } else {
      return fail("option '" + optionName + "' needs a value (" + option->valueName + ")");
    }
    std::string error = option->apply(parsed.options, value);
    if (!error.empty()) return fail(error);
  }
  if (kind == ProgramKind::recorder && parsed.options.songs.size() > 1) {
    return fail("one song at a time can be recorded");
  }
  return parsed;
}

std::string helpText(ProgramKind kind) {
  std::string text;
  if (kind == ProgramKind::player) {
    text =
        "Usage: kalvora [OPTION]... [SONG]...\n"
        "Paint radially symmetric patterns in time with music.\n"
        "\n"
        "With no SONG, play the bundled song with its beat script.\n"
        "Each SONG is played in turn in the same window; a folder stands for the audio files\n"
        "in it, in name order. Ogg Vorbis, Opus, FLAC, MP3 and WAV are read, whatever the\n"
        "file is named. A song's beats come from the beat script beside it (the song's name\n"
        "with its extension replaced by .script) when there is one; otherwise they are found\n"
        "in the music (as kalvora-beats does) and kept in the cache for the next start.\n";
  } else {
    text =
        "Usage: kalvora-recorder [OPTION]... [SONG]\n"
        "Record the beats of a song by tapping keys, write its beat script beside it\n"
        "(the song's name with its extension replaced by .script), then play it.\n"
        "\n"
        "With no SONG, a file dialog asks for one.\n";
  }
  text += "\nOptions:\n";
  if (kind == ProgramKind::player) {
    text +=
        "  --export OUT [SONG]   render SONG (or the bundled song) with its beats into the video\n"
        "                        file OUT, faster than real time, without a window; OUT ends in\n"
        "                        .mp4 (H.264, AAC), .webm (VP9, Opus) or .mkv (H.264, FLAC)\n"
        "  --size N              with --export: the picture's side, N x N (default 640)\n"
        "  --fps N               with --export: 30, 50 or 60 frames a second (default 60)\n"
        "  --seed N              with --export: fixes the random choices, so that two exports\n"
        "                        of a song with the same seed are identical\n";
  }
  for (const Option& option : options()) {
    std::string left = std::string("  ") + option.name;
    if (option.valueName != nullptr) left += std::string(" ") + option.valueName;
    if (left.size() < 24) left.resize(24, ' ');
    else left += "  ";
    text += left + option.help + "\n";
  }
  text +=
      "\n"
      "Hold Escape or close the window to quit.\n"
      "Exit status: 0 when done, 1 when no song could be played, 2 for a wrong command line.\n";
  return text;
}

std::string versionText(ProgramKind kind) { return std::string(programName(kind)) + " " KALVORA_VERSION "\n"; }
