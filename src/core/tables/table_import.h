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

// Why an entry of the source is not in any of the six tables. An entry is
// counted under one reason: the first of its code's faults, else the first
// in this order of its text's, wherever in the text the character stands.
enum class Exclusion {
  NoCode,         // Rime makes such codes from rules; the drill needs them written
  BadCode,        // a code byte outside 0x21..0x7E
  LongCode,       // more than four letters: the drill judges a code at its fourth
  NoText,         // an empty text
  NotInGbk,       // a character GBK cannot hold
  HalfWidth,      // a character below 0x80: the drill's table reader drops it
  LowSecondByte,  // a hanzi whose second byte is below 0x80: the reader drops that byte
  NotChinese,     // a GBK character that is no hanzi: punctuation, symbols, letters, kana
  OtherCode,      // a character's code that is neither a short code nor its full code
  Duplicate,      // the same code and text once more
  NotCodeEntry,   // pinyin, prompt and phrase-rule entries of the source
  Count
};
inline constexpr std::size_t kExclusionCount = static_cast<std::size_t>(Exclusion::Count);

// What the report calls the entries left out for a reason, in a learner's
// words (UTF-8).
const char* ExclusionText(Exclusion reason);
// The rule behind a reason, in the table's own terms (bytes, code ranges),
// for whoever wants to know exactly (UTF-8).
const char* ExclusionDetail(Exclusion reason);

struct ImportedTables {
  // In the order of kCodeTableFiles; GBK, sorted by code.
  std::array<CodeEntryArray, 6> tables;
  std::array<std::size_t, kExclusionCount> excluded{};
  std::size_t ExcludedTotal() const;
  // Whether no entry reached any of the six tables.
  bool Empty() const;
};

// The longest code the drill can take: it judges a code at its fourth letter.
inline constexpr std::size_t kDrillCodeLength = 4;

ImportedTables ClassifyEntries(const SourceTable& source);

// The GBK form of an entry's text (UTF-8) and its number of characters, or
// the reason the drill cannot have it: a text the drill can read back from
// its tables, of hanzi (and 〇) only.
bool ToDrillText(const std::string& utf8, std::string& gbkText, size_t& characters, Exclusion& why);

// The bytes of one table file in its layout: GBK, CR LF line ends.
std::string FormatCodeTable(CodeTableKind kind, const CodeEntryArray& entries);

// The closing report: entries per table and left-out entries per reason, one
// line each (UTF-8).
std::string ImportReport(const ImportedTables& imported);
// The report's lines of the left-out entries: their number, then the number
// of each reason.
std::string LeftOutReport(const ImportedTables& imported);
// The rule behind each reason the report names, one "reason：rule" line
// each (UTF-8); empty when nothing was left out.
std::string ImportReportDetails(const ImportedTables& imported);

}  // namespace kt
