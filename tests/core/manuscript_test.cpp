/*
 * Holds two text steps to exact byte results: normalising a manuscript in place, and parsing a
 * code table into pairs of code and text. Normalising is checked first by written cases and then
 * against a simple model over 400 generated texts, whose fixed seed makes a failing round repeat.
 * ParseCodeTable gets the kind of table along with its bytes, and that kind decides where a line's
 * code ends and its text begins.
 */
#include <gtest/gtest.h>

#include "core/material/code_tables.h"
#include "core/material/manuscript.h"

namespace kt {
namespace {

// Spaces and commas widen to two bytes, CR and LF are dropped, a NUL ends the text, and tabs and
// double-byte characters stay. In the last case the CR goes, the comma and space widen to A3 AC A1
// A1, and the NUL cuts off the rest.
TEST(NormaliseManuscript, Rules) {
  struct Case {
    std::string raw;
    std::string expected;
  } cases[] = {
      {std::string("a b,c\r\nd"),
       "a\xA1\xA1"
       "b\xA3\xAC"
       "c"
       "d"},
      {"x\ny\nz", "xyz"},
      {"x\r\ny\r\nz", "xyz"},
      {"x\ry", "xy"},
      {std::string("ab\0cd", 5), "ab"},
      {"a\tb", "a\tb"},
      {"\xD6\xD0\xCE\xC4", "\xD6\xD0\xCE\xC4"},
      {"", ""},
      // Widened bytes at both ends, side by side and after dropped line ends.
      {" ,", "\xA1\xA1\xA3\xAC"},
      {"\r\n \r\n", "\xA1\xA1"},
      {"a,,b  \n,c",
       "a\xA3\xAC\xA3\xAC"
       "b\xA1\xA1\xA1\xA1\xA3\xAC"
       "c"},
      {std::string("\r, \0 ,", 6), "\xA3\xAC\xA1\xA1"},
  };
  for (const auto& c : cases) {
    // A copy, since the function rewrites its argument.
    std::string text = c.raw;
    NormaliseManuscriptInPlace(text);
    EXPECT_EQ(text, c.expected);
  }
}

TEST(NormaliseManuscript, LongTextsAsByTheRuleOneByteAtATime) {
  // The rule byte by byte, against which the normalisation that moves eight
  // bytes at a time is held, over texts where line ends, spaces and commas
  // stand at every place of a word, alone, in runs and not at all.
  const auto model = [](const std::string& raw) {
    std::string out;
    // Without a NUL find returns npos, which substr takes as the whole text.
    for (const char ch : raw.substr(0, raw.find('\0'))) {
      if (ch == ' ')
        out += "\xA1\xA1";
      else if (ch == ',')
        out += "\xA3\xAC";
      else if (ch != '\r' && ch != '\n')
        out += ch;
    }
    return out;
  };
  const std::string pieces[] = {"\xD6\xD0", "a", " ", ",", "\r\n", "\n", "\xCE\xC4\xD7\xD6", "12345678", ", ", "\r"};
  std::uint32_t seed = 1;
  // Only the upper bits are handed out, because the low bits of a generator of this form repeat
  // after short periods.
  const auto next = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 16; };
  for (int round = 0; round < 400; ++round) {
    std::string raw;
    // The first 200 rounds aim below 40 bytes and the others below 600. The last piece may
    // overshoot the aim by up to seven bytes.
    const unsigned length = next() % (round < 200 ? 40 : 600);
    // The result runs from 1 to 10 and must not exceed the number of pieces, as it bounds the
    // index. With 1 or 2 just the first two pieces are drawn, and neither widens nor is dropped.
    const unsigned kinds = 1 + next() % 10;  // few kinds: long runs without widening
    while (raw.size() < length) raw += pieces[next() % kinds];
    // Rounds 7, 57 and so on up to 357 get a NUL in the middle, so their second half must vanish.
    if (round % 50 == 7) raw.insert(raw.size() / 2, 1, '\0');
    std::string text = raw;
    NormaliseManuscriptInPlace(text);
    ASSERT_EQ(text, model(raw)) << "round " << round;
  }
}

// c1, c2, c3 stand for double-byte characters.
#define C1 "\xB0\xA1"
// Macros join with the literals beside them. Each escape ends with its own literal, so a letter
// that follows is not read as a further hex digit.
#define C2 "\xB0\xA2"
#define C3 "\xB0\xA3"

// For single and double letters the text starts at the line's fifth byte: "a", a tab and C1 make
// just four, so that text is empty. In a free-length table the code runs up to the first
// double-byte character, and single bytes after it are dropped. The length 11 in the last case
// ends the data before C2.
TEST(ParseCodeTable, Grammar) {
  using K = CodeTableKind;
  struct Case {
    const char* name;
    std::string data;
    K kind;
    std::vector<std::pair<std::string, std::string>> entries;
  } cases[] = {
      {"single", "a   " C1 "\r\nb   " C2 "\r\n", K::SingleLetter, {{"a", C1}, {"b", C2}}},
      {"singleShortFiller", "a\t" C1 "\r\n", K::SingleLetter, {{"a", ""}}},
      {"singleTabs", "a\t\t\t" C1, K::SingleLetter, {{"a", C1}}},
      {"double", "ab  " C1 C2 "\r\n", K::DoubleLetter, {{"ab", C1 C2}}},
      {"free", "abcd" C1 "\r\nef" C2 C3, K::FreeLength, {{"abcd", C1}, {"ef", C2 C3}}},
      {"freeDropsSingleBytesInText", "ab" C1 "x" C2 "\r\n", K::FreeLength, {{"ab", C1 C2}}},
      {"blankLinesAndLeadingBlanks", "\n\n  \tab" C1 "\r\r\n\ncd" C2 "\n", K::FreeLength, {{"ab", C1}, {"cd", C2}}},
      {"empty", "", K::FreeLength, {}},
      {"blanksOnly", "  \t\r\n ", K::SingleLetter, {}},
      {"freeFirstByteDoubleGivesEmptyCode", C1 "\r\nab" C2, K::FreeLength, {{"", C1}, {"ab", C2}}},
      {"freeBlankBetweenCodeAndText", "ab " C1 "\r\ncd" C2, K::FreeLength, {{"ab", C1}, {"cd", C2}}},
      {"stopsAtNul", std::string("a   " C1 "\0b   " C2, 11), K::SingleLetter, {{"a", C1}}},
  };
  for (const auto& c : cases) {
    CodeEntryArray entries;
    ParseCodeTable(c.data, c.kind, entries);
    // Stops here on a wrong count, since the loop indexes both lists by the size of one.
    ASSERT_EQ(entries.size(), c.entries.size()) << c.name;
    for (size_t i = 0; i < entries.size(); ++i) {
      EXPECT_EQ(entries[i].code, c.entries[i].first) << c.name << " entry " << i;
      EXPECT_EQ(entries[i].text, c.entries[i].second) << c.name << " entry " << i;
    }
  }
}

}  // namespace
}  // namespace kt
