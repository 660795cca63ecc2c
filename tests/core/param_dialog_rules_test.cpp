/*
 * Checks the rules behind the practice dialog without opening a window. Each case fills a
 * ParamDialogValues and passes it to plain functions that give the settings, the manuscript to
 * open or whether a note is due. The last test covers the layout arithmetic that turns dialog
 * units into pixels for a given font.
 */
#include <gtest/gtest.h>

#include "core/setup/dialog_units.h"
#include "core/setup/param_dialog_rules.h"

namespace kt {
namespace {

// Default values must already make a usable practice, as a user may confirm the dialog without
// touching it.
TEST(ParamDialog, UntouchedDialogGivesArticlePracticeOnTestTxt) {
  PracticeSettings s = SettingsFromDialog(ParamDialogValues{});
  EXPECT_EQ(s.practiceKind, kArticlePractice);
  EXPECT_EQ(s.entryMode, kComparisonMode);
  EXPECT_EQ(s.limitKind, kNoLimit);
  EXPECT_EQ(s.manuscriptPath, "test.txt");
  EXPECT_TRUE(s.level1);
  EXPECT_FALSE(s.level2 || s.fullCode || s.twoChar || s.threeChar || s.multiChar);
  EXPECT_EQ(s.timeLimitMinutes, 0);
  EXPECT_EQ(s.countLimit, 0.0f);
}

// The custom path is ignored until the source is 1. From then on it is taken as it stands, even
// when empty, with no return to test.txt.
TEST(ParamDialog, ManuscriptPathFollowsTheChosenSource) {
  ParamDialogValues v;
  v.customManuscriptPath = "/home/u/a.txt";
  EXPECT_EQ(SettingsFromDialog(v).manuscriptPath, "test.txt");
  v.manuscriptSource = 1;
  EXPECT_EQ(SettingsFromDialog(v).manuscriptPath, "/home/u/a.txt");
  v.customManuscriptPath.clear();
  EXPECT_EQ(SettingsFromDialog(v).manuscriptPath, "");
}

TEST(ParamDialog, ManuscriptToOpenIsNoneForTheDrillAndTheFreeMode) {
  struct Case {
    int practiceKind, entryMode, source;
    const char* manuscript;
  } cases[] = {
      {kArticlePractice, kComparisonMode, 0, "test.txt"},
      {kArticlePractice, kManuscriptMode, 1, "/home/u/a.txt"},
      {kArticlePractice, kFreeMode, 0, ""},
      {kDrillPractice, kComparisonMode, 0, ""},
      {kDrillPractice, kManuscriptMode, 1, ""},
  };
  for (const Case& c : cases) {
    ParamDialogValues v;
    // Set in each case, so an empty result comes from the kind or mode and not from a missing
    // path.
    v.customManuscriptPath = "/home/u/a.txt";
    v.practiceKind = c.practiceKind;
    v.entryMode = c.entryMode;
    v.manuscriptSource = c.source;
    EXPECT_EQ(ManuscriptToOpen(v), c.manuscript) << c.practiceKind << " " << c.entryMode << " " << c.source;
  }
}

// Both conditions are needed, so all four combinations are listed.
TEST(ParamDialog, LowerCaseNoteOnlyForDrillWithOrvel) {
  struct Case {
    int kind, ime;
    bool note;
  } cases[] = {{kDrillPractice, kOrvelIme, true},
               {kDrillPractice, kOtherIme, false},
               {kArticlePractice, kOrvelIme, false},
               {kArticlePractice, kOtherIme, false}};
  for (auto c : cases) {
    ParamDialogValues v;
    v.practiceKind = c.kind;
    v.imeChoice = c.ime;
    EXPECT_EQ(NeedsLowerCaseNote(v), c.note) << c.kind << c.ime;
  }
}

TEST(DialogUnits, ConvertLikeThePlatform) {
  // A 12-pixel font whose 52 letters measure 312 pixels: base units 6 x 12.
  DialogBaseUnits base = BaseUnitsFromFont(312, 12);
  EXPECT_EQ(base.x, 6);
  EXPECT_EQ(base.y, 12);
  // A horizontal unit is a quarter of the base width and a vertical one an eighth of the base
  // height, here 1.5 pixels each: 269 gives 403.5 and 215 gives 322.5.
  PixelRect dialog = DialogUnitsToPixels(0, 0, 269, 215, base);
  EXPECT_EQ(dialog.width, 404);   // 403.5 rounds away from zero
  EXPECT_EQ(dialog.height, 323);  // 322.5 likewise
  PixelRect ok = DialogUnitsToPixels(113, 194, 50, 14, base);
  // 113 units are 169.5 pixels and round up, while the other three values come out whole.
  EXPECT_EQ(ok.x, 170);
  EXPECT_EQ(ok.y, 291);
  EXPECT_EQ(ok.width, 75);
  EXPECT_EQ(ok.height, 21);
}

}  // namespace
}  // namespace kt
