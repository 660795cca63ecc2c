#pragma once
// What the record window shows: the list of runs, the progress over runs
// (by day when there are many), and the list as CSV.

#include <optional>
#include <string>
#include <vector>

#include "core/record/typing_figures.h"

namespace kt {

struct RunSummary {
  long long id = 0;
  std::string startLocal;  // "YYYY-MM-DD HH:MM:SS"
  int practiceKind = 0;
  std::string material;  // UTF-8
  int elapsedSeconds = 0;
  float typedChars = 0;
  float validChars = 0;
  double averageSpeed = 0;
  float topSpeed = 0;
  double keysPerChar = 0;
  std::optional<double> bestKeysPerChar;  // none for runs without tables or before it was kept
  // The typing figures beside the speed; none for the runs recorded before
  // they were kept (and 打词率 for runs without input-method commits).
  std::optional<double> keysPerSecond;  // 击键
  std::optional<int> backspaces;        // 退格
  std::optional<int> takenBack;         // 回改
  std::optional<double> keyAccuracy;    // 键准, percent
  std::optional<double> wordRate;       // 打词率, percent
  std::optional<int> pauses;            // 暂停
  std::optional<double> pauseSeconds;
};

// The times of one run as the history keeps them: its characters or entries
// in the order typed (none for the runs before they were kept), the times of
// each (slowest first) and of its keys.
struct RunTimes {
  std::vector<TypedTime> typed;
  std::vector<ItemTime> items;
  std::vector<KeyTime> keys;
};

// A character or entry over all runs of a kind.
struct MissSummary {
  std::string item;  // UTF-8
  std::string code;
  int asked = 0;
  int missed = 0;
  std::string topWrongText;  // UTF-8, the wrong answer given most often
};

// Whether a figure can be shown and drawn: a number, and not beyond any
// count, speed or time kt keeps (a damaged or hostile file may hold
// anything, infinities and 1e300 too).
bool IsShownFigure(double value);
// The figure with that many decimals and a decimal point whatever the
// locale, or "—" for one that cannot be shown.
std::string FigureText(double value, int decimals);
// A figure a run may not have (one recorded before it was kept): "—" without it.
std::string FigureText(const std::optional<double>& value, int decimals);
std::string CountText(const std::optional<int>& value);
// A run's pauses with their total time: "0", "2（13.5 秒）"; "—" for a run
// recorded before they were kept.
std::string PausesText(const std::optional<int>& pauses, const std::optional<double>& seconds);
// An accuracy as the record window shows it: "95.0%", or "—".
std::string PercentText(double value);

// Valid characters of the typed ones, in percent; 0 for nothing typed.
double AccuracyPercent(const RunSummary& run);

struct ProgressPoint {
  std::string label;  // the run's start, or the day
  double averageSpeed = 0;
  double topSpeed = 0;
  double accuracy = 0;  // percent
};

// The runs of a kind on one day, added up.
struct DayTotals {
  std::string day;  // "YYYY-MM-DD"
  int runs = 0;
  double seconds = 0;
  double speedTimesSeconds = 0;
  double speedSum = 0;
  double top = 0;
  double valid = 0;
  double typed = 0;
};

// A day's point: the average speed weighted by time (by run where the day's
// runs have no time: stopped in their first second), the day's top speed
// and its valid of typed characters.
ProgressPoint DayProgress(const DayTotals& day);

// Runs of more than this many are drawn by day.
inline constexpr std::size_t kRunsDrawnOneByOne = 60;

// The progress of one practice kind, oldest first: one point a run, or with
// many runs one a day (average speed weighted by time, the day's top speed,
// the day's valid of typed characters). runs are oldest first.
std::vector<ProgressPoint> ProgressOf(const std::vector<RunSummary>& runs, int practiceKind);

// The list as CSV (RFC 4180, UTF-8 with a byte-order mark so that
// spreadsheets take it as UTF-8), numbers with a decimal point whatever the
// locale.
std::string RunsCsv(const std::vector<RunSummary>& runs);

// Why the chosen run's list of entries that took more keys than the code
// tables' fewest is empty (UTF-8): the coach compares keys in article
// practice only, needs the code tables of the working folder, and may find
// every entry typed with the fewest keys.
std::string EmptyOverspendsReason(const RunSummary& run);

// Speed samples as the history keeps them: "60.0,30.5".
std::vector<float> ParseSpeedSamples(const std::string& text);

}  // namespace kt
