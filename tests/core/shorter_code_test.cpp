// The drill's note of a shorter code for the text just missed.
#include <gtest/gtest.h>

#include "core/coach/shorter_code.h"
#include "core/text/gbk.h"

namespace kt {
namespace {

CodeEntry Entry(const std::string& code, const std::string& utf8Text) { return {code, gbk::FromUtf8(utf8Text)}; }

TEST(ShorterCode, NamesTheShortestCodeOfTheSameText) {
  const CodeEntryArray tables = {
      Entry("g", "一"),    Entry("ggll", "一"),   Entry("gg", "一"),  // level 1 and 2 besides the full code
      Entry("fg", "二"),   Entry("fggg", "二"),                       // level 2 only
      Entry("bbb", "三"),  Entry("bbbb", "三"),                       // a three-letter code
      Entry("wwww", "四"),                                            // full code only
      Entry("f", "地"),    Entry("fbfb", "地"),   Entry("k", "地"),   // two level-1 codes: the first
      Entry("ab", "二字"), Entry("abcd", "二字"),                     // a phrase
      Entry("a", "工"),    Entry("aaaa", "工人"),                     // another text's code is no shorter code
  };
  struct Case {
    CodeEntry asked;
    const char* note;
  };
  const Case cases[] = {
      {Entry("ggll", "一"), "（一级简码：g）"},
      {Entry("gg", "一"), "（一级简码：g）"},
      {Entry("g", "一"), ""},  // asked by its shortest code
      {Entry("fggg", "二"), "（二级简码：fg）"},
      {Entry("bbbb", "三"), "（简码：bbb）"},
      {Entry("wwww", "四"), ""},
      {Entry("fbfb", "地"), "（一级简码：f）"},
      {Entry("abcd", "二字"), "（二级简码：ab）"},
      {Entry("aaaa", "工人"), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked.code + " " + gbk::ToUtf8(c.asked.text));
    EXPECT_EQ(ShorterCodeNote(tables, c.asked), c.note);
    const CodeEntry* shorter = ShorterCode(tables, c.asked);
    EXPECT_EQ(shorter != nullptr, *c.note != '\0');
    if (shorter) {
      EXPECT_EQ(shorter->text, c.asked.text);
      EXPECT_LT(shorter->code.size(), c.asked.code.size());
    }
  }
  EXPECT_EQ(ShorterCode({}, Entry("ggll", "一")), nullptr);
}

// The record window's codes of a run's slowest characters.
TEST(ShorterCode, TheShortestCodeOfEachText) {
  const CodeEntryArray tables = {
      Entry("ggll", "一"), Entry("g", "一"), Entry("gg", "一"), Entry("fbfb", "地"),
      Entry("f", "地"),    Entry("k", "地"), Entry("", "二"),   Entry("wwww", "四"),
  };
  const std::vector<std::string> texts = {gbk::FromUtf8("地"), gbk::FromUtf8("一"), gbk::FromUtf8("二"),
                                          gbk::FromUtf8("四"), gbk::FromUtf8("五"), gbk::FromUtf8("一")};
  // 地: the first of its two level-1 codes; 二: an empty code is none; 五 is
  // not in the tables; 一 twice.
  EXPECT_EQ(ShortestCodes(tables, texts), (std::vector<std::string>{"f", "g", "", "wwww", "", "g"}));
}

}  // namespace
}  // namespace kt
