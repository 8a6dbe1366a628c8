// The desktop's keyboard translation: scancodes to virtual keys, typed UTF-8 to characters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdl/typed_text.h"
#include "platform/sdl/virtual_keys.h"

// Runs each pair through virtualKeyFor. Left and right modifiers get their own codes, 160 to 165,
// while both Enter keys share 13. A scancode with no virtual key, such as mute, gives 0.
TEST(VirtualKeys, ScancodesMapToWindowsCodes) {
  const std::vector<std::pair<SDL_Scancode, int>> cases = {
      {SDL_SCANCODE_ESCAPE, 27}, {SDL_SCANCODE_LALT, 164},  {SDL_SCANCODE_RALT, 165},
      {SDL_SCANCODE_A, 65},      {SDL_SCANCODE_Z, 90},      {SDL_SCANCODE_1, 49},
      {SDL_SCANCODE_9, 57},      {SDL_SCANCODE_0, 48},      {SDL_SCANCODE_RETURN, 13},
      {SDL_SCANCODE_KP_ENTER, 13}, {SDL_SCANCODE_BACKSPACE, 8}, {SDL_SCANCODE_SPACE, 32},
      {SDL_SCANCODE_LEFT, 37},   {SDL_SCANCODE_UP, 38},     {SDL_SCANCODE_RIGHT, 39},
      {SDL_SCANCODE_DOWN, 40},   {SDL_SCANCODE_LSHIFT, 160}, {SDL_SCANCODE_RSHIFT, 161},
      {SDL_SCANCODE_LCTRL, 162}, {SDL_SCANCODE_RCTRL, 163}, {SDL_SCANCODE_F1, 112},
      {SDL_SCANCODE_F12, 123},   {SDL_SCANCODE_KP_0, 96},   {SDL_SCANCODE_KP_9, 105},
      {SDL_SCANCODE_UNKNOWN, 0}, {SDL_SCANCODE_MUTE, 0},
  };
  // EXPECT rather than ASSERT, so one wrong entry does not hide the ones after it; the scancode in
  // the message tells which pair failed.
  for (auto [scancode, vk] : cases) EXPECT_EQ(virtualKeyFor(scancode), vk) << "scancode " << scancode;
}

TEST(VirtualKeys, ModifiersAlsoCountAsTheirGenericKeyAndOnlyThreeKeysQueueCharsThemselves) {
  // Windows keeps a generic code beside the sided ones: 160 and 161 are also 16 (Shift), 162 and
  // 163 also 17 (Control), 164 and 165 also 18 (Alt).
  EXPECT_EQ(genericModifierFor(160), 16);
  EXPECT_EQ(genericModifierFor(161), 16);
  EXPECT_EQ(genericModifierFor(162), 17);
  EXPECT_EQ(genericModifierFor(163), 17);
  EXPECT_EQ(genericModifierFor(164), 18);
  EXPECT_EQ(genericModifierFor(165), 18);
  // 0 says that the key is no modifier.
  EXPECT_EQ(genericModifierFor(65), 0);
  EXPECT_EQ(keyEventChar(SDL_SCANCODE_RETURN), 13);
  EXPECT_EQ(keyEventChar(SDL_SCANCODE_KP_ENTER), 13);
  EXPECT_EQ(keyEventChar(SDL_SCANCODE_BACKSPACE), 8);
  EXPECT_EQ(keyEventChar(SDL_SCANCODE_ESCAPE), 27);
  // printable keys come as typed text, so that they are never counted twice
  EXPECT_EQ(keyEventChar(SDL_SCANCODE_1), 0);
  EXPECT_EQ(keyEventChar(SDL_SCANCODE_SPACE), 0);
  EXPECT_EQ(keyEventChar(SDL_SCANCODE_LALT), 0);
}

// A malformed sequence gives no units and no replacement character, and decoding goes on behind
// it: "\xFFx" still yields the x.
TEST(TypedText, Utf8BecomesUtf16UnitsAndMalformedBytesAreSkipped) {
  // Beyond 0xFFFF a character takes two units. The note is U+1F3B5: less 0x10000 that leaves
  // 0xF3B5, whose upper bits 0x3C give 0xD83C and whose low ten bits 0x3B5 give 0xDFB5.
  const std::vector<std::pair<std::string, std::vector<int>>> cases = {
      {"1", {49}},
      {"ab", {97, 98}},
      {"\xC3\xA4", {0xE4}},                   // ä
      {"\xE2\x82\xAC", {0x20AC}},             // €
      {"\xF0\x9F\x8E\xB5", {0xD83C, 0xDFB5}},  // a note, as a surrogate pair
      {"\xC3", {}},                           // cut short
      {"\xFFx", {'x'}},                       // never a UTF-8 byte
      {"\xC0\xB1", {}},                       // '1' in too many bytes
      {"\xED\xA0\x80", {}},                   // a lone surrogate
      {"", {}},
  };
  for (const auto& [text, units] : cases) EXPECT_EQ(utf16Units(text), units) << text;
}
