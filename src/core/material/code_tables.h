#pragma once
// The drill's code tables: (code, text) entries read from six GBK files.

#include <string>
#include <string_view>
#include <vector>

namespace kt {

struct CodeEntry {
  std::string code;  // single-byte characters 0x21..0x7F
  std::string text;  // GBK double-byte characters only
};

using CodeEntryArray = std::vector<CodeEntry>;

enum class CodeTableKind { SingleLetter, DoubleLetter, FreeLength };

// Reads data (up to its first NUL) as a table of the given layout and appends
// one entry per entry found. Lines that break the grammar give odd entries,
// never a failure.
void ParseCodeTable(std::string_view data, CodeTableKind kind, CodeEntryArray& entries);

struct CodeTableFile {
  const char* name;
  CodeTableKind kind;
};

// The six tables in load order: level-1, level-2, full-code, two-, three- and
// more-character phrases.
inline constexpr CodeTableFile kCodeTableFiles[6] = {
    {"1jm.uuu", CodeTableKind::SingleLetter}, {"2jm.uuu", CodeTableKind::DoubleLetter},
    {"Qmz.uuu", CodeTableKind::FreeLength},   {"2zc.uuu", CodeTableKind::FreeLength},
    {"3zc.uuu", CodeTableKind::FreeLength},   {"4zc.uuu", CodeTableKind::FreeLength},
};

inline constexpr const char* kFileErrorMessage = "文件错误";

}  // namespace kt
