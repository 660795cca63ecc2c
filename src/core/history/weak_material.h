#pragma once
// Practice material made of what the user got wrong: the most-missed
// characters in the words around them where they were missed (article), or
// the most-missed table entries (drill).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/material/code_tables.h"

namespace kt {

// Characters kept on either side of a missed one.
inline constexpr int kContextChars = 4;

// The default number of items of a weak-item practice.
inline constexpr int kWeakCharLimit = 200;
inline constexpr int kWeakEntryLimit = 100;

// The missed character at pos (a character boundary) of a manuscript with up
// to charsEachSide whole characters before and after it. Walking back in GBK
// is ambiguous only at a byte below 0x80; where telling it would take a long
// scan, the context starts there instead.
std::string MissContext(std::string_view manuscript, std::size_t pos, int charsEachSide = kContextChars);

// A character (article) or entry (drill) over all runs of the history.
struct WeakItem {
  std::string item;  // GBK
  std::string code;  // the entry's code; empty in article practice
  int missed = 0;
  std::vector<std::string> contexts;  // GBK, newest first; may be empty
};

// What the history answers about misses.
class MissHistory {
 public:
  virtual ~MissHistory() = default;
  // The items of a practice kind missed at least once, most missed first,
  // at most limit; contexts only when asked for.
  virtual std::vector<WeakItem> MissedItems(int practiceKind, int limit, bool withContexts) = 0;
};

// A manuscript (GBK, as a file holds it) of the limit most-missed characters,
// most missed first, each in a place where it was missed: one place a line,
// the lines ending in a full-width space so that the places stay apart once
// the line breaks are gone. A character that is already in an earlier line's
// place takes no line of its own; one without a kept place stands alone.
std::string WeakManuscript(std::vector<WeakItem> items, std::size_t limit);

// The entries of the tables that answer the limit most-missed items, most
// missed first: the index of each item's first entry with its text and code.
// Items the tables lack are left out.
std::vector<std::uint32_t> WeakEntryPool(const CodeEntryArray& entries, std::vector<WeakItem> items, std::size_t limit);

}  // namespace kt
