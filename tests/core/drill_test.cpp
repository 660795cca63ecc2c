// The drill: its sequence, page layout, code and text entry, and the
// practice run around them.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>

#include "core/drill/drill_layout.h"
#include "core/drill/drill_practice.h"
#include "core/text/gbk.h"
#include "fakes.h"
#include "recorded_runs.h"

namespace kt {
namespace {

CodeEntry Entry(const std::string& code, const std::string& utf8Text) { return {code, gbk::FromUtf8(utf8Text)}; }

TEST(DrillSequence, DrawsUniformlyOverLargeTables) {
  std::mt19937_64 random(7);
  // More entries than a 15-bit generator or a 16-bit index could reach.
  const std::size_t n = 200000;
  std::vector<DrillItem> items = BuildDrillSequence(n, random);
  ASSERT_EQ(items.size(), 10000u);
  std::size_t above = 0;
  for (const DrillItem& item : items) {
    ASSERT_LT(item.entryIndex, n);
    EXPECT_TRUE(item.correct);
    above += item.entryIndex >= 65536;
  }
  // About two thirds of the draws lie above 65535.
  EXPECT_GT(above, 6000u);
  EXPECT_LT(above, 7300u);
  EXPECT_TRUE(BuildDrillSequence(0, random).empty());
  // A new generator gives a new sequence.
  std::mt19937_64 a = NewDrillRandom(), b = NewDrillRandom();
  EXPECT_NE(BuildDrillSequence(n, a)[0].entryIndex + 1000 * BuildDrillSequence(n, a)[1].entryIndex,
            BuildDrillSequence(n, b)[0].entryIndex + 1000 * BuildDrillSequence(n, b)[1].entryIndex);
}

TEST(DrillLayout, RowsAndSeparators) {
  // 600 wide: 35 cells a row. 10 items of 3 characters take 4 cells each.
  DrillLayout layout = ComputeDrillLayout(600, 340);
  EXPECT_EQ(layout.columnsPerRow, 35);
  EXPECT_EQ(layout.visibleRows, 10);
  EXPECT_EQ(DrillPageStep(layout), 170);
  CodeEntryArray entries = {Entry("abc", "三个字")};
  std::vector<DrillItem> items(10);
  DrillPage page = LayOutDrillItems(items, entries, layout.columnsPerRow);
  // Items 0..7 take cells 0..31; item 8 would need 32..34 and fits, ending
  // the row exactly: no separator; item 9 starts the next row.
  EXPECT_EQ(items[7].x, 20 + 28 * 16);
  EXPECT_EQ(items[8].x, 20 + 32 * 16);
  EXPECT_EQ(items[8].y, 10);
  EXPECT_EQ(items[9].x, 20);
  EXPECT_EQ(items[9].y, 44);
  EXPECT_EQ(page.totalHeight, 44 + 58);

  // One cell more in the row before: the 3-character item needs 34..36 and
  // starts a new row.
  CodeEntryArray mixed = {Entry("a", "一"), Entry("abc", "三个字")};
  std::vector<DrillItem> row(12);
  for (int i = 0; i < 11; ++i) row[i].entryIndex = 0;  // 11 items of 2 cells: 22 cells
  row[11].entryIndex = 1;
  LayOutDrillItems(row, mixed, 24);  // 24 cells: 22 used, 3 needed
  EXPECT_EQ(row[11].x, 20);
  EXPECT_EQ(row[11].y, 44);
}

TEST(DrillLayout, LongItemsStartANewRowAndWrap) {
  CodeEntryArray entries = {Entry("a", "一"), Entry("long", "一二三四五六")};
  std::vector<DrillItem> items(3);
  items[1].entryIndex = 1;
  DrillPage page = LayOutDrillItems(items, entries, 4);
  EXPECT_EQ(items[1].y, 44);        // 6 characters > 4 cells: a new row first
  EXPECT_EQ(page.lastRowY[1], 78);  // and continued on the next
  EXPECT_EQ(items[2].y, 78);
  // Narrower pages push items to later rows.
  std::vector<DrillItem> wide(30), narrow(30);
  const int wideTotal = LayOutDrillItems(wide, entries, 35).totalHeight;
  const int narrowTotal = LayOutDrillItems(narrow, entries, 10).totalHeight;
  EXPECT_GT(narrowTotal, wideTotal);
}

// The page as a cell-by-cell walk places it: the reference for the layout
// and the paint plan, which skip the cells that do not matter.
struct WalkedCell {
  int x, y;
  std::string bytes;
  auto operator<=>(const WalkedCell&) const = default;
};
std::vector<WalkedCell> WalkItemCells(const std::vector<DrillItem>& items, const CodeEntryArray& entries, int cols,
                                      std::vector<std::pair<int, int>>* starts) {
  std::vector<WalkedCell> cells;
  int x = 20, y = 10, column = 0;
  auto advance = [&](unsigned char first) {
    x += first >= 0x80 ? 16 : 8;
    if (++column >= cols) x = 20, y += 34, column = 0;
  };
  for (const DrillItem& item : items) {
    const CodeEntry& e = entries[item.entryIndex];
    const int n = static_cast<int>(e.text.size() / 2);
    if (n > cols - column) x = 20, y += 34, column = 0;
    starts->push_back({x, y});
    for (int j = 0; j < n; ++j) {
      cells.push_back({x, y, e.text.substr(2 * j, 2)});
      advance(static_cast<unsigned char>(e.text[2 * j]));
    }
    if (x != 20) {
      cells.push_back({x, y, "\xA1\xA1"});
      advance(0xA1);
    }
  }
  return cells;
}

// A course's new item shows its code in the hint's ink beside its answer
// line, or under it where the row has no room left.
TEST(DrillLayout, TheCodeOfANewItemBesideItsAnswerOrUnderIt) {
  CodeEntryArray entries = {Entry("ab", "二字"), Entry("wqvb", "你"), Entry("aaal", "花花世界")};
  struct Case {
    std::vector<std::uint32_t> asked;  // the last is the current item
    int cols;
    int x, y;  // of the hint's first letter
  };
  const Case cases[] = {
      {{1}, 35, kDrillLeft + 32 + 16, kDrillTop + kDrillAnswerOffset},
      {{0}, 35, kDrillLeft + 32 + 16, kDrillTop + kDrillAnswerOffset},
      // 你 in the fourth column of a row five cells wide: under its answer line.
      {{0, 1}, 5, kDrillLeft + 3 * 16, kDrillTop + 2 * kDrillAnswerOffset},
      // A phrase wrapped onto a second row: under the answer line of its last row.
      {{2}, 3, kDrillLeft, kDrillTop + 2 * kDrillRowPitch + 2 * kDrillAnswerOffset},
  };
  for (const Case& c : cases) {
    std::vector<DrillItem> items;
    for (std::uint32_t e : c.asked) items.push_back(DrillItem{.entryIndex = e});
    const DrillPage page = LayOutDrillItems(items, entries, c.cols);
    const int current = static_cast<int>(items.size()) - 1;
    const std::string code = entries[items.back().entryIndex].code;
    DrillScene scene{&items, &page, &entries, c.cols, current, "", code};
    const DrillPaintPlan plan = PlanDrillPaint(scene, 0, 400);
    std::string hint;
    int x = -1, y = -1;
    for (const DrillCell& cell : plan.cells)
      if (cell.hint) {
        if (hint.empty()) x = cell.x, y = cell.y;
        hint += cell.bytes;
      }
    EXPECT_EQ(hint, code) << c.cols;
    EXPECT_EQ(x, c.x) << c.cols;
    EXPECT_EQ(y, c.y) << c.cols;
    EXPECT_LE(x + 8 * static_cast<int>(code.size()), 40 + 16 * c.cols) << "inside the view";
  }
}

// A text of n characters, every third one narrow (two bytes below 0x80).
std::string MixedText(int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += i % 3 == 1 ? std::string("x1") : std::string("\xB0\xA1");
  return text;
}

TEST(DrillLayout, LayoutAndPlanAgreeWithACellByCellWalk) {
  // Texts of many characters, narrow ones among them: the layout counts the
  // widths of long last rows by blocks.
  CodeEntryArray entries = {Entry("a", "一"),
                            Entry("b", "二三四五六七八"),
                            {"c", "ab"},
                            {"d", ""},
                            {"e", std::string("\xB0\xA1") + "x1" + "\xB0\xA2"},
                            {"f", MixedText(150)},
                            {"g", MixedText(701)},
                            {"h", MixedText(1301)}};
  std::mt19937 random(7);
  for (int cols : {1, 2, 3, 5, 8, 35, 100, 600, 1000}) {
    std::vector<DrillItem> items(200);
    for (DrillItem& item : items) item.entryIndex = static_cast<std::uint16_t>(random() % entries.size());
    DrillPage page = LayOutDrillItems(items, entries, cols);
    std::vector<std::pair<int, int>> starts;
    const std::vector<WalkedCell> walked = WalkItemCells(items, entries, cols, &starts);
    for (std::size_t k = 0; k < items.size(); ++k)
      ASSERT_EQ(std::make_pair(items[k].x, items[k].y), starts[k]) << "cols " << cols << " item " << k;
    for (int top : {0, 37, 300, 1000}) {
      const int bottom = top + 250;
      DrillScene scene{&items, &page, &entries, cols, 0, "x"};
      std::vector<WalkedCell> planned;
      for (const DrillCell& c : PlanDrillPaint(scene, top, bottom).cells)
        if (c.y != items[0].y + 17) planned.push_back({c.x, c.y, c.bytes});  // not the pending answer
      std::vector<WalkedCell> expected;
      for (const WalkedCell& c : walked)
        if (c.y < bottom && c.y + 16 > top) expected.push_back(c);
      std::sort(planned.begin(), planned.end());
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(planned, expected) << "cols " << cols << " top " << top;
    }
  }
}

TEST(DrillLayout, MegabyteLinesStayWithinThePageAndPlanOnlyWhatShows) {
  // 10000 items of a 1 MiB line, one cell a row: far more rows than int holds pixels for.
  std::string line;
  for (int i = 0; i < 512 * 1024; ++i) line += "\xB0\xA1";
  CodeEntryArray entries = {{"a", line}};
  for (int cols : {1, 60}) {
    std::vector<DrillItem> items(10000);
    DrillPage page = LayOutDrillItems(items, entries, cols);
    // Longer than a row: each item starts a row of its own.
    EXPECT_EQ(items[0].y, 44) << cols;
    EXPECT_EQ(items[1].y, 44 + 512 * 1024 / cols * 34 + 34) << cols;
    for (std::size_t k = 1; k < items.size(); ++k) ASSERT_GE(items[k].y, items[k - 1].y) << cols;
    EXPECT_LE(page.totalHeight, kDrillMaxPageY) << cols;
    EXPECT_EQ(items.back().y, kDrillMaxPageY) << cols;
    // Item 1 answered wrong, item 2 right: their answer lines are cut at the client's edge.
    items[0].correct = false;
    DrillScene scene{&items, &page, &entries, cols, 2, ""};
    for (int top : {0, items[1].y - 100, items[1].y + 5'000'000, kDrillMaxPageY - 200}) {
      const DrillPaintPlan plan = PlanDrillPaint(scene, top, top + 800);
      EXPECT_LT(plan.cells.size(), std::size_t(800 / 34 + 2) * (cols + 2) + 2 * (56 + 16 * cols) / 8) << top;
      for (const DrillCell& c : plan.cells) ASSERT_TRUE(c.y < top + 800 && c.y + 16 > top) << top;
    }
  }
}

TEST(DrillLayout, PaintPlanShowsAnswersAndTheArrow) {
  CodeEntryArray entries = {Entry("a", "一"), Entry("bb", "二二")};
  std::vector<DrillItem> items(10000);
  for (std::size_t k = 0; k < items.size(); ++k) items[k].entryIndex = k % 2;
  items[1].correct = false;
  DrillPage page = LayOutDrillItems(items, entries, 35);
  DrillScene scene{&items, &page, &entries, 35, 2, ""};
  DrillPaintPlan plan = PlanDrillPaint(scene, 0, 100);
  std::size_t red = 0;
  bool answer0 = false;
  for (const DrillCell& c : plan.cells) {
    red += c.red;
    answer0 |= c.y == 27 && c.x == 20 && c.bytes == gbk::FromUtf8("一");
  }
  EXPECT_EQ(red, 2u);  // item 1's error bar: two full-width spaces
  EXPECT_TRUE(answer0);
  EXPECT_TRUE(plan.arrow);
  EXPECT_EQ(plan.arrowX, items[2].x + 4);
  EXPECT_EQ(plan.arrowY, items[2].y + 17);
  // A region far down holds only its own rows.
  DrillPaintPlan far = PlanDrillPaint(scene, 20000, 20400);
  EXPECT_FALSE(far.arrow);
  EXPECT_LE(far.cells.size(), 13u * 35);  // some 12 rows of 35 cells
  for (const DrillCell& c : far.cells) EXPECT_GE(c.y + 16, 20000);
}

class DrillTest : public ::testing::Test {
 protected:
  DrillPractice& Start(int ime, int limitKind = kNoLimit, float count = 0) {
    PracticeSettings s;
    s.imeChoice = ime;
    s.limitKind = limitKind;
    s.countLimit = count;
    drill_ = std::make_unique<DrillPractice>(s, entries_, host_, panels_, painter_);
    std::mt19937_64 random(1);
    drill_->NewSequence(random);
    // Every item asks entry 0 ("ab" for 二字) unless a test says otherwise.
    for (DrillItem& item : PracticeTestAccess::State(*drill_).items) item.entryIndex = 0;
    LayOutDrillItems(PracticeTestAccess::State(*drill_).items, entries_, 35);
    return *drill_;
  }
  void Type(const std::string& utf8) {
    for (char b : gbk::FromUtf8(utf8)) drill_->OnChar(static_cast<unsigned char>(b), painter_.visible());
  }
  std::string Panel(int id) { return panels_.texts[{Panel::Stats, id}]; }

  CodeEntryArray entries_ = {Entry("ab", "二字"), Entry("abcd", "四码"), Entry("c", "单")};
  FakePracticeHost host_;
  FakePanels panels_;
  FakeDrillPainter painter_;
  std::unique_ptr<DrillPractice> drill_;
};

TEST_F(DrillTest, CodeEntryEvaluatesAtSpaceOrTheFourthLetter) {
  DrillPractice& d = Start(kOrvelIme);
  PracticeTestAccess::State(d).items[1].entryIndex = 1;
  Type("ab ");
  EXPECT_EQ(d.state().currentItem, 1);
  EXPECT_TRUE(d.state().items[0].correct);
  EXPECT_TRUE(d.run().IsRunning());
  Type("abcd");  // the fourth letter evaluates
  EXPECT_EQ(d.state().currentItem, 2);
  EXPECT_TRUE(d.state().items[1].correct);
  Type(" ");  // an empty code: wrong
  EXPECT_EQ(d.state().currentItem, 3);
  EXPECT_FALSE(d.state().items[2].correct);
  EXPECT_EQ(d.CountItemChars(false), 6.0f);
  EXPECT_EQ(d.CountItemChars(true), 4.0f);
  EXPECT_EQ(Panel(StatsId::Typed), "6.0");
  EXPECT_EQ(Panel(StatsId::Valid), "4.0");
}

// The drill's item times keep each entry with its code: the first answer
// of the run has no time, the next its time since the one before.
TEST_F(DrillTest, ItemTimesNameTheEntryAndItsCode) {
  DrillPractice& d = Start(kOrvelIme);
  PracticeTestAccess::State(d).items[2].entryIndex = 1;
  const std::int64_t t0 = host_.steadyMs;
  Type("ab ");
  host_.steadyMs = t0 + 700;
  Type("ab ");
  host_.steadyMs = t0 + 1000;
  Type("abcd");
  const std::vector<ItemTime> items = d.run().times().ItemTimes();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].code, entries_[0].code);
  EXPECT_EQ(items[0].text, entries_[0].text);
  EXPECT_EQ(items[0].medianMs, 700);
  EXPECT_EQ(items[1].code, entries_[1].code);
  EXPECT_EQ(items[1].medianMs, 300);
}

// Each wrong code answer is a miss of the key where it left the right code
// (every item here is "二字", code ab).
TEST_F(DrillTest, AWrongCodeIsAMissOfTheKeyItGotWrong) {
  DrillPractice& d = Start(kOrvelIme);
  Type("ax ");  // b missed
  Type("ab ");
  Type("xb ");  // a missed
  Type("a ");   // b missed: the answer ended before it
  std::map<char32_t, int> misses;
  for (const KeyTime& k : d.run().times().KeyTimes()) misses[k.key] = k.misses;
  EXPECT_EQ(misses[U'a'], 1);
  EXPECT_EQ(misses[U'b'], 2);
  EXPECT_EQ(misses[U'x'], 0);
}

// A key an input method took comes after its wait, timed when it was pressed.
TEST_F(DrillTest, AKeyIsTimedWhenItWasPressed) {
  DrillPractice& d = Start(kOrvelIme);
  const std::int64_t t0 = host_.steadyMs;
  d.OnKeyDown('A', 0x1E);
  host_.steadyMs = t0 + 400;
  d.OnKeyDown(kProcessKey, 0x30, 350);  // b, pressed 50 ms after a
  const std::vector<KeyTime> keys = d.run().times().KeyTimes();
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[1].key, U'b');
  EXPECT_EQ(keys[1].medianMs, 50);
}

TEST(MissedKeyOfTest, TheRightKeyWhereTheCodesPart) {
  struct Case {
    const char* typed;
    const char* code;
    char32_t key;
  } cases[] = {
      {"ax", "ab", U'b'}, {"xb", "ab", U'a'}, {"a", "ab", U'b'}, {"abc", "ab", U'c'},
      {"AB", "ab", 0},    {"ab", "ab", 0},    {"", "ab", U'a'},
  };
  for (const Case& c : cases) EXPECT_EQ(MissedKeyOf(c.typed, c.code), c.key) << c.typed << " for " << c.code;
}

// The counts after each step, against the answered items as they stand:
// moving back takes an item out of them, answering it again puts it back with
// its new verdict, and a restart starts them from nothing.
TEST_F(DrillTest, CountsFollowTheAnswersBackAndForth) {
  DrillPractice& d = Start(kOrvelIme);  // every item "二字", code ab
  struct Step {
    const char* keys;
    float all, right;
  } steps[] = {
      {"ab ", 2, 2}, {"ab ", 4, 4}, {"x ", 6, 4},  // right, right, wrong
      {"\b", 4, 4},  {"\b", 2, 2},                 // back to the second item
      {"zz ", 4, 2},                               // the second answered wrongly
      {"ab ", 6, 4},                               // the third right now
  };
  for (const Step& step : steps) {
    Type(step.keys);
    EXPECT_EQ(d.CountItemChars(false), step.all) << "after " << step.keys;
    EXPECT_EQ(d.CountItemChars(true), step.right) << "after " << step.keys;
  }
  d.StopPractice();
  d.RestartPractice();
  EXPECT_EQ(d.CountItemChars(false), 0.0f);
  Type("ab ");
  EXPECT_EQ(d.CountItemChars(false), 2.0f);
  EXPECT_EQ(d.CountItemChars(true), 2.0f);
}

TEST_F(DrillTest, CodeEntryBackspaceEnterAndMovingBack) {
  DrillPractice& d = Start(kOrvelIme);
  Type("ab ");
  Type("ab");
  Type("\b");
  EXPECT_EQ(d.state().typedCode, "a");
  EXPECT_EQ(d.PendingAnswer(), "a");
  Type("\b");
  EXPECT_EQ(d.state().typedCode, "");
  EXPECT_EQ(d.state().currentItem, 1);
  Type("\b");  // nothing pending: back to item 0
  EXPECT_EQ(d.state().currentItem, 0);
  EXPECT_TRUE(d.state().items[0].correct);  // kept until answered again
  Type("x\r");
  EXPECT_EQ(d.state().typedCode, "");
  Type("\r");  // nothing pending: nothing happens
  EXPECT_EQ(d.state().currentItem, 0);
  Type("\b");  // at item 0 with nothing pending: stays
  EXPECT_EQ(d.state().currentItem, 0);
}

TEST_F(DrillTest, WarningAtMostOncePerItem) {
  DrillPractice& d = Start(kOrvelIme);
  Type("中");
  Type("文");
  EXPECT_EQ(painter_.warnings, 1);
  EXPECT_FALSE(d.run().IsRunning());  // Chinese never starts the run
  Type("ab ");
  Type("中");
  EXPECT_EQ(painter_.warnings, 2);
  Type("\b\b");  // back to item 0: the warning may come again there
  Type("中");
  EXPECT_EQ(painter_.warnings, 3);
}

TEST_F(DrillTest, TextEntryConvertsAndEvaluatesByLength) {
  DrillPractice& d = Start(kOtherIme);
  Type("a");
  EXPECT_EQ(d.state().typedText, "\xA3\xE1");
  Type(" ");  // four bytes: the length of 二字, wrong
  EXPECT_EQ(d.state().currentItem, 1);
  EXPECT_FALSE(d.state().items[0].correct);
  Type("二字");
  EXPECT_EQ(d.state().currentItem, 2);
  EXPECT_TRUE(d.state().items[1].correct);
  Type("二");
  Type("\b");  // a whole character goes
  EXPECT_EQ(d.state().typedText, "");
  Type("\b");  // nothing pending: back one item
  EXPECT_EQ(d.state().currentItem, 1);
}

// The drill's character rules in one table: from a fresh sequence whose
// items all ask 二字 (code "ab"), the bytes typed give the current item, the
// answer of item 0, what the current item's answer line shows, and the number
// of notes about the input method.
struct CharRuleCase {
  const char* name;
  int ime;
  std::string utf8;
  int currentItem;
  bool firstAnswerRight;  // item 0 as evaluated (right until answered)
  std::string pending;    // GBK
  int warnings;
};

class DrillCharRules : public DrillTest, public ::testing::WithParamInterface<CharRuleCase> {};

TEST_P(DrillCharRules, BytesGiveItemAnswerPendingAndWarnings) {
  const CharRuleCase& c = GetParam();
  DrillPractice& d = Start(c.ime);
  Type(c.utf8);
  EXPECT_EQ(d.currentItem(), c.currentItem);
  EXPECT_EQ(d.items()[0].correct, c.firstAnswerRight);
  EXPECT_EQ(d.PendingAnswer(), c.pending);
  EXPECT_EQ(painter_.warnings, c.warnings);
}

const CharRuleCase kCharRules[] = {
    {"CodeEndsAtSpace", kOrvelIme, "ab ", 1, true, "", 0},
    {"CodePendingUntilItEnds", kOrvelIme, "ab", 0, true, "ab", 0},
    {"FourthLetterEndsAWrongCode", kOrvelIme, "abcd", 1, false, "", 0},
    {"SpaceAloneIsAWrongAnswer", kOrvelIme, " ", 1, false, "", 0},
    {"EnterClearsThePendingCode", kOrvelIme, "ab\r", 0, true, "", 0},
    {"BackspaceTakesOneLetter", kOrvelIme, "ab\b", 0, true, "a", 0},
    {"BackspaceWithNothingPendingMovesBack", kOrvelIme, "xy \b", 0, false, "", 0},
    {"ControlCharactersBelowSpaceAreIgnored", kOrvelIme, "\x01\x1b", 0, true, "", 0},
    {"ChineseWarnsOncePerItem", kOrvelIme, "中文", 0, true, "", 1},
    {"ChineseWarnsAgainOnTheNextItem", kOrvelIme, "中ab 中", 1, true, "", 2},
    {"TextEndsAtTheItemsLength", kOtherIme, "二字", 1, true, "", 0},
    {"TextPendingShowsWholeCharacters", kOtherIme, "二", 0, true, "\xB6\xFE", 0},
    {"HalfWidthBecomesFullWidth", kOtherIme, "a", 0, true, "\xA3\xE1", 0},
    {"WrongTextOfTheRightLength", kOtherIme, "二子", 1, false, "", 0},
    {"TextBackspaceTakesAWholeCharacter", kOtherIme, "二\b", 0, true, "", 0},
    {"TextBackspaceWithNothingPendingMovesBack", kOtherIme, "二子\b", 0, false, "", 0},
    {"ChineseNeverWarnsInTextEntry", kOtherIme, "中文", 1, false, "", 0},
};

INSTANTIATE_TEST_SUITE_P(Table, DrillCharRules, ::testing::ValuesIn(kCharRules),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DrillTest, EntryWithoutTextIsAnsweredByTheFirstCharacter) {
  entries_.push_back({"zz", ""});
  DrillPractice& d = Start(kOtherIme);
  PracticeTestAccess::State(d).items[0].entryIndex = 3;
  Type("a");
  EXPECT_EQ(d.state().currentItem, 1);
  EXPECT_FALSE(d.state().items[0].correct);
}

TEST_F(DrillTest, PagesDownNearTheBottomAndUpNearTheTop) {
  DrillPractice& d = Start(kOrvelIme);
  painter_.bottom = 44 + 68;  // item rows at 10, 44, 78, ...
  // The items of the second row (y 44) lie within 68 pixels of the bottom.
  const int firstOfRow2 = static_cast<int>(
      std::find_if(d.state().items.begin(), d.state().items.end(), [](const DrillItem& i) { return i.y == 44; }) -
      d.state().items.begin());
  for (int i = 0; i < firstOfRow2 - 1; ++i) Type("ab ");
  EXPECT_EQ(painter_.pageDowns, 0);
  Type("ab ");
  EXPECT_EQ(painter_.pageDowns, 1);
  painter_.top = 44 - 17;
  Type("\b");  // back to an item of the first row, within 17 pixels of the top
  EXPECT_EQ(painter_.pageUps, 1);
}

// A pass ends after the last item of the sequence: the window's 10000, or
// a shorter one given to the drill.
TEST_F(DrillTest, EndOfSequenceLoopsOrStopsWithoutQuestion) {
  for (bool loop : {true, false}) {
    for (bool shortSequence : {false, true}) {
      SCOPED_TRACE(testing::Message() << "loop " << loop << ", short sequence " << shortSequence);
      DrillPractice& d = Start(kOrvelIme);
      if (!loop) d.ToggleLoopPractice();
      PracticeTestAccess::SetRunState(d, RunState::Running);
      if (shortSequence) {
        d.UseSequence(std::vector<DrillItem>(3));
        Type("ab ab ab ");
        EXPECT_EQ(d.state().currentItem, 3);
      } else {
        PracticeTestAccess::State(d).currentItem = kDrillItemCount;
      }
      host_.questions.clear();
      host_.reports.clear();
      Type("a");
      if (loop) {
        EXPECT_EQ(d.state().currentItem, 0);
        EXPECT_EQ(d.state().typedCode, "");  // the character itself is not used
        EXPECT_TRUE(d.run().IsRunning());
      } else {
        EXPECT_TRUE(host_.questions.empty());
        EXPECT_FALSE(d.run().IsRunning());
        EXPECT_FALSE(d.run().AcceptsInput());
        ASSERT_FALSE(host_.reports.empty());
      }
    }
  }
}

TEST_F(DrillTest, StopRestartAndKeysAfterTheStop) {
  DrillPractice& d = Start(kOrvelIme);
  Type("ab ab x ");
  EXPECT_TRUE(d.CanStop());
  EXPECT_FALSE(d.CanRestart());
  host_.answers = {false};
  d.StopPractice();
  EXPECT_TRUE(d.run().IsRunning());
  d.StopPractice();
  ASSERT_EQ(host_.reports.size(), 1u);
  EXPECT_EQ(host_.reportTexts[0].rfind("测试结束，", 0), 0u);
  EXPECT_EQ(d.state().currentItem, 0);
  EXPECT_FALSE(d.run().AcceptsInput());
  EXPECT_TRUE(d.CanRestart());
  Type("ab ");
  EXPECT_EQ(d.state().currentItem, 0);
  d.OnKeyDown('A', 0x1E);
  EXPECT_EQ(Panel(StatsId::Keystrokes), "1");
  d.RestartPractice();
  EXPECT_FALSE(d.CanRestart());  // disabled right after the restart
  EXPECT_EQ(Panel(StatsId::Typed), "0.0个");
  Type("ab ");
  EXPECT_EQ(d.state().currentItem, 1);
}

TEST_F(DrillTest, CountLimitStopsAtOnce) {
  DrillPractice& d = Start(kOrvelIme, kCountLimit, 4);
  Type("ab ");
  EXPECT_TRUE(host_.reports.empty());
  Type("ab ");
  ASSERT_EQ(host_.reports.size(), 1u);
  EXPECT_TRUE(host_.questions.empty());
  EXPECT_EQ(host_.reportTexts[0].rfind("已测试完规定的字数，", 0), 0u);
  EXPECT_FALSE(d.run().AcceptsInput());
}

TEST_F(DrillTest, TheRightCodeOfAHugeEntryShowsTheStartOfItsText) {
  // 100 characters fit; a longer text is cut after 100 whole characters,
  // double-byte or single-byte, and ends in "…".
  std::string hundred;
  for (int i = 0; i < 50; ++i) hundred += "字a";
  entries_ = {Entry("ab", hundred), Entry("cd", hundred + "x"), Entry("ef", "a" + hundred)};
  const struct {
    int entry;
    std::string notice;
  } cases[] = {
      {0, "正确编码：ab " + hundred},
      {1, "正确编码：cd " + hundred + "…"},
      {2, "正确编码：ef a" + hundred.substr(0, hundred.size() - 1) + "…"},
  };
  for (const auto& c : cases) {
    DrillPractice& d = Start(kOrvelIme);
    PracticeTestAccess::State(d).items[0].entryIndex = c.entry;
    Type("x ");
    EXPECT_EQ(d.StatusNotice(), c.notice) << c.entry;
  }
}

TEST_F(DrillTest, IgnoringErrorsCountsWrongItemsAsValid) {
  DrillPractice& d = Start(kOrvelIme);
  d.ToggleIgnoreErrors();
  Type("x ");
  EXPECT_EQ(Panel(StatsId::Valid), "2.0");
  EXPECT_EQ(d.CountItemChars(true), 0.0f);
}

TEST_F(DrillTest, StatusLineTeachesHowAnswersEndAndShowsTheRightCode) {
  struct Step {
    const char* typed;
    std::string notice;
  };
  DrillPractice& d = Start(kOrvelIme);
  PracticeTestAccess::State(d).items[2].entryIndex = 2;
  // clang-format off
  const Step codeSteps[] = {
      {"", kDrillCodeHelp},
      {"a", kDrillCodeHelp},            // a pending code is no answer yet
      {" ", "正确编码：ab 二字"},        // item 0 wrong
      {"a", "正确编码：ab 二字"},        // stays while the next item is typed
      {"\b\r", "正确编码：ab 二字"},
      {"ab ", ""},                      // item 1 right
      {"x ", "正确编码：c 单"},          // item 2 wrong
      {"\b", "正确编码：c 单"},         // back to item 2: still the last answer's
  };
  // clang-format on
  for (const Step& step : codeSteps) {
    Type(step.typed);
    EXPECT_EQ(d.StatusNotice(), step.notice) << step.typed;
  }
  d.StopPractice();
  d.RestartPractice();
  EXPECT_EQ(d.StatusNotice(), kDrillCodeHelp);

  DrillPractice& t = Start(kOtherIme);
  EXPECT_EQ(t.StatusNotice(), kDrillTextHelp);
  Type("四");
  EXPECT_EQ(t.StatusNotice(), kDrillTextHelp);
  Type("码");
  EXPECT_EQ(t.StatusNotice(), "正确编码：ab 二字");
  Type("二字");
  EXPECT_EQ(t.StatusNotice(), "");
}

TEST_F(DrillTest, StatusLineAddsAShorterCodeOfTheMissedText) {
  entries_.push_back(Entry("qw", "四码"));
  DrillPractice& d = Start(kOrvelIme);
  PracticeTestAccess::State(d).items[0].entryIndex = 1;  // 四码 asked by abcd; qw is shorter
  PracticeTestAccess::State(d).items[2].entryIndex = 1;
  Type("abcx");
  EXPECT_EQ(d.StatusNotice(), "正确编码：abcd 四码（二级简码：qw）");
  Type("x ");  // 二字 has no shorter code
  EXPECT_EQ(d.StatusNotice(), "正确编码：ab 二字");
  Type("abcd");  // right: no line
  EXPECT_EQ(d.StatusNotice(), "");
}

TEST_F(DrillTest, FinishedRunRecordsEachItemsMissesOnce) {
  DrillPractice& d = Start(kOrvelIme);
  RecordedRuns recorded;
  d.SetRunObserver(&recorded);
  PracticeTestAccess::State(d).items[1].entryIndex = 1;
  // Item 0 answered wrong, gone back to and answered right: one miss.
  Type("ax \bab abcd");
  Type("xy ");  // item 2 wrong
  for (int i = 0; i < 10; ++i) {
    ++host_.now;
    d.OnTimer();
  }
  d.StopPractice();
  ASSERT_EQ(recorded.runs.size(), 1u);
  const RunRecord& run = recorded.runs[0];
  EXPECT_EQ(run.practiceKind, kDrillPractice);
  EXPECT_EQ(run.entryMode, kOrvelIme);
  EXPECT_EQ(run.endUtc - run.startUtc, 10);
  EXPECT_FLOAT_EQ(run.typedChars, 6.0f);
  EXPECT_FLOAT_EQ(run.scoredChars, 4.0f);
  EXPECT_FLOAT_EQ(run.errorChars, 2.0f);
  EXPECT_EQ(run.speedSamples, (std::vector<float>{24}));
  const MissTally* two = RecordedRuns::Find(run, "二字");
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(two->code, "ab");
  EXPECT_EQ(two->asked, 2);
  EXPECT_EQ(two->missed, 2);
  EXPECT_EQ(two->wrongTexts, (std::vector<std::pair<std::string, int>>{{"ax", 1}, {"xy", 1}}));
  const MissTally* four = RecordedRuns::Find(run, "四码");
  ASSERT_NE(four, nullptr);
  EXPECT_EQ(four->missed, 0);
  EXPECT_EQ(run.tallies[0].item, gbk::FromUtf8("二字"));  // most missed first
}

TEST_F(DrillTest, TablesAreNamedInLoadOrder) {
  PracticeSettings s;
  EXPECT_EQ(DrillTablesText(s), "");
  s.multiChar = s.level1 = s.fullCode = true;
  EXPECT_EQ(DrillTablesText(s), "1jm.uuu,Qmz.uuu,4zc.uuu");
}

TEST_F(DrillTest, StopBeforeTheFirstAnswerIsNotRecorded) {
  DrillPractice& d = Start(kOtherIme);
  RecordedRuns recorded;
  d.SetRunObserver(&recorded);
  Type("二");  // half an item
  d.StopPractice();
  EXPECT_EQ(host_.reports.size(), 1u);
  EXPECT_TRUE(recorded.runs.empty());
}

}  // namespace
}  // namespace kt
