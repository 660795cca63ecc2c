#pragma once
// What the history answers about the items a learner got wrong.

#include <string>
#include <vector>

namespace kt {

// A character (article) or entry (drill) over all runs of the history.
struct WeakItem {
  std::string item;  // GBK
  std::string code;  // the entry's code; empty in article practice
  // How often it was missed; of the slowest items, their mean time in
  // milliseconds. Either way the larger, the weaker: what orders them.
  int missed = 0;
  std::vector<std::string> contexts;  // GBK, newest first; may be empty
};

// What makes an item weak, for practising the weak items: how often it was
// missed, or how slowly it was typed.
enum class WeakKind { MostMissed, Slowest };

// Typed fewer times than this, an item's time says too little to call it slow.
inline constexpr int kSlowestTypedAtLeast = 3;

// What the history answers about misses and slow items.
class MissHistory {
 public:
  virtual ~MissHistory() = default;
  // The items of a practice kind missed at least once, most missed first,
  // at most limit; contexts only when asked for.
  virtual std::vector<WeakItem> MissedItems(int practiceKind, int limit, bool withContexts) = 0;
  // The items of a practice kind typed often enough to tell (kSlowestTypedAtLeast
  // times with a time), slowest first by their mean time, at most limit
  // (all when negative), blanks left out; no contexts.
  virtual std::vector<WeakItem> SlowestItems(int practiceKind, int limit) = 0;
};

}  // namespace kt
