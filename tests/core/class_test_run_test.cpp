// A class test as the learner takes it: its settings in place of the
// start-up dialog's, the chooser's line, and which finished runs are the
// test (a run after the manuscript, the mode or the limit was changed is
// not) with the result they send.
#include "core/classroom/class_test_run.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace kt {
namespace {

OpenTest TimedTest() {
  OpenTest t;
  t.id = 7;
  t.title = "期中测验";
  t.manuscript = "\xd6\xd0";
  t.entryMode = kManuscriptMode;
  t.limitKind = kTimeLimit;
  t.limitValue = 10;
  return t;
}

TEST(ClassTestRun, TheTestStandsForTheStartUpChoices) {
  // The closing time is shown as a local date and time, so the zone is fixed before LineOf is
  // called. Otherwise the expected 09:30 would depend on the machine running the test.
  setenv("TZ", "UTC", 1);
  tzset();
  OpenTest t = TimedTest();
  t.openUntil = 1803893400;  // 2027-03-01 09:30 UTC
  const OpenTestLine timed = LineOf(t);
  EXPECT_EQ(timed.mode, "文稿方式");
  EXPECT_EQ(timed.limit, "10 分钟");
  EXPECT_EQ(timed.until, "2027-03-01 09:30");
  const PracticeSettings s = SettingsOfTest(t, "/w/班级测验-7.txt");
  EXPECT_EQ(s.practiceKind, kArticlePractice);
  EXPECT_EQ(s.entryMode, kManuscriptMode);
  EXPECT_EQ(s.limitKind, kTimeLimit);
  EXPECT_EQ(s.timeLimitMinutes, 10);
  EXPECT_EQ(s.manuscriptPath, "/w/班级测验-7.txt");

  t.entryMode = kFreeMode;
  t.limitKind = kCountLimit;
  // The one limitValue is read according to limitKind: 10 became timeLimitMinutes above, while 500
  // now becomes countLimit, and the unit in the chooser's line changes with it.
  t.limitValue = 500;
  EXPECT_EQ(LineOf(t).limit, "500 字");
  EXPECT_EQ(LineOf(t).mode, "自由方式");
  const PracticeSettings counted = SettingsOfTest(t, "m");
  EXPECT_EQ(counted.limitKind, kCountLimit);
  EXPECT_FLOAT_EQ(counted.countLimit, 500);
  EXPECT_EQ(TestManuscriptName(7), "班级测验-7.txt");
}

TEST(ClassTestRun, OnlyARunOfTheTestAsHandedOutIsItsResult) {
  // The path given here has to equal the record's material below, since the manuscript is one of
  // the things compared.
  const TestTaken taken = TakenOf(TimedTest(), "/w/班级测验-7.txt");
  RunRecord test;
  test.practiceKind = kArticlePractice;
  test.material = "/w/班级测验-7.txt";
  test.entryMode = kManuscriptMode;
  test.limits = {10, 0, kTimeLimit};
  const struct {
    const char* what;
    // A plain function pointer is enough because the lambdas capture nothing. Each one alters the
    // matching record in a single respect, so a wrong verdict points to the condition that was
    // missed.
    void (*change)(RunRecord&);
    bool isTest;
  } cases[] = {
      {"the test", [](RunRecord&) {}, true},
      {"another manuscript", [](RunRecord& r) { r.material = "/w/test.txt"; }, false},
      {"another mode", [](RunRecord& r) { r.entryMode = kComparisonMode; }, false},
      {"a longer time", [](RunRecord& r) { r.limits.timeLimitMinutes = 11; }, false},
      {"a count instead",
       [](RunRecord& r) {
         // Replaces all three limit fields together, whereas the no-limit case changes the kind
         // alone and leaves the 10 minutes standing, which shows that the kind itself is compared.
         r.limits = {0, 500, kCountLimit};
       },
       false},
      {"no limit", [](RunRecord& r) { r.limits.limitKind = kNoLimit; }, false},
      {"a drill", [](RunRecord& r) { r.practiceKind = kDrillPractice; }, false},
  };
  for (const auto& c : cases) {
    // A new copy for each case keeps one change from carrying over into the next.
    RunRecord run = test;
    c.change(run);
    EXPECT_EQ(IsRunOfTest(run, taken), c.isTest) << c.what;
  }

  RunRecord run = test;
  run.startUtc = 1000;
  run.endUtc = 1600;
  run.elapsedSeconds = 600;
  run.typedChars = 512;
  run.scoredChars = 500.5f;
  run.errorChars = 11.5f;
  run.topSpeed = 71;
  run.averageSpeed = 50.05;
  run.keystrokes = 1234;
  run.enteredText = "\xd6\xd0\xb9\xfa";
  // The test's id and the run id are handed in beside the record. Two fields change their names on
  // the way: topSpeed arrives as maxSpeed and enteredText as typedText.
  const ClassResult r = ResultOfRun(run, 7, std::string(32, 'a'));
  EXPECT_EQ(r.runId, std::string(32, 'a'));
  EXPECT_EQ(r.testId, 7);
  EXPECT_EQ(r.startUtc, 1000);
  EXPECT_EQ(r.endUtc, 1600);
  EXPECT_EQ(r.elapsedSeconds, 600);
  EXPECT_FLOAT_EQ(r.typedChars, 512);
  EXPECT_FLOAT_EQ(r.scoredChars, 500.5f);
  EXPECT_FLOAT_EQ(r.errorChars, 11.5f);
  EXPECT_FLOAT_EQ(r.maxSpeed, 71);
  // 50.05 is not exact in binary, so this comparison would fail if the average were narrowed to
  // float on the way.
  EXPECT_DOUBLE_EQ(r.averageSpeed, 50.05);
  EXPECT_EQ(r.keystrokes, 1234);
  EXPECT_EQ(r.typedText, "\xd6\xd0\xb9\xfa");
}

}  // namespace
}  // namespace kt
