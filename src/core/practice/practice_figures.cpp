/*
 * Turns the counts of a practice run into character figures and speeds, and formats them for the
 * panels. A single-byte character counts half and a double-byte one whole. SampleSpeeds relies on
 * one call per clock second, after the clock has advanced, since it keeps the last ten values in a
 * ring and takes the slot's age for ten seconds.
 */
#include "core/practice/practice_figures.h"

#include <charconv>

namespace kt {
namespace {

std::string PerMinute(float value) { return FormatOneDecimal(value) + "个/分"; }

}  // namespace

// 3 single-byte and 10 double-byte characters make 11.5.
float TypedChars(const PracticeStats& s) { return s.singleByteTyped * 0.5f + s.doubleByteTyped; }

float ScoredChars(const PracticeStats& s) {
  return (s.singleByteTyped - s.singleByteErrors) * 0.5f + static_cast<float>(s.doubleByteTyped - s.doubleByteErrors);
}

// With ignoreErrors set, wrong characters count as valid too.
float ValidChars(const PracticeStats& s) { return s.ignoreErrors ? TypedChars(s) : ScoredChars(s); }

float ErrorChars(const PracticeStats& s) { return s.singleByteErrors * 0.5f + s.doubleByteErrors; }

std::string FormatOneDecimal(double value) {
  char buffer[64];
  auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 1);
  // to_chars fails when the number needs more than the 64 bytes, as a huge double does in fixed
  // notation.
  if (ec != std::errc()) return "0.0";
  return std::string(buffer, ptr);
}

std::string FormatTwoDecimals(double value) {
  char buffer[64];
  auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
  if (ec != std::errc()) return "0.00";
  return std::string(buffer, ptr);
}

std::string FormatInteger(long long value) {
  // The longest long long takes 20 characters with its sign, so 24 bytes suffice.
  char buffer[24];
  auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, ptr);
}

bool RefreshCounts(float typedChars, float validChars, const PracticeLimits& limits, PanelSink& sink) {
  sink.SetPanelText(Panel::Stats, StatsId::Typed, FormatOneDecimal(typedChars));
  if (limits.limitKind == 1)
    sink.SetPanelText(Panel::Remain, RemainId::Count, FormatOneDecimal(limits.countLimit - typedChars));
  sink.SetPanelText(Panel::Stats, StatsId::Valid, FormatOneDecimal(validChars));
  // Tells the caller that the count limit is reached, which includes meeting it exactly.
  return limits.limitKind == 1 && typedChars >= limits.countLimit;
}

void SampleSpeeds(PracticeStats& s, float validChars, PanelSink& sink) {
  const float v = validChars;
  const int e = s.elapsedSeconds;
  // With the index starting at 1, second 10 wraps to slot 0 and second 11 finds the value of
  // second 1.
  if (s.speedHistoryIndex >= 10) s.speedHistoryIndex = 0;
  if (e >= 10) {
    // The slot still holds the value of ten seconds ago, and six such spans make a minute: from 40
    // to 60 characters gives 120 per minute.
    float speed = (v - s.speedHistory[s.speedHistoryIndex]) * 6;
    // The valid count can fall, for instance when errors are added, but a speed is never shown
    // below 0.
    if (speed < 0) speed = 0;
    sink.SetPanelText(Panel::Stats, StatsId::Instant, PerMinute(speed));
    // An equal speed passes as well, so even a first speed of 0 is written as the top.
    if (!(s.maxSpeed > speed)) {
      s.maxSpeed = speed;
      sink.SetPanelText(Panel::Stats, StatsId::Top, PerMinute(speed));
    }
  }
  // Overwritten only now, after the old value has served for the speed above.
  s.speedHistory[s.speedHistoryIndex] = v;
  ++s.speedHistoryIndex;
  // Shown from second 30 on; 100 characters in 50 seconds give 120 per minute.
  if (e >= 30) sink.SetPanelText(Panel::Stats, StatsId::Average, PerMinute(v * 60 / e));
}

void ShowKeystrokes(const PracticeStats& s, PanelSink& sink) {
  sink.SetPanelText(Panel::Stats, StatsId::Keystrokes, FormatInteger(s.keystrokes));
}

// Uses the same formats and units as the live figures, so a changed unit or precision has to be
// changed here too.
std::string WidestPanelText(Panel panel, int controlId) {
  // Digits are equally wide in the panel fonts; the widest of a figure and
  // its field's reset text decides.
  if (panel == Panel::Remain) {
    // The remaining time can be negative, so the sign needs room.
    if (controlId == RemainId::Time) return FormatInteger(-600000) + "秒";
    return FormatOneDecimal(-99999.5);
  }
  switch (controlId) {
    case StatsId::Average:
    case StatsId::Instant:
    case StatsId::Top: return PerMinute(99999.9f);
    case StatsId::Valid:
    case StatsId::Typed: return FormatOneDecimal(9999999.5);
    case StatsId::Elapsed: return FormatInteger(99999) + "分" + FormatInteger(59) + "秒";
    case StatsId::Keystrokes: return FormatInteger(99999999);
    case StatsId::KeysPerSecond: return FormatOneDecimal(9999.9) + "个/秒";
    default: return {};
  }
}

// Writes only the texts; the counts behind them are left as they are.
void ResetStatsPanel(PanelSink& sink) {
  sink.SetPanelText(Panel::Stats, StatsId::Valid, "0.0个");
  sink.SetPanelText(Panel::Stats, StatsId::Typed, "0.0个");
  sink.SetPanelText(Panel::Stats, StatsId::Elapsed, "0分0秒");
  sink.SetPanelText(Panel::Stats, StatsId::Average, "0.0个/分");
  sink.SetPanelText(Panel::Stats, StatsId::Instant, "0.0个/分");
  sink.SetPanelText(Panel::Stats, StatsId::Top, "0.0个/分");
  sink.SetPanelText(Panel::Stats, StatsId::Keystrokes, "0个");
  sink.SetPanelText(Panel::Stats, StatsId::KeysPerSecond, "0.0个/秒");
}

}  // namespace kt
