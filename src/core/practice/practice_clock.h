#pragma once
// The parts of a practice run that both practice views share: the tick's
// figures, the time limit, the seconds of a refused stop and the reset.

#include <cstdint>
#include <ctime>

#include "core/practice/key_down_filter.h"
#include "core/practice/panel_sink.h"
#include "core/practice/practice_figures.h"
#include "core/practice/practice_stats.h"

namespace kt {

inline constexpr int kTickMilliseconds = 990;
inline constexpr const char* kStopQuestion = "是否停止当前练习";
inline constexpr const char* kStopCaption = "停止";
// Asked when the program is to end while a run goes on.
inline constexpr const char* kExitQuestion = "练习还没有结束，确定要退出吗？";
inline constexpr const char* kExitCaption = "退出";

// A tick's first steps: advance the clock, show it and the remaining time,
// sample the speeds.
void AdvanceClock(PracticeStats& s, const PracticeLimits& limits, float validChars, PanelSink& sink);
bool TimeLimitReached(const PracticeStats& s, const PracticeLimits& limits);
// A tick's last step: keys per second.
void ShowKeysPerSecond(const PracticeStats& s, PanelSink& sink);

// A key-down through a window's filter, with the keystroke figure shown
// whenever the count changed.
KeyDownFilter::Outcome CountKeyDown(KeyDownFilter& filter, PracticeStats& s, PanelSink& sink, unsigned vk,
                                    unsigned flags);

// The whole seconds a refused stop question stood open, measured on the
// steady clock (never negative), whole days not counted.
int RefusedStopSeconds(std::int64_t askedAtMs, std::int64_t answeredAtMs);

// The restart's reset of the clock, speeds and keystrokes (the character
// counts are each view's own), and of the panels.
void ResetClockAndSpeeds(PracticeStats& s);
void ClearRemainPanel(PanelSink& sink);

}  // namespace kt
