#pragma once
// Typed text arrives as UTF-8; the program's characters are UTF-16 code units.
#include <string_view>
#include <vector>

// The UTF-16 code units of the text; malformed bytes are skipped.
std::vector<int> utf16Units(std::string_view utf8);
