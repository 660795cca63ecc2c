// The record window's figures: progress by run or by day, the CSV list and
// the stored speed samples, why a run's overspend list is empty.
#include <gtest/gtest.h>

#include <limits>

#include "core/history/record_figures.h"
#include "core/setup/practice_settings.h"

namespace kt {
namespace {

// Kind 0 is an article run and 1 a drill. Fields not set here keep their defaults.
RunSummary Summary(const std::string& start, int kind, int seconds, float typed, float valid, double average,
                   float top) {
  RunSummary r;
  r.startLocal = start;
  r.practiceKind = kind;
  r.elapsedSeconds = seconds;
  r.typedChars = typed;
  r.validChars = valid;
  r.averageSpeed = average;
  r.topSpeed = top;
  return r;
}

// Runs of the kind asked keep their order and their full start time as label. Accuracy is worked
// out from valid over typed characters: 40 of 50 gives 80.
TEST(Progress, OnePointARunOfTheKindAsked) {
  const std::vector<RunSummary> runs = {Summary("2026-01-01 08:00:00", 0, 60, 50, 40, 40, 55),
                                        Summary("2026-01-01 09:00:00", 1, 60, 10, 10, 10, 12),
                                        Summary("2026-01-02 08:00:00", 0, 120, 100, 100, 50, 70)};
  const std::vector<ProgressPoint> article = ProgressOf(runs, 0);
  ASSERT_EQ(article.size(), 2u);
  EXPECT_EQ(article[0].label, "2026-01-01 08:00:00");
  EXPECT_DOUBLE_EQ(article[0].averageSpeed, 40);
  EXPECT_DOUBLE_EQ(article[0].topSpeed, 55);
  EXPECT_DOUBLE_EQ(article[0].accuracy, 80);
  EXPECT_DOUBLE_EQ(article[1].accuracy, 100);
  EXPECT_EQ(ProgressOf(runs, 1).size(), 1u);
  EXPECT_TRUE(ProgressOf({}, 0).empty());
}

TEST(Progress, ManyRunsAreDrawnByDay) {
  std::vector<RunSummary> runs;
  // Day one: 40 runs of 60 s at 30/min and 20 of 180 s at 50/min; day two: 1.
  for (int i = 0; i < 40; ++i) runs.push_back(Summary("2026-03-01 08:00:00", 0, 60, 10, 9, 30, 40));
  // These runs last three times as long as the 40 before, so the weighted mean of 42 differs from
  // the plain mean over the runs, about 36.7.
  for (int i = 0; i < 20; ++i) runs.push_back(Summary("2026-03-01 20:00:00", 0, 180, 10, 10, 50, 90));
  // A run of no seconds has no time to weigh by, yet its day keeps a point, with an accuracy of 1
  // in 2.
  runs.push_back(Summary("2026-03-02 07:00:00", 0, 0, 2, 1, 0, 0));
  const std::vector<ProgressPoint> days = ProgressOf(runs, 0);
  ASSERT_EQ(days.size(), 2u);
  EXPECT_EQ(days[0].label, "2026-03-01");
  // Weighted by time: (30*2400 + 50*3600) / 6000.
  EXPECT_DOUBLE_EQ(days[0].averageSpeed, 42);
  EXPECT_DOUBLE_EQ(days[0].topSpeed, 90);
  // Characters are summed over the day first: 40*9 + 20*10 valid over 40*10 + 20*10 typed.
  EXPECT_DOUBLE_EQ(days[0].accuracy, 100.0 * 560 / 600);
  EXPECT_EQ(days[1].label, "2026-03-02");
  EXPECT_DOUBLE_EQ(days[1].accuracy, 50);
}

// A figure that cannot be shown (a damaged or hostile file's infinity, NaN
// or 1e300) is "—", never "inf", "nan" or a row of digits.
TEST(Progress, FiguresBeyondAnyRunShowAsADash) {
  const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
  // The largest figure shown lies between 1e9, which still appears in full, and 1.5e9, which does
  // not.
  const struct {
    double value;
    const char* one;      // FigureText(value, 1)
    const char* two;      // FigureText(value, 2)
    const char* percent;  // PercentText(value)
  } cases[] = {
      {0, "0.0", "0.00", "0.0%"},
      {95, "95.0", "95.00", "95.0%"},
      {2.126, "2.1", "2.13", "2.1%"},
      {-3.5, "-3.5", "-3.50", "-3.5%"},
      {1e9, "1000000000.0", "1000000000.00", "1000000000.0%"},
      {1.5e9, "—", "—", "—"},
      {1e300, "—", "—", "—"},
      {-1e300, "—", "—", "—"},
      {inf, "—", "—", "—"},
      {-inf, "—", "—", "—"},
      {nan, "—", "—", "—"},
      {-nan, "—", "—", "—"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(FigureText(c.value, 1), c.one);
    EXPECT_EQ(FigureText(c.value, 2), c.two);
    EXPECT_EQ(PercentText(c.value), c.percent);
    // The first text column also decides what IsShownFigure must answer; std::string makes this
    // compare the texts and not the pointers.
    EXPECT_EQ(IsShownFigure(c.value), std::string(c.one) != "—");
  }
  // A run of such figures in the CSV list.
  RunSummary hostile = Summary("2026-01-01 08:00:00", 0, 0, static_cast<float>(inf), static_cast<float>(inf), nan,
                               static_cast<float>(inf));
  // The CSV of no runs is the heading alone, so cutting off its length leaves just this run's
  // line. Infinite valid over infinite typed characters is not a number, so accuracy is a dash
  // too.
  EXPECT_EQ(RunsCsv({hostile}).substr(RunsCsv({}).size()),
            "2026-01-01 08:00:00,文章练习,,0.0,—,—,—,0.00,—,—,—,—,—,—,—,—\r\n");
}

// A missing count is a dash, unlike a count of 0, and a count whose time is missing stands alone.
TEST(Progress, PausesWithTheirTime) {
  EXPECT_EQ(PausesText(std::nullopt, std::nullopt), "—");  // recorded before pauses were kept
  EXPECT_EQ(PausesText(0, 0.0), "0");
  EXPECT_EQ(PausesText(2, 13.46), "2（13.5 秒）");
  EXPECT_EQ(PausesText(1, std::nullopt), "1");
}

TEST(Progress, CsvIsUtf8WithPointsAndQuotedFields) {
  // The 90 seconds show as 1.5 minutes, and 3 valid of 4 typed characters as 75.0.
  RunSummary r = Summary("2026-01-01 08:00:00", 1, 90, 4, 3, 2.5, 12);
  r.material = "1jm.uuu,2zc.uuu";
  // With nothing typed, accuracy shows as 0.0 and not as a dash.
  RunSummary a = Summary("2026-01-02 08:00:00", 0, 30, 0, 0, 0, 0);
  a.material = "文稿 \"一\".txt";
  // Every figure of a run; "—" for those a run recorded before they were
  // kept has not.
  a.keysPerChar = 2.25;
  a.bestKeysPerChar = 1.5;
  a.keysPerSecond = 4.5;
  a.backspaces = 1;
  a.takenBack = 1;
  a.keyAccuracy = 63.888;
  a.wordRate = 50;
  a.pauses = 0;
  a.pauseSeconds = 0;
  EXPECT_EQ(
      RunsCsv({r, a}),
      "\xEF\xBB\xBF日期,类型,材料,分钟,平均速度,最高速度,正确率,每字按键,最少每字按键,击键,退格,回改,键准,"
      "打词率,暂停,暂停秒数\r\n"
      "2026-01-01 08:00:00,简码、词组练习,\"1jm.uuu,2zc.uuu\",1.5,2.5,12.0,75.0,0.00,—,—,—,—,—,—,—,—\r\n"
      "2026-01-02 08:00:00,文章练习,\"文稿 \"\"一\"\".txt\",0.5,0.0,0.0,0.0,2.25,1.50,4.50,1,1,63.9,50.0,0,0.0\r\n");
}

TEST(Progress, AnEmptyOverspendListSaysWhy) {
  struct Case {
    int kind;
    std::optional<double> bestKeysPerChar;
    const char* reason;
  };
  // The kind decides first: a drill gets its own reason even with a best figure of 2.0. For an
  // article, a missing figure means there was nothing to compare with.
  const Case cases[] = {
      {kDrillPractice, std::nullopt, "简码、词组练习不比较按键：这里只列文章练习中比码表最少按键多按的字词。"},
      {kDrillPractice, 2.0, "简码、词组练习不比较按键：这里只列文章练习中比码表最少按键多按的字词。"},
      {kArticlePractice, std::nullopt,
       "这次练习没有算出码表的最少按键（工作文件夹里没有码表、用的是示例码表，或没有打完一个字），无从比较。"},
      {kArticlePractice, 2.5, "这次练习没有比码表最少按键多按的字词。"},
  };
  for (const Case& c : cases) {
    RunSummary r = Summary("2026-01-01 08:00:00", c.kind, 60, 10, 10, 10, 10);
    r.bestKeysPerChar = c.bestKeysPerChar;
    EXPECT_EQ(EmptyOverspendsReason(r), c.reason) << c.kind << " " << c.bestKeysPerChar.has_value();
  }
}

TEST(Progress, SpeedSamplesReadBackAndStopAtDamage) {
  // The extra brackets keep the commas of the braced list from splitting the macro's arguments.
  EXPECT_EQ(ParseSpeedSamples("60.0,30.5,0.0"), (std::vector<float>{60, 30.5f, 0}));
  EXPECT_TRUE(ParseSpeedSamples("").empty());
  // Reading ends at the first part that is no number: 12.5 is kept, and the 3 after the damage is
  // dropped.
  EXPECT_EQ(ParseSpeedSamples("12.5,x,3"), (std::vector<float>{12.5f}));
}

}  // namespace
}  // namespace kt
