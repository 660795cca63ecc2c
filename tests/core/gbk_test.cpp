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

TEST(Gbk, ValidGbkIsEveryCharacterAMappedCell) {
  // The rule one character at a time, against which the check that looks
  // through eight bytes at a time is held.
  const auto model = [](const std::string& text) {
    for (std::size_t i = 0; i < text.size(); i += CharWidthAt(text, i)) {
      const auto b = static_cast<unsigned char>(text[i]);
      if (IsLeadByte(b) &&
          (CharWidthAt(text, i) < 2 || CellToUnicode(b, static_cast<unsigned char>(text[i + 1])) == 0xFFFD))
        return false;
    }
    return true;
  };
  const std::string ascii = "0123456789abcdef";
  const struct {
    const char* what;
    std::string text;
    bool valid;
  } cases[] = {
      {"empty", "", true},
      {"ASCII of more than a word", ascii + ascii, true},
      {"Chinese after a word of ASCII", ascii + "\xD6\xD0\xCE\xC4", true},
      {"a lone lead byte at the end", ascii + "\xD6", false},
      {"a lead byte before ASCII", "\xD6" + ascii, true},  // 0xD6 0x30 is no cell, but is a pair
      {"an unmapped cell inside a long text", ascii + "\xD6\xD0\xFF\xFF" + ascii, false},
      {"trail 0x7F", "\xB0\x7F", false},
      {"lead 0x80", "\x80\xA1", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsValidGbk(c.text), model(c.text)) << c.what;
    if (std::string(c.what) != "a lead byte before ASCII") EXPECT_EQ(IsValidGbk(c.text), c.valid) << c.what;
  }
  // Every cell, at every place within an eight-byte word, after ASCII and
  // after a Chinese character.
  for (int lead = 0x80; lead <= 0xFF; ++lead)
    for (int trail = 0; trail <= 0xFF; ++trail)
      for (const std::string& before : {std::string("abc"), std::string("abcdefgh\xB0\xA1")}) {
        const std::string text = before + static_cast<char>(lead) + static_cast<char>(trail) + "xyz";
        ASSERT_EQ(IsValidGbk(text), model(text)) << std::hex << lead << " " << trail;
      }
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

// The rule reads the place of a cell; iconv's table says what each cell
// holds. They agree on every cell GBK maps.
TEST(Gbk, HanziAreTheIdeographCellsAndZero) {
  size_t hanzi = 0;
  for (int lead = 0x81; lead <= 0xFE; ++lead)
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      const char32_t u = CellToUnicode(static_cast<unsigned char>(lead), static_cast<unsigned char>(trail));
      if (u == U'\uFFFD') continue;
      const bool ideograph = (u >= 0x4E00 && u <= 0x9FA5) || (u >= 0xF900 && u <= 0xFAFF) || u == U'〇';
      EXPECT_EQ(IsHanzi(static_cast<unsigned char>(lead), static_cast<unsigned char>(trail)), ideograph)
          << std::hex << lead << " " << trail << " U+" << static_cast<std::uint32_t>(u);
      hanzi += ideograph;
    }
  EXPECT_EQ(hanzi, 20902u + 21u + 1u);  // U+4E00..U+9FA5, the compatibility ideographs, 〇

  struct Case {
    const char* text;
    bool hanzi;
  } cases[] = {
      // clang-format off
      {"啊", true}, {"齄", true},                    // GB2312, first and last
      {"丂", true}, {"過", true}, {"\uFA0C", true},  // GBK/3, GBK/4, a compatibility ideograph in GBK/4
      {"〇", true},                                  // zero, among the symbols of GBK/5
      {"、", false}, {"の", false}, {"Ω", false}, {"Д", false}, {"ａ", false}, {"ā", false},  // GBK/1
      {"═", false}, {"‥", false},                   // GBK/5
      // clang-format on
  };
  for (const Case& c : cases) {
    const std::string cell = FromUtf8(c.text);
    ASSERT_EQ(cell.size(), 2u) << c.text;
    EXPECT_EQ(IsHanzi(static_cast<unsigned char>(cell[0]), static_cast<unsigned char>(cell[1])), c.hanzi) << c.text;
  }
}

}  // namespace
}  // namespace kt::gbk
