/*
 * Moves a run between Ready, Running, Asking and Stopped, and calls the policy at each step for
 * what the practice does itself. Counted input goes through Start and RefreshCounts, the host's
 * timer through Tick; a limit met in either leads into the same Stop as the stop command, only
 * without the question. Stop takes the figures from the policy's Counts(), so the report, the
 * saving and the announcement come before the policy clears anything. The clock, the key times and
 * the key filters belong together and are reset in one place.
 */
#include "core/practice/practice_run.h"

#include "core/practice/practice_clock.h"
#include "core/practice/score_report.h"

namespace kt {

PracticeRun::PracticeRun(PracticeHost& host, PanelSink& panels, RunPolicy& policy, RunRules rules,
                         const PracticeLimits& limits)
    : host_(host), panels_(panels), policy_(policy), rules_(rules), limits_(limits) {}

bool PracticeRun::CanRestart() const {
  return state_ == RunState::Stopped || (rules_.restartUntilStart && state_ == RunState::Ready && stopForced_);
}

void PracticeRun::Start() {
  // The engines ask only while input is taken; the free-mode box, whose keys
  // all start the run, may ask after a stop too.
  if (IsRunning()) return;
  state_ = RunState::Running;
  // Dropped here and not in Restart: under restartUntilStart, CanRestart still reads it in Ready.
  stopForced_ = false;
  stats_.startTime = host_.Now();
  host_.SetTickTimer();
  recorder_.Begin();
  policy_.RunStarted();
}

void PracticeRun::Tick() {
  const RunCounts counts = policy_.Counts();
  // The recorder and the time limit read stats_.elapsedSeconds, so the clock moves on before them.
  AdvanceClock(stats_, limits_, counts.valid, panels_);
  recorder_.Tick(stats_.elapsedSeconds, counts.valid);
  if (TimeLimitReached(stats_, limits_)) StopByLimit();
  ShowKeysPerSecond(stats_, panels_);
}

void PracticeRun::RefreshCounts() {
  const RunCounts counts = policy_.Counts();
  if (kt::RefreshCounts(counts.typed, counts.valid, limits_, panels_)) StopByLimit();
}

void PracticeRun::StopByLimit() {
  stopForced_ = true;
  Stop();
}

bool PracticeRun::Stop(const char* question, const char* caption) {
  if (!CanStop()) return state_ != RunState::Asking;
  host_.KillTickTimer();
  // Taken before the question, so that the time it stands open does not move the recorded stop.
  const std::time_t stopTime = host_.Now();
  if (!stopForced_) {
    const std::int64_t askedAt = host_.SteadyMilliseconds();
    state_ = RunState::Asking;
    const bool yes = host_.AskYesNo(question, caption);
    if (!yes) {
      state_ = RunState::Running;
      host_.SetTickTimer();
      // No tick came while the question stood open; the steady readings around it give the seconds
      // to add for the run that goes on.
      stats_.elapsedSeconds += RefusedStopSeconds(askedAt, host_.SteadyMilliseconds());
      return false;
    }
  }
  state_ = RunState::Stopped;
  stopForced_ = true;
  const RunCounts counts = policy_.Counts();
  host_.ShowReport(ScoreReportText(limits_, counts.typed, counts.scored, stats_.maxSpeed, stats_.elapsedSeconds),
                   kReportCaption);
  policy_.RunStopped();
  policy_.SaveRun(stats_.startTime, stopTime);
  Announce(stopTime);
  // Comes last because the report, SaveRun and the counts read in Announce all need what this may
  // clear.
  policy_.ClearAfterStop();
  return true;
}

void PracticeRun::Announce(std::time_t stopTime) {
  const RunCounts counts = policy_.Counts();
  // AnyChecked keeps a run whose typed count stands at 0 although answers were checked.
  if (!observer_ || (counts.typed <= 0 && !recorder_.AnyChecked())) return;
  RunRecord run =
      recorder_.Finish(stats_, host_, stopTime, limits_, counts.typed, counts.valid, counts.scored, counts.errors);
  // The -1 leaves fewestKeysPerChar empty. DescribeRun is called after all the times are in, so it
  // can read or replace them.
  run.typing = times_.Figures(stats_.elapsedSeconds, counts.typed, -1);
  run.typedTimes = times_.TypedTimes();
  run.itemTimes = ItemTimesOf(run.typedTimes);
  run.keyTimes = times_.KeyTimes();
  policy_.DescribeRun(run);
  observer_->RunFinished(run);
}

void PracticeRun::Restart() {
  if (state_ == RunState::Stopped) state_ = RunState::Ready;
  ResetClockAndKeys();
  ResetStatsPanel(panels_);
  ClearRemainPanel(panels_);
  policy_.Restarted();
}

// The times get the moment of the press: a key handled at 5000 ms with ageMs 40 is entered at
// 4960.
KeyDownFilter::Outcome PracticeRun::CountKeyDown(KeyWindow window, unsigned vk, unsigned flags, int ageMs) {
  const auto outcome = kt::CountKeyDown(keyFilters_[static_cast<int>(window)], stats_, panels_, vk, flags);
  // The times follow the keystroke count: a key the filter takes back was
  // the input method's double of the one before.
  if (outcome == KeyDownFilter::Outcome::Counted)
    times_.KeyDown(host_.SteadyMilliseconds() - ageMs, KeyCharOf(vk, flags));
  if (outcome == KeyDownFilter::Outcome::TakenBack) times_.TakeBackKey();
  return outcome;
}

void PracticeRun::ResetClockAndKeys() {
  ResetClockAndSpeeds(stats_);
  times_.Begin();
  for (KeyDownFilter& filter : keyFilters_) filter.Reset();
  policy_.KeysReset();
}

void PracticeRun::ClearFigures() {
  stats_.singleByteTyped = stats_.doubleByteTyped = stats_.singleByteErrors = stats_.doubleByteErrors = 0;
  ResetClockAndKeys();
  ResetStatsPanel(panels_);
}

void PracticeRun::ClearForNewMaterial() {
  // Before any key or run there is nothing to clear, and the panels keep
  // their first look.
  const bool anyFigure = stats_.keystrokes != 0 || stats_.elapsedSeconds != 0 || stats_.startTime != 0;
  // startTime alone marks a run that was stopped before its first tick with no key counted.
  if (IsRunning() || !anyFigure) return;
  ClearFigures();
  ClearRemainPanel(panels_);
}

}  // namespace kt
