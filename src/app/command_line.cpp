/*
 * Turns the words of a command line into checked settings for the player or the recorder, and
 * writes the help and version texts. Both parsing and help work from one table of option rows, so
 * an option's name, help and check stand together. Each row writes through a reference into the
 * settings it was built for, which must therefore outlive the table. Parsing first lets the rows
 * judge single values, then checks which options and songs go together, and the first complaint
 * ends it with an error line.
 */
#include "app/command_line.h"

#include <cstdint>

#include "options/option_table.h"

namespace {
const char* programName(ProgramKind kind) { return kind == ProgramKind::player ? "kalvora" : "kalvora-recorder"; }

using Rows = std::vector<Option>;

// Even, because the 4:2:0 pictures the codecs take halve both sides.
constexpr int smallestSize = 64;
constexpr int largestSize = 4096;

// The rows of --export and of the options that go with it, in the order of the help.
Rows exportRows(ExportOptions& e) {
  // Each row's function returns an empty string when it accepts the value and the complaint
  // otherwise. The settings are written only after the check has passed, so a refused value leaves
  // the default or the earlier value in place.
  return {
      {"export", 0, Takes::value, "OUT",
       "render SONG (or the bundled song) with its beats into the video\n"
       "file OUT, faster than real time, without a window; OUT ends in\n"
       ".mp4 (H.264, AAC), .webm (VP9, Opus) or .mkv (H.264, FLAC)",
       [&e, given = false](const std::string& out) mutable -> std::string {
         // The flag lives inside the function object, hence the mutable lambda. A newly built
         // table starts with it false, so the count of uses belongs to one table and not to the
         // program.
         if (given) return "--export given twice";
         if (out.empty()) return "--export needs the name of the video file";
         given = true;
         e.out = out;
         return "";
       }},
      {"size", 0, Takes::value, "N", "with --export: the picture's side, N x N (default 640)",
       [&e](const std::string& value) -> std::string {
         const auto n = wholeNumber(value);
         // The test for no number comes first because the others read the value. 641 lies within
         // the range but is refused as odd; 64 and 4096 themselves are accepted, and the range
         // keeps the cast to int below exact.
         if (!n || *n < smallestSize || *n > largestSize || *n % 2 != 0) {
           return "--size takes an even number from " + std::to_string(smallestSize) + " to " +
                  std::to_string(largestSize) + ", not '" + value + "'";
         }
         e.size = static_cast<int>(*n);
         return "";
       }},
      {"fps", 0, Takes::value, "N", "with --export: 30, 50 or 60 frames a second (default 60)",
       [&e](const std::string& value) -> std::string {
         const auto n = wholeNumber(value);
         if (!n || (*n != 30 && *n != 50 && *n != 60)) return "--fps takes 30, 50 or 60, not '" + value + "'";
         e.fps = static_cast<int>(*n);
         return "";
       }},
      {"seed", 0, Takes::value, "N",
       "with --export: fixes the random choices, so that two exports\n"
       "of a song with the same seed are identical",
       [&e](const std::string& value) -> std::string {
         const auto n = wholeNumber(value);
         // Signed and unsigned spellings of 32 bits are both let in, from -2147483648 to
         // 4294967295. The cast wraps modulo 2^32, so -1 and 4294967295 give the same seed.
         if (!n || *n < INT32_MIN || *n > UINT32_MAX) return "--seed takes a 32-bit whole number, not '" + value + "'";
         e.seed = static_cast<uint32_t>(*n);
         return "";
       }},
      {"quality", 0, Takes::value, "LEVEL",
       "with --export: low, medium (default, 3 to 4 Mbit/s at 640 x 640)\n"
       "or high; the bitrate is shown at the end",
       [&e](const std::string& level) -> std::string {
         // The names must match exactly, so "High" is refused. A further level needs its own
         // branch here as well as a mention in the complaint and the help.
         if (level == "low") e.quality = Quality::low;
         else if (level == "medium") e.quality = Quality::medium;
         else if (level == "high") e.quality = Quality::high;
         else return "--quality takes low, medium or high, not '" + level + "'";
         return "";
       }},
      // Its top depends on the codec, which OUT names: the export checks it.
      {"crf", 0, Takes::value, "N",
       "with --export, instead of --quality: the encoder's rate factor,\n"
       "0 (lossless) to 51 for H.264, 0 to 63 for VP9; lower is larger",
       [&e](const std::string& value) -> std::string {
         const auto n = wholeNumber(value);
         // The upper bound here only keeps the cast to int exact. A rate factor of 60 passes
         // whatever OUT is named, since this row cannot see which codec was chosen.
         if (!n || *n < 0 || *n > INT32_MAX) {
           return "--crf takes a whole number from 0 to 51 (.mp4, .mkv) or 63 (.webm), not '" + value + "'";
         }
         e.crf = static_cast<int>(*n);
         return "";
       }},
  };
}

// The rows both programs have.
Rows sharedRows(CommandLine& c) {
  // These rows keep their own functions in both programs, because the table adds them after the
  // recorder's refusals have been put in.
  return {
      {"help", 0, Takes::nothing, nullptr, "show this help and exit", setFlag(c.help)},
      {"version", 0, Takes::nothing, nullptr, "show the version and exit", setFlag(c.version)},
      {"fullscreen", 0, Takes::nothing, nullptr, "start in full screen (F11 or a double click toggles it)",
       setFlag(c.fullscreen)},
  };
}

// The rows of the player's other modes.
Rows playerRows(CommandLine& c) {
  return {
      {"listen", 0, Takes::optional, "DEVICE",
       "paint what the computer plays as it plays, captured from DEVICE\n"
       "(default: the monitor of the default output); takes no SONG",
       [&c](const std::string& device) {
         // The device is optional, so the wish to listen has a flag of its own; whether a device
         // was named could not tell it apart from the option being absent.
         c.listen = true;
         c.listenDevice = device;
         return std::string();
       }},
      {"list-devices", 0, Takes::nothing, nullptr, "list the capture devices for --listen and exit",
       setFlag(c.listDevices)},
      {"no-title", 0, Takes::nothing, nullptr, "do not show each song's name over the picture at its start",
       setFlag(c.noTitle)},
      {"stay", 0, Takes::nothing, nullptr,
       "keep the window open after the last song (it closes 2 s after\nthe last song's music by default)",
       setFlag(c.stay)},
      {"repeat", 0, Takes::nothing, nullptr, "play the songs again from the first after the last", setFlag(c.repeat)},
      {"offset", 0, Takes::value, "MS",
       "show each beat MS ms later (negative: earlier), -2000 to 2000,\n"
       "for speakers that sound late (Bluetooth); with songs it is\n"
       "remembered for the output device, 0 forgets it",
       [&c](const std::string& value) -> std::string {
         const auto ms = wholeNumber(value);
         // Both ends are accepted, so -2000 and 2000 pass and 2001 does not.
         if (!ms || *ms < -2000 || *ms > 2000) {
           return "option '--offset' takes whole milliseconds from -2000 to 2000, not '" + value + "'";
         }
         c.offsetMs = static_cast<int32_t>(*ms);
         // Zero is a meaningful offset, the one that forgets a remembered value, so this flag
         // tells "--offset 0" from no offset given.
         c.offsetGiven = true;
         return "";
       }},
  };
}

// Compares names only and runs no row's function, so a freshly built list of rows can serve as the
// set of names in a group.
bool among(const Rows& rows, const std::string& name) {
  for (const Option& row : rows) {
    if (name == row.name) return true;
  }
  return false;
}

// The whole table for a program. The recorder knows the player's options only to say whose they are.
Rows table(ProgramKind kind, CommandLine& c, ExportOptions& e) {
  // Six export rows come first and the player's six after them; the three shared rows then go in
  // at index 6, between the two groups. That index is taken from the size of the export rows, so
  // it follows when one is added there.
  Rows rows = exportRows(e);
  Rows shared = sharedRows(c);
  Rows player = playerRows(c);
  rows.insert(rows.end(), player.begin(), player.end());
  if (kind == ProgramKind::recorder) {
    // This must run before the shared rows are inserted, or the recorder would refuse its own
    // --help, --version and --fullscreen. The rows stay in the table with their names, so that
    // "--stay" gets an answer saying which program it belongs to.
    for (Option& row : rows) {
      row.help = nullptr;
      row.apply = [name = std::string(row.name)](const std::string&) { return "option '--" + name + "' is only for kalvora"; };
    }
  }
  // In the help, the export's options first, then the ones both programs have.
  rows.insert(rows.begin() + static_cast<long>(exportRows(e).size()), shared.begin(), shared.end());
  return rows;
}
}  // namespace

ParsedCommandLine parseCommandLine(ProgramKind kind, const std::vector<std::string>& args) {
  ParsedCommandLine parsed;
  CommandLine& options = parsed.options;
  // Kept apart from the result while the words are read, and copied into it only when --export was
  // given, so a filled exportTo means that a video is wanted.
  ExportOptions exporting;
  const std::string name = programName(kind);
  // Returns a copy of the result with the error line set. The options in it may already be partly
  // filled, so a caller has to look at the error before using them.
  auto fail = [&](const std::string& line) {
    parsed.error = name + ": " + line + " (see '" + name + " --help')";
    return parsed;
  };
  const ReadWords read = readOptions(table(kind, options, exporting), args);
  if (!read.error.empty()) return fail(read.error);
  options.songs = read.operands;
  // Help and version win over the checks of combinations below: "--help --stay --repeat" is no
  // error. A complaint from reading the options themselves still comes first.
  if (options.help || options.version) return parsed;

  if (read.has("export")) {
    // A video is made without a window, a device or a list: the player's own options are refused.
    for (const std::string& given : read.given) {
      // Full screen is named by itself because it is a shared row and not one of the player's. The
      // other two shared options have already returned above.
      if (given == "fullscreen" || among(playerRows(options), given)) {
        return fail("option '--" + given + "' does not go with --export");
      }
    }
    // Both set how strongly the video is compressed, and the defaults alone could not show that
    // both were given, so the names given are asked for instead.
    if (read.has("quality") && read.has("crf")) return fail("--quality and --crf do not go together: give one of them");
    if (options.songs.size() > 1) return fail("more than one song given: " + options.songs[1]);
    if (!options.songs.empty()) exporting.song = options.songs.front();
    // The one song moves into the export's settings and the list is left empty, so it is not also
    // taken as a song to play. Without a song, the export's own song keeps its default.
    options.songs.clear();
    options.exportTo = exporting;
    return parsed;
  }
  for (const std::string& given : read.given) {
    // Without --export these options would have nothing to act on, so "--fps 30" alone is refused
    // rather than silently ignored.
    if (among(exportRows(exporting), given)) return fail("option '--" + given + "' goes with --export");
  }
  if (kind == ProgramKind::recorder && options.songs.size() > 1) {
    return fail("one song at a time can be recorded");
  }
  if (options.listen && !options.songs.empty()) {
    return fail("--listen paints what a device hears and plays no songs ('" + options.songs.front() + "')");
  }
  // One asks for the window to stay after the last song, the other leaves no last song, so they
  // cannot both hold.
  if (options.stay && options.repeat) return fail("options '--stay' and '--repeat' exclude each other");
  return parsed;
}

// Usage text first, then the options from the same table that parsing uses, then the keys and the
// exit status. The key lists and the usage text are written by hand and must be kept in step with
// the behaviour they describe.
std::string helpText(ProgramKind kind) {
  std::string text;
  if (kind == ProgramKind::player) {
    text =
        "Usage: kalvora [OPTION]... [SONG]...\n"
        "  or:  kalvora --listen [DEVICE] [OPTION]...\n"
        "  or:  kalvora --export OUT [OPTION]... [SONG]\n"
        "Paint radially symmetric patterns in time with music.\n"
        "\n"
        "With no SONG, play the bundled song with its beat script.\n"
        "Each SONG is played in turn in the same window; a folder stands for the audio files\n"
        "in it, in name order. Ogg Vorbis, Opus, FLAC, MP3 and WAV are read, whatever the\n"
        "file is named. A song's beats come from the beat script beside it (the song's name\n"
        "with its extension replaced by .script) when there is one; otherwise they are found\n"
        "in the music (as kalvora-beats does) and kept in the cache for the next start.\n"
        "Files and folders dropped on the window while SONGs play are played next.\n"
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
  // The rows need settings to refer to even when only their help is wanted; these two serve for
  // that and are dropped afterwards.
  CommandLine unused;
  ExportOptions unusedExport;
  text += optionHelp(table(kind, unused, unusedExport));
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

// KALVORA_VERSION has to be a string literal, since it is joined to its neighbours by the
// compiler. The name is made a std::string first because two plain character pointers cannot be
// added.
std::string versionText(ProgramKind kind) { return std::string(programName(kind)) + " " KALVORA_VERSION "\n"; }
