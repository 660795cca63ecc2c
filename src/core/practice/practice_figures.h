#pragma once
// The figures of a practice run and the panel texts they are shown as.

#include <string>

#include "practice/panel_sink.h"
#include "practice/practice_stats.h"

namespace kt {

struct PracticeLimits {
  int timeLimitMinutes = 0;
  float countLimit = 0;
  int limitKind = 2;
};

// Article view figures, in characters (a single-byte character counts 0.5).
float TypedChars(const PracticeStats& s);
float ValidChars(const PracticeStats& s);
float ScoredChars(const PracticeStats& s);
float ErrorChars(const PracticeStats& s);

// "%.1f" and "%d", whatever the process locale.
std::string FormatOneDecimal(double value);
std::string FormatInteger(long long value);

// Shows the typed and valid counts and the remaining count. Returns true
// when the count limit is reached: the caller then stops the run.
bool RefreshCounts(float typedChars, float validChars, const PracticeLimits& limits, PanelSink& sink);

// One tick's speeds, after elapsedSeconds was advanced.
void SampleSpeeds(PracticeStats& s, float validChars, PanelSink& sink);

void ShowKeystrokes(const PracticeStats& s, PanelSink& sink);
void ResetStatsPanel(PanelSink& sink);

}  // namespace kt
