// How a file dialog is set up from the program's filter text and initial path.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdl/file_filter.h"

// Shows a group readably when a case fails.
void PrintTo(const FileFilterGroup& g, std::ostream* os) {
  *os << g.name << ":";
  for (const auto& p : g.patterns) *os << " " << p;
}

TEST(FileDialogSetup, FilterTextGivesOneNamedGroupPerPart) {
  using Groups = std::vector<FileFilterGroup>;
  // Semicolons part the groups and commas the extensions. A padded png, *.jpg and .gif all come
  // out in the one form *.ext, while a bare * stays as it is. An empty name is replaced by the
  // pattern, and a part without a colon or without extensions gives no group, so only Ton is left
  // of three.
  const std::vector<std::pair<std::string, Groups>> cases = {
      {"ogg-Sounddatei:ogg", {{"ogg-Sounddatei", {"*.ogg"}}}},
      {"Musik-Skriptdatei:script", {{"Musik-Skriptdatei", {"*.script"}}}},
      {"Musik:ogg,oga;Alle Dateien:*", {{"Musik", {"*.ogg", "*.oga"}}, {"Alle Dateien", {"*"}}}},
      {"Bilder: png , *.jpg,.gif", {{"Bilder", {"*.png", "*.jpg", "*.gif"}}}},
      {":ogg", {{"*.ogg", {"*.ogg"}}}},
      {"no extensions;Leer:;Ton:wav", {{"Ton", {"*.wav"}}}},
      {"", {}},
  };
  for (const auto& [filter, groups] : cases) EXPECT_EQ(parseFileFilter(filter), groups) << filter;
}

TEST(FileDialogSetup, InitialPathGivesFolderAndName) {
  struct Case {
    std::string initial, folder, name;
  };
  // A relative path is resolved against the folder passed below, an absolute one is not. A
  // trailing slash leaves the name empty, and an empty path gives no folder either.
  const std::vector<Case> cases = {
      {"media/", "/opt/kalvora/media", ""},
      {"media/Calling.ogg", "/opt/kalvora/media", "Calling.ogg"},
      {"Calling.ogg", "/opt/kalvora", "Calling.ogg"},
      {"/home/u/Musik/", "/home/u/Musik", ""},
      {"/song.ogg", "/", "song.ogg"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    DialogStart start = dialogStartFor(c.initial, "/opt/kalvora");
    EXPECT_EQ(start.folder, c.folder) << c.initial;
    EXPECT_EQ(start.name, c.name) << c.initial;
  }
}
