#pragma once
// The texts a file dialog is set up from: "description:ext,ext;description:ext" filters and an
// initial path giving the starting folder and a file name to pre-fill.
#include <string>
#include <string_view>
#include <vector>

struct FileFilterGroup {
  std::string name;                   // the description, shown in the dialog
  std::vector<std::string> patterns;  // "*.ext"
  bool operator==(const FileFilterGroup&) const = default;
};

// One group per ";"-separated part; a part without extensions offers nothing and is left out.
std::vector<FileFilterGroup> parseFileFilter(std::string_view filter);

struct DialogStart {
  std::string folder;  // absolute; empty: the dialog's default folder
  std::string name;    // pre-filled file name; may be empty
};

// The folder is the initial path up to its last '/', taken relative to currentFolder unless it
// is absolute; the rest is the name. An empty initial path gives neither.
DialogStart dialogStartFor(const std::string& initialPath, const std::string& currentFolder);
