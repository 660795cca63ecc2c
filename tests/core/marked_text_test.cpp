/*
 * Checks how typed bytes are compared with a manuscript and reported as runs. MarkTypedText joins
 * neighbouring characters with the same mark into one run, and CharsMarked adds up the characters
 * of one mark over those runs. Both texts are compared at the same byte offset, so one byte too
 * many puts what follows out of step until the offsets agree again.
 */
#include "core/classroom/marked_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kt {
namespace {

// Short names for the run tables. A run reads mark, first byte, bytes, characters: {R, 0, 4, 2} is
// two right double-byte characters from byte 0.
constexpr auto R = TypedMark::Right;
constexpr auto W = TypedMark::Wrong;
constexpr auto B = TypedMark::Beyond;
constexpr auto U = TypedMark::Unchecked;

// 中 D6D0, 国 B9FA, 人 C8CB, Ａ A3C1.
TEST(MarkedTextTest, EachCharacterIsCheckedAtItsPosition) {
  struct Case {
    const char* what;
    std::string typed;
    std::string manuscript;
    // In these cases 0 and 1 compare with the manuscript, while 2 leaves everything typed
    // Unchecked.
    int entryMode;
    std::vector<MarkedRun> runs;
  };
  const std::vector<Case> cases = {
      {"nothing typed", "", "\xD6\xD0", 0, {}},
      {"all right", "\xD6\xD0\xB9\xFA", "\xD6\xD0\xB9\xFA\xC8\xCB", 0, {{R, 0, 4, 2}}},
      {"a wrong character between right ones",
       "\xD6\xD0\xC8\xCB"
       "ab",
       "\xD6\xD0\xB9\xFA"
       "ab",
       0,
       {{R, 0, 2, 1}, {W, 2, 2, 1}, {R, 4, 2, 2}}},
      {"single bytes", "abXd", "abcd", 1, {{R, 0, 2, 2}, {W, 2, 1, 1}, {R, 3, 1, 1}}},
      {"same lead, other trail", "\xD6\xD1", "\xD6\xD0", 0, {{W, 0, 2, 1}}},
      {"a full-width letter where a double-byte one belongs", "\xA3\xC1", "\xA3\xC1", 0, {{R, 0, 2, 1}}},
      {"typed past the manuscript's end",
       "a\xD6\xD0"
       "b",
       "a",
       0,
       {{R, 0, 1, 1}, {B, 1, 3, 2}}},
      {"a double-byte character over two single bytes",
       "\xD6\xD0"
       "c",
       "\xD6\xD0"
       "c",
       0,
       {{R, 0, 3, 2}}},
      {"a double-byte character where single bytes stand", "\xB9\xFA", "ab", 0, {{W, 0, 2, 1}}},
      {"single bytes where a double-byte character stands", "ab", "\xD6\xD0", 0, {{W, 0, 2, 2}}},
      {"out of step: a single byte, then a character across the manuscript's",
       "a\xD6\xD0"
       "b",
       "\xD6\xD0"
       "ab",
       0,
       {{W, 0, 3, 2}, {R, 3, 1, 1}}},
      {"a lead byte alone at the end", "\xD6", "\xD6\xD0", 0, {{W, 0, 1, 1}}},
      {"free mode compares nothing", "\xD6\xD0xy", "abcd", 2, {{U, 0, 4, 3}}},
  };
  for (const Case& c : cases) EXPECT_EQ(MarkTypedText(c.typed, c.manuscript, c.entryMode), c.runs) << c.what;
}

TEST(MarkedTextTest, ARunCountsItsCharacters) {
  // The manuscript is five bytes long. The first character matches, "x" stands against "a" and B9
  // FA against C8 CB, and "yz" lies past the end, which gives one right, two wrong and two beyond.
  const auto runs = MarkTypedText(
      "\xD6\xD0"
      "x"
      "\xB9\xFA"
      "yz",
      "\xD6\xD0"
      "a"
      "\xC8\xCB",
      0);
  EXPECT_EQ(CharsMarked(runs, R), 1u);
  EXPECT_EQ(CharsMarked(runs, W), 2u);
  EXPECT_EQ(CharsMarked(runs, B), 2u);
}

}  // namespace
}  // namespace kt
