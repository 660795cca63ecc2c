#pragma once
// A practice run in the drill: the item sequence answered by code (the Orvel
// input method) or by text (another input method), the figures, the clock,
// limits, stop and restart.

#include <random>
#include <string>
#include <vector>

#include "core/drill/drill_engine.h"
#include "core/drill/drill_order.h"
#include "core/drill/drill_sequence.h"
#include "core/practice/practice_run.h"
#include "core/setup/practice_settings.h"

namespace kt {

inline constexpr const char* kDrillImeWarning = "请将输入法设成英文输入\n并且是小写状态";
inline constexpr const char* kDrillImeWarningCaption = "注意";

// What the drill practice asks of its view, after a step of the typing check
// has returned and at the steps of the run.
class DrillPainter {
 public:
  virtual ~DrillPainter() = default;
  // Item k's lines changed (its answer, the arrow under it, the pending answer).
  virtual void UpdateItem(int k) = 0;
  // Scroll to the top and repaint the whole page.
  virtual void RepaintFromTop() = 0;
  // The items changed past the answered ones (an order asks one at a time):
  // lay the page out again and repaint.
  virtual void ItemsChanged() = 0;
  virtual void PageDown() = 0;
  virtual void PageUp() = 0;
  // The note that the input method should type lower-case English.
  virtual void ShowImeWarning() = 0;
};

class DrillPractice : private RunPolicy {
 public:
  DrillPractice(const PracticeSettings& settings, const CodeEntryArray& entries, PracticeHost& host, PanelSink& panels,
                DrillPainter& painter);

  // Draws a new sequence of items from the entries.
  void NewSequence(std::mt19937_64& random);
  // Asks items drawn elsewhere (indices into the entries).
  void UseSequence(std::vector<DrillItem> items) { typing_.UseSequence(std::move(items)); }
  // Asks the entries one at a time in the order's choice, named material in
  // the record, until UseTables goes back to the tables: a fresh run. Both
  // must outlive their use here.
  void UseOrder(const CodeEntryArray& entries, DrillOrder& order, std::string material);
  // Back to the tables' entries: a new sequence must be drawn after.
  void UseTables();
  const DrillOrder* order() const { return order_; }
  // The code shown beside the current item: an order's new item; else empty.
  std::string CurrentHint() const;

  // One character byte, with the part of the page the window shows: the
  // typing check takes it, then the practice pages, repaints, records the
  // answer and shows the counts as the step says. A stop by a limit happens
  // here, before the next byte.
  void OnChar(unsigned char c, const DrillVisibleRange& visible);
  KeyDownFilter::Outcome OnKeyDown(unsigned vk, unsigned flags, int ageMs = 0) {
    return run_.CountKeyDown(KeyWindow::View, vk, flags, ageMs);
  }
  void OnTimer() { run_.Tick(); }
  // The stop command: asks first while the run is going on.
  void StopPractice() { run_.Stop(); }
  // The program is to end: true when no run goes on (any going run was
  // ended, after a yes to the question).
  bool StopForExit() { return run_.StopForExit(); }
  void RestartPractice() { run_.Restart(); }
  void ToggleIgnoreErrors() { run_.ToggleIgnoreErrors(); }
  void ToggleLoopPractice() { typing_.ToggleLoopPractice(); }
  void SetLimits(const PracticeLimits& limits) { run_.SetLimits(limits); }
  bool CanStop() const { return run_.CanStop(); }
  bool CanRestart() const { return run_.CanRestart(); }
  // Told of each finished run; none by default.
  void SetRunObserver(RunObserver* observer) { run_.SetRunObserver(observer); }

  // Characters of the answered items' texts, all or only the right ones.
  float CountItemChars(bool onlyCorrect) const { return typing_.CountItemChars(onlyCorrect); }
  // What the current item's answer line shows while it is being answered.
  std::string PendingAnswer() const { return typing_.PendingAnswer(run_.AcceptsInput()); }
  // The status bar's line (UTF-8): how an answer ends until the first one,
  // then the right code and text after a wrong answer until the next item is
  // answered; empty otherwise.
  std::string StatusNotice() const { return typing_.StatusNotice(); }

  const DrillState& state() const { return typing_.state(); }
  const CodeEntryArray& entries() const { return *entries_; }
  const std::vector<DrillItem>& items() const { return typing_.state().items; }
  // The page layout writes each item's place.
  std::vector<DrillItem>& itemsForLayout() { return typing_.itemsForLayout(); }
  int currentItem() const { return typing_.state().currentItem; }
  bool loopPractice() const { return typing_.loopPractice(); }
  const PracticeRun& run() const { return run_; }
  const PracticeStats& stats() const { return run_.stats(); }
  const PracticeLimits& limits() const { return run_.limits(); }

 private:
  // RunPolicy
  RunCounts Counts() const override;
  void ClearAfterStop() override;
  void Restarted() override;
  void DescribeRun(RunRecord& run) const override;

  // After a step in an order: the answer goes to it and the next item is
  // asked for.
  void OrderStep(const DrillStep& step, bool movedBack, DrillPageMove& page, const DrillVisibleRange& visible);
  // A new run on the order: a fresh first item, its first answer not timed.
  void RestartOrder();

  const CodeEntryArray& tableEntries_;
  const CodeEntryArray* entries_;
  PracticeHost& host_;
  DrillPainter& painter_;
  DrillOrder* order_ = nullptr;
  std::string orderMaterial_;
  std::int64_t currentSince_ = 0;  // when the current item became current, steady ms
  bool firstAnswer_ = true;        // the run's first answer is not timed
  std::string tables_;
  DrillTypingState typing_;
  PracticeRun run_;

  friend struct PracticeTestAccess;
};

// The names of the tables the settings choose, comma-separated.
std::string DrillTablesText(const PracticeSettings& settings);

}  // namespace kt
