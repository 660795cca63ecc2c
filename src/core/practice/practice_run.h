#pragma once
// The life of one practice run, the same in the article and the drill: its
// state, the start on the first counted input, the tick, the limits, the stop
// with its question and report, the restart, and the one announcement of a
// finished run. What differs between the two practices is a small policy.

#include <ctime>

#include "core/practice/key_down_filter.h"
#include "core/practice/panel_sink.h"
#include "core/practice/practice_clock.h"
#include "core/practice/practice_figures.h"
#include "core/practice/practice_host.h"
#include "core/practice/practice_stats.h"
#include "core/practice/run_recorder.h"
#include "core/practice/typing_times.h"

namespace kt {

enum class RunState {
  Ready,    // before the first counted input, and after a restart
  Running,  // the clock goes
  Asking,   // the stop question stands open; the clock is stopped
  Stopped,  // the report was shown; input is ignored until the restart
};

// The counts of a run as the limits, the report and the record read them.
struct RunCounts {
  float typed = 0;
  float valid = 0;  // what the speeds count: all typed characters while errors are ignored
  float scored = 0;
  float errors = 0;
};

// What the article and the drill do differently at the steps of a run.
class RunPolicy {
 public:
  virtual ~RunPolicy() = default;
  virtual RunCounts Counts() const = 0;
  // The run started; the recorder has just begun.
  virtual void RunStarted() {}
  // The stop, its report shown: before the run is saved and announced.
  virtual void RunStopped() {}
  // After the report: keep the run where the practice keeps it (the score file).
  virtual void SaveRun(std::time_t /*startTime*/, std::time_t /*stopTime*/) {}
  // After the run was saved and announced: clear what the stop clears.
  virtual void ClearAfterStop() = 0;
  // The restart has reset the clock and the panels: the practice's own reset.
  virtual void Restarted() = 0;
  // The keystroke count starts again from 0 (restart, the switch to free
  // mode, a new manuscript): whatever counts keys beside the run follows.
  virtual void KeysReset() {}
  // The kind, entry mode and material of a finished run.
  virtual void DescribeRun(RunRecord& run) const = 0;
};

// The windows whose key-downs a run counts, each through its own filter.
enum class KeyWindow { View, InputBox };

struct RunRules {
  // The article keeps its restart available after a restart, until the next
  // start; the drill only from a stop to the next restart.
  bool restartUntilStart = false;
};

class PracticeRun {
 public:
  PracticeRun(PracticeHost& host, PanelSink& panels, RunPolicy& policy, RunRules rules, const PracticeLimits& limits);

  RunState state() const { return state_; }
  bool IsRunning() const { return state_ == RunState::Running || state_ == RunState::Asking; }
  bool AcceptsInput() const { return state_ != RunState::Stopped; }
  bool CanStop() const { return IsRunning(); }
  bool CanRestart() const;
  const PracticeStats& stats() const { return stats_; }
  const PracticeLimits& limits() const { return limits_; }
  bool ignoreErrors() const { return stats_.ignoreErrors; }

  // The limit dialog's OK: the new limits hold from the next tick or input.
  void SetLimits(const PracticeLimits& limits) { limits_ = limits; }
  void ToggleIgnoreErrors() { stats_.ignoreErrors = !stats_.ignoreErrors; }
  // Told of each finished run; none by default.
  void SetRunObserver(RunObserver* observer) { observer_ = observer; }

  // The first counted input: does nothing while the run goes on.
  void Start();
  // One tick of the clock.
  void Tick();
  // After counted input: shows the counts; stops the run at the count limit.
  void RefreshCounts();
  // A limit or the end of the material: a stop without the question.
  void StopByLimit();
  // The stop command: asks first unless a limit stopped the run.
  void Stop() { Stop(kStopQuestion, kStopCaption); }
  // The program is to end: while a run goes on, asks whether to end it, and
  // a yes stops it as the stop command does (report, score file, record).
  // True when no run goes on any more and the program may end.
  bool StopForExit() { return Stop(kExitQuestion, kExitCaption); }
  void Restart();
  // A key-down through a window's filter; the keystroke figure is shown.
  // A key-down pressed ageMs before now (the wait of one an input method
  // took): its time in the run's times is when it was pressed.
  KeyDownFilter::Outcome CountKeyDown(KeyWindow window, unsigned vk, unsigned flags, int ageMs = 0);
  // The switch to free mode: the figures of the run start from nothing.
  void ClearFigures();
  // A new manuscript while no run is going on: the figures and both panels
  // start from nothing, as at the restart; the run's state stays.
  // (A stopped run is restarted by the practice first.)
  void ClearForNewMaterial();

  // For the practice that owns the run: its counters and its recorder.
  PracticeStats& counters() { return stats_; }
  RunRecorder& recorder() { return recorder_; }
  // The times of the keys counted since the keystrokes last started from 0,
  // and of the characters or items the practice checked.
  TypingTimes& times() { return times_; }
  const TypingTimes& times() const { return times_; }

 private:
  // The stop, asking question (under caption) first unless a limit stopped
  // the run. True when no run goes on afterwards.
  bool Stop(const char* question, const char* caption);
  void Announce(std::time_t stopTime);
  // The clock, speeds and keystrokes start from nothing, and so do the
  // filters that count the keystrokes.
  void ResetClockAndKeys();

  PracticeHost& host_;
  PanelSink& panels_;
  RunPolicy& policy_;
  RunRules rules_;
  PracticeLimits limits_;
  PracticeStats stats_;
  RunState state_ = RunState::Ready;
  // The next stop needs no question (a limit asked for it); kept after the
  // stop, where the article's restart reads it, until the next start.
  bool stopForced_ = false;
  RunObserver* observer_ = nullptr;
  RunRecorder recorder_;
  TypingTimes times_;
  KeyDownFilter keyFilters_[2];  // by KeyWindow

  friend struct PracticeTestAccess;
};

}  // namespace kt
