#pragma once
// Turns the entries of an input method's table into the drill's six code
// tables: level-1 and level-2 short codes, each character's full code, and
// phrases of two, three and four or more characters.

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "core/material/code_tables.h"
#include "core/tables/source_table.h"

namespace kt {

// Why an entry of the source is not in any of the six tables.
enum class Exclusion {
  NoCode,        // Rime makes such codes from rules; the drill needs them written
  BadCode,       // a code byte outside 0x21..0x7E
  LongCode,      // more than four letters: the drill judges a code at its fourth
  NotInGbk,      // a character GBK cannot hold
  Unreadable,    // a character the table reader drops: half-width, or second byte below 0x80
  OtherCode,     // a character's code that is neither a short code nor its full code
  Duplicate,     // the same code and text once more
  NotCodeEntry,  // pinyin, prompt and phrase-rule entries of the source
  Count
};
inline constexpr std::size_t kExclusionCount = static_cast<std::size_t>(Exclusion::Count);

// What each exclusion reason is called in the report.
const char* ExclusionText(Exclusion reason);

struct ImportedTables {
  // In the order of kCodeTableFiles; GBK, sorted by code.
  std::array<CodeEntryArray, 6> tables;
  std::array<std::size_t, kExclusionCount> excluded{};
  std::size_t ExcludedTotal() const;
};

// The longest code the drill can take: it judges a code at its fourth letter.
inline constexpr std::size_t kDrillCodeLength = 4;

ImportedTables ClassifyEntries(const SourceTable& source);

// The GBK form of an entry's text (UTF-8) and its number of characters, or
// the reason the drill cannot have it.
bool ToDrillText(const std::string& utf8, std::string& gbkText, size_t& characters, Exclusion& why);

// The bytes of one table file in its layout: GBK, CR LF line ends.
std::string FormatCodeTable(CodeTableKind kind, const CodeEntryArray& entries);

// The closing report: entries per table and left-out entries per reason, one
// line each (UTF-8).
std::string ImportReport(const ImportedTables& imported);

}  // namespace kt
