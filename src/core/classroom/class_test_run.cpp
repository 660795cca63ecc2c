/*
 * Turns a class test into what the chooser shows and what the practice runs with, then ties a
 * finished run back to it. SettingsOfTest fixes the mode and the limit, and TakenOf keeps those
 * same values for IsRunOfTest to compare with the run's record. ResultOfRun then copies a run's
 * figures for sending.
 */
#include "core/classroom/class_test_run.h"

#include <cmath>
#include <cstdio>

namespace kt {

OpenTestLine LineOf(const OpenTest& test) {
  OpenTestLine line;
  static const char* const kModes[] = {"对照方式", "文稿方式", "自由方式"};
  // A mode outside 0 to 2 gives an empty column instead of an index past the array.
  line.mode = test.entryMode >= 0 && test.entryMode <= 2 ? kModes[test.entryMode] : "";
  char limit[48];
  if (test.limitKind == kTimeLimit)
    std::snprintf(limit, sizeof limit, "%d 分钟", static_cast<int>(std::lround(test.limitValue)));
  else
    std::snprintf(limit, sizeof limit, "%g 字", test.limitValue);
  line.limit = limit;
  char until[32] = "";
  std::tm local{};
  // If the time can't be converted, the buffer stays empty and so does the column.
  if (localtime_r(&test.openUntil, &local)) std::strftime(until, sizeof until, "%Y-%m-%d %H:%M", &local);
  line.until = until;
  return line;
}

std::string TestManuscriptName(std::int64_t testId) { return "班级测验-" + std::to_string(testId) + ".txt"; }

PracticeSettings SettingsOfTest(const OpenTest& test, const std::string& manuscriptPath) {
  PracticeSettings s;
  s.practiceKind = kArticlePractice;
  s.entryMode = test.entryMode;
  // Any kind other than time counts as a count limit, as in LineOf. Minutes are rounded to the
  // nearest whole, so 9.5 becomes 10, the same figure the chooser shows.
  s.limitKind = test.limitKind == kTimeLimit ? kTimeLimit : kCountLimit;
  if (s.limitKind == kTimeLimit)
    s.timeLimitMinutes = static_cast<int>(std::lround(test.limitValue));
  else
    s.countLimit = static_cast<float>(test.limitValue);
  s.manuscriptPath = manuscriptPath;
  return s;
}

TestTaken TakenOf(const OpenTest& test, const std::string& manuscriptPath) {
  // Taking the limits from the settings gives them the same rounding and narrowing as the practice
  // gets; the exact comparison in IsRunOfTest relies on that.
  const PracticeSettings s = SettingsOfTest(test, manuscriptPath);
  TestTaken taken;
  taken.id = test.id;
  taken.manuscriptPath = manuscriptPath;
  taken.entryMode = s.entryMode;
  taken.limits = {s.timeLimitMinutes, s.countLimit, s.limitKind};
  return taken;
}

bool IsRunOfTest(const RunRecord& run, const TestTaken& test) {
  if (run.practiceKind != kArticlePractice || run.material != test.manuscriptPath || run.entryMode != test.entryMode)
    return false;
  const PracticeLimits& a = run.limits;
  const PracticeLimits& b = test.limits;
  if (a.limitKind != b.limitKind) return false;
  // Only the limit in force is compared; the value of the other kind may differ.
  return a.limitKind == kTimeLimit ? a.timeLimitMinutes == b.timeLimitMinutes : a.countLimit == b.countLimit;
}

// The run id has to satisfy IsRunId, or ParseClassResult will refuse the file made from this
// result.
ClassResult ResultOfRun(const RunRecord& run, std::int64_t testId, std::string runId) {
  ClassResult r;
  r.runId = std::move(runId);
  r.testId = testId;
  r.startUtc = run.startUtc;
  r.endUtc = run.endUtc;
  r.elapsedSeconds = run.elapsedSeconds;
  r.typedChars = run.typedChars;
  r.scoredChars = run.scoredChars;
  r.errorChars = run.errorChars;
  r.maxSpeed = run.topSpeed;
  r.averageSpeed = run.averageSpeed;
  r.keystrokes = run.keystrokes;
  r.typedText = run.enteredText;
  return r;
}

}  // namespace kt
