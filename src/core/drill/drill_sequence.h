#pragma once
// The drill's sequence of items: random entries of the code tables, asked one
// after another.

#include <cstdint>
#include <random>
#include <string_view>
#include <vector>

#include "core/material/code_tables.h"

namespace kt {

inline constexpr int kDrillItemCount = 10000;

struct DrillItem {
  // Index into the document's entries; 32 bits, so that every entry of a
  // large table can be asked.
  std::uint32_t entryIndex = 0;
  bool correct = true;
  int x = 0;  // page place of the item line, set by the layout
  int y = 0;
};

// kDrillItemCount items drawn uniformly from entryCount entries, repeats
// allowed. Empty when there is no entry to draw.
std::vector<DrillItem> BuildDrillSequence(std::size_t entryCount, std::mt19937_64& random);

// A generator seeded anew from the system's entropy and the clock.
std::mt19937_64 NewDrillRandom();

// Whether a typed string answers an entry: byte for byte equal.
bool MatchesCode(const CodeEntry& entry, std::string_view typed);
bool MatchesText(const CodeEntry& entry, std::string_view typed);

// The number of characters of an entry's text: its byte length halved.
inline int CharCount(const CodeEntry& entry) { return static_cast<int>(entry.text.size() / 2); }

}  // namespace kt
