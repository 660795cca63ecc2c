/*
 * Tests of a class ranking written as CSV and as an aligned text table, of display widths, and of
 * a test's caption and opening line. The ranking tests draw on one shared set of rows. The locale
 * and the time zone set here belong to the whole process: the first is put back to C, the second
 * stays UTC.
 */
#include "core/classroom/ranking.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>
#include <vector>

#include "core/classroom/test_caption.h"
#include "core/text/display_width.h"

namespace kt {
namespace {

// The place is no field of a row: it comes from the row's position. The last field shows in
// neither the CSV nor the text table.
const std::vector<RankingRow> kRows = {
    {"张三", "A1", 247, 49.44, 98.8, 300, "2026-12-20 08:05:00", "\xD6\xD0"},
    {"O'Brien, \"Al\"", "b22", 120.5, 24.05, 100, 299, "2026-12-20 08:06:10", ""},
    {"李", "c3", 0, std::nan(""), 0, 0, "2026-12-20 08:07:00", ""},
};

TEST(RankingTest, TheCsvHasAHeaderAndOneLineARowInOrder) {
  EXPECT_EQ(RankingCsv(kRows),
            "\xEF\xBB\xBF名次,姓名,学号,有效字数,速度（字/分）,正确率（%）,用时（秒）,提交时间\r\n"
            "1,张三,A1,247.0,49.4,98.8,300,2026-12-20 08:05:00\r\n"
            "2,\"O'Brien, \"\"Al\"\"\",b22,120.5,24.1,100.0,299,2026-12-20 08:06:10\r\n"
            "3,李,c3,0.0,—,0.0,0,2026-12-20 08:07:00\r\n");
  EXPECT_EQ(RankingCsv({}), "\xEF\xBB\xBF名次,姓名,学号,有效字数,速度（字/分）,正确率（%）,用时（秒）,提交时间\r\n");
}

TEST(RankingTest, FiguresKeepTheirPointUnderACommaLocale) {
  // The process's locale as Qt sets it from a German environment.
  const char* chosen = std::setlocale(LC_ALL, "de_DE.UTF-8");
  // Where the locale is not installed, setlocale gives null and changes nothing, so the skip needs
  // no reset.
  if (!chosen) GTEST_SKIP() << "no de_DE.UTF-8 locale here";
  const std::string csv = RankingCsv({kRows[0]});
  // Put back before the check, or later tests in this process would run under the German locale.
  // Its decimal comma would split 247,0 into two CSV fields.
  std::setlocale(LC_ALL, "C");
  EXPECT_NE(csv.find(",247.0,49.4,98.8,"), std::string::npos) << csv;
}

TEST(RankingTest, TextColumnsLineUpByDisplayWidth) {
  // The line break in the second name becomes a space, which keeps the row on one line.
  const std::string text = RankingText({kRows[0], {"欧阳\n小明", "d4", 5, 100, 50, 7, "2026-12-20 08:09:00", ""}});
  // 名次 is 4 columns wide; 姓名 as wide as 欧阳 小明 (9); figures right.
  EXPECT_EQ(text,
            "名次  姓名       学号  有效字数  速度（字/分）  正确率（%）  用时（秒）  提交时间\n"
            "   1  张三       A1       247.0           49.4         98.8         300  2026-12-20 08:05:00\n"
            "   2  欧阳 小明  d4         5.0          100.0         50.0           7  2026-12-20 08:09:00\n");
  EXPECT_EQ(RankingText({}), "名次  姓名  学号  有效字数  速度（字/分）  正确率（%）  用时（秒）  提交时间\n");
}

TEST(RankingTest, WideCharactersTakeTwoColumns) {
  struct Case {
    const char* text;
    std::size_t columns;
  };
  const Case cases[] = {
      {"", 0},         {"abc", 3},
      {"张三", 4},     {"（%）", 5},
      {"ｱ", 1},                                  // half-width katakana
      {"가", 2},       {"\xF0\xA0\x80\x80", 2},  // U+20000
      {"\xFF\xFE", 2},                           // malformed bytes: a column each
      {"é", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(DisplayWidth(c.text), c.columns) << c.text;
}

TEST(RankingTest, ATestIsListedWithItsModeAndLimit) {
  struct Case {
    int entryMode, limitKind;
    double limitValue;
    const char* caption;
  };
  // Limit kind 0 counts minutes and 1 characters; a whole value shows no decimals.
  const Case cases[] = {
      {0, 0, 5, "期中测验（对照方式，限时 5 分钟）"},
      {1, 0, 2.5, "期中测验（文稿方式，限时 2.5 分钟）"},
      {2, 1, 300, "期中测验（自由方式，限 300 字）"},
  };
  for (const Case& c : cases) EXPECT_EQ(TestCaption("期中测验", c.entryMode, c.limitKind, c.limitValue), c.caption);
}

TEST(TestCaption, TheOpeningSaysWhetherTheTestIsOpenYet) {
  setenv("TZ", "UTC", 1);
  tzset();
  // The opening moment counts as open and the closing moment as closed, so the last open second is
  // until - 1.
  const std::int64_t from = 1803888000, until = 1803893400;  // 2027-03-01 08:00 to 09:30 UTC
  EXPECT_EQ(TestOpeningText(from, until, from - 1), "2027-03-01 08:00 开放，至 2027-03-01 09:30");
  EXPECT_EQ(TestOpeningText(from, until, from), "开放至 2027-03-01 09:30");
  EXPECT_EQ(TestOpeningText(from, until, until - 1), "开放至 2027-03-01 09:30");
  EXPECT_EQ(TestOpeningText(from, until, until), "已于 2027-03-01 09:30 截止");
}

}  // namespace
}  // namespace kt
