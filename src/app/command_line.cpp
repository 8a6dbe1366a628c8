#include "app/command_line.h"

#include <charconv>
#include <cstdint>
#include <functional>
#include <system_error>

namespace {
const char* programName(ProgramKind kind) { return kind == ProgramKind::player ? "kalvora" : "kalvora-recorder"; }

// Whether an option is followed by a value: --name=VALUE or --name VALUE. An optional value is
// only taken from the next argument when that is not an option itself.
enum class Value { none, required, optional };

struct Option {
  const char* name;
  Value value;
  const char* valueName;  // nullptr for a switch
  bool playerOnly;
  // Lines after the first are set in the same column.
  const char* help;
  // Takes the option's value (empty for a switch); returns an error line, or "" when it is good.
  std::function<std::string(CommandLine&, const std::string& value)> apply;
};

std::string parseOffset(CommandLine& c, const std::string& value) {
  int32_t ms = 0;
  // "+150" reads as naturally as "-150"; from_chars takes only the minus.
  const char* begin = value.data() + (value.size() > 1 && value[0] == '+' && value[1] != '-' ? 1 : 0);
  const char* end = value.data() + value.size();
  const auto [stop, failure] = std::from_chars(begin, end, ms);
  if (begin == end || failure != std::errc() || stop != end || ms < -2000 || ms > 2000) {
    return "option '--offset' takes whole milliseconds from -2000 to 2000, not '" + value + "'";
  }
  c.offsetMs = ms;
  c.offsetGiven = true;
  return "";
}

const std::vector<Option>& options() {
  static const std::vector<Option> table = {
      {"--help", Value::none, nullptr, false, "show this help and exit",
       [](CommandLine& c, const std::string&) { c.help = true; return ""; }},
      {"--version", Value::none, nullptr, false, "show the version and exit",
       [](CommandLine& c, const std::string&) { c.version = true; return ""; }},
      {"--fullscreen", Value::none, nullptr, false, "start in full screen (F11 or a double click toggles it)",
       [](CommandLine& c, const std::string&) { c.fullscreen = true; return ""; }},
      {"--listen", Value::optional, "DEVICE", true,
       "paint what the computer plays as it plays, captured from DEVICE\n"
       "(default: the monitor of the default output); takes no SONG",
       [](CommandLine& c, const std::string& device) {
         c.listen = true;
         c.listenDevice = device;
         return "";
       }},
      {"--list-devices", Value::none, nullptr, true, "list the capture devices for --listen and exit",
       [](CommandLine& c, const std::string&) { c.listDevices = true; return ""; }},
      {"--no-title", Value::none, nullptr, true, "do not show each song's name over the picture at its start",
       [](CommandLine& c, const std::string&) { c.noTitle = true; return ""; }},
      {"--stay", Value::none, nullptr, true,
       "keep the window open after the last song (it closes 2 s after\nthe last song's music by default)",
       [](CommandLine& c, const std::string&) { c.stay = true; return ""; }},
      {"--repeat", Value::none, nullptr, true, "play the songs again from the first after the last",
       [](CommandLine& c, const std::string&) { c.repeat = true; return ""; }},
      {"--offset", Value::required, "MS", true,
       "show each beat MS ms later (negative: earlier), -2000 to 2000,\n"
       "for speakers that sound late (Bluetooth); with songs it is\n"
       "remembered for the output device, 0 forgets it",
       parseOffset},
  };
  return table;
}

const Option* findOption(const std::string& name) {
  for (const Option& option : options()) {
    if (name == option.name) return &option;
  }
  return nullptr;
}

// The export's own options, read with --export by the export command: named here so that one given
// without --export is told where it belongs.
bool isExportOption(const std::string& name) {
  for (const char* option : {"--size", "--fps", "--seed", "--quality", "--crf"}) {
    if (name == option) return true;
  }
  return false;
}

// A song, a folder, or the device after --listen: anything that is not an option.
bool isOperand(const std::string& arg) { return arg.empty() || arg == "-" || arg[0] != '-'; }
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
    if (optionsEnded || isOperand(arg)) {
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
    if (option == nullptr && isExportOption(optionName)) {
      return fail("option '" + optionName + "' " +
                  (kind == ProgramKind::player ? "goes with --export" : "is only for kalvora"));
    }
    if (option == nullptr) return fail("unrecognised option '" + arg + "'");
    if (option->playerOnly && kind != ProgramKind::player) {
      return fail("option '" + optionName + "' is only for kalvora");
    }
    std::string value;
    if (option->value == Value::none) {
      if (equals != std::string::npos) return fail("option '" + optionName + "' takes no value");
    } else if (equals != std::string::npos) {
      value = arg.substr(equals + 1);
    } else if (i + 1 < args.size() && (option->value == Value::required || isOperand(args[i + 1]))) {
      value = args[++i];
    } else if (option->value == Value::required) {
      return fail("option '" + optionName + "' needs a value (" + option->valueName + ")");
    }
    std::string error = option->apply(parsed.options, value);
    if (!error.empty()) return fail(error);
  }
  if (kind == ProgramKind::recorder && parsed.options.songs.size() > 1) {
    return fail("one song at a time can be recorded");
  }
  if (parsed.options.listen && !parsed.options.songs.empty()) {
    return fail("--listen paints what a device hears and plays no songs ('" + parsed.options.songs.front() + "')");
  }
  if (parsed.options.stay && parsed.options.repeat) return fail("options '--stay' and '--repeat' exclude each other");
  return parsed;
}

std::string helpText(ProgramKind kind) {
  std::string text;
  if (kind == ProgramKind::player) {
    text =
        "Usage: kalvora [OPTION]... [SONG]...\n"
        "  or:  kalvora --listen [DEVICE] [OPTION]...\n"
        "Paint radially symmetric patterns in time with music.\n"
        "\n"
        "With no SONG, play the bundled song with its beat script.\n"
        "Each SONG is played in turn in the same window; a folder stands for the audio files\n"
        "in it, in name order. Ogg Vorbis, Opus, FLAC, MP3 and WAV are read, whatever the\n"
        "file is named. A song's beats come from the beat script beside it (the song's name\n"
        "with its extension replaced by .script) when there is one; otherwise they are found\n"
        "in the music (as kalvora-beats does) and kept in the cache for the next start.\n"
        "\n"
        "With --listen, paint whatever the computer plays (a browser, another player), its\n"
        "beats found as they sound.\n";
  } else {
    text =
        "Usage: kalvora-recorder [OPTION]... [SONG]\n"
        "Record the beats of a song by tapping keys, write its beat script beside it\n"
        "(the song's name with its extension replaced by .script), then play it.\n"
        "\n"
        "With no SONG, a file dialog asks for one.\n"
        "\n"
        "The first key starts the music and records nothing; from then on every key ends the\n"
        "running beat and chooses how the next one is painted:\n"
        "  1 to 5                painting kind 1 to 5 (zoom, pulsing ring, blooming ring, spiral\n"
        "                        burst, flashes), random brush\n"
        "  Alt+1 to Alt+7        brush 1 to 7 (circle, square, star, ring, frame, triangle pattern,\n"
        "                        dot pattern), random painting kind\n"
        "  6, 7 (without Alt)    random painting off, painting kind and brush as before\n"
        "  Enter                 everything random until a digit or Backspace\n"
        "  Backspace             random painting off\n"
        "  any other key         the same choice as the running beat\n"
        "  Escape                records the last beat, writes the beat script and plays the song\n";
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
        "                        of a song with the same seed are identical\n"
        "  --quality LEVEL       with --export: low, medium (default, 3 to 4 Mbit/s at 640 x 640)\n"
        "                        or high; the bitrate is shown at the end\n"
        "  --crf N               with --export, instead of --quality: the encoder's rate factor,\n"
        "                        0 (lossless) to 51 for H.264, 0 to 63 for VP9; lower is larger\n";
  }
  for (const Option& option : options()) {
    if (option.playerOnly && kind != ProgramKind::player) continue;
    std::string left = std::string("  ") + option.name;
    if (option.value == Value::required) left += std::string(" ") + option.valueName;
    if (option.value == Value::optional) left += std::string(" [") + option.valueName + "]";
    if (left.size() < 24) left.resize(24, ' ');
    else left += "  ";
    std::string help = option.help;
    for (size_t at = help.find('\n'); at != std::string::npos; at = help.find('\n', at + 1)) {
      help.insert(at + 1, 24, ' ');
    }
    text += left + help + "\n";
  }
  if (kind == ProgramKind::player) {
    text +=
        "\n"
        "Keys while songs play:\n"
        "  Space                 pause and resume, sound and picture together\n"
        "  Left, Right           seek 10 s back or on\n"
        "  Page Up, p            the previous song (the first one starts again)\n"
        "  Page Down, n          the next song\n"
        "  +, -                  volume up or down by 10 %\n"
        "  m                     mute, and back\n"
        "  i                     show the song's name again\n"
        "  F11, double click     full screen, and back\n";
  }
  text +=
      "\n"
      "Hold Escape or close the window to quit.\n";
  text += kind == ProgramKind::player
              ? "Exit status: 0 when done, 1 when no song could be played or nothing can be captured,\n"
                "2 for a wrong command line.\n"
              : "Exit status: 0 when done, 1 when no song could be played, 2 for a wrong command line.\n";
  return text;
}

std::string versionText(ProgramKind kind) { return std::string(programName(kind)) + " " KALVORA_VERSION "\n"; }
