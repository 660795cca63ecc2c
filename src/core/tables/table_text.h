#pragma once
// The text form of libime (fcitx5) tables, from which its "*.main.dict"
// files are built: "Key=Value" header lines, then "[Data]" and one
// "code text" pair a line. A "[Rule]" section is skipped.

#include <string_view>

#include "core/tables/source_table.h"

namespace kt {

// Reads data into table: "Length=" gives the code length. Lines of the data
// section whose code starts with the header's "Pinyin=" or "Prompt=" mark
// are counted in otherEntries, not kept. Never fails.
void ParseTableText(std::string_view data, SourceTable& table);

}  // namespace kt
