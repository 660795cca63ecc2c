#include "core/practice/typing_times.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kt {
namespace {

// One step of a run: a key-down, or a commit checked, or characters taken
// back, at ms on the run's clock.
struct Step {
  enum Kind { Key, Commit, TakeBack } kind;
  std::int64_t ms = 0;
  char32_t key = 0;
  std::vector<std::string> chars;  // a commit's characters
  int takenBack = 0;
};

Step K(std::int64_t ms, char32_t key) { return {Step::Key, ms, key, {}, 0}; }
Step C(std::int64_t ms, std::vector<std::string> chars) { return {Step::Commit, ms, 0, std::move(chars), 0}; }
Step B(int n) { return {Step::TakeBack, 0, 0, {}, n}; }

TypingTimes Play(const std::vector<Step>& steps, bool inputMethod) {
  TypingTimes t;
  for (const Step& s : steps) {
    if (s.kind == Step::Key) t.KeyDown(s.ms, s.key);
    if (s.kind == Step::TakeBack) t.TakenBack(s.takenBack);
    if (s.kind != Step::Commit) continue;
    t.Checked(s.ms, s.chars[0], static_cast<int>(s.chars.size()), inputMethod);
    for (std::size_t i = 1; i < s.chars.size(); ++i) t.CheckedMore(s.chars[i]);
  }
  return t;
}

// Worked by hand. Through an input method: 中国 as a word, 人, 民们 as a
// word, both taken back with two Backspaces, 们 again, a pause of 6.4 s, 人,
// 民. 18 key-downs; 6 characters stand typed at the end.
const std::vector<Step> kInputMethodRun = {
    K(0, 'a'),     K(100, 'b'),  K(200, ' '),     C(210, {"中", "国"}),   // the first: no time
    K(400, 'c'),   K(500, 'd'),  K(600, ' '),     C(610, {"人"}),         // 400 ms
    K(800, 'e'),   K(900, 'f'),  K(1000, ' '),    C(1010, {"民", "们"}),  // 400 ms shared: 200 each
    K(1200, '\b'), B(1),         K(1300, '\b'),   B(1),                   //
    K(1500, 'g'),  K(1600, 'h'), K(1700, ' '),    C(1710, {"们"}),        // 700 ms
    K(8000, 'i'),  K(8100, ' '), C(8110, {"人"}),                         // 6 400 ms: a pause
    K(8300, 'j'),  K(8400, ' '), C(8410, {"民"}),                         // 300 ms
};

TEST(TypingTimesTest, TheFiguresOfAHandWorkedRun) {
  const TypingTimes t = Play(kInputMethodRun, true);
  const TypingFigures f = t.Figures(9, 6, 2.5);
  EXPECT_DOUBLE_EQ(*f.keysPerSecond, 18.0 / 9);  // 击键
  EXPECT_DOUBLE_EQ(*f.keysPerChar, 3.0);         // 码长
  EXPECT_DOUBLE_EQ(*f.fewestKeysPerChar, 2.5);   // 理论码长
  EXPECT_EQ(f.backspaces, 2);                    // 退格
  EXPECT_EQ(f.takenBack, 2);                     // 回改
  // 键准: (18 - 2 - 2 × 3) / 18.
  EXPECT_DOUBLE_EQ(*f.keyAccuracy, 100.0 * 10 / 18);
  // 打词率: 4 of the 8 characters that arrived came in words.
  EXPECT_DOUBLE_EQ(*f.wordRate, 50.0);
  EXPECT_EQ(f.pauses, 1);
  EXPECT_DOUBLE_EQ(f.pauseSeconds, 6.4);
}

TEST(TypingTimesTest, CharacterTimesShareACommitAndLeaveOutTheFirstAndThePauses) {
  const std::vector<ItemTime> items = Play(kInputMethodRun, true).ItemTimes();
  // 中 and 国 have no time (the run's first commit), nor the 人 after the
  // pause. Slowest first: 们 (200 and 700), 人 (400), 民 (200 and 300).
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].text, "们");
  EXPECT_EQ(items[0].count, 2);
  EXPECT_EQ(items[0].medianMs, 450);
  EXPECT_EQ(items[1].text, "人");
  EXPECT_EQ(items[1].count, 1);
  EXPECT_EQ(items[1].medianMs, 400);
  EXPECT_EQ(items[2].text, "民");
  EXPECT_EQ(items[2].count, 2);
  EXPECT_EQ(items[2].medianMs, 250);
}

TEST(TypingTimesTest, KeyTimesAreTheGapsBeforeEachKey) {
  TypingTimes t = Play(kInputMethodRun, true);
  t.KeyMissed('c');
  t.KeyMissed('c');
  struct Want {
    char32_t key;
    int count;
    std::int64_t medianMs;
    int misses;
  };
  // a is the run's first key-down and i follows a pause: no time.
  const std::vector<Want> wants = {
      {'\b', 2, 150, 0}, {' ', 6, 100, 0}, {'a', 1, -1, 0},  {'b', 1, 100, 0}, {'c', 1, 200, 2}, {'d', 1, 100, 0},
      {'e', 1, 200, 0},  {'f', 1, 100, 0}, {'g', 1, 200, 0}, {'h', 1, 100, 0}, {'i', 1, -1, 0},  {'j', 1, 200, 0},
  };
  const std::vector<KeyTime> keys = t.KeyTimes();
  ASSERT_EQ(keys.size(), wants.size());
  for (std::size_t i = 0; i < wants.size(); ++i) {
    SCOPED_TRACE(static_cast<int>(wants[i].key));
    EXPECT_EQ(keys[i].key, wants[i].key);
    EXPECT_EQ(keys[i].count, wants[i].count);
    EXPECT_EQ(keys[i].medianMs, wants[i].medianMs);
    EXPECT_EQ(keys[i].misses, wants[i].misses);
  }
}

// A key an input method took reaches the run after keys pressed after it,
// with the time it was pressed: the times before keys go by when they were
// pressed.
TEST(TypingTimesTest, KeyTimesGoByWhenTheKeysWerePressed) {
  TypingTimes t;
  t.KeyDown(0, 'a');
  t.KeyDown(300, 'c');
  t.KeyDown(100, 'b');  // came last, pressed second
  const std::vector<KeyTime> keys = t.KeyTimes();
  ASSERT_EQ(keys.size(), 3u);
  EXPECT_EQ(keys[1].key, U'b');
  EXPECT_EQ(keys[1].medianMs, 100);
  EXPECT_EQ(keys[2].key, U'c');
  EXPECT_EQ(keys[2].medianMs, 200);
}

TEST(TypingTimesTest, FiguresWithoutWhatTheyAreMadeOf) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
    bool inputMethod;
    double seconds, chars, fewest;
    bool keysPerSecond, keysPerChar, fewestShown, keyAccuracy, wordRate;
    double accuracy;
  };
  const std::vector<Case> cases = {
      {"nothing typed", {}, true, 0, 0, -1, false, false, false, false, false, 0},
      // Code entry: no word rate however the characters came.
      {"code entry",
       {K(0, 'a'), C(10, {"工"}), K(300, 'b'), C(310, {"了"})},
       false,
       1,
       2,
       1,
       true,
       true,
       true,
       true,
       false,
       100},
      // More taken back than typed: 键准 stops at 0.
      {"all taken back",
       {K(0, 'a'), C(10, {"工"}), K(100, '\b'), B(1), K(200, '\b'), B(1), K(300, '\b'), B(1)},
       false,
       1,
       1,
       -1,
       true,
       true,
       false,
       true,
       false,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TypingFigures f = Play(c.steps, c.inputMethod).Figures(c.seconds, c.chars, c.fewest);
    EXPECT_EQ(f.keysPerSecond.has_value(), c.keysPerSecond);
    EXPECT_EQ(f.keysPerChar.has_value(), c.keysPerChar);
    EXPECT_EQ(f.fewestKeysPerChar.has_value(), c.fewestShown);
    EXPECT_EQ(f.keyAccuracy.has_value(), c.keyAccuracy);
    EXPECT_EQ(f.wordRate.has_value(), c.wordRate);
    if (f.keyAccuracy) {
      EXPECT_DOUBLE_EQ(*f.keyAccuracy, c.accuracy);
    }
  }
}

TEST(TypingTimesTest, ANewRunForgetsTheLast) {
  TypingTimes t = Play(kInputMethodRun, true);
  t.Begin();
  EXPECT_TRUE(t.ItemTimes().empty());
  EXPECT_TRUE(t.KeyTimes().empty());
  const TypingFigures f = t.Figures(1, 1, -1);
  EXPECT_EQ(f.backspaces, 0);
  EXPECT_EQ(f.takenBack, 0);
  EXPECT_EQ(f.pauses, 0);
  EXPECT_FALSE(f.wordRate.has_value());
  // The first commit of the new run has no time again.
  t.Checked(100000, "中");
  EXPECT_TRUE(t.ItemTimes().empty());
}

TEST(TypingTimesTest, TheTypedSequenceMarksWhatWasTakenBack) {
  const std::vector<TypedTime> typed = Play(kInputMethodRun, true).TypedTimes();
  struct Want {
    const char* text;
    std::int32_t ms;
    bool takenBack;
  };
  const std::vector<Want> wants = {
      {"中", -1, false}, {"国", -1, false},  {"人", 400, false}, {"民", 200, true},
      {"们", 200, true}, {"们", 700, false}, {"人", -1, false},  {"民", 300, false},
  };
  ASSERT_EQ(typed.size(), wants.size());
  for (std::size_t i = 0; i < wants.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(typed[i].text, wants[i].text);
    EXPECT_EQ(typed[i].ms, wants[i].ms);
    EXPECT_EQ(typed[i].takenBack, wants[i].takenBack);
  }
}

}  // namespace
}  // namespace kt
