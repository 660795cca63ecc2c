#pragma once
// One entry of a run where the user spent more keys than the code tables
// need, as the after-run tooltip and the history show it.

#include <string>

namespace kt {

struct Overspend {
  std::string text;  // GBK
  std::string code;  // empty for a step that is no entry
  int keysSpent = 0;
  int keysBest = 0;
};

}  // namespace kt
