#pragma once
// Schedules made by the analysis, kept in $XDG_CACHE_HOME/kalvora/ (or ~/.cache/kalvora/) under
// the SHA-256 of the song file's bytes and the analyser's version: the same song, renamed or
// moved, is found again, and a changed song or a newer analyser makes a fresh schedule. A cache
// that cannot be read or written only costs the time of the analysis.
#include <optional>
#include <string>

#include "autoscript/song_file_schedule.h"

// The cache folder from the environment; none when neither XDG_CACHE_HOME (an absolute path) nor
// HOME is set.
std::optional<std::string> cacheFolder();

// The file name the song's schedule is kept under, or none when the song cannot be read.
std::optional<std::string> cacheFileName(const std::string& songPath);

// The song's schedule: from the cache when it holds a sound one, otherwise analysed and then
// kept there. Only a whole song's schedule is kept: never the opening's, nor a stopped analysis.
// With watch.opening set, the song is hashed for the cache on a second thread while its opening
// is analysed, so the opening does not wait for the hash of a long file; watch.stopWanted is then
// asked from both threads. A schedule the cache turns out to hold ends the analysis and is the
// result, whether or not the opening was handed over first.
ScheduleResult cachedSongSchedule(const std::string& songPath, const ProgressReport& progress = {});
ScheduleResult cachedSongSchedule(const std::string& songPath, const AnalysisWatch& watch);
