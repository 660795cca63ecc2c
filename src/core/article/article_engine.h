#pragma once
// The article typing check: every byte the user types is checked against the
// manuscript at its position, marked right or wrong and counted.

#include <cstdint>
#include <string>
#include <vector>

#include "article/typed_text.h"
#include "practice/practice_stats.h"

namespace kt {

// Colours in the platform's 0x00BBGGRR layout.
constexpr std::uint32_t Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return static_cast<std::uint32_t>(r) | (static_cast<std::uint32_t>(g) << 8) | (static_cast<std::uint32_t>(b) << 16);
}
inline constexpr std::uint32_t kRightColour = Rgb(191, 191, 191);
inline constexpr std::uint32_t kWrongColour = Rgb(255, 0, 0);

// The steps the check asks of the view and of the practice run.
class ArticleEngineHost {
 public:
  virtual ~ArticleEngineHost() = default;
  // Starts the practice run (clock, timer).
  virtual void StartPractice() = 0;
  // Shows the new counts; may stop the run when the count limit is reached.
  virtual void RefreshCounts() = 0;
  // Repaints after a character was checked.
  virtual void IncrementalRepaint() = 0;
  // Repaints after a backspace.
  virtual void BackspaceRepaint() = 0;
  // A new pass began: scroll to the top and repaint the whole view.
  virtual void BeginNewPass() = 0;
  // The end of the manuscript with looping off: stop without a question.
  // The stop runs before this returns and empties the typed text.
  virtual void StopByLimit() = 0;
};

struct ArticleTypingState {
  int entryMode = 0;
  std::string manuscript;
  TypedText enteredText;
  bool awaitingFirstByte = true;
  int checkPos = 0;
  bool loopPractice = true;
  // Set when a pass ended on the first byte of a double-byte character: its
  // second byte, still to come, belongs to nothing and is dropped.
  bool dropOrphanSecondByte = false;

  // Empties the typed text for a new pass or a restart.
  void ResetPass();
};

// Handles one character byte. colours has one slot per manuscript byte plus
// one; slots outside it are never written.
void ArticleOnChar(ArticleTypingState& state, PracticeStats& stats, std::vector<std::uint32_t>& colours,
                   unsigned char c, ArticleEngineHost& host);

}  // namespace kt
