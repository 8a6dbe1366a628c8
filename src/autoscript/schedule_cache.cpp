#include "autoscript/schedule_cache.h"

#include <openssl/evp.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "analysis/song_schedule.h"
#include "files/atomic_file.h"
#include "files/regular_file.h"
#include "files/user_folder.h"
#include "schedule/script_file.h"

namespace {
// The high half of each byte comes first: 0xa7 splits into 10 and 7 and gives "a7".
std::string hex(const unsigned char* bytes, size_t count) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < count; ++i) {
    out += digits[bytes[i] >> 4];
    out += digits[bytes[i] & 15];
  }
  return out;
}

// None as well when `stopWanted` says so between two megabytes, or when the song is no regular file
// (a FIFO would be waited on here, and its bytes are gone once read).
std::optional<std::string> sha256OfFile(const std::string& path, const std::function<bool()>& stopWanted = {}) {
  if (!isRegularFile(path)) return std::nullopt;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rbe"), std::fclose);
  if (!file) return std::nullopt;
  std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1) return std::nullopt;
  std::vector<unsigned char> buffer(1 << 20);
  while (size_t n = std::fread(buffer.data(), 1, buffer.size(), file.get())) {
    if (stopWanted && stopWanted()) return std::nullopt;
    if (EVP_DigestUpdate(context.get(), buffer.data(), n) != 1) return std::nullopt;
  }
  if (std::ferror(file.get())) return std::nullopt;
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned length = 0;
  if (EVP_DigestFinal_ex(context.get(), digest, &length) != 1) return std::nullopt;
  return hex(digest, length);
}

// The longest beat an analysis makes is a few seconds; a minute is no beat at all.
constexpr int32_t longestBeatMillis = 60000;

// What the analysis writes: at least one beat, each of a sensible length and naming a painting
// kind and brush there are.
bool madeByTheAnalysis(const BeatSchedule& schedule) {
  return !schedule.empty() && std::all_of(schedule.begin(), schedule.end(), [](const BeatRecord& beat) {
    return beat.fullVariety <= sectionStartMark && beat.duration > 0 && beat.duration <= longestBeatMillis &&
           beat.painting < paintingKindCount && beat.brush < brushCount;
  });
}

// An entry that cannot be read, is damaged or holds what no analysis makes is made afresh, as if
// it were not there.
std::optional<BeatSchedule> readEntry(const std::string& path) {
  ScriptFile entry = readScriptFile(path);
  if (entry.fault != ScriptFile::Fault::none || !madeByTheAnalysis(entry.schedule)) return std::nullopt;
  return std::move(entry.schedule);
}

// mkdir makes one level only, so each parent is tried in turn: for /home/a/.cache that is /,
// /home, /home/a, then the whole path. Results are ignored because a folder that already exists
// fails too; a real failure shows when the entry is written.
void makeFolders(const std::string& folder) {
  for (size_t at = 1; at != std::string::npos; at = folder.find('/', at + 1)) mkdir(folder.substr(0, at).c_str(), 0700);
  mkdir(folder.c_str(), 0700);
}
}  // namespace

std::optional<std::string> cacheFolder() { return userFolder("XDG_CACHE_HOME", ".cache"); }

namespace {
// With the version in the name, raising it leaves the old entries unmatched, and they need not be
// deleted first.
std::optional<std::string> cacheFileName(const std::string& songPath, const std::function<bool()>& stopWanted) {
  const std::optional<std::string> digest = sha256OfFile(songPath, stopWanted);
  if (!digest) return std::nullopt;
  return *digest + "-v" + std::to_string(analyserVersion) + ".script";
}
}  // namespace

std::optional<std::string> cacheFileName(const std::string& songPath) { return cacheFileName(songPath, {}); }

ScheduleResult cachedSongSchedule(const std::string& songPath, const ProgressReport& progress) {
  AnalysisWatch watch;
  watch.progress = progress;
  return cachedSongSchedule(songPath, watch);
}

namespace {
// The cache entry for the song and what it holds: none when there is no cache or the song cannot
// be read, no schedule when the entry is missing or damaged.
struct CacheLookup {
  std::string entry;
  std::optional<BeatSchedule> kept;
};

CacheLookup lookUp(const std::string& songPath, const std::function<bool()>& stopWanted) {
  CacheLookup lookup;
  const std::optional<std::string> folder = cacheFolder();
  const std::optional<std::string> name = folder ? cacheFileName(songPath, stopWanted) : std::nullopt;
  if (name) lookup.entry = *folder + "/" + *name;
  if (!lookup.entry.empty()) lookup.kept = readEntry(lookup.entry);
  return lookup;
}

// A player waits for the opening: the hash of a long file (half a second for an hour of FLAC)
// must not come first, so the song is hashed on a thread of its own while the opening is
// analysed, and a schedule found in the cache meanwhile ends the analysis.
std::pair<CacheLookup, ScheduleResult> analyseWhileHashing(const std::string& songPath, const AnalysisWatch& watch) {
  std::atomic<bool> found{false};
  CacheLookup lookup;
  std::thread hashing([&] {
    lookup = lookUp(songPath, watch.stopWanted);
    found = lookup.kept.has_value();
  });
  AnalysisWatch analysing = watch;
  analysing.stopWanted = [&] { return found || (watch.stopWanted && watch.stopWanted()); };
  ScheduleResult result = analyseSongFile(songPath, analysing);
  hashing.join();
  return {std::move(lookup), std::move(result)};
}
}  // namespace

ScheduleResult cachedSongSchedule(const std::string& songPath, const AnalysisWatch& watch) {
  CacheLookup lookup;
  ScheduleResult result;
  if (watch.opening) {
    std::tie(lookup, result) = analyseWhileHashing(songPath, watch);
    if (lookup.kept) return {std::move(*lookup.kept), {}};
  } else {
    lookup = lookUp(songPath, watch.stopWanted);
    if (lookup.kept) return {std::move(*lookup.kept), {}};
    result = analyseSongFile(songPath, watch);
  }
  const std::string& entry = lookup.entry;
  const std::optional<std::string> folder = cacheFolder();
  if (result.error.empty() && !entry.empty() && !result.schedule.empty()) {
    makeFolders(*folder);
    writeWholeFile(entry, encodeBeatScript(result.schedule));  // a failure only means analysing again next time
  }
  return result;
}
