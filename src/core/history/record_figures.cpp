/*
 * Turns run summaries into what the record window shows: figures as text, progress points, a CSV
 * table and the samples of a speed curve. The text helpers give a dash for a missing or unshowable
 * figure, so callers need not test first. ProgressOf gathers runs into DayTotals when there are
 * many, and DayProgress turns each day's totals into one point.
 */
#include "core/history/record_figures.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/practice/practice_figures.h"
#include "core/setup/practice_settings.h"
#include "core/text/csv_field.h"

namespace kt {

namespace {

// Far beyond a day's characters, a speed or a run's minutes.
constexpr double kLargestShownFigure = 1e9;
constexpr const char* kNoFigure = "—";

}  // namespace

// The size limit applies to negative values too; infinities and NaN fail the first test.
bool IsShownFigure(double value) { return std::isfinite(value) && std::abs(value) <= kLargestShownFigure; }

std::string FigureText(double value, int decimals) {
  if (!IsShownFigure(value)) return kNoFigure;
  // Any decimals other than 2 gives one decimal.
  return decimals == 2 ? FormatTwoDecimals(value) : FormatOneDecimal(value);
}

std::string FigureText(const std::optional<double>& value, int decimals) {
  return value ? FigureText(*value, decimals) : std::string("—");
}

std::string CountText(const std::optional<int>& value) { return value ? std::to_string(*value) : std::string("—"); }

std::string PausesText(const std::optional<int>& pauses, const std::optional<double>& seconds) {
  // The seconds are added only to a positive count: 3 pauses of 12.5 seconds in all read 3（12.5
  // 秒）, while 0 pauses read just 0.
  if (!pauses || *pauses <= 0 || !seconds) return CountText(pauses);
  return std::to_string(*pauses) + "（" + FigureText(*seconds, 1) + " 秒）";
}

std::string PercentText(double value) { return IsShownFigure(value) ? FigureText(value, 1) + '%' : kNoFigure; }

double AccuracyPercent(const RunSummary& run) {
  return run.typedChars > 0 ? 100.0 * run.validChars / run.typedChars : 0.0;
}

// Runs of one day must stand next to each other in runs, because a day is closed as soon as the
// date changes; a day met again later would get a second point.
std::vector<ProgressPoint> ProgressOf(const std::vector<RunSummary>& runs, int practiceKind) {
  std::vector<const RunSummary*> chosen;
  for (const RunSummary& r : runs)
    if (r.practiceKind == practiceKind) chosen.push_back(&r);
  std::vector<ProgressPoint> points;
  if (chosen.size() <= kRunsDrawnOneByOne) {
    for (const RunSummary* r : chosen)
      points.push_back({r->startLocal, r->averageSpeed, r->topSpeed, AccuracyPercent(*r)});
    return points;
  }
  DayTotals day;
  auto flush = [&] {
    // Skips the empty day held before the first run.
    if (day.runs > 0) points.push_back(DayProgress(day));
  };
  for (const RunSummary* r : chosen) {
    const std::string date = r->startLocal.substr(0, 10);
    if (day.runs == 0 || date != day.day) {
      flush();
      day = {};
      day.day = date;
    }
    // Weighted by time, so a long run counts for more: 60 seconds at speed 100 and 180 at 60 give
    // 16800 / 240 = 70, not 80.
    day.speedTimesSeconds += r->averageSpeed * r->elapsedSeconds;
    day.seconds += r->elapsedSeconds;
    day.speedSum += r->averageSpeed;
    day.top = std::max<double>(day.top, r->topSpeed);
    day.valid += r->validChars;
    day.typed += r->typedChars;
    ++day.runs;
  }
  // No later date closes the last day, so it is added here.
  flush();
  return points;
}

ProgressPoint DayProgress(const DayTotals& day) {
  // Without any time to weigh by, the plain mean of the speeds stands in, and 0 when the day has
  // no runs.
  const double average = day.seconds > 0 ? day.speedTimesSeconds / day.seconds
                         : day.runs > 0  ? day.speedSum / day.runs
                                         : 0.0;
  return {day.day, average, day.top, day.typed > 0 ? 100.0 * day.valid / day.typed : 0.0};
}

std::string RunsCsv(const std::vector<RunSummary>& runs) {
  std::string csv =
      "\xEF\xBB\xBF"
      "日期,类型,材料,分钟,平均速度,最高速度,正确率,每字按键,最少每字按键,击键,退格,回改,键准,打词率,暂停,暂停秒数\r\n";
  // The fields must follow the order of the header's columns. Text that may hold a comma goes
  // through CsvField.
  for (const RunSummary& r : runs) {
    csv += CsvField(r.startLocal) + ',' + (r.practiceKind == 0 ? "文章练习" : "简码、词组练习") + ',' +
           CsvField(r.material) + ',' + FigureText(r.elapsedSeconds / 60.0, 1) + ',' + FigureText(r.averageSpeed, 1) +
           ',' + FigureText(r.topSpeed, 1) + ',' + FigureText(AccuracyPercent(r), 1) + ',' +
           FigureText(r.keysPerChar, 2) + ',' + FigureText(r.bestKeysPerChar, 2) + ',' +
           FigureText(r.keysPerSecond, 2) + ',' + CountText(r.backspaces) + ',' + CountText(r.takenBack) + ',' +
           FigureText(r.keyAccuracy, 1) + ',' + FigureText(r.wordRate, 1) + ',' + CountText(r.pauses) + ',' +
           FigureText(r.pauseSeconds, 1) + "\r\n";
  }
  return csv;
}

std::string EmptyOverspendsReason(const RunSummary& run) {
  if (run.practiceKind != kArticlePractice)
    return "简码、词组练习不比较按键：这里只列文章练习中比码表最少按键多按的字词。";
  // Tested before the last reason, since without a least key count nothing was compared and no
  // claim about overspending can be made.
  if (!run.bestKeysPerChar)
    return "这次练习没有算出码表的最少按键（工作文件夹里没有码表、用的是示例码表，或没有打完一个字），无从比较。";
  return "这次练习没有比码表最少按键多按的字词。";
}

std::vector<float> ParseSpeedSamples(const std::string& text) {
  std::vector<float> samples;
  const char* p = text.data();
  const char* end = p + text.size();
  while (p < end) {
    float v = 0;
    auto [next, ec] = std::from_chars(p, end, v);
    if (ec != std::errc()) break;  // a damaged list gives what came before
    samples.push_back(v);
    p = next;
    // Only a comma directly after a number is skipped, so "12,13" gives two samples but "12, 13"
    // stops at the space and gives one.
    if (p < end && *p == ',') ++p;
  }
  return samples;
}

}  // namespace kt
