/*
 * Turns a filter text and an initial path into what a file dialog is set up with. Both functions
 * work on the text alone and never look at the disk, so the folder or file named may not exist.
 * Filter parts are cut and trimmed as views into the caller's text and copied only when a group is
 * built.
 */
#include "platform/sdl/file_filter.h"

namespace {

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Empty parts are kept: "a;;b" gives three parts and an empty text gives one, so callers must skip
// the empty ones.
std::vector<std::string_view> split(std::string_view s, char separator) {
  std::vector<std::string_view> parts;
  for (;;) {
    size_t at = s.find(separator);
    parts.push_back(s.substr(0, at));
    if (at == std::string_view::npos) return parts;
    s.remove_prefix(at + 1);
  }
}

}  // namespace

std::vector<FileFilterGroup> parseFileFilter(std::string_view filter) {
  std::vector<FileFilterGroup> groups;
  for (std::string_view part : split(filter, ';')) {
    size_t colon = part.find(':');
    if (colon == std::string_view::npos) continue;
    FileFilterGroup group{std::string(trimmed(part.substr(0, colon))), {}};
    for (std::string_view ext : split(part.substr(colon + 1), ',')) {
      ext = trimmed(ext);
      // "*.txt", ".txt" and "txt" all end as "*.txt", while "*.*" loses its first two characters
      // and ends as "*".
      if (ext.starts_with("*.")) ext.remove_prefix(2);
      else if (ext.starts_with(".")) ext.remove_prefix(1);
      if (ext.empty()) continue;
      group.patterns.push_back(ext == "*" ? "*" : "*." + std::string(ext));
    }
    if (group.patterns.empty()) continue;
    if (group.name.empty()) group.name = group.patterns.front();
    groups.push_back(std::move(group));
  }
  return groups;
}

DialogStart dialogStartFor(const std::string& initialPath, const std::string& currentFolder) {
  if (initialPath.empty()) return {};
  size_t slash = initialPath.rfind('/');
  std::string folder = slash == std::string::npos ? "" : initialPath.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? initialPath : initialPath.substr(slash + 1);
  // With currentFolder "/home/u", "songs/a.txt" gives folder "/home/u/songs" and name "a.txt".
  if (folder.empty() || folder.front() != '/') {
    std::string base = currentFolder;
    if (!base.empty() && base.back() != '/') base += '/';
    folder = base + folder;
  }
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return {folder, name};
}
