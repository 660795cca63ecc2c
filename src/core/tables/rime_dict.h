#pragma once
// Rime dictionaries ("*.dict.yaml"): a YAML header between "---" and "...",
// then one entry a line, its fields separated by tabs in the order the
// header's "columns" gives (text, code, weight when it gives none).

#include <string_view>

#include "core/tables/source_table.h"

namespace kt {

// Reads data into table. Lines without a code are kept with an empty code
// (Rime makes their codes from rules); comment lines are skipped. Never
// fails: a file without a header is read as entries from its first line.
void ParseRimeDict(std::string_view data, SourceTable& table);

}  // namespace kt
