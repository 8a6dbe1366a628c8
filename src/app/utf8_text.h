#pragma once
// Paths and texts are UTF-8; rules that count characters count code points, not bytes.
#include <cstddef>
#include <string>
#include <string_view>

// text without its last count characters; empty when it has count characters or fewer.
// A byte that does not start a well-formed sequence counts as one character of its own.
std::string dropLastCharacters(std::string_view text, std::size_t count);

