#pragma once
// Article practice: the typing check against the manuscript inside a practice
// run, the free-mode input box's counting, the tally of each checked
// character for the record, and the score file at the stop.

#include <cstdint>
#include <string>
#include <vector>

#include "core/article/article_engine.h"
#include "core/practice/practice_run.h"
#include "core/setup/practice_settings.h"

namespace kt {

class ArticlePractice : private ArticleEngineHost, private RunPolicy {
 public:
  ArticlePractice(const PracticeSettings& settings, CharMarks& charColours, PracticeHost& host, PanelSink& panels,
                  ArticlePainter& painter);

  // One character byte as a character message delivers it.
  void OnChar(unsigned char c);
  // One tick of the practice clock.
  void OnTimer() { run_.Tick(); }
  // The stop command: asks first unless a limit stopped the run.
  void StopPractice() { run_.Stop(); }
  void RestartPractice() { run_.Restart(); }
  void ToggleIgnoreErrors() { run_.ToggleIgnoreErrors(); }
  void ToggleLoopPractice() { typing_.SetLoopPractice(!typing_.loopPractice()); }
  void SetLimits(const PracticeLimits& limits) { run_.SetLimits(limits); }

  // The manuscript to type and the entry mode it is shown in.
  void SetManuscript(SharedText manuscript) { typing_.SetManuscript(std::move(manuscript)); }
  void SetManuscript(std::string manuscript) { typing_.SetManuscript(std::move(manuscript)); }
  // The file the manuscript came from, which the record of a run names.
  void SetManuscriptPath(std::string path) { manuscriptPath_ = std::move(path); }
  void SetEntryMode(int mode) { typing_.SetEntryMode(mode); }

  // A key-down in the view: counted through the view's filter.
  KeyDownFilter::Outcome ViewKeyDown(unsigned vk, unsigned flags);
  // A key-down in the free-mode input box, whose text holds textBytes GBK
  // bytes before the key: starts the run, takes the typed amount, counts.
  KeyDownFilter::Outcome InputBoxKeyDown(unsigned vk, unsigned flags, std::size_t textBytes);
  // The switch to free mode clears the figures of the run.
  void ClearForFreeMode() { run_.ClearFigures(); }
  // The mode commands are enabled while no run is going on.
  bool CanSwitchTo(int mode) const { return typing_.entryMode() != mode && !run_.IsRunning(); }

  bool CanStop() const { return run_.CanStop(); }
  bool CanRestart() const { return run_.CanRestart(); }
  // Told of each finished run; none by default.
  void SetRunObserver(RunObserver* observer) { run_.SetRunObserver(observer); }

  const ArticleTypingState& typing() const { return typing_; }
  const PracticeRun& run() const { return run_; }
  const PracticeStats& stats() const { return run_.stats(); }
  const PracticeLimits& limits() const { return run_.limits(); }
  int entryMode() const { return typing_.entryMode(); }
  const std::string& manuscript() const { return typing_.manuscript(); }
  const TypedText& enteredText() const { return typing_.enteredText(); }
  bool loopPractice() const { return typing_.loopPractice(); }

 private:
  // ArticleEngineHost
  bool AcceptsInput() const override { return run_.AcceptsInput(); }
  void StartPractice() override { run_.Start(); }
  void RefreshCounts() override;
  void BeginNewPass() override;
  void StopByLimit() override { run_.StopByLimit(); }

  // RunPolicy
  RunCounts Counts() const override;
  void RunStarted() override;
  void SaveRun(std::time_t startTime, std::time_t stopTime) override;
  void ClearAfterStop() override;
  void Restarted() override;
  void DescribeRun(RunRecord& run) const override;

  // Tallies the character the last keystroke completed, if any.
  void TallyTyped();

  CharMarks& charColours_;
  PracticeHost& host_;
  ArticlePainter& painter_;
  std::string manuscriptPath_;
  ArticleTypingState typing_;
  PracticeRun run_;
  std::size_t tallied_ = 0;  // typed bytes already tallied in this pass

  friend struct PracticeTestAccess;
};

}  // namespace kt
