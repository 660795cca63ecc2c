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

// The entry's text as a list shows it (UTF-8): a space of the manuscript,
// half- or full-width, is named "空格", since it would show as nothing.
std::string OverspendName(const Overspend& entry);

}  // namespace kt
