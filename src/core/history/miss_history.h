#pragma once
// What the history answers about the items a learner got wrong.

#include <string>
#include <vector>

namespace kt {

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

}  // namespace kt
