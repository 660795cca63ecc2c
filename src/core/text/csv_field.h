#pragma once
// A field of a CSV file kt writes: quoted when it holds a comma, a quote or
// a line break, a quote inside doubled.

#include <string>
#include <string_view>

namespace kt {

std::string CsvField(std::string_view text);

}  // namespace kt
