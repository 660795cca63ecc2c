#pragma once
// Practice material made of what the user got wrong: the most-missed
// characters in the words around them where they were missed (article), or
// the most-missed table entries (drill).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/history/miss_history.h"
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

// A manuscript (GBK, as a file holds it) of the limit most-missed characters,
// most missed first, each in a place where it was missed: one place a line,
// the lines ending in a full-width space so that the places stay apart once
// the line breaks are gone. A character that is already in an earlier line's
// place takes no line of its own; one without a kept place stands alone.
std::string WeakManuscript(std::vector<WeakItem> items, std::size_t limit);

// A manuscript (GBK) of the limit slowest characters, slowest first, one
// after another: typed alone, without the places a miss keeps, they need
// nothing between them. Blanks (spaces, the full-width space) are left out:
// they are no character to learn.
std::string SlowManuscript(const std::vector<WeakItem>& items, std::size_t limit);

// The entries of the tables that answer the limit most-missed items, most
// missed first: the index of each item's first entry with its text and code.
// Items the tables lack are left out.
std::vector<std::uint32_t> WeakEntryPool(const CodeEntryArray& entries, std::vector<WeakItem> items, std::size_t limit);

}  // namespace kt
