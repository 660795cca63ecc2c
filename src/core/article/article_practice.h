#pragma once
// Article practice: the typing check against the manuscript inside a practice
// run, the free-mode input box's counting, the tally of each checked
// character for the record, and the score file at the stop.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/article/article_engine.h"
#include "core/practice/practice_run.h"
#include "core/setup/practice_settings.h"
#include "core/setup/work_folder.h"

namespace kt {

// What the practice asks of the view's drawing, after a step of the typing
// check has returned and at the steps of the run.
class ArticlePainter {
 public:
  virtual ~ArticlePainter() = default;
  // A character was typed: its cells changed.
  virtual void IncrementalRepaint() = 0;
  // A character was taken back.
  virtual void BackspaceRepaint() = 0;
  // Scroll to the top and repaint everything: a new pass or a restart.
  virtual void RepaintFromTop() = 0;
  // The stop, its report shown: before the run is saved and announced, with
  // the typed text still there.
  virtual void RunStopped() = 0;
  // The typed text was emptied by a stop; the free-mode input box is
  // disabled until the restart.
  virtual void TypedTextCleared() = 0;
  // The restart: a disabled, visible input box is enabled and emptied.
  virtual void Restarted() = 0;
  // The keystroke count started again from 0.
  virtual void KeysReset() {}
};

class ArticlePractice : private RunPolicy {
 public:
  // The score file is written in the working folder.
  ArticlePractice(const PracticeSettings& settings, const WorkFolder& folder, CharMarks& charColours,
                  PracticeHost& host, PanelSink& panels, ArticlePainter& painter);

  // The characters of an input method's commit arrive next through OnChar,
  // until CommitEnded: their times share the commit's, and more than one
  // came as a word.
  void CommitArrives(int chars) { commitChars_ = commitLeft_ = std::max(chars, 0); }
  void CommitEnded() { commitChars_ = commitLeft_ = 0; }
  // One character byte as a character message delivers it: the typing check
  // takes it, then the practice repaints, shows the counts, and starts a new
  // pass or stops the run as the step says. A stop by a limit happens here,
  // before the next byte.
  void OnChar(unsigned char c);
  // One tick of the practice clock.
  void OnTimer() { run_.Tick(); }
  // The stop command: asks first unless a limit stopped the run.
  void StopPractice() { run_.Stop(); }
  // The program is to end: true when no run goes on (any going run was
  // ended, after a yes to the question).
  bool StopForExit() { return run_.StopForExit(); }
  void RestartPractice() { run_.Restart(); }
  void ToggleIgnoreErrors() { run_.ToggleIgnoreErrors(); }
  void ToggleLoopPractice() { typing_.SetLoopPractice(!typing_.loopPractice()); }
  void SetLimits(const PracticeLimits& limits) { run_.SetLimits(limits); }

  // The manuscript to type and the entry mode it is shown in.
  // A new manuscript after a stop starts afresh, as the restart does, so
  // that it can be typed at once; outside a run the last run's figures go
  // with the old manuscript.
  void SetManuscript(SharedText manuscript) {
    typing_.SetManuscript(std::move(manuscript));
    if (run_.state() == RunState::Stopped) run_.Restart();
    run_.ClearForNewMaterial();
  }
  void SetManuscript(std::string manuscript) { SetManuscript(ShareText(std::move(manuscript))); }
  // The file the manuscript came from, which the record of a run names.
  void SetManuscriptPath(std::string path) { manuscriptPath_ = std::move(path); }
  void SetEntryMode(int mode) { typing_.SetEntryMode(mode); }

  // A key-down in the view: counted through the view's filter.
  KeyDownFilter::Outcome ViewKeyDown(unsigned vk, unsigned flags, int ageMs = 0);
  // A key-down in the free-mode input box, whose text holds textBytes GBK
  // bytes before the key: starts the run, takes the typed amount, counts.
  KeyDownFilter::Outcome InputBoxKeyDown(unsigned vk, unsigned flags, std::size_t textBytes, int ageMs = 0);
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
  // The first typed byte starts the run; the characters typed from
  // typedFrom on are tallied in it.
  void StartRun(std::size_t typedFrom);
  // Tallies what was typed and shows the counts; stops the run at the
  // count limit.
  void RefreshCounts();
  // The typed text reached the manuscript's end: a new pass, or the stop.
  void EndPass();

  // RunPolicy
  RunCounts Counts() const override;
  void RunStarted() override;
  void RunStopped() override { painter_.RunStopped(); }
  void SaveRun(std::time_t startTime, std::time_t stopTime) override;
  void ClearAfterStop() override;
  void Restarted() override;
  void KeysReset() override { painter_.KeysReset(); }
  void DescribeRun(RunRecord& run) const override;

  // Tallies the character the last keystroke completed, if any.
  void TallyTyped();

  const WorkFolder folder_;
  CharMarks& charColours_;
  PracticeHost& host_;
  ArticlePainter& painter_;
  std::string manuscriptPath_;
  ArticleTypingState typing_;
  PracticeRun run_;
  std::size_t tallied_ = 0;  // typed bytes already tallied in this pass
  int commitChars_ = 0;      // of the input method's commit arriving; 0 for keys
  int commitLeft_ = 0;       // of those, still to be tallied

  friend struct PracticeTestAccess;
};

}  // namespace kt
