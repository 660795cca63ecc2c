/*
 * Pins the exact title text: ComposeTitle builds it from the practice settings and a name, and
 * FrameCaption adds " - kt" to the result. Article practice shows the name as given, path and all;
 * drill practice shows its selected tables and ignores the name.
 */
#include <gtest/gtest.h>

#include "core/material/title.h"

namespace kt {
namespace {

TEST(Title, ArticlePracticeShowsTheName) {
  // Settings left at their defaults mean article practice.
  PracticeSettings s;
  EXPECT_EQ(ComposeTitle(s, "无标题"), "Orvel打字练习-无标题");
  EXPECT_EQ(ComposeTitle(s, "/home/u/文稿.txt"), "Orvel打字练习-/home/u/文稿.txt");
  EXPECT_EQ(FrameCaption(ComposeTitle(s, "无标题")), "Orvel打字练习-无标题 - kt");
}

TEST(Title, DrillNamesTheSelectedTablesInOrder) {
  struct Case {
    bool level1, level2, fullCode, twoChar, threeChar, multiChar;
    const char* expected;
  } cases[] = {
      {true, false, false, true, false, false, "Orvel打字练习-一级简码 - 二字词组 "},
      {false, false, false, false, false, false, "Orvel打字练习-"},
      {false, false, true, false, false, false, "Orvel打字练习-全码字 "},
      {true, true, true, true, true, true,
       "Orvel打字练习-一级简码 - 二级简码 - 全码字 - 二字词组 - 三字词组 - 多字词组 "},
  };
  // The last table is followed by a space, and no table leaves the bare prefix.
  for (const auto& c : cases) {
    PracticeSettings s;
    s.practiceKind = kDrillPractice;
    s.level1 = c.level1;
    s.level2 = c.level2;
    s.fullCode = c.fullCode;
    s.twoChar = c.twoChar;
    s.threeChar = c.threeChar;
    s.multiChar = c.multiChar;
    EXPECT_EQ(ComposeTitle(s, "ignored"), c.expected);
  }
  // The title's own last space stays, so the caption has two spaces before its dash.
  PracticeSettings s;
  s.practiceKind = kDrillPractice;
  s.level1 = s.twoChar = true;
  EXPECT_EQ(FrameCaption(ComposeTitle(s, "")), "Orvel打字练习-一级简码 - 二字词组  - kt");
}

}  // namespace
}  // namespace kt
