#pragma once
// A practice run in the drill: the item sequence answered by code (the Orvel
// input method) or by text (another input method), the figures, the clock,
// limits, stop and restart.

#include <random>
#include <string>
#include <vector>

#include "core/drill/drill_sequence.h"
#include "core/practice/practice_run.h"
#include "core/setup/practice_settings.h"

namespace kt {

inline constexpr const char* kDrillImeWarning = "请将输入法设成英文输入\n并且是小写状态";
inline constexpr const char* kDrillImeWarningCaption = "注意";

// What the drill asks of its view.
class DrillPainter {
 public:
  virtual ~DrillPainter() = default;
  // Item k's lines changed (its answer, the arrow under it, the pending answer).
  virtual void UpdateItem(int k) = 0;
  // Scroll to the top and repaint the whole page.
  virtual void RepaintFromTop() = 0;
  virtual void PageDown() = 0;
  virtual void PageUp() = 0;
  // The visible part of the page, in page pixels.
  virtual int VisibleTop() const = 0;
  virtual int VisibleBottom() const = 0;
  // The note that the input method should type lower-case English.
  virtual void ShowImeWarning() = 0;
};

struct DrillState {
  std::vector<DrillItem> items;
  int currentItem = 0;
  std::string typedCode;
  std::string typedText;
  int warnMark = 0;
  bool loopPractice = true;
  int imeChoice = kOrvelIme;
  bool answeredAny = false;     // an item has been evaluated since the sequence began
  int lastWrongEntry = -1;      // the entry of the last evaluated item when it was wrong
  std::string shorterCodeNote;  // its shorter code in the tables, if any, for the status bar
};

inline constexpr const char* kDrillCodeHelp = "打完编码按空格结束回答，打满四个字母时自动结束，按回车清除已打的编码。";
inline constexpr const char* kDrillTextHelp = "用输入法打出上面的文字，打够字数时自动结束回答。";
inline constexpr const char* kRightCodePrefix = "正确编码：";

class DrillPractice : private RunPolicy {
 public:
  DrillPractice(const PracticeSettings& settings, const CodeEntryArray& entries, PracticeHost& host, PanelSink& panels,
                DrillPainter& painter);

  // Draws a new sequence of items from the entries.
  void NewSequence(std::mt19937_64& random);
  // Asks items drawn elsewhere (indices into the entries).
  void UseSequence(std::vector<DrillItem> items);

  void OnChar(unsigned char c);
  KeyDownFilter::Outcome OnKeyDown(unsigned vk, unsigned flags) {
    return run_.CountKeyDown(KeyWindow::View, vk, flags);
  }
  void OnTimer() { run_.Tick(); }
  // The stop command: asks first while the run is going on.
  void StopPractice() { run_.Stop(); }
  void RestartPractice() { run_.Restart(); }
  void ToggleIgnoreErrors() { run_.ToggleIgnoreErrors(); }
  void ToggleLoopPractice() { state_.loopPractice = !state_.loopPractice; }
  void SetLimits(const PracticeLimits& limits) { run_.SetLimits(limits); }
  bool CanStop() const { return run_.CanStop(); }
  bool CanRestart() const { return run_.CanRestart(); }
  // Told of each finished run; none by default.
  void SetRunObserver(RunObserver* observer) { run_.SetRunObserver(observer); }

  // Characters of the answered items' texts, all or only the right ones.
  float CountItemChars(bool onlyCorrect) const;
  // What the current item's answer line shows while it is being answered.
  std::string PendingAnswer() const;
  // The status bar's line (UTF-8): how an answer ends until the first one,
  // then the right code and text after a wrong answer until the next item is
  // answered; empty otherwise.
  std::string StatusNotice() const;

  const DrillState& state() const { return state_; }
  const std::vector<DrillItem>& items() const { return state_.items; }
  // The page layout writes each item's place.
  std::vector<DrillItem>& itemsForLayout() { return state_.items; }
  int currentItem() const { return state_.currentItem; }
  bool loopPractice() const { return state_.loopPractice; }
  const PracticeRun& run() const { return run_; }
  const PracticeStats& stats() const { return run_.stats(); }
  const PracticeLimits& limits() const { return run_.limits(); }

 private:
  void HandleCodeChar(unsigned char c);
  void HandleTextChar(unsigned char c);
  bool EndOfSequence();
  void Evaluated(int k, bool correct);
  void Advance();
  void MoveBack();
  // The current item was answered with typed.
  void Answered(const std::string& typed, bool right);
  const CodeEntry& Current() const { return entries_[state_.items[state_.currentItem].entryIndex]; }

  // RunPolicy
  RunCounts Counts() const override;
  void ClearAfterStop() override;
  void Restarted() override;
  void DescribeRun(RunRecord& run) const override;

  const CodeEntryArray& entries_;
  DrillPainter& painter_;
  std::string tables_;
  DrillState state_;
  PracticeRun run_;

  friend struct PracticeTestAccess;
};

// The names of the tables the settings choose, comma-separated.
std::string DrillTablesText(const PracticeSettings& settings);

}  // namespace kt
