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

// A drill of fewer missed entries than this mixes them with others, so that
// one or two entries do not fill the whole drill.
inline constexpr std::size_t kWeakPoolAlone = 20;

// The pool of a drill of the missed entries weak (indexes into tables of
// entryCount entries): weak as it is once it holds kWeakPoolAlone entries;
// else weak with other entries of the tables drawn at random, to make
// kWeakPoolAlone different entries where the tables have them, each missed
// entry repeated so that about half the items asked are missed ones.
std::vector<std::uint32_t> MixedWeakPool(const std::vector<std::uint32_t>& weak, std::size_t entryCount,
                                         std::mt19937_64& random);

// kDrillItemCount items, pool[i] drawn with probability weights[i] / sum.
// Empty when the pool is.
std::vector<DrillItem> BuildWeightedDrillSequence(const std::vector<std::uint32_t>& pool,
                                                  const std::vector<int>& weights, std::mt19937_64& random);

}  // namespace kt
