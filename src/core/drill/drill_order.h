#pragma once
// An order of items chosen answer by answer, in place of the drill's random
// sequence: the page holds the items answered and the one being asked, and
// the next is asked for only once the current one is answered.

#include <cstdint>
#include <optional>

namespace kt {

class DrillOrder {
 public:
  virtual ~DrillOrder() = default;
  // The entry to ask next.
  virtual std::uint32_t NextEntry() = 0;
  // The entry was answered; ms is the time from its becoming the current
  // item to the answer's last byte, nullopt for the first answer of a run.
  virtual void Answered(std::uint32_t entry, bool right, std::optional<int> ms) = 0;
  // Whether the entry's code is shown with it on the page.
  virtual bool ShowsCode(std::uint32_t entry) const = 0;
  // A new run begins on the order: after a stop or a restart.
  virtual void RunBegins() {}
};

}  // namespace kt
