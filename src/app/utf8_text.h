#pragma once
// Paths and texts are UTF-8; rules that count characters count code points, not bytes.
#include <cstddef>
#include <string>
#include <string_view>

// text without its last count characters; empty when it has count characters or fewer.
// A byte that does not start a well-formed sequence counts as one character of its own.
std::string dropLastCharacters(std::string_view text, std::size_t count);

// The text as the window's font can draw it (printable ASCII): letters with accents lose them
// (German umlauts and sharp s are spelt out: ae, oe, ue, ss), dashes, quotes and ellipses become
// their ASCII forms, every other character a '?'.
std::string inWindowFont(std::string_view text);
