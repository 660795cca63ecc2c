// The practice figures and the panel texts they become.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <map>

#include "core/practice/practice_figures.h"

namespace kt {
namespace {

// Keeps the last text written to each field of each panel and counts the writes. A field that was
// not written reads as "", which lets the tests check that nothing was shown yet.
struct FakePanels : PanelSink {
  std::map<std::pair<Panel, int>, std::string> texts;
  int writes = 0;
  void SetPanelText(Panel p, int id, const std::string& t) override {
    texts[{p, id}] = t;
    ++writes;
  }
  std::string Stats(int id) const {
    auto it = texts.find({Panel::Stats, id});
    return it == texts.end() ? "" : it->second;
  }
  std::string Remain(int id) const {
    auto it = texts.find({Panel::Remain, id});
    return it == texts.end() ? "" : it->second;
  }
};

// A single-byte character counts half: 3 / 2 + 4 = 5.5 typed and 1 / 2 + 2 = 2.5 wrong, which
// leaves 3.0 valid. Ignoring errors lifts the valid count to 5.5 but leaves the scored one at 3.0.
TEST(PracticeFigures, CountsInHalves) {
  PracticeStats s;
  s.singleByteTyped = 3;
  s.doubleByteTyped = 4;
  s.singleByteErrors = 1;
  s.doubleByteErrors = 2;
  EXPECT_EQ(TypedChars(s), 5.5f);
  EXPECT_EQ(ValidChars(s), 3.0f);
  EXPECT_EQ(ScoredChars(s), 3.0f);
  EXPECT_EQ(ErrorChars(s), 2.5f);
  s.ignoreErrors = true;
  EXPECT_EQ(ValidChars(s), 5.5f);
  EXPECT_EQ(ScoredChars(s), 3.0f);
}

// With limit kind 1 the remainder counts down from the typed characters, not the valid ones: 100 -
// 99.5 leaves 0.5, and 100 typed stops the run although 99 are valid. A limit of 0 stops at once.
// Kinds 0 and 2 write no remainder.
TEST(PracticeFigures, RefreshCountsAndTheCountLimit) {
  struct Case {
    float typed, valid;
    int limitKind;
    float countLimit;
    const char* remain;
    bool stop;
  } cases[] = {
      {1.5f, 1.5f, 2, 0, "", false},   {99.5f, 99.0f, 1, 100, "0.5", false}, {100.0f, 99.0f, 1, 100, "0.0", true},
      {0.0f, 0.0f, 1, 0, "0.0", true}, {3.0f, 3.0f, 0, 100, "", false},
  };
  for (const auto& c : cases) {
    FakePanels panels;
    PracticeLimits limits{5, c.countLimit, c.limitKind};
    EXPECT_EQ(RefreshCounts(c.typed, c.valid, limits, panels), c.stop) << c.typed;
    EXPECT_EQ(panels.Stats(StatsId::Typed), FormatOneDecimal(c.typed));
    EXPECT_EQ(panels.Stats(StatsId::Valid), FormatOneDecimal(c.valid));
    EXPECT_EQ(panels.Remain(RemainId::Count), c.remain);
  }
}

TEST(PracticeFigures, SpeedsFollowTheTenSecondWindow) {
  // Valid counts per second: 3 at 1, 8 at 9, 20 at 10, 24 at 11.
  std::map<int, float> valid = {{1, 3}, {2, 3}, {3, 3}, {4, 3},   {5, 3},  {6, 3},
                                {7, 3}, {8, 3}, {9, 8}, {10, 20}, {11, 24}};
  PracticeStats s;
  FakePanels panels;
  // The samples go in second by second on one PracticeStats, since a later speed depends on the
  // count of ten seconds earlier.
  for (int e = 1; e <= 11; ++e) {
    s.elapsedSeconds = e;
    SampleSpeeds(s, valid[e], panels);
    if (e == 9) {
      EXPECT_EQ(panels.Stats(StatsId::Instant), "");  // nothing before the 10th second
      EXPECT_EQ(panels.Stats(StatsId::Top), "");
    }
    if (e == 10) {
      // 20 valid characters in the first ten seconds, times six, make 120 a minute.
      EXPECT_EQ(panels.Stats(StatsId::Instant), "120.0个/分");
      EXPECT_EQ(panels.Stats(StatsId::Top), "120.0个/分");
    }
  }
  // The window now runs from second 1 to 11: 24 - 3 = 21 characters, times six, is 126, which also
  // becomes the new top.
  EXPECT_EQ(panels.Stats(StatsId::Instant), "126.0个/分");
  EXPECT_EQ(panels.Stats(StatsId::Top), "126.0个/分");
  EXPECT_EQ(s.maxSpeed, 126.0f);
  // Eleven seconds are too few for an average, so its field is still unwritten.
  EXPECT_EQ(panels.Stats(StatsId::Average), "");
}

TEST(PracticeFigures, AverageFromTheThirtiethSecondAndNoNegativeSpeed) {
  PracticeStats s;
  FakePanels panels;
  for (int e = 1; e <= 30; ++e) {
    s.elapsedSeconds = e;
    // 30 valid characters up to second 20, then corrections take 10 back.
    SampleSpeeds(s, e <= 20 ? static_cast<float>(e * 1.5) : 20.0f, panels);
    if (e == 29) {
      EXPECT_EQ(panels.Stats(StatsId::Average), "");
    }
  }
  // Ten seconds earlier the count was 30 and now it is 20. The difference of -10 is shown as zero.
  EXPECT_EQ(panels.Stats(StatsId::Instant), "0.0个/分");
  // The average covers the whole time: 20 characters in 30 seconds are 40 a minute.
  EXPECT_EQ(panels.Stats(StatsId::Average), "40.0个/分");
}

TEST(PracticeFigures, TieWithTheTopRewritesIt) {
  PracticeStats s;
  s.elapsedSeconds = 10;
  // Ten characters in ten seconds make 60 a minute, equal to this top. The panel is fresh, so the
  // text appears just when a tie is written as well as a new record.
  s.maxSpeed = 60;
  FakePanels panels;
  SampleSpeeds(s, 10, panels);
  EXPECT_EQ(panels.Stats(StatsId::Top), "60.0个/分");
}

TEST(PracticeFigures, ResetTextsAndKeystrokes) {
  FakePanels panels;
  ResetStatsPanel(panels);
  EXPECT_EQ(panels.Stats(StatsId::Valid), "0.0个");
  EXPECT_EQ(panels.Stats(StatsId::Typed), "0.0个");
  EXPECT_EQ(panels.Stats(StatsId::Elapsed), "0分0秒");
  EXPECT_EQ(panels.Stats(StatsId::Average), "0.0个/分");
  EXPECT_EQ(panels.Stats(StatsId::Instant), "0.0个/分");
  EXPECT_EQ(panels.Stats(StatsId::Top), "0.0个/分");
  EXPECT_EQ(panels.Stats(StatsId::Keystrokes), "0个");
  EXPECT_EQ(panels.Stats(StatsId::KeysPerSecond), "0.0个/秒");
  // Eight fields, each written once. A further write, to either panel, would raise the count.
  EXPECT_EQ(panels.writes, 8);  // RemainPanel is left alone
  PracticeStats s;
  s.keystrokes = 42;
  ShowKeystrokes(s, panels);
  // The running count is written without the unit that the reset text carries.
  EXPECT_EQ(panels.Stats(StatsId::Keystrokes), "42");
}

TEST(PracticeFigures, OneDecimalIgnoresTheLocale) {
  // Copied at once, because the returned text may be overwritten by the next setlocale call.
  std::string saved = std::setlocale(LC_ALL, nullptr);
  // scripts/setup generates the German locale, whose decimal mark is a comma.
  for (const char* locale : {"C", "de_DE.UTF-8"}) {
    ASSERT_NE(std::setlocale(LC_ALL, locale), nullptr) << locale << " is not generated on this machine";
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%.1f", 1.5);
    // Proves that the locale is really in force. Otherwise the checks below would pass without
    // having met a decimal comma.
    EXPECT_EQ(std::string(buffer), std::string(locale) == "C" ? "1.5" : "1,5");
    EXPECT_EQ(FormatOneDecimal(1.5), "1.5");
    EXPECT_EQ(FormatOneDecimal(-5), "-5.0");
  }
  // Restored for the tests that run later in the same process.
  std::setlocale(LC_ALL, saved.c_str());
}

}  // namespace
}  // namespace kt
