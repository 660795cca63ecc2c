#pragma once
// Where the practice figures are shown: a text written into a control of one
// of the two panels.

#include <string>

namespace kt {

enum class Panel { Stats, Remain };

namespace StatsId {
enum : int {
  Average = 1000,
  Instant = 1001,
  Top = 1002,
  Valid = 1003,
  Typed = 1004,
  Elapsed = 1005,
  Keystrokes = 1011,
  KeysPerSecond = 1012
};
}
namespace RemainId {
enum : int { Time = 1000, Count = 1001 };
}

class PanelSink {
 public:
  virtual ~PanelSink() = default;
  virtual void SetPanelText(Panel panel, int controlId, const std::string& text) = 0;
};

}  // namespace kt
