/*
 * Turns past misses into drills that ask weak entries more often, either by weights over a pool or
 * by repeating the weak entries inside it. Pools hold indices into an entry array, and weights[i]
 * belongs to pool[i], so both lists must keep the same length and order.
 */
#include "core/drill/weighted_draw.h"

#include <algorithm>
#include <iterator>
#include <numeric>
#include <unordered_map>

namespace kt {

std::vector<int> PoolWeights(const CodeEntryArray& entries, const std::vector<std::uint32_t>& pool,
                             const std::vector<WeakItem>& missed) {
  std::unordered_map<std::string, int> misses;
  // The zero byte separates text from code, so one text under two codes is counted apart. Repeated
  // items add up.
  for (const WeakItem& w : missed) misses[w.item + '\0' + w.code] += w.missed;
  std::vector<int> weights;
  weights.reserve(pool.size());
  for (std::uint32_t i : pool) {
    auto it = misses.empty() ? misses.end() : misses.find(entries[i].text + '\0' + entries[i].code);
    weights.push_back(DrawWeight(it == misses.end() ? 0 : it->second));
  }
  return weights;
}

std::vector<std::uint32_t> WholePool(std::size_t entryCount) {
  std::vector<std::uint32_t> pool(entryCount);
  std::iota(pool.begin(), pool.end(), 0u);
  return pool;
}

std::vector<DrillItem> BuildWeightedDrillSequence(const std::vector<std::uint32_t>& pool,
                                                  const std::vector<int>& weights, std::mt19937_64& random) {
  std::vector<DrillItem> items;
  if (pool.empty() || weights.size() != pool.size()) return items;
  // Integer weights, so that the draw is exact.
  std::vector<std::uint64_t> upTo(weights.size());
  std::uint64_t total = 0;
  for (std::size_t i = 0; i < weights.size(); ++i)
    upTo[i] = total += static_cast<std::uint64_t>(std::max(weights[i], 0));
  if (total == 0) return items;
  std::uniform_int_distribution<std::uint64_t> pick(0, total - 1);
  items.resize(kDrillItemCount);
  for (DrillItem& item : items) {
    // Finds the first running sum above the number drawn. Weights 1, 3, 2 give sums 1, 4, 6 and
    // numbers 0 to 5: 0 picks the first entry, 1 to 3 the second, 4 and 5 the third. A weight of 0
    // leaves its sum equal to the one before, so it is never picked.
    const std::size_t k = std::upper_bound(upTo.begin(), upTo.end(), pick(random)) - upTo.begin();
    item.entryIndex = pool[k];
  }
  return items;
}

std::vector<std::uint32_t> MixedWeakPool(const std::vector<std::uint32_t>& weak, std::size_t entryCount,
                                         std::mt19937_64& random) {
  if (weak.empty() || weak.size() >= kWeakPoolAlone) return weak;
  std::vector<bool> missed(entryCount, false);
  for (std::uint32_t i : weak)
    if (i < entryCount) missed[i] = true;
  std::vector<std::uint32_t> others;
  for (std::uint32_t i = 0; i < entryCount; ++i)
    if (!missed[i]) others.push_back(i);
  std::vector<std::uint32_t> drawn;
  std::sample(others.begin(), others.end(), std::back_inserter(drawn), kWeakPoolAlone - weak.size(), random);
  // As many copies of each missed entry as make them half the pool.
  const std::size_t copies = std::max<std::size_t>(1, drawn.size() / weak.size());
  std::vector<std::uint32_t> pool;
  // With 3 missed entries and 17 others drawn, copies is 17 / 3 = 5, so the pool holds 15 missed
  // places and 17 others.
  for (std::uint32_t i : weak) pool.insert(pool.end(), copies, i);
  pool.insert(pool.end(), drawn.begin(), drawn.end());
  return pool;
}

}  // namespace kt
