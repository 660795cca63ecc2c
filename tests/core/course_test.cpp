// The course of 学码: the memory model's values, the grades, the target
// times, when an item is learnt, what the schedule asks and in which order,
// the course day, and the course built from a table and merged on re-import.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "core/course/course_day.h"
#include "core/course/course_material.h"
#include "core/course/course_schedule.h"
#include "core/text/gbk.h"

using namespace kt;

namespace {

CodeEntry Entry(const std::string& code, const std::string& utf8Text) { return {code, gbk::FromUtf8(utf8Text)}; }

// A course of n one-letter items: "a".."z" codes, texts from a list.
Course MakeCourse(std::size_t n) {
  static const char* const kTexts[] = {"的", "一", "是", "不", "了", "在", "人", "有", "我", "他",
                                       "这", "中", "大", "来", "上", "国", "个", "到", "说", "们"};
  Course c;
  for (std::size_t i = 0; i < n; ++i) {
    c.entries.push_back(Entry(std::string(1, static_cast<char>('a' + i % 26)), kTexts[i % 20]));
    c.itemIds.push_back(static_cast<std::int64_t>(i + 1));
  }
  c.states.resize(n);
  c.retired.assign(n, false);
  return c;
}

}  // namespace

// Values computed by hand from the published formulas and default weights.
TEST(FsrsTest, StabilityDifficultyAndIntervalAfterSequencesOfGrades) {
  struct Case {
    const char* name;
    std::vector<std::pair<Grade, int>> grades;  // grade, days after the review before
    double stability, difficulty;
    int interval;
  };
  const Case cases[] = {
      {"Good", {{Grade::Good, 0}}, 2.3065, 2.118104, 2},
      {"Easy", {{Grade::Easy, 0}}, 8.2956, 1.0, 8},
      {"Again", {{Grade::Again, 0}}, 0.212, 6.4133, 1},
      {"Good, Good 2 days on", {{Grade::Good, 0}, {Grade::Good, 2}}, 10.964332, 2.111214, 11},
      {"Good, Again 3 days on", {{Grade::Good, 0}, {Grade::Again, 3}}, 0.636851, 7.394503, 1},
      {"Good, Hard the same day", {{Grade::Good, 0}, {Grade::Hard, 0}}, 1.333379, 4.752858, 1},
      {"Good, Good, Easy", {{Grade::Good, 0}, {Grade::Good, 2}, {Grade::Easy, 5}}, 46.865763, 1.0, 47},
      {"Easy, Hard 8 days on", {{Grade::Easy, 0}, {Grade::Hard, 8}}, 26.704183, 4.010609, 27},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FsrsMemory m = FirstMemory(c.grades.front().first);
    for (std::size_t i = 1; i < c.grades.size(); ++i) m = NextMemory(m, c.grades[i].first, c.grades[i].second);
    EXPECT_NEAR(m.stability, c.stability, 1e-5);
    EXPECT_NEAR(m.difficulty, c.difficulty, 1e-5);
    EXPECT_EQ(IntervalDays(m.stability), c.interval);
  }
  // Recall is 90 % after S days, and the interval at 90 % is S.
  EXPECT_NEAR(Retrievability(5.0, 5.0), 0.9, 1e-9);
  EXPECT_NEAR(Retrievability(2.3065, 2), 0.909493, 1e-6);
  EXPECT_EQ(IntervalDays(30.4), 30);
  EXPECT_EQ(IntervalDays(0.001), 1);
}

TEST(CourseGradeTest, FirstAnswerOfADayIsGradedByRightnessShownCodeAndTime) {
  const int target = 1000;
  struct Case {
    bool right, shown;
    std::optional<int> ms;
    Grade grade;
  };
  const Case cases[] = {
      {false, false, 500, Grade::Again},        {true, true, 500, Grade::Again}, {true, false, 1001, Grade::Hard},
      {true, false, 1000, Grade::Good},         {true, false, 601, Grade::Good}, {true, false, 600, Grade::Easy},
      {true, false, std::nullopt, Grade::Good},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GradeOf(c.right, c.shown, c.ms, target), c.grade) << c.right << c.shown << c.ms.value_or(-1);
}

TEST(CourseTargetTest, LongerCodesAreAllowedMoreTimeAndFasterTargetsLess) {
  EXPECT_EQ(TargetMs(40, 1), 1200);  // 1500 * (0.6 + 2 * 0.1)
  EXPECT_EQ(TargetMs(40, 2), 1350);
  EXPECT_EQ(TargetMs(40, 3), 1500);
  EXPECT_EQ(TargetMs(40, 4), 1500);  // a full code at the target speed
  EXPECT_LT(TargetMs(40, 1), TargetMs(40, 4));
  EXPECT_EQ(TargetMs(80, 4), 750);
  EXPECT_GT(TargetMs(0, 4), 0);  // a speed of 0 is taken as 1
}

TEST(CourseLearntTest, ConfidenceAndNineOfTheLastTenRight) {
  struct Case {
    float averageMs;
    std::uint16_t recent;
    bool learnt;
  };
  const Case cases[] = {
      {900, 0x3FF, true},    // fast, all right
      {1000, 0x3FE, true},   // at the target, 9 of 10
      {1001, 0x3FF, false},  // just slower than the target
      {900, 0x3FC, false},   // 8 of 10
      {900, 0x1FF, true},    // 9 right, the tenth answer not given yet
      {900, 0xFF, false},    // 8 answers only
      {0, 0x3FF, false},     // no time yet
      {900, 0x7FE, true},    // bits past the tenth are not counted
  };
  for (const Case& c : cases) {
    CourseItemState s;
    s.averageMs = c.averageMs;
    s.recent = c.recent & 0x3FF;
    EXPECT_EQ(IsLearnt(s, 1000), c.learnt) << c.averageMs << " " << std::hex << c.recent;
  }
  CourseItemState s;
  s.averageMs = 500;
  EXPECT_DOUBLE_EQ(Confidence(s, 1000), 2.0);
}

class CourseScheduleTest : public ::testing::Test {
 protected:
  // Answers the next item right in ms; returns it.
  std::uint32_t AnswerNext(CourseSchedule& s, bool right = true, std::optional<int> ms = 500) {
    const std::uint32_t item = s.Next();
    s.Answer(item, right, ms);
    return item;
  }
};

TEST_F(CourseScheduleTest, NewItemsComeByRankEightAtOnceUntilOneIsLearnt) {
  Course c = MakeCourse(20);
  CourseSchedule s(c, 100, kDefaultTargetSpeed);
  std::set<std::uint32_t> asked;
  // Slow answers: nothing is learnt, so nothing past the first eight comes.
  for (int i = 0; i < 60; ++i) asked.insert(AnswerNext(s, true, 5000));
  EXPECT_EQ(asked, (std::set<std::uint32_t>{0, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(s.Counts().learning, 8u);
  // Fast right answers learn them, and each learnt one lets a new one in.
  for (int i = 0; i < 400 && !asked.contains(8); ++i) asked.insert(AnswerNext(s, true, 300));
  EXPECT_TRUE(asked.contains(8));
  EXPECT_LE(s.Counts().learning, 8u);
  EXPECT_GE(s.Counts().learnt, 1u);
}

// A beginner at the default target: each new item read off the page twice
// (4 s each), its first recall slow (2.5 s), then answers of 1.1 s, one in
// ten wrong. A ninth item comes in well within ten minutes.
TEST_F(CourseScheduleTest, ABeginnerUnlocksANewItemWithinTenMinutes) {
  Course c = MakeCourse(20);
  CourseSchedule s(c, 100, kDefaultTargetSpeed);
  std::map<std::uint32_t, int> answered;
  int elapsedMs = 0, n = 0;
  while (elapsedMs < 600'000) {
    const std::uint32_t item = s.Next();
    if (item == 8) break;
    const int k = answered[item]++;
    const int ms = s.CodeShown(item) ? 4000 : k == 2 ? 2500 : 1100;
    elapsedMs += ms;
    s.Answer(item, ++n % 10 != 0, ms);
  }
  EXPECT_LT(elapsedMs, 600'000) << elapsedMs;
}

TEST_F(CourseScheduleTest, NeverTwiceInARowAndAWrongAnswerComesBackWithinThree) {
  Course c = MakeCourse(20);
  CourseSchedule s(c, 100, kDefaultTargetSpeed);
  std::uint32_t last = CourseSchedule::kNone;
  for (int i = 0; i < 30; ++i) {
    const std::uint32_t item = AnswerNext(s, true, 900);
    EXPECT_NE(item, last);
    last = item;
  }
  const std::uint32_t missed = s.Next();
  s.Answer(missed, false, 900);
  bool back = false;
  for (int i = 0; i < 3 && !back; ++i) back = AnswerNext(s, true, 900) == missed;
  EXPECT_TRUE(back);
}

TEST_F(CourseScheduleTest, CodeIsShownUntilAnsweredRightTwice) {
  Course c = MakeCourse(3);
  CourseSchedule s(c, 100, kDefaultTargetSpeed);
  EXPECT_TRUE(s.CodeShown(0));
  s.Answer(0, true, 500);
  s.Answer(0, false, 500);
  EXPECT_TRUE(s.CodeShown(0));
  s.Answer(0, true, 500);
  EXPECT_FALSE(s.CodeShown(0));
}

TEST_F(CourseScheduleTest, DueReviewsComeFirstMostOverdueFirstThenLearning) {
  Course c = MakeCourse(12);
  for (std::uint32_t i : {3u, 5u, 7u}) {
    c.states[i].stage = CourseStage::Review;
    c.states[i].memory = FirstMemory(Grade::Good);
    c.states[i].lastReviewDay = 90;
  }
  c.states[3].dueDay = 99;
  c.states[5].dueDay = 95;   // most overdue
  c.states[7].dueDay = 101;  // not yet due
  CourseSchedule s(c, 100, kDefaultTargetSpeed);
  EXPECT_EQ(s.Counts().dueToday, 2u);
  EXPECT_EQ(AnswerNext(s, true, 500), 5u);
  EXPECT_EQ(AnswerNext(s, true, 500), 3u);
  EXPECT_EQ(AnswerNext(s, true, 500), 0u);  // then the learning set, from rank 0
  // Graded once today, spaced by the memory; not asked again today.
  EXPECT_EQ(c.states[5].gradedDay, 100);
  EXPECT_GT(c.states[5].dueDay, 100);
  EXPECT_EQ(s.Counts().reviewedToday, 2u);
  EXPECT_EQ(s.Counts().dueToday, 0u);
}

TEST_F(CourseScheduleTest, AWrongReviewLapsesIntoLearningAndIsSpacedAgainWhenLearnt) {
  Course c = MakeCourse(2);
  c.states[0].stage = CourseStage::Review;
  c.states[0].memory = FirstMemory(Grade::Good);
  c.states[0].lastReviewDay = 97;
  c.states[0].dueDay = 99;
  c.states[0].shownRight = 2;
  c.states[0].learntDay = 97;
  CourseSchedule s(c, 100, kDefaultTargetSpeed);
  EXPECT_EQ(s.Next(), 0u);
  s.Answer(0, false, 500);
  EXPECT_EQ(c.states[0].stage, CourseStage::Learning);
  EXPECT_NEAR(c.states[0].memory.stability, NextMemory(FirstMemory(Grade::Good), Grade::Again, 3).stability, 1e-9);
  for (int i = 0; i < 10; ++i) s.Answer(0, true, 500);
  EXPECT_EQ(c.states[0].stage, CourseStage::Review);
  EXPECT_GE(c.states[0].dueDay, 101);
  EXPECT_EQ(c.states[0].learntDay, 97);  // first learnt then
}

TEST_F(CourseScheduleTest, AllLearntLeavesOnlyReviews) {
  Course c = MakeCourse(3);
  for (std::uint32_t i = 0; i < 3; ++i) {
    c.states[i].stage = CourseStage::Review;
    c.states[i].memory = FirstMemory(Grade::Good);
    c.states[i].lastReviewDay = 99;
    c.states[i].dueDay = 101 + static_cast<int>(i);
  }
  CourseSchedule s(c, 100, kDefaultTargetSpeed);
  EXPECT_TRUE(s.AllLearnt());
  EXPECT_EQ(s.Next(), 0u);  // the one nearest its day
  EXPECT_EQ(s.Next(), 1u);
}

TEST_F(CourseScheduleTest, RetiredItemsAreNeverAskedAndAnEmptyCourseAsksNothing) {
  Course c = MakeCourse(3);
  c.retired = {true, false, true};
  CourseSchedule s(c, 100, kDefaultTargetSpeed);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(AnswerNext(s), 1u);  // the only one left, asked again
  Course empty;
  CourseSchedule none(empty, 100, kDefaultTargetSpeed);
  EXPECT_EQ(none.Next(), CourseSchedule::kNone);
}

TEST_F(CourseScheduleTest, SpeedIsAMovingAverageOfRightTimedAnswersUnderTwelveSeconds) {
  Course c = MakeCourse(1);
  CourseSchedule s(c, 100, kDefaultTargetSpeed);
  s.Answer(0, true, 5000);  // read off the page, the code shown: not a speed
  s.Answer(0, true, 4000);
  EXPECT_FALSE(s.CodeShown(0));
  EXPECT_EQ(c.states[0].averageMs, 0.0f);
  s.Answer(0, true, std::nullopt);  // the run's first answer: not timed
  EXPECT_EQ(c.states[0].averageMs, 0.0f);
  s.Answer(0, true, 1000);
  EXPECT_FLOAT_EQ(c.states[0].averageMs, 1000.0f);
  s.Answer(0, true, 2000);
  EXPECT_FLOAT_EQ(c.states[0].averageMs, 1100.0f);
  s.Answer(0, false, 100);   // wrong: not a speed
  s.Answer(0, true, 12001);  // too slow to count
  EXPECT_FLOAT_EQ(c.states[0].averageMs, 1100.0f);
  EXPECT_EQ(c.states[0].recentCount, 7);
  EXPECT_EQ(c.states[0].recent & 0x7F, 0b1111101);
}

TEST(CourseDayTest, TheDayRollsOverAtFourAndAClockSetBackNeverGoesBack) {
  std::tm t{};
  t.tm_year = 2026 - 1900;
  t.tm_mon = 11;
  t.tm_mday = 15;
  t.tm_hour = 4;
  const int day = CourseDayOf(t);
  EXPECT_EQ(day, 20802);  // 2026-12-15
  t.tm_hour = 3;
  t.tm_min = 59;
  EXPECT_EQ(CourseDayOf(t), day - 1);
  t.tm_mday = 1;
  t.tm_mon = 0;
  t.tm_hour = 2;
  EXPECT_EQ(CourseDayOf(t), 20453);  // 2025-12-31: before four on New Year's Day
  EXPECT_EQ(CourseToday(95, 100), 100);
  EXPECT_EQ(CourseToday(101, 100), 101);
}

TEST(CourseScheduleClockTest, AClockSetBackMakesNoIntervalNegativeAndNoDueDateEarlier) {
  Course c = MakeCourse(1);
  c.states[0].stage = CourseStage::Review;
  c.states[0].memory = FirstMemory(Grade::Good);
  c.states[0].lastReviewDay = 100;
  c.states[0].gradedDay = 99;
  c.states[0].dueDay = 102;
  // The clock says day 97, but the course was last practised on day 100.
  CourseSchedule s(c, CourseToday(97, 100), kDefaultTargetSpeed);
  EXPECT_EQ(s.Next(), 0u);  // asked early, nothing else being left: practice, not graded
  s.Answer(0, false, 500);
  EXPECT_EQ(c.states[0].lastReviewDay, 100);
  EXPECT_EQ(c.states[0].dueDay, 102);  // not a day earlier than it was
  EXPECT_EQ(c.states[0].memory, FirstMemory(Grade::Good));
  EXPECT_EQ(c.states[0].stage, CourseStage::Review);
}

TEST(CourseScheduleClockTest, ANewDayComingWhileOpenBringsItsReviews) {
  Course c = MakeCourse(3);
  c.states[2].stage = CourseStage::Review;
  c.states[2].memory = FirstMemory(Grade::Good);
  c.states[2].lastReviewDay = 99;
  c.states[2].dueDay = 101;
  CourseSchedule s(c, 100, kDefaultTargetSpeed);
  EXPECT_EQ(s.Counts().dueToday, 0u);
  s.AdvanceTo(99);  // earlier: ignored
  EXPECT_EQ(s.today(), 100);
  s.AdvanceTo(101);
  EXPECT_EQ(s.Counts().dueToday, 1u);
  EXPECT_EQ(s.Next(), 2u);
}

TEST(CourseMaterialTest, RankedByFrequencyWithTheShortestCodeOfEachText) {
  SourceTable source;
  source.entries = {{"wqvb", "你", 50},   {"q", "你", 10},   {"ggll", "一", 900}, {"g", "一", 800},
                    {"wqvb", "你好", -1}, {"rrrr", "白", 1}, {"jjjj", "是", 400}};
  ImportedTables tables = ClassifyEntries(source);
  Course c = BuildCourse(source, tables, "五笔", "/t/wubi.db");
  ASSERT_EQ(c.entries.size(), 5u);
  const std::vector<std::string> texts = {"一", "是", "你", "白", "你好"};
  const std::vector<std::string> codes = {"g", "jjjj", "q", "rrrr", "wqvb"};
  for (std::size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(gbk::ToUtf8(c.entries[i].text), texts[i]) << i;
    EXPECT_EQ(c.entries[i].code, codes[i]) << i;
  }
  EXPECT_EQ(c.name, "五笔");
  EXPECT_EQ(c.states.size(), 5u);

  // Without frequencies the table's own order stands; a table of phrases
  // only and an empty one make courses too.
  SourceTable plain;
  plain.entries = {{"ab", "白天"}, {"cd", "是的"}, {"aa", "白天"}};
  Course phrases = BuildCourse(plain, ClassifyEntries(plain), "p", "p");
  ASSERT_EQ(phrases.entries.size(), 2u);
  EXPECT_EQ(gbk::ToUtf8(phrases.entries[0].text), "白天");
  EXPECT_EQ(phrases.entries[0].code, "aa");  // equal length: the first in code order
  SourceTable none;
  EXPECT_TRUE(BuildCourse(none, ClassifyEntries(none), "e", "e").entries.empty());
}

TEST(CourseMaterialTest, ReImportKeepsProgressWhereTheCodeIsUnchanged) {
  Course stored = MakeCourse(4);  // 的 a, 一 b, 是 c, 不 d
  stored.id = 7;
  for (std::size_t i = 0; i < 4; ++i) stored.states[i].averageMs = 100.0f * static_cast<float>(i + 1);
  Course built;
  built.entries = {Entry("c", "是"), Entry("x", "一"), Entry("a", "的"), Entry("e", "新")};
  built.itemIds = {1, 2, 3, 4};
  built.states.resize(4);
  built.retired.assign(4, false);
  Course merged = MergeCourse(built, stored);
  EXPECT_EQ(merged.id, 7);
  ASSERT_EQ(merged.entries.size(), 6u);  // four in the table, two that left it
  // 是 c and 的 a keep their ids and progress; 一 with a new code and 新 start anew.
  EXPECT_EQ(merged.itemIds[0], 3);
  EXPECT_EQ(merged.states[0].averageMs, 300.0f);
  EXPECT_EQ(merged.itemIds[2], 1);
  EXPECT_EQ(merged.states[2].averageMs, 100.0f);
  EXPECT_EQ(merged.states[1], CourseItemState{});
  EXPECT_EQ(merged.states[3], CourseItemState{});
  EXPECT_NE(merged.itemIds[1], 2);  // 一 b's id stays with the retired 一 b
  std::set<std::int64_t> ids(merged.itemIds.begin(), merged.itemIds.end());
  EXPECT_EQ(ids.size(), merged.itemIds.size());
  // The items that left: kept with their progress, retired.
  EXPECT_EQ(merged.retired, (std::vector<bool>{false, false, false, false, true, true}));
  EXPECT_EQ(merged.states[4].averageMs, 200.0f);
  EXPECT_EQ(merged.entries[5].code, "d");
}
