#include <gtest/gtest.h>

#include "core/text/gbk.h"

namespace kt::gbk {
namespace {

TEST(Gbk, EndsWithDoubleByteWalksFromTheFirstByte) {
  struct Case {
    std::string text;
    bool expected;
  } cases[] = {
      {"", false},
      {"a", false},
      {"\xD6\xD0", true},
      {"a\xD6\xD0", true},
      {"\xD6\xD0"
       "a",
       false},
      // The second byte 0x41 looks single-byte; the walk knows better.
      {"\x81\x41", true},
      {"\x81\x41\x81", true},  // a lone first byte is a step of 2 too
      {"\xA3\xE1"
       "b",
       false},
  };
  for (const auto& c : cases) EXPECT_EQ(EndsWithDoubleByte(c.text), c.expected) << c.text;
}

TEST(Gbk, FullWidthForms) {
  EXPECT_EQ(FullWidthOf(' '), (std::array<unsigned char, 2>{0xA1, 0xA1}));
  EXPECT_EQ(FullWidthOf(','), (std::array<unsigned char, 2>{0xA3, 0xAC}));
  EXPECT_EQ(FullWidthOf('a'), (std::array<unsigned char, 2>{0xA3, 0xE1}));
  EXPECT_EQ(FullWidthOf(0x7F), (std::array<unsigned char, 2>{0xA3, 0xFF}));
}

TEST(Gbk, ConvertsBetweenGbkAndUtf8) {
  EXPECT_EQ(FromUtf8("中文，a b"),
            "\xD6\xD0\xCE\xC4\xA3\xAC"
            "a b");
  EXPECT_EQ(ToUtf8("\xD6\xD0\xCE\xC4\xA3\xAC"
                   "a b"),
            "中文，a b");
  EXPECT_EQ(ToUtf8("\xA1\xA1"), "\u3000");
}

TEST(Gbk, CharactersWithoutGbkFormBecomeQuestionMarks) {
  EXPECT_EQ(FromUtf8("a😀b"), "a?b");
  EXPECT_EQ(FromUtf8("\xFF"
                     "a"),
            "?a");  // malformed UTF-8
  EXPECT_EQ(FromUtf8("中😀😀文"), "\xD6\xD0??\xCE\xC4");
}

TEST(Gbk, UndecodableBytesShowAsReplacement) {
  EXPECT_EQ(ToUtf8("a\xD6"), "a\uFFFD");
  EXPECT_EQ(CellToUnicode(0xD6, 0xD0), U'中');
  EXPECT_EQ(CellToUnicode(0x80), U'\uFFFD');
  EXPECT_EQ(CellToUnicode('A'), U'A');
}

}  // namespace
}  // namespace kt::gbk
