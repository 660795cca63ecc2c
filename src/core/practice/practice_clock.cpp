/*
 * Advances a run's clock by one second per call and writes the resulting figures to the panels.
 * The views hold the counts in PracticeStats; AdvanceClock has to come before the limit check and
 * the keys per second, which both read the new time.
 */
#include "core/practice/practice_clock.h"

#include <charconv>
#include <string>

namespace kt {
void AdvanceClock(PracticeStats& s, const PracticeLimits& limits, float validChars, PanelSink& sink) {
  ++s.elapsedSeconds;
  sink.SetPanelText(Panel::Stats, StatsId::Elapsed,
                    FormatInteger(s.elapsedSeconds / 60) + "分" + FormatInteger(s.elapsedSeconds % 60) + "秒");
  // Only a time-limited run shows remaining seconds; they turn negative if the clock passes the
  // limit.
  if (limits.limitKind == 0)
    sink.SetPanelText(Panel::Remain, RemainId::Time,
                      FormatInteger(static_cast<long long>(limits.timeLimitMinutes) * 60 - s.elapsedSeconds) + "秒");
  SampleSpeeds(s, validChars, sink);
}

bool TimeLimitReached(const PracticeStats& s, const PracticeLimits& limits) {
  return limits.limitKind == 0 && s.elapsedSeconds >= static_cast<long long>(limits.timeLimitMinutes) * 60;
}

void ShowKeysPerSecond(const PracticeStats& s, PanelSink& sink) {
  // Before the first tick there is no time to divide by.
  if (s.elapsedSeconds <= 0) return;
  sink.SetPanelText(Panel::Stats, StatsId::KeysPerSecond,
                    FormatOneDecimal(static_cast<double>(s.keystrokes) / s.elapsedSeconds) + "个/秒");
}

KeyDownFilter::Outcome CountKeyDown(KeyDownFilter& filter, PracticeStats& s, PanelSink& sink, unsigned vk,
                                    unsigned flags) {
  // The filter changes s.keystrokes itself, so the figure is shown afterwards.
  const auto outcome = filter.OnKeyDown(vk, flags, s.keystrokes);
  if (outcome != KeyDownFilter::Outcome::Swallowed) ShowKeystrokes(s, sink);
  return outcome;
}

int RefusedStopSeconds(std::int64_t askedAtMs, std::int64_t answeredAtMs) {
  if (answeredAtMs <= askedAtMs) return 0;
  // Milliseconds become whole seconds first, then days drop out: 90061000 ms gives 90061 s, and so
  // 3661.
  return static_cast<int>((answeredAtMs - askedAtMs) / 1000 % 86400);
}

void ResetClockAndSpeeds(PracticeStats& s) {
  s.elapsedSeconds = 0;
  s.maxSpeed = 0;
  s.keystrokes = 0;
  // Slot 0 stands for the start with 0 characters; the sample of second 1 goes into slot 1.
  s.speedHistoryIndex = 1;
  s.speedHistory.fill(0);
}

void ClearRemainPanel(PanelSink& sink) {
  sink.SetPanelText(Panel::Remain, RemainId::Time, "");
  sink.SetPanelText(Panel::Remain, RemainId::Count, "");
}

}  // namespace kt
