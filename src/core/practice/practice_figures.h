#pragma once
// The figures of a practice run and the panel texts they are shown as.

#include <string>

#include "core/practice/panel_sink.h"
#include "core/practice/practice_stats.h"
#include "core/setup/practice_settings.h"

namespace kt {

// Article view figures, in characters (a single-byte character counts 0.5).
float TypedChars(const PracticeStats& s);
float ValidChars(const PracticeStats& s);
float ScoredChars(const PracticeStats& s);
float ErrorChars(const PracticeStats& s);

// "%.1f" and "%d", whatever the process locale.
std::string FormatOneDecimal(double value);
std::string FormatTwoDecimals(double value);
std::string FormatInteger(long long value);

// Shows the typed and valid counts and the remaining count. Returns true
// when the count limit is reached: the caller then stops the run.
bool RefreshCounts(float typedChars, float validChars, const PracticeLimits& limits, PanelSink& sink);

// One tick's speeds, after elapsedSeconds was advanced.
void SampleSpeeds(PracticeStats& s, float validChars, PanelSink& sink);

void ShowKeystrokes(const PracticeStats& s, PanelSink& sink);

// The widest text a panel field is ever given, so that the field can be made
// wide enough to show every figure whole: speeds up to 99999.9 a minute,
// counts and keystrokes of runs of any sensible length, elapsed time up to
// 99999 minutes, and the remaining figures of the largest limits, also below
// zero when the limits were lowered during a run.
std::string WidestPanelText(Panel panel, int controlId);
void ResetStatsPanel(PanelSink& sink);

}  // namespace kt
