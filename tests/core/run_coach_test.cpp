// The coach of a run: the hint at the caret, where the keys of a run go, and
// the figures of a stop, over the manuscript 山水人猫 and small made-up tables
// in which 山水 costs 4 keys, 人 2 (a one-letter code and a space) and 猫 has
// no code.
#include <gtest/gtest.h>

#include "core/coach/run_coach.h"
#include "core/text/gbk.h"

namespace kt {
namespace {

std::shared_ptr<const CoachKeying> Keying(CodeEntryArray entries) {
  return std::make_shared<const CoachKeying>(entries, ShareText(gbk::FromUtf8("山水人猫")));
}

CodeEntryArray Tables() {
  return {{"a", gbk::FromUtf8("人")},
          {"abcd", gbk::FromUtf8("山")},
          {"efgh", gbk::FromUtf8("水")},
          {"ijkl", gbk::FromUtf8("山水")}};
}

TEST(RunCoach, HintAtTheCaret) {
  RunCoach coach;
  EXPECT_EQ(coach.HintAt(0), "编码提示：正在计算……");
  coach.SetKeying(Keying({}));
  EXPECT_EQ(coach.HintAt(0), "编码提示：工作文件夹里没有码表");
  coach.SetKeying(Keying(Tables()));
  const struct {
    std::size_t pos;
    const char* hint;
  } cases[] = {
      {0, "下一词：山水 ijkl"}, {2, "下一字：水 efgh"},      {4, "下一字：人 a"},
      {6, "下一字：猫 无编码"}, {8, "编码提示：本遍已打完"},
  };
  for (const auto& c : cases) EXPECT_EQ(coach.HintAt(c.pos), c.hint) << c.pos;
}

// Keys go to the character they typed; the keys of a character taken back go
// to the one typed in its place.
TEST(RunCoach, KeysOfTakenBackCharactersGoToWhatReplacesThem) {
  RunCoach coach;
  coach.SetKeying(Keying(Tables()));
  auto keys = [&](int n) {
    for (int i = 0; i < n; ++i) coach.KeyCounted();
  };
  keys(5);
  coach.TypedTextChanged(0, 2);  // 山: 5 keys
  keys(3);
  coach.TypedTextChanged(2, 4);  // 水: 3 keys
  keys(1);                       // Backspace
  coach.TypedTextChanged(4, 2);
  keys(4);
  coach.TypedTextChanged(2, 4);  // 水 again: its 3 keys, the Backspace and 4 more
  const RunCoaching& run = coach.RunStopped(13, 2, 4);
  ASSERT_EQ(run.overspends.size(), 1u);
  EXPECT_EQ(run.overspends[0].keysSpent, 13);
  EXPECT_EQ(run.overspends[0].keysBest, 4);
  EXPECT_EQ(run.overspendLines, std::vector<std::string>{"山水 ijkl：13 键，最少 4 键"});
}

TEST(RunCoach, TheFiguresOfAStop) {
  const struct {
    const char* name;
    bool tables;
    bool passCompleted;
    double typedChars;
    std::size_t typedBytes;
    std::optional<double> best;
    const char* line;
  } cases[] = {
      // 山水人: 4 + 2 keys for 3 characters.
      {"part of the text", true, false, 3, 6, 2.0, "本次每字按键 4.00，按码表最少每字 2.00 键"},
      // The whole text: 山水 4, 人 2, 猫 5 (no code), 11 keys for 4 characters.
      {"a completed pass", true, true, 3, 0, 11 / 4.0, "本次每字按键 4.00，按码表最少每字 2.75 键"},
      {"nothing typed", true, false, 0, 0, std::nullopt, ""},
      {"no tables", false, false, 3, 6, std::nullopt, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RunCoach coach;
    coach.SetKeying(Keying(c.tables ? Tables() : CodeEntryArray()));
    if (c.passCompleted) coach.PassCompleted();
    const RunCoaching& run = coach.RunStopped(12, c.typedChars, c.typedBytes);
    EXPECT_EQ(run.bestKeysPerChar, c.best);
    EXPECT_EQ(run.afterRunLine, c.line);
    // Kept for the status line until the restart.
    EXPECT_EQ(coach.lastRun().afterRunLine, c.line);
    coach.Restart();
    EXPECT_EQ(coach.lastRun().afterRunLine, "");
  }
}

}  // namespace
}  // namespace kt

namespace kt {
namespace {

// A space of the manuscript would show as nothing in the lists of a run's
// entries: it is named.
TEST(RunCoach, ASpaceIsNamed) {
  const struct {
    const char* gbk;
    const char* shown;
  } cases[] = {
      {" ", "空格"}, {"\xA1\xA1", "空格"}, {" \xA1\xA1", "空格"}, {"a b", "a b"}, {"\xC9\xBD", "山"}, {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(OverspendName({c.gbk, "", 2, 1}), c.shown) << c.gbk;
}

// The coach's keys follow the run's keystroke count: a key the count takes
// back leaves the coach too, and a reset empties both.
TEST(RunCoach, KeysFollowTheKeystrokeCount) {
  RunCoach coach;
  coach.SetKeying(Keying(Tables()));
  for (int i = 0; i < 4; ++i) coach.KeyCounted();
  coach.TypedTextChanged(0, 4);  // 山水
  coach.KeyCounted();
  coach.KeyTakenBack();  // the waiting key
  EXPECT_EQ(coach.KeysCounted(), 4);
  coach.KeyTakenBack();  // nothing waits: 山水's
  EXPECT_EQ(coach.KeysCounted(), 3);
  for (int i = 0; i < 9; ++i) coach.KeyCounted();
  coach.KeysReset();
  EXPECT_EQ(coach.KeysCounted(), 0);
  coach.KeyCounted();
  coach.TypedTextChanged(0, 2);
  EXPECT_EQ(coach.KeysCounted(), 1);
  coach.Restart();
  EXPECT_EQ(coach.KeysCounted(), 0);
}

// With kt's sample tables, whose codes are made up, the coach names them
// instead of giving codes, and a stop leaves no figure for the history.
TEST(RunCoach, TheSampleTablesGiveNoCodesAndNoFigures) {
  RunCoach coach;
  coach.SetKeying(std::make_shared<const CoachKeying>(Tables(), ShareText(gbk::FromUtf8("山水人猫")), true));
  EXPECT_EQ(coach.HintAt(0), "编码提示：示例码表，编码是编造的；请先导入输入法码表");
  for (int i = 0; i < 12; ++i) coach.KeyCounted();
  coach.TypedTextChanged(0, 6);
  const RunCoaching& run = coach.RunStopped(12, 3, 6);
  EXPECT_EQ(run.afterRunLine, "本次每字按键 4.00（示例码表，不比较最少键数）");
  EXPECT_FALSE(run.bestKeysPerChar);
  EXPECT_TRUE(run.overspends.empty());
  EXPECT_TRUE(run.overspendLines.empty());
}

}  // namespace
}  // namespace kt
