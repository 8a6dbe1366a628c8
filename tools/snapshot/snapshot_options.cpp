/*
 * Turns the command line into SnapshotOptions, or into nullopt once anything in it is invalid. The
 * mode is settled first, because it decides which options the table accepts. Name and value pairs
 * are then checked against that table and stored as 64-bit numbers, and only a complete, valid set
 * is copied into the result.
 */
#include "snapshot_options.h"

#include <charconv>
#include <cstdio>
#include <limits>

const char* const snapshotUsage =
    "usage: kalvora-snapshot images OUTDIR [--seed N]\n"
    "       kalvora-snapshot beat OUTDIR --seed N --kind K --brush B --duration MS\n"
    "                             [--variety V] [--veil I]\n"
    "       kalvora-snapshot icon FILE.png\n";

namespace {
// The whole text must be a decimal number: from_chars stops at the x of "12x", so rest differs
// from end, and empty text or a leading plus sign gives an error. The value may already be
// overwritten when a range check fails, so callers must not use it after false.
bool parseNumber(const std::string& text, int64_t low, int64_t high, int64_t& value) {
  const char* end = text.data() + text.size();
  auto [rest, error] = std::from_chars(text.data(), end, value);
  return error == std::errc() && rest == end && value >= low && value <= high;
}
}  // namespace

std::optional<SnapshotOptions> parseSnapshotOptions(const std::vector<std::string>& args) {
  if (args.size() < 2) return std::nullopt;
  SnapshotOptions options;
  if (args[0] == "images") {
    options.mode = SnapshotOptions::images;
  } else if (args[0] == "beat") {
    options.mode = SnapshotOptions::beat;
  } else if (args[0] == "icon") {
    options.mode = SnapshotOptions::icon;
  } else {
    std::fprintf(stderr, "kalvora-snapshot: unknown mode '%s'\n", args[0].c_str());
    return std::nullopt;
  }
  options.outDir = args[1];
  constexpr int64_t int32Low = std::numeric_limits<int32_t>::min();
  constexpr int64_t int32High = std::numeric_limits<int32_t>::max();
  const bool beat = options.mode == SnapshotOptions::beat;
  struct Option {
    const char* name;
    bool allowed;
    int64_t low, high;
    bool seen;
    int64_t value;
  };
  // An option not allowed in the chosen mode is never matched below, so "images OUT --veil 3" is
  // refused as an unknown option.
  Option seed{"--seed", true, int32Low, int32High, false, 0};
  Option kind{"--kind", beat, 0, 255, false, 0};
  Option brush{"--brush", beat, 0, 255, false, 0};
  Option duration{"--duration", beat, int32Low, int32High, false, 0};
  Option variety{"--variety", beat, 0, 255, false, 0};
  Option veil{"--veil", beat, 0, 6, false, 0};
  Option* const known[] = {&seed, &kind, &brush, &duration, &variety, &veil};
  // Options come in pairs after the mode and path; a repeated one overwrites the earlier value, so
  // the last wins.
  for (size_t i = 2; i < args.size(); i += 2) {
    Option* option = nullptr;
    for (Option* candidate : known) {
      if (candidate->allowed && args[i] == candidate->name) option = candidate;
    }
    if (!option) {
      std::fprintf(stderr, "kalvora-snapshot: unknown option %s\n", args[i].c_str());
      return std::nullopt;
    }
    // The size test must come first, since it guards args[i + 1] when the last name has no value.
    if (i + 1 >= args.size() || !parseNumber(args[i + 1], option->low, option->high, option->value)) {
      std::fprintf(stderr, "kalvora-snapshot: %s needs a whole number from %lld to %lld\n", option->name,
                   static_cast<long long>(option->low), static_cast<long long>(option->high));
      return std::nullopt;
    }
    option->seen = true;
  }
  // Tests seen rather than the value, because 0 is a valid argument.
  if (beat && !(seed.seen && kind.seen && brush.seen && duration.seen)) {
    std::fprintf(stderr, "kalvora-snapshot: beat needs --seed, --kind, --brush and --duration\n");
    return std::nullopt;
  }
  // The ranges checked above make these narrowing casts lossless.
  options.seed = static_cast<int32_t>(seed.value);
  options.kind = static_cast<int>(kind.value);
  options.brush = static_cast<int>(brush.value);
  options.duration = static_cast<int32_t>(duration.value);
  options.variety = static_cast<int>(variety.value);
  if (veil.seen) options.veil = static_cast<int>(veil.value);
  return options;
}
