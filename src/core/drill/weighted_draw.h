#pragma once
// The drill's draw that asks entries missed before more often: weight
// 1 + misses, capped, so that one bad entry cannot fill the sequence.

#include <cstdint>
#include <random>
#include <vector>

#include "core/drill/drill_sequence.h"
#include "core/history/miss_history.h"

namespace kt {

inline constexpr int kMaxDrawWeight = 8;

constexpr int DrawWeight(int misses) {
  return misses <= 0 ? 1 : misses >= kMaxDrawWeight - 1 ? kMaxDrawWeight : 1 + misses;
}

// The weight of each pool entry (an index into entries) from the misses of
// its text and code.
std::vector<int> PoolWeights(const CodeEntryArray& entries, const std::vector<std::uint32_t>& pool,
                             const std::vector<WeakItem>& missed);

// Every entry of the tables, in order.
std::vector<std::uint32_t> WholePool(std::size_t entryCount);

// kDrillItemCount items, pool[i] drawn with probability weights[i] / sum.
// Empty when the pool is.
std::vector<DrillItem> BuildWeightedDrillSequence(const std::vector<std::uint32_t>& pool,
                                                  const std::vector<int>& weights, std::mt19937_64& random);

}  // namespace kt
