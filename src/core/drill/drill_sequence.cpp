/*
 * Draws the entries a drill asks, makes the random generator for such draws, and compares typed
 * bytes with an entry's code or text.
 */
#include "core/drill/drill_sequence.h"

#include <chrono>

namespace kt {

std::vector<DrillItem> BuildDrillSequence(std::size_t entryCount, std::mt19937_64& random) {
  std::vector<DrillItem> items;
  // Without this return entryCount - 1 would wrap round for 0, and items would point at entries
  // that do not exist.
  if (entryCount == 0) return items;
  std::uniform_int_distribution<std::uint64_t> pick(0, entryCount - 1);
  items.resize(kDrillItemCount);
  for (DrillItem& item : items) item.entryIndex = static_cast<std::uint32_t>(pick(random));
  return items;
}

std::mt19937_64 NewDrillRandom() {
  // The clock readings still vary the seed where random_device repeats its values.
  std::random_device device;
  std::seed_seq seed{device(), device(),
                     static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()),
                     static_cast<unsigned>(std::chrono::system_clock::now().time_since_epoch().count())};
  return std::mt19937_64(seed);
}

bool MatchesCode(const CodeEntry& entry, std::string_view typed) { return entry.code == typed; }

bool MatchesText(const CodeEntry& entry, std::string_view typed) { return entry.text == typed; }

}  // namespace kt
