#pragma once
// How wide UTF-8 text stands in a terminal's columns: a wide character (the
// CJK ideographs, kana, Hangul, full-width forms) takes two, any other one.

#include <cstddef>
#include <string_view>

namespace kt {

// Columns of one character; a malformed byte counts as one column.
int CharColumns(char32_t c);
std::size_t DisplayWidth(std::string_view utf8);

}  // namespace kt
