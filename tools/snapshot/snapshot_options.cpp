#include "snapshot_options.h"

#include <charconv>
#include <cstdio>
#include <limits>

const char* const snapshotUsage =
    "usage: kalvora-snapshot images OUTDIR [--seed N]\n"
    "       kalvora-snapshot beat OUTDIR --seed N --kind K --brush B --duration MS\n"
    "                             [--variety V] [--veil I]\n";

namespace {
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
  } else {
    std::fprintf(stderr, "kalvora-snapshot: unknown mode '%s'\n", args[0].c_str());
    return std::nullopt;
  }
  options.outDir = args[1];
  bool hasSeed = false, hasKind = false, hasBrush = false, hasDuration = false;
  constexpr int64_t int32Low = std::numeric_limits<int32_t>::min();
  constexpr int64_t int32High = std::numeric_limits<int32_t>::max();
  for (size_t i = 2; i < args.size(); i += 2) {
    const std::string& name = args[i];
    if (i + 1 >= args.size()) {
      std::fprintf(stderr, "kalvora-snapshot: %s needs a value\n", name.c_str());
      return std::nullopt;
    }
    int64_t value = 0;
    bool ok = false;
    if (name == "--seed") {
      ok = parseNumber(args[i + 1], int32Low, int32High, value) && (hasSeed = true);
      options.seed = static_cast<int32_t>(value);
    } else if (options.mode == SnapshotOptions::beat && name == "--kind") {
      ok = parseNumber(args[i + 1], 0, 255, value) && (hasKind = true);
      options.kind = static_cast<int>(value);
    } else if (options.mode == SnapshotOptions::beat && name == "--brush") {
      ok = parseNumber(args[i + 1], 0, 255, value) && (hasBrush = true);
      options.brush = static_cast<int>(value);
    } else if (options.mode == SnapshotOptions::beat && name == "--duration") {
      ok = parseNumber(args[i + 1], int32Low, int32High, value) && (hasDuration = true);
      options.duration = static_cast<int32_t>(value);
    } else if (options.mode == SnapshotOptions::beat && name == "--variety") {
      ok = parseNumber(args[i + 1], 0, 255, value);
      options.variety = static_cast<int>(value);
    } else if (options.mode == SnapshotOptions::beat && name == "--veil") {
      ok = parseNumber(args[i + 1], 0, 6, value);
      options.veil = static_cast<int>(value);
    } else {
      std::fprintf(stderr, "kalvora-snapshot: unknown option %s\n", name.c_str());
      return std::nullopt;
    }
    if (!ok) {
      std::fprintf(stderr, "kalvora-snapshot: bad value '%s' for %s\n", args[i + 1].c_str(), name.c_str());
      return std::nullopt;
    }
  }
  if (options.mode == SnapshotOptions::beat && !(hasSeed && hasKind && hasBrush && hasDuration)) {
    std::fprintf(stderr, "kalvora-snapshot: beat needs --seed, --kind, --brush and --duration\n");
    return std::nullopt;
  }
  return options;
}
